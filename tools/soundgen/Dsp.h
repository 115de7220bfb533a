#pragma once
// The building blocks the sounds are made of: oscillators, noise, envelopes, filters and a room.
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<float>;

[[nodiscard]] inline int SampleAt(double seconds) { return int(seconds * RATE + 0.5); }
// Equal-tempered pitch of a note number (69 = A 440 Hz).
[[nodiscard]] double NoteHz(double note);

// Adds other into out from sample start on (out grows to fit), times gain.
void MixInto(Samples& out, const Samples& other, int start, float gain = 1);
// A buffer whose end runs on into its start: everything past length is folded back to the beginning,
// so that playing it in a loop continues every note and echo across the join.
void FoldIntoLoop(Samples& samples, int length);

// The same sequence of numbers on every run and every machine.
class Noise {
public:
    explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 1) {}
    float Next(); // uniform in [-1, 1]
    float Uniform01() { return 0.5f * (Next() + 1); }

private:
    uint32_t state_;
};

// Band-limited oscillators of a running phase in cycles [0, 1); step is cycles per sample.
[[nodiscard]] float Sine(double phase);
[[nodiscard]] float Triangle(double phase);
[[nodiscard]] float Saw(double phase, double step);
[[nodiscard]] float Square(double phase, double step, double width = 0.5);

// Attack, then an exponential fall with the given time constant, cut smoothly at release end.
[[nodiscard]] float Percussive(double t, double attack, double decay);
// Attack, hold at one, release; zero before 0 and after length.
[[nodiscard]] float Swell(double t, double attack, double length, double release);

// Second-order filter sections (cookbook forms).
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);
    static Biquad HighShelf(double hz, double gainDb, double q = 0.7071);
    // Coefficients from an analogue prototype already warped, for callers with their own design.
    Biquad(double b0, double b1, double b2, double a1, double a2) : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    // Takes another design's coefficients and keeps its own state: a filter swept while it runs.
    void Retune(const Biquad& design);
    float Process(float x);
    void Run(Samples& samples);

private:
    double b0_, b1_, b2_, a1_, a2_;
    double z1_ = 0, z2_ = 0;
};

// A small room: parallel combs into all-passes, mixed with the dry sound.
void Reverb(Samples& samples, float wet, float roomSize = 0.8f, float damping = 0.3f);
// The same room over a loop: the echo of its end is heard over its start.
void ReverbLoop(Samples& loop, float wet, float roomSize = 0.8f, float damping = 0.3f);
// Smooths the first and last milliseconds so a one-shot starts and ends at rest.
void FadeEdges(Samples& samples, double inSeconds, double outSeconds);

} // namespace soundgen
