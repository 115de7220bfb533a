#include "app/audio/ClipLibrary.h"

#include <algorithm>

#include "engine/services/Log.h"

namespace audio {

namespace {
// The first file of a clip's name, in this order of formats.
constexpr const char* EXTENSIONS[] = {".ogg", ".wav"};
} // namespace

ClipLibrary::~ClipLibrary() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& [clip, entry] : entries_)
        if (entry.chunk) Mix_FreeChunk(entry.chunk);
}

void ClipLibrary::Start(const DeviceFormat& device) {
    device_ = device;
    std::error_code ec;
    std::vector<std::pair<std::uintmax_t, std::string>> eager;
    {
        std::lock_guard lock(mutex_);
        for (const char* ext : EXTENSIONS)
            for (const auto& item : std::filesystem::directory_iterator(soundDir_, ec)) {
                if (!item.is_regular_file(ec) || item.path().extension() != ext) continue;
                std::string clip = item.path().stem().string();
                if (entries_.count(clip)) continue;
                Entry& entry = entries_[clip];
                entry.file = item.path();
                entry.bytes = item.file_size(ec);
                if (entry.bytes <= EAGER_BYTES) eager.emplace_back(entry.bytes, clip);
            }
        std::sort(eager.begin(), eager.end());
        for (const auto& [bytes, clip] : eager) {
            entries_[clip].state = State::Queued;
            queue_.push_back(clip);
        }
    }
    worker_ = std::thread([this] { Work(); });
}

void ClipLibrary::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::string clip = queue_.front();
        queue_.pop_front();
        std::filesystem::path file = entries_[clip].file;
        working_ = true;
        lock.unlock();
        std::vector<Uint8> pcm;
        std::string error;
        bool ok = DecodeClip(file, device_, pcm, error);
        lock.lock();
        working_ = false;
        Entry& entry = entries_[clip];
        entry.state = ok ? State::Done : State::Failed;
        entry.pcm = std::move(pcm);
        entry.error = std::move(error);
        if (queue_.empty()) idle_.notify_all();
    }
}

ClipLibrary::Status ClipLibrary::Find(const std::string& clip, Mix_Chunk*& chunk) {
    chunk = nullptr;
    std::unique_lock lock(mutex_);
    auto it = entries_.find(clip);
    if (it == entries_.end()) {
        lock.unlock();
        WarnOnce(clip, "audio: no sound file for \"" + clip + "\" in " + soundDir_.string());
        return Status::Missing;
    }
    Entry& entry = it->second;
    switch (entry.state) {
        case State::Known:
            entry.state = State::Queued;
            queue_.push_front(clip);
            lock.unlock();
            wake_.notify_one();
            return Status::Pending;
        case State::Queued:
            return Status::Pending;
        case State::Failed: {
            std::string text = "audio: cannot read " + entry.file.string() + ": " + entry.error;
            lock.unlock();
            WarnOnce(clip, text);
            return Status::Missing;
        }
        case State::Done:
            break;
    }
    if (!entry.chunk && !entry.pcm.empty()) entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), Uint32(entry.pcm.size()));
    if (!entry.chunk) return Status::Missing;
    chunk = entry.chunk;
    return Status::Ready;
}

void ClipLibrary::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && !working_); });
}

void ClipLibrary::WarnOnce(const std::string& clip, const std::string& text) {
    if (warned_.insert(clip).second) engine::Log::Warn(text);
}

} // namespace audio
