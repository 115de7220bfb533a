/*
 * Renders each instrument into a mono buffer of its own, sized from a length in seconds and filled
 * sample by sample. The loops share one shape: an oscillator phase or seeded noise makes the raw
 * wave, a filter colours it and an envelope shapes its level. Phases count cycles, not radians,
 * and grow by hz / RATE a sample. Filters, phases and noise are local to each call, so notes do
 * not affect one another and may be made in any order.
 */
#include "tools/soundgen/Instruments.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
// A negative length becomes zero before the cast; as a size_t it would wrap to a huge buffer.
size_t Count(double seconds) { return size_t(std::max(0, SampleAt(seconds))); }
double Time(size_t i) { return double(i) / RATE; }
} // namespace

// Sends a burst of noise round a delay line one period long. Each pass averages neighbouring
// samples, so high partials die first, as on a real string.
Samples Pluck(double hz, double seconds, float brightness, uint32_t seed) {
    Samples out(Count(seconds));
    // The period is a whole number of samples, so pitch is rounded: a RATE / hz of 100.4 gives
    // 100. Below two samples there would be no separate neighbour to average with.
    size_t period = std::max<size_t>(2, size_t(std::lround(RATE / hz)));
    std::vector<float> line(period);
    Noise noise(seed);
    // a softened burst: less brightness, fewer high partials at the start
    Biquad soften = Biquad::LowPass(800 + 7000 * brightness);
    for (float& s : line) s = soften.Process(noise.Next());
    float previous = 0;
    size_t at = 0;
    // Two samples are summed, so the gain per pass is twice this: 0.997 at brightness 0 and 0.9994
    // at 1. It must stay below 0.5 or the string would never fade; brightness 1.25 would reach
    // that.
    double damping = 0.4985 + 0.0012 * brightness;
    for (size_t i = 0; i < out.size(); ++i) {
        float v = line[at];
        float next = line[(at + 1) % period];
        line[at] = float(damping * (v + next));
        // This second averaging softens only the output; the line keeps its own value, so the
        // decay is unchanged.
        out[i] = 0.5f * (v + previous);
        previous = v;
        at = (at + 1) % period;
    }
    FadeEdges(out, 0.002, 0.03);
    return out;
}

Samples Bell(double hz, double seconds, double ratio, double index, double decay) {
    Samples out(Count(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        double env = Percussive(t, 0.002, decay);
        // The modulation fades twice as fast as decay: at t = decay it is down to about 0.14 of
        // index. The tone thus starts bright and ends close to a plain sine.
        double mod = index * std::exp(-t / (decay * 0.5)) * std::sin(2 * PI * hz * ratio * t);
        out[i] = float(env * std::sin(2 * PI * hz * t + mod));
    }
    FadeEdges(out, 0, 0.02);
    return out;
}

Samples Pad(double hz, double seconds, double cutoff) {
    Samples out(Count(seconds));
    // In semitones, hence the division by 12 below: the outer saws sit 11 cents flat and 12 cents
    // sharp and beat slowly against the middle one.
    static const double DETUNE[] = {-0.11, 0, 0.12};
    double phases[3] = {0, 0.33, 0.71};
    double steps[3];
    for (int k = 0; k < 3; ++k) steps[k] = hz * std::pow(2.0, DETUNE[k] / 12) / RATE;
    Biquad filter = Biquad::LowPass(cutoff, 0.6);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        float v = 0;
        for (int k = 0; k < 3; ++k) {
            v += Saw(phases[k], steps[k]) / 3;
            phases[k] += steps[k];
        }
        // Capping both ramps at a third of the length keeps them from overlapping in a short pad:
        // 0.8 s gets 0.27 s each, while 3 s gets 0.35 s in and 0.5 s out.
        out[i] = filter.Process(v) * Swell(t, std::min(0.35, seconds / 3), seconds, std::min(0.5, seconds / 3));
    }
    return out;
}

Samples Bass(double hz, double seconds) {
    // The extra 0.05 s holds the release, so the fade begins where the written note ends. Lead and
    // Brass lengthen their buffers for the same reason.
    Samples out(Count(seconds + 0.05));
    Biquad filter = Biquad::LowPass(600, 0.8);
    double phase = 0, step = hz / RATE;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        double env = Percussive(t, 0.004, 0.5) * Swell(t, 0.001, seconds + 0.05, 0.05);
        float v = 0.8f * Sine(phase) + 0.35f * Saw(phase, step);
        out[i] = float(env) * filter.Process(v);
        phase += step;
    }
    return out;
}

Samples Lead(double hz, double seconds) {
    Samples out(Count(seconds + 0.08));
    Biquad filter = Biquad::LowPass(2400, 0.7);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        // Vibrato grows over the first 0.3 s to 0.4 percent, about 7 cents, so short notes stay
        // nearly straight.
        double vibrato = 1 + 0.004 * std::sin(2 * PI * 5.2 * t) * std::min(1.0, t / 0.3);
        double step = hz * vibrato / RATE;
        double env = Swell(t, 0.01, seconds + 0.08, 0.08) * (0.75 + 0.25 * std::exp(-t / 0.15));
        out[i] = float(env) * filter.Process(0.6f * Square(phase, step, 0.3) + 0.4f * Triangle(phase));
        phase += step;
    }
    return out;
}

