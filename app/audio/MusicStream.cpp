/*
 * Plays a music file as an endless loop through a ring buffer with one writer and one reader. Fill
 * opens the file on its first call, decodes it in chunks, converts them to the output rate and
 * writes the ring; Read empties it from another thread without a lock. The two share running
 * totals of frames written and read, whose difference is what the ring holds, and each side
 * changes its own total alone. An error ends the filling for good, but frames already in the ring
 * can still be read.
 */
#include "app/audio/MusicStream.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
constexpr int CHUNK_FRAMES = 4096;
} // namespace

MusicStream::MusicStream(std::filesystem::path file, int rate)
    : file_(std::move(file)), rate_(rate), capacity_(size_t(std::ceil(AHEAD_SECONDS * rate))) {
    // One stereo frame, which also gives the curve in Fill a frame before the first real one.
    input_.assign(2, 0.0f); // the music begins at rest: silence before its first frame
}

MusicStream::~MusicStream() {
    // The Vorbis handle is cleared only if it was opened, also when Open failed later for want of
    // samples.
    if (opened_ && ogg_) ov_clear(&vf_);
}

// The text is stored before the flag is released, so that a thread which sees the flag with an
// acquire load can read it.
void MusicStream::Fail(std::string error) {
    error_ = std::move(error);
    failed_.store(true, std::memory_order_release);
}

bool MusicStream::Open() {
    if (file_.extension() == ".ogg") {
        if (ov_fopen(file_.c_str(), &vf_) != 0) {
            Fail("not an Ogg Vorbis file");
            return false;
        }
        ogg_ = true;
        opened_ = true;
        vorbis_info* info = ov_info(&vf_, -1);
        fileRate_ = int(info->rate);
        fileChannels_ = info->channels;
    } else {
        std::string error;
        if (!ReadSamples(file_, whole_, error)) {
            Fail(error);
            return false;
        }
        opened_ = true;
        fileRate_ = whole_.rate;
        fileChannels_ = int(whole_.channels.size());
    }
    if (fileRate_ <= 0 || fileChannels_ <= 0) {
        Fail("no samples");
        return false;
    }
    // A mono file takes one ring channel, half the memory, and Read doubles it; from files with
    // more than two channels the first two are used.
    ringChannels_ = fileChannels_ > 1 ? 2 : 1;
    ring_.assign(capacity_ * ringChannels_, 0.0f);
    return true;
}

// Gives the next frames of the loop, at most CHUNK_FRAMES, as stereo pairs whatever the file has.
// False means that Fail was called.
bool MusicStream::Decode(std::vector<float>& chunk) {
    chunk.clear();
    bool rewound = false;
    while (chunk.empty()) {
        long frames = 0;
        float** pcm = nullptr;
        if (ogg_) {
            int section = 0;
            frames = ov_read_float(&vf_, &pcm, CHUNK_FRAMES, &section);
            if (frames == OV_HOLE) continue; // a gap in the data: decoding goes on after it
            if (frames < 0) {
                Fail("damaged Ogg Vorbis data");
                return false;
            }
        } else {
            frames = long(std::min<size_t>(CHUNK_FRAMES, whole_.Frames() - wholeAt_));
        }
        if (frames == 0) {
            // the end of the loop: its start follows, with nothing between
            if (rewound) {
                Fail("no samples");
                return false;
            }
            rewound = true;
            if (ogg_ && ov_pcm_seek(&vf_, 0) != 0) {
                Fail("cannot go back to the start of the music");
                return false;
            }
            wholeAt_ = 0;
            continue;
        }
        chunk.resize(size_t(frames) * 2);
        int right = fileChannels_ > 1 ? 1 : 0;
        for (long f = 0; f < frames; ++f) {
            size_t at = wholeAt_ + size_t(f);
            chunk[size_t(f) * 2] = ogg_ ? pcm[0][f] : whole_.channels[0][at];
            chunk[size_t(f) * 2 + 1] = ogg_ ? pcm[right][f] : whole_.channels[size_t(right)][at];
        }
        if (!ogg_) wholeAt_ += size_t(frames);
    }
    return true;
}

