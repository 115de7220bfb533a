/*
 * Keeps the decoded clips of one sound folder and feeds its music streams, with a single worker
 * thread doing the reading. Start lists the folder and queues the small files; Find answers from
 * that list and queues a clip that is not in memory; Work decodes the queue and lets Feed top up
 * the streams between clips. mutex_ guards the entries, the queue, the streams and the worker's
 * flags, and is let go during decoding so that callers need not wait for it. An entry goes from
 * Known to Queued to Done or Failed, and from Done back to Known when its memory is reclaimed.
 */
#include "app/audio/ClipLibrary.h"

#include <algorithm>
#include <chrono>

#include "engine/services/Log.h"

namespace audio {

namespace {
// The first file of a clip's name, in this order of formats.
constexpr const char* EXTENSIONS[] = {".ogg", ".wav"};
} // namespace

ClipLibrary::~ClipLibrary() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. A clip being decoded is finished first.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ClipLibrary::Start(int rate, Decoded decoded) {
    // The rate and the callback are set before the thread starts, because the worker reads them
    // without the lock.
    rate_ = rate;
    decoded_ = std::move(decoded);
    std::error_code ec;
    std::vector<std::pair<std::uintmax_t, std::string>> eager;
    {
        std::lock_guard lock(mutex_);
        for (const char* ext : EXTENSIONS)
            for (const auto& item : std::filesystem::directory_iterator(soundDir_, ec)) {
                if (!item.is_regular_file(ec) || item.path().extension() != ext) continue;
                std::string clip = item.path().stem().string();
                // The formats are the outer loop, so the .ogg is entered first and a .wav of the
                // same name is passed over.
                if (entries_.count(clip)) continue;
                Entry& entry = entries_[clip];
                entry.file = item.path();
                entry.bytes = item.file_size(ec);
                if (entry.bytes <= EAGER_BYTES) eager.emplace_back(entry.bytes, clip);
            }
        // Smallest first, so that many clips are ready early; equal sizes go by name, whatever
        // order the folder lists them in.
        std::sort(eager.begin(), eager.end());
        for (const auto& [bytes, clip] : eager) {
            entries_[clip].state = State::Queued;
            queue_.push_back(clip);
        }
    }
    worker_ = std::thread([this] { Work(); });
}

// Enters and returns with the lock held but lets go of it while filling, so the caller must look
// at the shared state afresh. False means that no stream is alive.
bool ClipLibrary::Feed(std::unique_lock<std::mutex>& lock) {
    std::vector<std::shared_ptr<MusicStream>> live;
    for (auto it = streams_.begin(); it != streams_.end();)
        if (auto stream = it->lock()) {
            live.push_back(std::move(stream));
            ++it;
        } else {
            it = streams_.erase(it);
        }
    if (live.empty()) return false;
    // Marks the unlocked stretch as busy, so WaitIdle does not take it for rest.
    working_ = true;
    lock.unlock();
    for (auto& stream : live)
        if (!stream->Started() || stream->Hungry()) stream->Fill();
    live.clear(); // a stream let go of meanwhile is freed here, on the worker
    lock.lock();
    working_ = false;
    return true;
}

void ClipLibrary::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Cleared before Feed looks at the list: a stream added while Feed is unlocked sets it
        // again, and the wait below ends at once.
        streamAdded_ = false;
        bool feeding = Feed(lock);
        if (stopping_) return;
        if (queue_.empty()) {
            idle_.notify_all();
            auto woken = [this] { return stopping_ || streamAdded_ || !queue_.empty(); };
            // with no music the worker sleeps until asked for something
            if (feeding)
                wake_.wait_for(lock, std::chrono::milliseconds(FEED_MS), woken);
            else
                wake_.wait(lock, woken);
            if (stopping_) return;
            continue;
        }
        // One clip a round, so that a long queue does not keep the music from being fed.
        std::string clip = queue_.front();
        queue_.pop_front();
        std::filesystem::path file = entries_[clip].file;
        working_ = true;
        lock.unlock();
        auto decoded = std::make_shared<Clip>();
        std::string error;
        bool ok = DecodeClip(file, rate_, *decoded, error);
        if (!ok) decoded.reset();
        std::vector<std::shared_ptr<const Clip>> released;
        lock.lock();
        Entry& entry = entries_[clip];
        entry.state = ok ? State::Done : State::Failed;
        entry.clip = decoded;
        entry.error = std::move(error);
        // Old clips are only moved into released here; their memory is freed further down, outside
        // the lock.
        LetGoOfOldClips(released);
        // the voices waiting for it hear of it only once Find gives it too, so that none is missed
        lock.unlock();
        // Runs on the worker thread with the mutex free; a null clip tells of a failure.
        if (decoded_) decoded_(clip, decoded);
        decoded.reset();
        released.clear();
        lock.lock();
        // Cleared after the callback, so WaitIdle returns only when the clip has been announced
        // too.
        working_ = false;
    }
}

