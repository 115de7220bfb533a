// The sound effects: short, each its own event's character.
#include <cmath>

#include "tools/soundgen/Clips.h"
#include "tools/soundgen/Instruments.h"

namespace soundgen {

namespace {

int At(double seconds) { return SampleAt(seconds); }

// Notes one after another, each struck by make, spaced by step seconds.
template <class Make>
void Arpeggio(Samples& out, std::initializer_list<double> notes, double start, double step, float gain, Make make) {
    double t = start;
    for (double note : notes) {
        MixInto(out, make(NoteHz(note)), At(t), gain);
        t += step;
    }
}

Samples Finish(Samples s, float wet = 0.18f) {
    Reverb(s, wet, 0.45f, 0.4f);
    FadeEdges(s, 0.001, 0.05);
    return s;
}

// A die set down on the board: a bright knock with a softer bounce.
Samples ClickDice() {
    Samples s = Knock(1250, 0.12, 11);
    MixInto(s, Knock(1400, 0.08, 12), At(0.05), 0.4f);
    return Finish(s, 0.08f);
}

// A handful of dice shaken and thrown: a rattle of knocks that settles.
Samples GetNewDice() {
    Samples s;
    Noise jitter(21);
    double t = 0;
    for (int i = 0; i < 11; ++i) {
        double hz = 1000 + 500 * jitter.Uniform01();
        MixInto(s, Knock(hz, 0.07, uint32_t(30 + i)), At(t), 0.9f - 0.05f * float(i));
        t += 0.025 + 0.03 * jitter.Uniform01() + 0.006 * i;
    }
    MixInto(s, NoiseSweep(0.35, 2500, 6000, 0.12, 0.12, 22), 0, 0.12f);
    return Finish(s, 0.1f);
}

// A blow that leaves the land standing: a dull thud with a crunch of stone.
Samples AttackBlock() {
    Samples s = Thump(160, 55, 0.3);
    MixInto(s, NoiseSweep(0.2, 3000, 400, 0.001, 0.04, 41), 0, 0.5f);
    MixInto(s, Knock(420, 0.12, 42), 0, 0.45f);
    return Finish(s, 0.1f);
}

// A land taken: the blow, then a rising pair of notes.
Samples GetLand() {
    Samples s = Thump(180, 60, 0.25);
    MixInto(s, NoiseSweep(0.15, 4000, 600, 0.001, 0.03, 51), 0, 0.35f);
    Arpeggio(s, {72, 79}, 0.06, 0.09, 0.5f, [](double hz) { return Bell(hz, 0.5, 2, 1.2, 0.18); });
    return Finish(s);
}

// The perfect hit: a heavy blow and a glittering run up to the top note.
Samples GetLandPerfect() {
    Samples s = Thump(220, 50, 0.4);
    MixInto(s, NoiseSweep(0.25, 6000, 500, 0.001, 0.05, 61), 0, 0.45f);
    Arpeggio(s, {84, 88, 91, 96}, 0.05, 0.06, 0.42f, [](double hz) { return Bell(hz, 0.7, 3.01, 1.6, 0.25); });
    MixInto(s, Bell(NoteHz(103), 0.6, 1.41, 2.5, 0.12), At(0.29), 0.15f);
    return Finish(s, 0.25f);
}

// The same moment in another colour: a struck chord with a bright edge.
Samples GetLandPerfect2() {
    Samples s = Thump(200, 55, 0.35);
    for (double note : {79.0, 84.0, 88.0}) MixInto(s, Pluck(NoteHz(note), 0.8, 0.9f, uint32_t(note)), At(0.03), 0.5f);
    MixInto(s, Bell(NoteHz(96), 0.6, 3.5, 2, 0.2), At(0.1), 0.25f);
    return Finish(s, 0.22f);
}

// Coins from a mine: quick metallic pings.
Samples RewardMine() {
    Samples s;
    Noise jitter(71);
    double t = 0;
    for (int i = 0; i < 6; ++i) {
        double note = 93 + 5 * jitter.Uniform01();
        MixInto(s, Bell(NoteHz(note), 0.35, 3.73, 2.2, 0.08), At(t), 0.5f);
        t += 0.055 + 0.04 * jitter.Uniform01();
    }
    return Finish(s, 0.15f);
}

// A dungeon opened: a low minor figure under a dark swell.
Samples RewardDungeon() {
    Samples s = Pad(NoteHz(45), 0.8, 700);
    for (float& v : s) v *= 0.5f;
    Arpeggio(s, {57, 60, 64, 69}, 0.0, 0.11, 0.45f, [](double hz) { return Bell(hz, 0.6, 1.5, 1.8, 0.22); });
    return Finish(s, 0.3f);
}

// A charge or a blast clearing a row: a rushing boom (the explosive warehouse uses it too).
Samples RewardHorse() {
    Samples s = NoiseSweep(0.9, 300, 5000, 0.18, 0.2, 81);
    MixInto(s, Thump(120, 35, 0.7), At(0.17), 1.0f);
    MixInto(s, NoiseSweep(0.6, 2500, 150, 0.001, 0.15, 82), At(0.17), 0.8f);
    return Finish(s, 0.15f);
}

// A bomb: a short deep explosion.
Samples RewardBomb() {
    Samples s = Thump(110, 30, 0.8);
    MixInto(s, NoiseSweep(0.8, 4000, 100, 0.001, 0.18, 91), 0, 0.9f);
    return Finish(s, 0.2f);
}

// The mercenaries: a snare flourish and a horn call.
Samples UseSoldier() {
    Samples s;
    for (int i = 0; i < 4; ++i) MixInto(s, Snare(uint32_t(100 + i)), At(0.05 * i), 0.35f + 0.1f * float(i));
    MixInto(s, Brass(NoteHz(67), 0.14), At(0.22), 0.45f);
    MixInto(s, Brass(NoteHz(72), 0.35), At(0.38), 0.5f);
    return Finish(s, 0.2f);
}

// The wizard: a shimmering rise.
Samples UseMagicItem() {
    Samples s;
    Arpeggio(s, {76, 79, 83, 86, 88, 91, 95, 98}, 0, 0.045, 0.3f,
             [](double hz) { return Bell(hz, 0.5, 1.99, 1.2, 0.15); });
    Samples sweep = NoiseSweep(0.6, 1500, 9000, 0.25, 0.15, 111);
    MixInto(s, sweep, 0, 0.15f);
    return Finish(s, 0.3f);
}

// The relics: a glassy chord that swells and rings.
Samples UseArtifactItem() {
    Samples s;
    for (double note : {76.0, 83.0, 88.0}) MixInto(s, Bell(NoteHz(note), 0.9, 2.76, 1.0, 0.35), 0, 0.3f);
    Samples pad = Pad(NoteHz(64), 0.8, 2200);
    MixInto(s, pad, 0, 0.2f);
    MixInto(s, Bell(NoteHz(100), 0.5, 1.5, 1.5, 0.12), At(0.2), 0.12f);
    return Finish(s, 0.3f);
}

// The gold mine item: pickaxe clinks, then a pour of coins.
Samples GoldMineUse() {
    Samples s;
    for (int i = 0; i < 2; ++i) {
        MixInto(s, Bell(NoteHz(86), 0.2, 4.2, 3, 0.04), At(0.12 * i), 0.5f);
        MixInto(s, Knock(700, 0.08, uint32_t(120 + i)), At(0.12 * i), 0.35f);
    }
    Noise jitter(121);
    double t = 0.26;
    for (int i = 0; i < 7; ++i) {
        MixInto(s, Bell(NoteHz(91 + 6 * jitter.Uniform01()), 0.3, 3.73, 2, 0.07), At(t), 0.35f);
        t += 0.04 + 0.03 * jitter.Uniform01();
    }
    return Finish(s, 0.15f);
}

// The reward box opens: a pop and a bright run with a sparkle on top.
Samples GetRewardItem() {
    Samples s = Thump(400, 200, 0.08);
    Arpeggio(s, {79, 84, 88, 91, 96}, 0.05, 0.07, 0.35f, [](double hz) { return Pluck(hz, 0.6, 0.8f, uint32_t(hz)); });
    Arpeggio(s, {96, 100}, 0.4, 0.08, 0.18f, [](double hz) { return Bell(hz, 0.5, 3.01, 1.5, 0.18); });
    return Finish(s, 0.25f);
}

// The win: a brass fanfare over drums, landing on a held major chord.
Samples FinishOneRound() {
    Samples s;
    const double beat = 0.15;
    struct Note {
        double at, length, note;
    };
    const Note tune[] = {{0, 1, 67}, {1, 1, 67}, {2, 1, 67}, {3, 3, 72}, {6, 1, 71}, {7, 1, 72}, {8, 8, 76}};
    for (const Note& n : tune) MixInto(s, Brass(NoteHz(n.note), n.length * beat * 0.9), At(n.at * beat), 0.45f);
    for (double note : {60.0, 64.0, 67.0}) MixInto(s, Brass(NoteHz(note), 8 * beat), At(8 * beat), 0.22f);
    MixInto(s, Bass(NoteHz(36), 8 * beat), At(8 * beat), 0.5f);
    for (int i = 0; i < 8; ++i) MixInto(s, Snare(uint32_t(130 + i)), At(i * beat), 0.18f);
    MixInto(s, Kick(), At(3 * beat), 0.6f);
    MixInto(s, Kick(), At(8 * beat), 0.8f);
    MixInto(s, Hat(true, 139), At(8 * beat), 0.3f);
    Arpeggio(s, {84, 88, 91, 96}, 8 * beat, 0.05, 0.2f, [](double hz) { return Bell(hz, 0.8, 3.01, 1.4, 0.3); });
    return Finish(s, 0.25f);
}

// A cheered "딱!": a short shout falling in pitch.
Samples PerfectVoice() {
    Samples s = Knock(900, 0.03, 141);
    MixInto(s, Voice(VOWEL_A, VOWEL_A, 62, 55, 0.32, 142), At(0.01), 0.9f);
    return Finish(s, 0.15f);
}

// A crowd's "와!": a few voices rising and falling together.
Samples FinishVoice() {
    Samples s;
    const double pitches[] = {57, 60, 64, 52};
    for (int i = 0; i < 4; ++i)
        MixInto(s, Voice(VOWEL_U, VOWEL_A, pitches[i] - 2, pitches[i] + 1, 0.9 + 0.05 * i, uint32_t(150 + i)),
                At(0.02 * i), 0.5f);
    return Finish(s, 0.3f);
}

} // namespace

std::vector<Recipe> EffectRecipes() {
    return {
        {"getNewDice", false, GetNewDice},
        {"clickDice", false, ClickDice},
        {"attackBlock", false, AttackBlock},
        {"getLand", false, GetLand},
        {"getLandPerfect", false, GetLandPerfect},
        {"rewardMine", false, RewardMine},
        {"rewardDungeon", false, RewardDungeon},
        {"rewardHorse", false, RewardHorse},
        {"useSoldier", false, UseSoldier},
        {"useMasicItem", false, UseMagicItem},
        {"useArtifactItem", false, UseArtifactItem},
        {"goldMineUse", false, GoldMineUse},
        {"finishOneRound", false, FinishOneRound},
        {"getRewardItem", false, GetRewardItem},
        {"rewardBomb", false, RewardBomb},
        {"getLandPerfect2", false, GetLandPerfect2},
        {"getLandPerfectHumanVoice", false, PerfectVoice},
        {"finishOneRoundHumanVoice", false, FinishVoice},
    };
}

std::vector<Recipe> Recipes() {
    std::vector<Recipe> all = EffectRecipes();
    all.push_back({"mainBGM", true, MenuMusic});
    all.push_back({"gameBGM", true, StageMusic});
    return all;
}

} // namespace soundgen
