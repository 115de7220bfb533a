#pragma once
// The instruments: one note (or one drum hit) each, as a buffer starting at its onset.
#include <cstdint>

#include "tools/soundgen/Dsp.h"

namespace soundgen {

// A plucked string; brightness 0..1.
[[nodiscard]] Samples Pluck(double hz, double seconds, float brightness, uint32_t seed);
// A struck bar or bell: a sine modulated by a sine of ratio times its pitch, fading with the note.
[[nodiscard]] Samples Bell(double hz, double seconds, double ratio, double index, double decay);
// A soft held chord tone: three detuned saws behind a gentle filter.
[[nodiscard]] Samples Pad(double hz, double seconds, double cutoff = 1400);
// A round bass note.
[[nodiscard]] Samples Bass(double hz, double seconds);
// A singing square lead with a little vibrato.
[[nodiscard]] Samples Lead(double hz, double seconds);
// A horn-like note whose brightness swells with it.
[[nodiscard]] Samples Brass(double hz, double seconds);

[[nodiscard]] Samples Kick(double gain = 1);
[[nodiscard]] Samples Snare(uint32_t seed);
[[nodiscard]] Samples Hat(bool open, uint32_t seed);
[[nodiscard]] Samples Shaker(uint32_t seed);

// A blow: a sine falling from one pitch to another.
[[nodiscard]] Samples Thump(double fromHz, double toHz, double seconds);
// Noise through a low-pass filter whose cutoff slides from one frequency to another.
[[nodiscard]] Samples NoiseSweep(double seconds, double fromHz, double toHz, double attack, double decay,
                                 uint32_t seed);
// A small wooden knock, as a die on a board.
[[nodiscard]] Samples Knock(double hz, double seconds, uint32_t seed);

// A sung vowel: a glottal buzz through three formants, with the pitch gliding from one note to another.
struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel VOWEL_A = {800, 1200, 2600};
constexpr Vowel VOWEL_U = {350, 700, 2500};
[[nodiscard]] Samples Voice(Vowel from, Vowel to, double fromNote, double toNote, double seconds, uint32_t seed);

} // namespace soundgen