// Makes as many frames as the ring has room for and publishes them together at the end. Being the
// only writer of the ring, it must not run on two threads at once.
void MusicStream::Fill() {
    if (Failed() || (!opened_ && !Open())) return;
    const uint64_t written = written_.load(std::memory_order_relaxed); // only this side writes it
    // The acquire pairs with the release in Read, so a slot is written again only after its
    // samples were copied out.
    const uint64_t room = capacity_ - (written - read_.load(std::memory_order_acquire));
    // File frames per output frame: a 22050 Hz file played at 44100 Hz moves by 0.5.
    const double step = double(fileRate_) / double(rate_);
    uint64_t made = 0;
    size_t at = size_t(written % capacity_);
    while (made < room) {
        size_t i = size_t(position_);
        // The curve reads frames i - 1 to i + 2, so more input is needed before i + 2 passes the
        // end.
        if (i + 2 >= input_.size() / 2) {
            // the frames already passed go, but the one before the position, which the curve still needs
            size_t passed = i - 1;
            input_.erase(input_.begin(), input_.begin() + std::ptrdiff_t(passed * 2));
            // The position moves with the erased frames: at 4094.5, 4093 frames go and it becomes
            // 1.5. As the next chunk is appended to what remains, the curve runs smoothly across
            // chunks and across the loop's seam.
            position_ -= double(passed);
            // Frames made before the failure are still published below.
            if (!Decode(chunk_)) break;
            input_.insert(input_.end(), chunk_.begin(), chunk_.end());
            continue;
        }
        float t = float(position_ - double(i));
        float* out = &ring_[at * ringChannels_];
        if (++at == capacity_) at = 0;
        if (fileRate_ == rate_) {
            // the file's own rate: the samples pass as they are
            for (size_t c = 0; c < ringChannels_; ++c) out[c] = input_[i * 2 + c];
        } else {
            for (size_t c = 0; c < ringChannels_; ++c) {
                float p0 = input_[(i - 1) * 2 + c], p1 = input_[i * 2 + c], p2 = input_[(i + 1) * 2 + c],
                      p3 = input_[(i + 2) * 2 + c];
                // Catmull-Rom
                out[c] =
                    p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
            }
        }
        ++made;
        position_ += step;
    }
    // Released after the samples are in place, so a reader that sees the new total sees them too.
    written_.store(written + made, std::memory_order_release);
    if (made > 0) started_.store(true, std::memory_order_release);
}

// True below half full: a ring of 88200 frames asks for more once it holds fewer than 44100.
bool MusicStream::Hungry() const {
    if (Failed()) return false;
    uint64_t held = written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
    return held < capacity_ / 2;
}

// Returns how many stereo frames it gave, which may be fewer than asked, and 0 when the ring is
// empty or frames is not positive. It never waits.
int MusicStream::Read(float* out, int frames) {
    const uint64_t read = read_.load(std::memory_order_relaxed); // only this side writes it
    const uint64_t held = written_.load(std::memory_order_acquire) - read;
    const size_t n = size_t(std::min<uint64_t>(held, uint64_t(std::max(frames, 0))));
    if (n == 0) return 0; // the ring may not be made yet
    // at most two runs: to the ring's end, then from its start
    const size_t at = size_t(read % capacity_), first = std::min(n, capacity_ - at);
    if (ringChannels_ == 2) {
        std::copy_n(&ring_[at * 2], first * 2, out);
        std::copy_n(&ring_[0], (n - first) * 2, out + first * 2);
    } else {
        for (size_t f = 0; f < n; ++f) out[f * 2] = out[f * 2 + 1] = ring_[(at + f) % capacity_];
    }
    // Moved on only after the copy, as this hands the slots back to Fill.
    read_.store(read + uint64_t(n), std::memory_order_release);
    return int(n);
}

} // namespace audio
