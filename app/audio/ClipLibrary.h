#pragma once
// The clips of the sound folder, decoded on a worker thread so that the main thread never waits for
// a file. Short clips are decoded as soon as the device is known; long ones (the music) when first
// asked for, ahead of anything still queued.
#include <SDL2/SDL_mixer.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/ClipDecoder.h"

namespace audio {

class ClipLibrary {
public:
    // Files up to this size are decoded at once; larger ones on first use.
    static constexpr std::uintmax_t EAGER_BYTES = 64 * 1024;

    explicit ClipLibrary(std::filesystem::path soundDir) : soundDir_(std::move(soundDir)) {}
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // On the main thread, once the device is open: looks the folder over and starts the worker.
    void Start(const DeviceFormat& device);

    enum class Status { Ready, Pending, Missing };
    // On the main thread. Ready gives the chunk; Pending: still being decoded (asked for now if it was
    // not yet); Missing: no file, or one that cannot be read (each logged once).
    Status Find(const std::string& clip, Mix_Chunk*& chunk);
    // Until every clip asked for so far is decoded (tests).
    void WaitIdle();

private:
    enum class State { Known, Queued, Done, Failed };
    struct Entry {
        std::filesystem::path file;
        std::uintmax_t bytes = 0;
        State state = State::Known;
        std::vector<Uint8> pcm; // the device's format; the chunk plays it in place
        std::string error;
        Mix_Chunk* chunk = nullptr;
    };
    void Work();
    void WarnOnce(const std::string& clip, const std::string& text);

    std::filesystem::path soundDir_;
    DeviceFormat device_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::string, Entry> entries_; // guarded by mutex_ except the main thread's chunk field
    std::deque<std::string> queue_;
    bool working_ = false;
    bool stopping_ = false;
    std::thread worker_;
    std::set<std::string> warned_; // main thread
};

} // namespace audio
