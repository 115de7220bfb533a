#pragma once
// A music loop played from its file as it goes: a worker decodes a little ahead into a ring of
// samples at the mixer's rate, and the sound thread takes them from it, round and round the loop
// without a gap. Only a moment of the music is ever held in memory.
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/audio/ClipDecoder.h"

namespace audio {

class MusicStream {
public:
    // Seconds decoded ahead of what is heard.
    static constexpr double AHEAD_SECONDS = 0.75;

    // rate: the mixer's. Nothing is read before the first Fill.
    MusicStream(std::filesystem::path file, int rate);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // On the worker: opens the file the first time, then decodes until the ring is full.
    void Fill();
    // The ring is less than half full: time for a Fill (any thread).
    [[nodiscard]] bool Hungry() const;

    // On the sound thread: up to frames stereo frames into out (interleaved); the number given,
    // short only when the worker has fallen behind or the file failed.
    int Read(float* out, int frames);
    // Samples have come in: the music has begun (any thread).
    [[nodiscard]] bool Started() const { return started_.load(std::memory_order_acquire); }

    // The file cannot be read; then Error says why (any thread, once Failed).
    [[nodiscard]] bool Failed() const { return failed_.load(std::memory_order_acquire); }
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

private:
    bool Open();
    // The next samples of the file at its own rate, interleaved by channel, from its start again after
    // its end; false when it cannot be read.
    bool Decode(std::vector<float>& chunk);
    void Fail(std::string error);

    std::filesystem::path file_;
    int rate_;

    // worker's side
    bool opened_ = false;
    bool ogg_ = false;
    OggVorbis_File vf_{};
    Planar whole_; // a file that does not stream (WAV), read whole
    size_t wholeAt_ = 0;
    int fileRate_ = 0;
    int fileChannels_ = 0;
    std::vector<float> chunk_;
    // cubic resampling across chunks and across the loop's join: the file's frames not yet passed,
    // in stereo, and where the next output frame falls among them
    std::vector<float> input_;
    double position_ = 1;
    std::string error_;

    // the ring, one writer (the worker) and one reader (the sound thread); made by the first Fill, and
    // read only once written_ says so
    std::vector<float> ring_; // frames of ringChannels_ samples: a mono file is kept once, heard on both sides
    size_t ringChannels_ = 2;
    size_t capacity_ = 0; // frames
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> read_{0};
    std::atomic<bool> started_{false};
    std::atomic<bool> failed_{false};
};

} // namespace audio