Samples Brass(double hz, double seconds) {
    Samples out(Count(seconds + 0.12));
    Biquad filter = Biquad::LowPass(500);
    double phase = 0, step = hz / RATE;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        double env = Swell(t, 0.04, seconds + 0.12, 0.12);
        // The cutoff opens from 500 Hz to 3100 Hz over 0.08 s once env is at 1, and closes towards
        // 2060 Hz in the release. Redesigning every 32 samples spares a filter design per sample.
        if (i % 32 == 0) filter.Retune(Biquad::LowPass(500 + 2600 * std::min(1.0, t / 0.08) * (0.6 + 0.4 * env), 0.9));
        // The second saw is 0.4 percent sharp, beating 1.6 times a second at 400 Hz. This relies
        // on phase never being wrapped: wrapping it at 1 would make the scaled copy jump.
        out[i] = float(env) * filter.Process(Saw(phase, step) + 0.3f * Saw(phase * 1.004, step));
        phase += step;
    }
    return out;
}

Samples Kick(double gain) {
    Samples out = Thump(150, 48, 0.35);
    for (float& s : out) s *= float(gain);
    return out;
}

Samples Snare(uint32_t seed) {
    Samples out(Count(0.22));
    Noise noise(seed);
    Biquad band = Biquad::BandPass(3200, 0.8);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        float body = Sine(phase) * Percussive(t, 0.001, 0.05);
        // The drum body drops from 225 Hz to 185 Hz within a few hundredths of a second.
        phase += (185 + 40 * std::exp(-t / 0.02)) / RATE;
        out[i] = 0.55f * body + 0.9f * band.Process(noise.Next()) * Percussive(t, 0.001, 0.07);
    }
    return out;
}

Samples Hat(bool open, uint32_t seed) {
    Samples out(Count(open ? 0.3 : 0.07));
    Noise noise(seed);
    Biquad high = Biquad::HighPass(7000);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = 0.6f * high.Process(noise.Next()) * Percussive(Time(i), 0.0005, open ? 0.09 : 0.018);
    return out;
}

Samples Shaker(uint32_t seed) {
    Samples out(Count(0.12));
    Noise noise(seed);
    Biquad band = Biquad::BandPass(6000, 1.2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = 0.7f * band.Process(noise.Next()) * Swell(Time(i), 0.03, 0.12, 0.08);
    return out;
}

Samples Thump(double fromHz, double toHz, double seconds) {
    Samples out(Count(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        // The fall has a time constant of 12 percent of the length. For Kick that is 0.042 s, by
        // which time 150 Hz has dropped to about 86 on its way to 48. Summing steps into phase
        // keeps the wave continuous while the pitch moves.
        double hz = toHz + (fromHz - toHz) * std::exp(-t / (seconds * 0.12));
        out[i] = Sine(phase) * Percussive(t, 0.001, seconds * 0.3);
        phase += hz / RATE;
    }
    FadeEdges(out, 0, 0.01);
    return out;
}

Samples NoiseSweep(double seconds, double fromHz, double toHz, double attack, double decay, uint32_t seed) {
    Samples out(Count(seconds));
    Noise noise(seed);
    Biquad filter = Biquad::LowPass(fromHz);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        // The cutoff moves by equal ratios in equal times, as pitch is heard: 300 to 5000 Hz
        // passes about 1225 halfway. Both frequencies must therefore be above zero.
        if (i % 32 == 0) filter.Retune(Biquad::LowPass(fromHz * std::pow(toHz / fromHz, t / seconds)));
        out[i] = filter.Process(noise.Next()) * Percussive(t, attack, decay);
    }
    FadeEdges(out, 0, 0.02);
    return out;
}

Samples Knock(double hz, double seconds, uint32_t seed) {
    Samples out(Count(seconds));
    Noise noise(seed);
    Biquad wood = Biquad::BandPass(hz * 2.3, 4);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        // The pitch is fixed, so hz * t serves as the phase. The overtone at 2.76 times the pitch
        // fades within hundredths of a second, leaving the plain tone.
        float tone = 0.7f * Sine(hz * t) + 0.3f * Sine(hz * 2.76 * t) * float(std::exp(-t / 0.01));
        float tick = wood.Process(noise.Next()) * Percussive(t, 0.0015, 0.004);
        out[i] = (tone * Percussive(t, 0.0015, seconds * 0.25) + 0.8f * tick);
    }
    FadeEdges(out, 0, 0.005);
    return out;
}

Samples Voice(Vowel from, Vowel to, double fromNote, double toNote, double seconds, uint32_t seed) {
    Samples out(Count(seconds));
    Noise noise(seed);
    Biquad f1 = Biquad::BandPass(from.f1, 5), f2 = Biquad::BandPass(from.f2, 8), f3 = Biquad::BandPass(from.f3, 10);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = Time(i);
        // The vowel arrives after 30 percent of the length, but not sooner than 0.05 s, while the
        // pitch glides to the very end: a 0.9 s shout changes vowel in 0.27 s.
        double k = std::min(1.0, t / std::max(0.05, seconds * 0.3));
        if (i % 32 == 0) {
            f1.Retune(Biquad::BandPass(from.f1 + (to.f1 - from.f1) * k, 5));
            f2.Retune(Biquad::BandPass(from.f2 + (to.f2 - from.f2) * k, 8));
            f3.Retune(Biquad::BandPass(from.f3 + (to.f3 - from.f3) * k, 10));
        }
        double note = fromNote + (toNote - fromNote) * (t / seconds);
        // Added to the note number, so the depth is 0.15 semitone at whatever pitch is sung.
        double vibrato = 0.15 * std::sin(2 * PI * 5.5 * t);
        double step = NoteHz(note + vibrato) / RATE;
        float buzz = Saw(phase, step) + 0.08f * noise.Next();
        phase += step;
        // The formants filter the same buzz side by side, not in a chain, where each narrow band
        // would remove the others.
        float v = 1.0f * f1.Process(buzz) + 0.7f * f2.Process(buzz) + 0.35f * f3.Process(buzz);
        out[i] = v * Swell(t, 0.03, seconds, std::min(0.25, seconds * 0.4));
    }
    return out;
}

} // namespace soundgen
