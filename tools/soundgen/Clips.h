#pragma once
// Every clip the game plays, each made from its own recipe.
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace soundgen {

// Every clip is brought to one loudness (Loudness.h), its peaks held under the ceiling.
constexpr double TARGET_LOUDNESS_DB = -18;
constexpr double PEAK_CEILING_DB = -2;
// The encoder's quality: small files, and still clean for these sounds.
constexpr float OGG_QUALITY = 0.2f;

struct Recipe {
    std::string name; // the clip's name, and its file's name without .ogg
    bool loop = false;
    std::function<Samples()> make;
};

// The effects, then the two music loops.
[[nodiscard]] std::vector<Recipe> Recipes();

// The effects alone, and the loops alone (Music.cpp).
[[nodiscard]] std::vector<Recipe> EffectRecipes();
[[nodiscard]] Samples MenuMusic();
[[nodiscard]] Samples StageMusic();

} // namespace soundgen
