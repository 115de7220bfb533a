/*
 * Turns SVG text into pixels, either on the calling thread through the static functions or on one
 * worker thread fed by a queue. Submit and SubmitRuns queue a job, Run takes jobs in order and
 * draws each as a surface or as runs, and TakeFinished hands the results over under their tickets.
 * One mutex guards the queue, the results, the running count and the stop flag; it is released
 * while a picture is drawn. Failed jobs also come back, with the error text filled in.
 */
#include "app/render/RasterWorker.h"

#include "app/render/ImageLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace render {

namespace {
// What the SVG loader makes (byte order R, G, B, A) and what comes back.
constexpr Uint32 SURFACE_FORMATS[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888};
} // namespace

// A format that SDL cannot allocate is left out, so the destructor has no null to free.
RasterWorker::RasterWorker() {
    for (Uint32 format : SURFACE_FORMATS)
        if (SDL_PixelFormat* held = SDL_AllocFormat(format)) formats_.push_back(held);
}

// Drops the queued jobs but waits for the one being drawn: a job for runs gives up before its next
// band, a surface is drawn to the end. After the join no other thread touches the members, so the
// rest is freed without the lock.
RasterWorker::~RasterWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex: otherwise the worker could test the flag, miss the notification and
        // then sleep for good, leaving the join to hang.
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (Result& r : finished_)
        if (r.surface) SDL_FreeSurface(r.surface);
    for (SDL_PixelFormat* held : formats_) SDL_FreeFormat(held);
}

SDL_Surface* RasterWorker::Rasterise(const std::string& svg, int width, int height, std::string& error) {
    // SDL reads straight from the string's memory without a copy, so svg has to stay unchanged
    // until the stream is closed below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = images::LoadSizedSvg(rw, width, height, error);
    SDL_RWclose(rw);
    if (!surface) return nullptr;
    // This is the R, G, B, A byte order on a little-endian machine. The surface's format field is
    // not updated after the swap, so callers go by the pixels and not by the field.
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888) {
        // red and blue trade places in place: a converted copy would double the memory of a background
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                Uint32 p = row[x];
                // Green and alpha stay, the other two bytes swap: 0xFF112233 becomes 0xFF332211.
                row[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
            }
        }
    } else if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // The source is freed whether or not the conversion worked; on failure the null copy is
        // what gets returned.
        SDL_FreeSurface(surface);
        surface = argb;
        if (!surface) error = SDL_GetError();
    }
    return surface;
}

