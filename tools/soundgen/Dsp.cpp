/*
 * Implements the signal blocks for building sounds as float buffers at 44.1 kHz. Oscillators and
 * envelopes are pure functions of a phase or a time, so the caller advances these. Noise, filters
 * and the room's delay lines carry state from one sample to the next and must be fed in order. The
 * buffer functions work in place, and mixing, folding and Reverb may change a buffer's length.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Twelve notes double the pitch: 81 gives 880 Hz and 57 gives 220 Hz.
double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

void MixInto(Samples& out, const Samples& other, int start, float gain) {
    // A negative start moves the whole sound to 0; its beginning is not cut off.
    if (start < 0) start = 0;
    if (out.size() < size_t(start) + other.size()) out.resize(size_t(start) + other.size(), 0);
    for (size_t i = 0; i < other.size(); ++i) out[size_t(start) + i] += gain * other[i];
}

// The length must be positive. With length 4 and ten samples, samples 4 and 8 are added to 0, and
// 5 and 9 to 1, so a tail longer than the loop wraps more than once.
void FoldIntoLoop(Samples& samples, int length) {
    if (samples.size() < size_t(length)) samples.resize(size_t(length), 0);
    for (size_t i = size_t(length); i < samples.size(); ++i) samples[i % size_t(length)] += samples[i];
    samples.resize(size_t(length));
}

float Noise::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    // These shifts never turn a non-zero state into zero, and zero would repeat for ever. That is
    // why the constructor replaces a seed of 0.
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(double(state_) / 2147483648.0 - 1.0);
}

float Sine(double phase) { return float(std::sin(2 * PI * phase)); }

float Triangle(double phase) {
    double p = phase - std::floor(phase);
    // Phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0 again.
    return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

namespace {
// Rounds off the jump of a saw or a square over the sample it falls in.
double PolyBlep(double t, double dt) {
    // Only phases within one step of the wrap are corrected: with a step of 0.01, those below 0.01
    // and above 0.99. The correction runs from 0 up to 1 before the wrap, and from -1 back to 0
    // after it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
} // namespace

float Saw(double phase, double step) {
    double p = phase - std::floor(phase);
    // Subtracted because the saw jumps down at the wrap. At phase 0 this gives -1 + 1 = 0, the
    // middle of the jump.
    return float(2 * p - 1 - PolyBlep(p, step));
}

float Square(double phase, double step, double width) {
    double p = phase - std::floor(phase);
    double v = p < width ? 1 : -1;
    v += PolyBlep(p, step);
    // The phase as seen from the falling edge, wrapped back into [0, 1): p = 0.2 with width 0.5
    // gives 0.7. The rising edge at 0 adds its correction and this edge subtracts it.
    double q = p - width;
    q -= std::floor(q);
    v -= PolyBlep(q, step);
    return float(v);
}

float Percussive(double t, double attack, double decay) {
    if (t < 0) return 0;
    // The sine reaches 1 just where the exponential starts from 1, so the two join without a step.
    // An attack of 0 skips this line and its division.
    if (t < attack) return float(std::sin(0.5 * PI * t / attack));
    return float(std::exp(-(t - attack) / decay));
}

float Swell(double t, double attack, double length, double release) {
    if (t < 0 || t > length) return 0;
    // Both ramps are half cosines and are multiplied, so an attack and a release that overlap
    // still give a smooth curve. Zero lengths never reach the divisions.
    double a = t < attack ? 0.5 - 0.5 * std::cos(PI * t / attack) : 1;
    double r = t > length - release ? 0.5 - 0.5 * std::cos(PI * (length - t) / release) : 1;
    return float(a * r);
}

// All five coefficients are divided by a0, which lets Process leave that term out. The frequency
// must lie between 0 and half of RATE and q must be positive, or the filter becomes unstable.
// Steady input passes at gain 1.
Biquad Biquad::LowPass(double hz, double q) {
    double w = 2 * PI * hz / RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    return Biquad((1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
}

Biquad Biquad::HighPass(double hz, double q) {
    double w = 2 * PI * hz / RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    return Biquad((1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
}

Biquad Biquad::BandPass(double hz, double q) {
    double w = 2 * PI * hz / RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    // The gain at the centre frequency is 1 for any q; a higher q only narrows the band.
    return Biquad(alpha / a0, 0, -alpha / a0, -2 * c / a0, (1 - alpha) / a0);
}

Biquad Biquad::HighShelf(double hz, double gainDb, double q) {
    // This is the square root of the shelf's gain, hence 40 and not 20. For 6 dB it is about 1.41,
    // and well above hz the gain is its square, about 2.
    double a = std::pow(10, gainDb / 40), w = 2 * PI * hz / RATE, c = std::cos(w);
    double alpha = std::sin(w) / (2 * q), s = 2 * std::sqrt(a) * alpha;
    double a0 = (a + 1) - (a - 1) * c + s;
    return Biquad(a * ((a + 1) + (a - 1) * c + s) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
                  a * ((a + 1) + (a - 1) * c - s) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                  ((a + 1) - (a - 1) * c - s) / a0);
}

// z1_ and z2_ are left alone on purpose: assigning the whole filter would also replace its memory
// and could click in the middle of a sound.
void Biquad::Retune(const Biquad& design) {
    b0_ = design.b0_;
    b1_ = design.b1_;
    b2_ = design.b2_;
    a1_ = design.a1_;
    a2_ = design.a2_;
}

float Biquad::Process(float x) {
    // transposed direct form II
    double y = b0_ * x + z1_;
    // z1_ has to be updated first, as it needs the z2_ of the previous sample.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return float(y);
}

// The state is not cleared, so a second buffer continues where the first one ended.
void Biquad::Run(Samples& samples) {
    for (float& s : samples) s = Process(s);
}

namespace {

// A delay line that feeds back through a one-pole low-pass, so high frequencies die away faster as
// damping grows. The feedback must stay below 1 for the echo to fade.
class Comb {
public:
    Comb(int size, float feedback, float damping) : buffer_(size_t(size), 0), feedback_(feedback), damp_(damping) {}
    float Process(float x) {
        float y = buffer_[index_];
        store_ = y * (1 - damp_) + store_ * damp_;
        buffer_[index_] = x + store_ * feedback_;
        index_ = (index_ + 1) % buffer_.size();
        return y;
    }

private:
    std::vector<float> buffer_;
    size_t index_ = 0;
    float feedback_, damp_, store_ = 0;
};

// Multiplies the echoes coming out of the combs, which makes the tail denser.
class AllPass {
public:
    explicit AllPass(int size) : buffer_(size_t(size), 0) {}
    float Process(float x) {
        float b = buffer_[index_];
        float y = b - x;
        buffer_[index_] = x + b * 0.5f;
        index_ = (index_ + 1) % buffer_.size();
        return y;
    }

private:
    std::vector<float> buffer_;
    size_t index_ = 0;
};

Samples Room(const Samples& dry, float roomSize, float damping) {
    // delay lengths in samples at 44.1 kHz, mutually prime so the echoes do not pile up
    static const int COMBS[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int ALLPASSES[] = {556, 441, 341, 225};
    std::vector<Comb> combs;
    // A room size of 0.8 gives a feedback of 0.924, and 1 gives 0.98.
    for (int size : COMBS) combs.emplace_back(size, 0.7f + 0.28f * roomSize, damping);
    std::vector<AllPass> allPasses;
    for (int size : ALLPASSES) allPasses.emplace_back(size);
    // The result is only as long as the input, so a caller who wants the tail must append silence
    // first.
    Samples wet(dry.size());
    for (size_t i = 0; i < dry.size(); ++i) {
        // Scaled down because eight resonating combs are summed.
        float in = dry[i] * 0.015f;
        float sum = 0;
        for (Comb& c : combs) sum += c.Process(in);
        for (AllPass& a : allPasses) sum = a.Process(sum);
        wet[i] = sum;
    }
    return wet;
}

} // namespace

void Reverb(Samples& samples, float wet, float roomSize, float damping) {
    samples.resize(samples.size() + size_t(SampleAt(2.5)), 0); // room for the tail
    Samples room = Room(samples, roomSize, damping);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] += wet * room[i];
    // end the tail where it has fallen 50 dB under the loudest moment, with a short fade
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // A wholly silent buffer is not trimmed, since no sample is below a threshold of zero.
    size_t end = samples.size();
    while (end > 0 && std::fabs(samples[end - 1]) < peak * 3e-3f) --end;
    samples.resize(end);
    FadeEdges(samples, 0, 0.08);
}

void ReverbLoop(Samples& loop, float wet, float roomSize, float damping) {
    // two rounds of the loop through the room: the second hears the first one's echo
    Samples twice(loop);
    twice.insert(twice.end(), loop.begin(), loop.end());
    Samples room = Room(twice, roomSize, damping);
    // Only the second round is taken, and the loop keeps its length, so its join stays where it
    // was.
    for (size_t i = 0; i < loop.size(); ++i) loop[i] += wet * room[loop.size() + i];
}

void FadeEdges(Samples& samples, double inSeconds, double outSeconds) {
    // Fades longer than the buffer are cut to its size. A fade of zero samples skips its loop and
    // the division; otherwise the outermost sample becomes exactly 0.
    size_t in = std::min(samples.size(), size_t(SampleAt(inSeconds)));
    size_t out = std::min(samples.size(), size_t(SampleAt(outSeconds)));
    for (size_t i = 0; i < in; ++i) samples[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) samples[samples.size() - 1 - i] *= float(i) / float(out);
}

} // namespace soundgen