void ClipLibrary::LetGoOfOldClips(std::vector<std::shared_ptr<const Clip>>& released) {
    auto bytes = [](const Entry& entry) { return entry.clip ? entry.clip->samples.size() * sizeof(Sint16) : 0; };
    size_t kept = 0;
    for (const auto& [name, entry] : entries_) kept += bytes(entry);
    // Drops the clip asked for longest ago until the rest fit. A voice still holding one keeps its
    // samples alive, and going back to Known makes the next Find decode it again.
    while (kept > KEPT_BYTES) {
        Entry* oldest = nullptr;
        for (auto& [name, entry] : entries_)
            if (entry.state == State::Done && entry.clip && (!oldest || entry.lastAsked < oldest->lastAsked))
                oldest = &entry;
        if (!oldest) return;
        kept -= bytes(*oldest);
        released.push_back(std::move(oldest->clip));
        oldest->state = State::Known;
    }
}

ClipLibrary::Status ClipLibrary::Find(const std::string& clip, std::shared_ptr<const Clip>& out) {
    out = nullptr;
    std::unique_lock lock(mutex_);
    auto it = entries_.find(clip);
    if (it == entries_.end()) {
        lock.unlock();
        WarnOnce(clip, "audio: no sound file for \"" + clip + "\" in " + soundDir_.string());
        return Status::Missing;
    }
    Entry& entry = it->second;
    // A running count serves as the time of use. It moves on for pending clips too, so one just
    // asked for is not the first to go once decoded.
    entry.lastAsked = ++asked_;
    switch (entry.state) {
        case State::Known:
            entry.state = State::Queued;
            // Someone wants this clip now, so it goes ahead of those queued at the start.
            queue_.push_front(clip);
            lock.unlock();
            wake_.notify_one();
            return Status::Pending;
        case State::Queued:
            return Status::Pending;
        case State::Failed: {
            std::string text = "audio: cannot read " + entry.file.string() + ": " + entry.error;
            // The text is put together under the lock, because it reads the entry; the logging
            // waits until after.
            lock.unlock();
            WarnOnce(clip, text);
            return Status::Missing;
        }
        case State::Done:
            break;
    }
    out = entry.clip;
    // A file that decoded to no frames counts as missing.
    return out && out->Frames() > 0 ? Status::Ready : Status::Missing;
}

std::shared_ptr<MusicStream> ClipLibrary::Stream(const std::string& clip) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(clip);
    if (it == entries_.end()) {
        lock.unlock();
        WarnOnce(clip, "audio: no sound file for \"" + clip + "\" in " + soundDir_.string());
        return nullptr;
    }
    auto stream = std::make_shared<MusicStream>(it->second.file, rate_);
    // The list holds a weak pointer, so the caller decides how long the stream lives; Feed removes
    // it once it is gone.
    streams_.push_back(stream);
    streamAdded_ = true;
    lock.unlock();
    wake_.notify_one();
    return stream;
}

void ClipLibrary::ReportFailed(const std::string& clip, const MusicStream& stream) {
    WarnOnce(clip, "audio: cannot read " + stream.File().string() + ": " + stream.Error());
}

void ClipLibrary::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] {
        if (stopping_) return true;
        // streamAdded_ covers the time between Stream and the worker's next look at the list.
        if (!queue_.empty() || working_ || streamAdded_) return false;
        return std::all_of(streams_.begin(), streams_.end(), [](const std::weak_ptr<MusicStream>& held) {
            auto stream = held.lock();
            return !stream || stream->Started() || stream->Failed();
        });
    });
}

void ClipLibrary::WarnOnce(const std::string& clip, const std::string& text) {
    // Find, Stream and ReportFailed share this set, so a clip is warned of once, whatever goes
    // wrong with it later.
    if (warned_.insert(clip).second) engine::Log::Warn(text);
}

} // namespace audio