SDL_Texture* RasterWorker::TextureOf(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque) {
    // Both formats take four bytes a pixel with the colours in the same places, so the same pixels
    // fit either one and the top byte is simply ignored when opaque.
    SDL_Texture* texture = SDL_CreateTexture(renderer, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The four-byte test comes first because the scan reads whole 32-bit pixels.
bool RasterWorker::FullyOpaque(SDL_Surface* s) {
    return s->format->BytesPerPixel == 4 && FullyOpaque(s->pixels, s->pitch, s->w, s->h);
}

bool RasterWorker::FullyOpaque(const void* pixels, int pitch, int width, int height) {
    const Uint32 mask = 0xFF000000u;  // alpha is the top byte in ARGB8888
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
        for (int x = 0; x < width; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

// Writes the size into the root tag, just before its closing bracket or the slash of a
// self-closing one. Text without a root tag is returned unchanged.
std::string RasterWorker::Sized(const std::string& svg, int width, int height) {
    size_t root = svg.find("<svg");
    size_t close = root == std::string::npos ? root : svg.find('>', root);
    if (close == std::string::npos) return svg;
    if (close > 0 && svg[close - 1] == '/') --close;
    std::string attrs = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                        "\" preserveAspectRatio=\"none\"";
    return svg.substr(0, close) + attrs + svg.substr(close);
}

// Rewrites the root tag so that its view covers just the requested rows. With a view box of 0 0
// 100 50 drawn 200 pixels high, a pixel row is 0.25 units, so top 96 and rows 96 give a view
// starting at y 24 and 24 units high.
std::string RasterWorker::Band(const std::string& svg, int width, int height, int top, int rows) {
    size_t root = svg.find("<svg");
    size_t close = root == std::string::npos ? root : svg.find('>', root);
    size_t box = root == std::string::npos ? root : svg.find("viewBox=\"", root);
    // A view box found beyond the root tag's end belongs to some inner element and cannot be used
    // for cutting.
    if (close == std::string::npos || box == std::string::npos || box > close || height <= 0) return "";
    size_t end = svg.find('"', box + 9);
    float x = 0, y = 0, w = 0, h = 0;
    if (end == std::string::npos || (std::sscanf(svg.c_str() + box + 9, "%f %f %f %f", &x, &y, &w, &h) != 4 &&
                                     std::sscanf(svg.c_str() + box + 9, "%f,%f,%f,%f", &x, &y, &w, &h) != 4))
        return "";
    if (close > 0 && svg[close - 1] == '/') --close;
    // the same stretch as the whole picture's, its view moved down to the band's first row
    double rowHeight = double(h) / double(height);
    char attrs[256];
    std::snprintf(attrs, sizeof attrs,
                  " viewBox=\"%.9g %.9g %.9g %.9g\" width=\"%d\" height=\"%d\" preserveAspectRatio=\"none\"", double(x),
                  double(y) + rowHeight * top, double(w), rowHeight * rows, width, rows);
    // The old view box is cut out and the new one added at the end of the tag, as an attribute may
    // appear only once.
    return svg.substr(0, box) + svg.substr(end + 1, close - end - 1) + attrs + svg.substr(close);
}

// Draws and compresses one band after another, so just one band's raw pixels are held at a time. A
// height of 200 gives bands of 96, 96 and 8 rows. The stop callback is asked before each band, the
// first included.
std::unique_ptr<RunPicture> RasterWorker::RasteriseRuns(const std::string& svg, int width, int height,
                                                        std::string& error, const std::function<bool()>& stopped) {
    auto runs = std::make_unique<RunPicture>(width, height);
    for (int top = 0; top < height; top += BAND_ROWS) {
        if (stopped && stopped()) {
            error = "stopped";
            return nullptr;
        }
        int rows = std::min(BAND_ROWS, height - top);
        std::string band = Band(svg, width, height, top, rows);
        if (band.empty()) {
            // nothing to cut by: the whole picture at once
            rows = height;
            // Whether a band can be cut depends on the text and the height and not on top, so this
            // happens on the first pass or not at all; the break below then ends the loop.
            band = Sized(svg, width, height);
        }
        SDL_Surface* part = Rasterise(band, width, rows, error);
        if (!part) return nullptr;
        // AddRows reads width pixels from each of the rows, so a smaller surface would be read
        // past its end.
        if (part->w != width || part->h != rows) {
            error = "drawn at " + std::to_string(part->w) + "x" + std::to_string(part->h) + " instead of " +
                    std::to_string(width) + "x" + std::to_string(rows);
            SDL_FreeSurface(part);
            return nullptr;
        }
        runs->AddRows(part->pixels, part->pitch, rows);
        SDL_FreeSurface(part);
        if (rows == height) break;
    }
    runs->Trim();
    return runs;
}

void RasterWorker::Submit(uint64_t ticket, std::string svg, int width, int height) {
    Enqueue({ticket, std::move(svg), width, height});
}

void RasterWorker::SubmitRuns(uint64_t ticket, std::string svg, int width, int height) {
    Enqueue({ticket, std::move(svg), width, height, true});
}

// The first job starts the thread, so a worker that is never given one costs none. The check and
// the start share the queue's lock, which keeps two submitters from both starting it.
void RasterWorker::Enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable())
            thread_ = std::thread([this] {
                Run();
                SDL_TLSCleanup(); // SDL frees its per-thread state (the error text) by itself only on threads it made
            });
    }
    wake_.notify_one();
}

// Swapping empties the list under the lock in constant time. From here on the caller has to free
// the surfaces.
std::vector<RasterWorker::Result> RasterWorker::TakeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<Result> out;
    out.swap(finished_);
    return out;
}

void RasterWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job leaves it before it is drawn, and running_ covers
    // that time.
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

bool RasterWorker::Busy() const {
    std::lock_guard lock(mutex_);
    return !jobs_.empty() || running_ > 0;
}

void RasterWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted under the same lock that took the job off the queue, so WaitIdle and Busy cannot
        // see a moment with neither.
        ++running_;
        // Released while drawing so that submitting and collecting do not wait for a picture, and
        // because the stop callback below locks this same non-recursive mutex.
        lock.unlock();
        Result result;
        result.ticket = job.ticket;
        if (job.runs) {
            result.runs = RasteriseRuns(job.svg, job.width, job.height, result.error, [this] {
                std::lock_guard stopping(mutex_);
                return stop_;
            });
            result.opaque = result.runs && result.runs->Opaque();
        } else {
            result.surface = Rasterise(job.svg, job.width, job.height, result.error);
            result.opaque = result.surface && FullyOpaque(result.surface);
        }
        lock.lock();
        --running_;
        if (stop_) {
            if (result.surface) SDL_FreeSurface(result.surface);
            return;
        }
        // Stored before idle_ is notified, so whoever returns from WaitIdle finds the result in
        // TakeFinished.
        finished_.push_back(std::move(result));
        if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
}

}  // namespace render
