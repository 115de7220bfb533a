#pragma once
// Rasterises SVG pictures on a background thread, so that large pictures can be shown at once
// from a small preview and replaced by their full-size raster a few frames later.
#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/render/RunPicture.h"

namespace render {

class RasterWorker {
public:
    struct Result {
        uint64_t ticket = 0;
        SDL_Surface* surface = nullptr;  // owned by the taker, pixels in ARGB8888; null when it could not be read
        std::unique_ptr<RunPicture> runs; // asked for as runs instead; null when it could not be read
        bool opaque = false;
        std::string error;
    };

    RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;
    ~RasterWorker();

    // svg sized to width x height pixels; the result comes back under ticket.
    void Submit(uint64_t ticket, std::string svg, int width, int height);
    // svg (as its file holds it) drawn at width x height as runs of pixels, a band of rows at a time,
    // so that a large picture never exists whole at four bytes a pixel.
    void SubmitRuns(uint64_t ticket, std::string svg, int width, int height);
    [[nodiscard]] std::vector<Result> TakeFinished();
    // Blocks until everything submitted is finished.
    void WaitIdle();
    [[nodiscard]] bool Busy() const;

    // On the calling thread; null with the reason when the text is not a picture. The pixels are
    // ARGB8888 whatever the surface's format says, ready to go into a texture without a copy.
    static SDL_Surface* Rasterise(const std::string& svg, int width, int height, std::string& error);
    static bool FullyOpaque(SDL_Surface* surface);
    static bool FullyOpaque(const void* pixels, int pitch, int width, int height);
    // The file's picture stretched to exactly width × height pixels.
    [[nodiscard]] static std::string Sized(const std::string& svg, int width, int height);
    // svg drawn as runs, band by band; null with the reason when it is not a picture, or when stopped
    // says so between two bands.
    static std::unique_ptr<RunPicture> RasteriseRuns(const std::string& svg, int width, int height, std::string& error,
                                                     const std::function<bool()>& stopped = {});
    // Rows top to top + rows of it at that size; empty when the file gives no view box to cut.
    [[nodiscard]] static std::string Band(const std::string& svg, int width, int height, int top, int rows);
    static constexpr int BAND_ROWS = 96;
    // A texture of the rasterised pixels: without an alpha channel when opaque, since fading such a
    // copy is the software renderer's fast path.
    static SDL_Texture* TextureOf(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque);

private:
    struct Job {
        uint64_t ticket;
        std::string svg;
        int width, height;
        bool runs = false;
    };
    void Run();
    void Enqueue(Job job);

    // SDL keeps one pixel-format block per format for every surface of it, under a lock of its own
    // that orders nothing in our code. The blocks of the worker's surfaces are made here on the
    // owner's thread before the worker starts and freed after it has ended: the worker never makes
    // one that the owner's own surfaces would then read with nothing of ours in between.
    std::vector<SDL_PixelFormat*> formats_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<Result> finished_;
    int running_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace render
