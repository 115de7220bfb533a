#pragma once
// The clips of the sound folder, decoded on a worker thread so that the main thread never waits for
// a file. The shortest clips are decoded as soon as the device is known, the others when first asked
// for, ahead of anything still queued (a millisecond or two each), and only so many are kept decoded:
// the least recently asked for go first, to be decoded again when next heard. The music is not
// decoded whole but streamed, the same worker keeping each stream a little ahead of what is heard.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/ClipDecoder.h"
#include "app/audio/MusicStream.h"

namespace audio {

class ClipLibrary {
public:
    // Files up to this size are decoded at once; larger ones on first use.
    static constexpr std::uintmax_t EAGER_BYTES = 8 * 1024;
    // Decoded samples kept for clips not playing; beyond it the least recently asked for are let go.
    static constexpr size_t KEPT_BYTES = 512 * 1024;
    // How often the worker tops the music streams up, well within what they hold.
    static constexpr int FEED_MS = 150;

    explicit ClipLibrary(std::filesystem::path soundDir) : soundDir_(std::move(soundDir)) {}
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // Called on the worker each time a clip asked for has been decoded (null: it cannot be read).
    using Decoded = std::function<void(const std::string& clip, const std::shared_ptr<const Clip>& decoded)>;

    // On the main thread, once the device is open: looks the folder over and starts the worker, which
    // makes clips at this rate.
    void Start(int rate, Decoded decoded = {});

    enum class Status { Ready, Pending, Missing };
    // On the main thread. Ready gives the clip; Pending: still being decoded (asked for now if it was
    // not yet); Missing: no file, or one that cannot be read (each logged once).
    Status Find(const std::string& clip, std::shared_ptr<const Clip>& out);
    // On the main thread: the clip's file as a stream that the worker keeps fed for as long as it is
    // held; null when there is no file (logged once).
    std::shared_ptr<MusicStream> Stream(const std::string& clip);
    // Logs once that the stream's file cannot be read.
    void ReportFailed(const std::string& clip, const MusicStream& stream);
    // Until every clip asked for so far is decoded and every stream has begun (tests).
    void WaitIdle();

private:
    enum class State { Known, Queued, Done, Failed };
    struct Entry {
        std::filesystem::path file;
        std::uintmax_t bytes = 0;
        State state = State::Known;
        std::shared_ptr<const Clip> clip;
        std::string error;
        unsigned long long lastAsked = 0;
    };
    void Work();
    // Lets go of the clips asked for least recently until those kept fit KEPT_BYTES (under the lock);
    // the clips go after the lock, on the worker.
    void LetGoOfOldClips(std::vector<std::shared_ptr<const Clip>>& released);
    // Streams still held by someone, each topped up; false when none is left.
    bool Feed(std::unique_lock<std::mutex>& lock);
    void WarnOnce(const std::string& clip, const std::string& text);

    std::filesystem::path soundDir_;
    int rate_ = 44100;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::string, Entry> entries_; // guarded by mutex_
    std::deque<std::string> queue_;
    Decoded decoded_;
    unsigned long long asked_ = 0;
    std::vector<std::weak_ptr<MusicStream>> streams_;
    bool streamAdded_ = false;
    bool working_ = false;
    bool stopping_ = false;
    std::thread worker_;
    std::set<std::string> warned_; // main thread
};

} // namespace audio
