/*
 * Measures a clip's loudness and searches for the gain that brings it to a target. Normalise
 * scales a fresh copy of the clip, has Limit hold its peaks, measures the result with Loudness and
 * corrects the gain by the miss. Levels are averaged as mean squares and turned into dB only for
 * gates and results, with -200 standing for silence.
 */
#include "tools/soundgen/Loudness.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// The offset cancels the weighting's gain near 1 kHz, so a full-scale sine there reads about -3.
// Zero has no logarithm, hence the floor.
double ToDb(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200; }

// The ear's weighting, designed for the clip's own rate.
Samples Weighted(const Samples& samples, int rate) {
    auto design = [rate](double f0, double q, bool shelf) {
        // The tangent corrects the bilinear transform's frequency warping, so the corner lands on
        // f0 at whatever rate is used; f0 must lie below half the rate.
        double k = std::tan(PI * f0 / rate);
        if (shelf) {
            double vh = std::pow(10, 3.99984385397 / 20), vb = std::pow(vh, 0.4996667741545416);
            double a0 = 1 + k / q + k * k;
            return Biquad((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                          2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0);
        }
        double a0 = 1 + k / q + k * k;
        return Biquad(1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0);
    };
    Biquad shelf = design(1681.974450955533, 0.7071752369554196, true);
    Biquad lowCut = design(38.13547087602444, 0.5003270373238773, false);
    Samples out(samples);
    for (float& s : out) s = lowCut.Process(shelf.Process(s));
    return out;
}

} // namespace

double Loudness(const Samples& samples, int rate) {
    if (samples.empty()) return -200;
    Samples w = Weighted(samples, rate);
    size_t block = size_t(0.4 * rate), hop = size_t(0.1 * rate);
    std::vector<double> blocks;
    if (w.size() <= block) {
        double sum = 0;
        for (float s : w) sum += double(s) * s;
        // Dividing by at least 200 ms makes very short clips read quieter: 100 ms of steady tone
        // comes out 3 dB below its own mean.
        blocks.push_back(sum / double(std::max(w.size(), size_t(0.2 * rate))));
    } else {
        // Only whole blocks count. A clip of 1.05 s gives seven, starting at 0 to 0.6 s, and its
        // last 50 ms are not measured.
        for (size_t start = 0; start + block <= w.size(); start += hop) {
            double sum = 0;
            for (size_t i = start; i < start + block; ++i) sum += double(w[i]) * w[i];
            blocks.push_back(sum / double(block));
        }
    }
    auto gatedMean = [&](double gateDb) {
        double sum = 0;
        int n = 0;
        for (double b : blocks)
            if (ToDb(b) > gateDb) {
                sum += b;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    double absolute = gatedMean(-70);
    if (absolute <= 0) return -200;
    // With a first mean of -20 dB the gate is -30. The loudest block is never below the mean, so
    // at least one passes.
    return ToDb(gatedMean(ToDb(absolute) - 10));
}

double PeakDb(const Samples& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak > 0 ? 20 * std::log10(peak) : -200;
}

namespace {

// Holds peaks under the ceiling: the gain drops at once ahead of a peak (a short look-ahead) and
// recovers slowly, so the clip is not distorted.
void Limit(Samples& samples, float ceiling) {
    const size_t ahead = size_t(0.002 * RATE);
    // A one-pole step with an 80 ms time constant, for the slow recovery.
    const float release = float(1 - std::exp(-1.0 / (0.08 * RATE)));
    std::vector<float> need(samples.size(), 1);
    bool over = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        float a = std::fabs(samples[i]);
        if (a > ceiling) need[i] = ceiling / a, over = true;
    }
    if (!over) return;
    // the gain each sample must have: the lowest need within the look-ahead window
    std::vector<float> gain(samples.size(), 1);
    float g = 1;
    for (size_t i = 0; i < samples.size(); ++i) {
        float target = 1;
        // Looking forward lets the gain start falling before the peak arrives.
        for (size_t j = i; j < std::min(samples.size(), i + ahead); ++j) target = std::min(target, need[j]);
        if (target < g)
            g = g + (target - g) * std::min(1.0f, 1.0f / float(ahead) * 4);
        else
            g += (target - g) * release;
        // The glide closes all but about 2 percent of the gap within the window, so the sample's
        // own need has the last word and keeps it under the ceiling.
        gain[i] = std::min(g, need[i]);
    }
    for (size_t i = 0; i < samples.size(); ++i) samples[i] *= gain[i];
}

} // namespace

void Normalise(Samples& samples, int rate, double targetDb, double ceilingDb) {
    const Samples original = samples;
    float ceiling = float(std::pow(10, ceilingDb / 20));
    double gainDb = targetDb - Loudness(original, rate);
    for (int round = 0; round < 8; ++round) {
        // Each round starts from the untouched clip, so limiting is never applied on top of
        // limiting.
        samples = original;
        float gain = float(std::pow(10, gainDb / 20));
        for (float& s : samples) s *= gain;
        Limit(samples, ceiling);
        double miss = targetDb - Loudness(samples, rate);
        if (std::fabs(miss) < 0.1) return;
        // Limiting costs loudness, so the shortfall is added: aiming at -14 and landing at -15.5
        // raises the gain by 1.5 dB. After eight rounds the last attempt stands, even if it is
        // further off than a tenth.
        gainDb += miss;
    }
}

} // namespace soundgen
