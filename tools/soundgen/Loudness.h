#pragma once
// How loud a clip sounds, and bringing every clip to one loudness under a peak ceiling.
//
// Loudness: the signal is weighted as the ear hears it (a high shelf and a low cut), its mean square
// taken over 400 ms blocks every 100 ms, and the blocks averaged after two gates: blocks below
// -70 dB, then blocks more than 10 dB under the average of the rest, are left out, so that the
// silence after an effect or a quiet bar does not count. A clip shorter than a block is one block of
// its own length, but never shorter than 200 ms (the ear sums a short sound over about that long).
// The result is in dB of full scale, where a full-scale 1 kHz sine reads about -3.
#include "tools/soundgen/Dsp.h"

namespace soundgen {

[[nodiscard]] double Loudness(const Samples& samples, int rate);
// The largest magnitude of any sample, in dB of full scale.
[[nodiscard]] double PeakDb(const Samples& samples);

// Scales the clip to targetDb; where that would pass ceilingDb a limiter holds the peaks down, and
// the gain is found again until the loudness lands within a tenth of a dB.
void Normalise(Samples& samples, int rate, double targetDb, double ceilingDb);

} // namespace soundgen
