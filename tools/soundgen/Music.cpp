// The two music loops: a calm one for the menus and a livelier one for the stages. Each is written
// as bars of chords and a tune, rendered past its end and folded back, so that it loops without a seam.
#include <vector>

#include "tools/soundgen/Clips.h"
#include "tools/soundgen/Instruments.h"

namespace soundgen {

namespace {

struct Chord {
    int root; // note number in the octave below middle C
    bool minor;
    [[nodiscard]] int Third() const { return root + (minor ? 3 : 4); }
    [[nodiscard]] int Fifth() const { return root + 7; }
};

struct Note {
    int note; // 0 is a rest
    double beats;
};

class Song {
public:
    Song(double bpm, int bars) : beat_(60.0 / bpm), bars_(bars) {}
    [[nodiscard]] double Beat() const { return beat_; }
    [[nodiscard]] int Bars() const { return bars_; }
    [[nodiscard]] int Length() const { return SampleAt(beat_ * 4 * bars_); }
    void Put(const Samples& sound, double atBeat, float gain) { MixInto(out_, sound, SampleAt(atBeat * beat_), gain); }
    // The tune from beat 0 on, one note after another; make turns a pitch and seconds into a sound.
    template <class Make>
    void Tune(const std::vector<Note>& tune, float gain, Make make) {
        double at = 0;
        for (const Note& n : tune) {
            if (n.note > 0) Put(make(NoteHz(n.note), n.beats * beat_), at, gain);
            at += n.beats;
        }
    }
    [[nodiscard]] Samples Loop(float reverb) {
        FoldIntoLoop(out_, Length());
        ReverbLoop(out_, reverb, 0.85f, 0.35f);
        return std::move(out_);
    }

private:
    double beat_;
    int bars_;
    Samples out_;
};

} // namespace

// F major at 80 beats a minute, twelve bars: a harp-like arpeggio under a bell tune, on soft chords.
Samples MenuMusic() {
    const Chord F{53, false}, Dm{50, true}, Bb{46, false}, C{48, false}, Am{45, true}, Gm{43, true};
    const std::vector<Chord> chords = {F, Dm, Bb, C, F, Am, Bb, C, Dm, Bb, Gm, C};
    Song song(80, int(chords.size()));
    for (int bar = 0; bar < song.Bars(); ++bar) {
        const Chord& c = chords[size_t(bar)];
        double start = bar * 4.0;
        for (int tone : {c.root + 12, c.Third() + 12, c.Fifth() + 12})
            song.Put(Pad(NoteHz(tone), 4.3 * song.Beat(), 1100), start, 0.16f);
        song.Put(Bass(NoteHz(c.root - 12), 1.8 * song.Beat()), start, 0.5f);
        song.Put(Bass(NoteHz(c.Fifth() - 12), 1.8 * song.Beat()), start + 2, 0.35f);
        const int pattern[] = {c.root + 12, c.Fifth() + 12, c.Third() + 24, c.Fifth() + 12,
                               c.root + 24, c.Fifth() + 12, c.Third() + 24, c.Fifth() + 12};
        for (int i = 0; i < 8; ++i)
            song.Put(Pluck(NoteHz(pattern[i]), 1.6, 0.45f, uint32_t(bar * 8 + i + 1)), start + 0.5 * i,
                     i % 2 ? 0.18f : 0.24f);
        for (int i = 0; i < 4; ++i) song.Put(Shaker(uint32_t(500 + bar * 4 + i)), start + i + 0.5, 0.05f);
    }
    const std::vector<Note> tune = {
        {69, 2}, {72, 1}, {69, 1}, {74, 3}, {72, 1}, {70, 2}, {74, 1}, {77, 1}, {76, 3}, {0, 1},  {72, 1},
        {69, 1}, {72, 1}, {77, 1}, {76, 2}, {72, 2}, {74, 1}, {72, 1}, {70, 1}, {74, 1}, {72, 4}, {69, 2},
        {65, 1}, {69, 1}, {74, 2}, {77, 2}, {74, 1}, {70, 1}, {67, 2}, {67, 2}, {70, 1}, {72, 1},
    };
    song.Tune(tune, 0.3f, [](double hz, double seconds) { return Bell(hz, seconds + 1.2, 2.0, 0.9, 0.6); });
    return song.Loop(0.35f);
}

// A minor at 124 beats a minute, sixteen bars: drums, a driving bass, a plucked figure and a lead.
Samples StageMusic() {
    const Chord Am{45, true}, F{41, false}, C{48, false}, G{43, false}, Em{40, true}, E{40, false};
    const std::vector<Chord> chords = {Am, F, C, G, Am, F, C, G, F, G, Em, Am, F, G, E, Am};
    Song song(124, int(chords.size()));
    for (int bar = 0; bar < song.Bars(); ++bar) {
        const Chord& c = chords[size_t(bar)];
        double start = bar * 4.0;
        uint32_t seed = uint32_t(1000 + bar * 16);
        song.Put(Kick(), start, 0.75f);
        song.Put(Kick(), start + 2, 0.75f);
        if (bar % 2 == 1) song.Put(Kick(), start + 3.5, 0.5f);
        song.Put(Snare(seed), start + 1, 0.4f);
        song.Put(Snare(seed + 1), start + 3, 0.4f);
        for (int i = 0; i < 8; ++i) {
            bool open = bar % 4 == 3 && i == 7;
            song.Put(Hat(open, seed + 2 + uint32_t(i)), start + 0.5 * i, i % 2 ? 0.22f : 0.13f);
        }
        for (int i = 0; i < 8; ++i) {
            int note = (i == 3 || i == 7) ? c.root : c.root - 12;
            song.Put(Bass(NoteHz(note), 0.42 * song.Beat()), start + 0.5 * i, 0.42f);
        }
        const int figure[] = {c.root + 24, c.Fifth() + 12, c.Third() + 24, c.Fifth() + 12};
        for (int i = 0; i < 8; ++i)
            song.Put(Pluck(NoteHz(figure[i % 4]), 0.5, 0.7f, seed + 20 + uint32_t(i)), start + 0.5 * i, 0.15f);
        for (int tone : {c.root + 12, c.Third() + 12, c.Fifth() + 12})
            song.Put(Pad(NoteHz(tone), 4.1 * song.Beat(), 1500), start, 0.07f);
    }
    const std::vector<Note> tune = {
        {76, .5},  {81, .5}, {79, .5},  {76, .5}, {72, 1},  {76, 1}, // Am
        {77, 1.5}, {76, .5}, {72, 1},   {69, 1},                     // F
        {79, .5},  {76, .5}, {72, .5},  {76, .5}, {79, 1},  {84, 1}, // C
        {83, 1.5}, {81, .5}, {79, 1},   {74, 1},                     // G
        {76, .5},  {81, .5}, {79, .5},  {76, .5}, {72, 1},  {76, 1}, // Am
        {81, 1},   {79, .5}, {77, .5},  {76, 1},  {72, 1},           // F
        {76, .5},  {79, .5}, {84, 1},   {83, .5}, {81, .5}, {79, 1}, // C
        {74, 2},   {71, 1},  {0, 1},                                 // G
        {72, 1},   {77, 1},  {81, 1},   {79, 1},                     // F
        {71, 1},   {74, 1},  {79, 1.5}, {77, .5},                    // G
        {76, 1},   {79, 1},  {83, 1},   {81, .5}, {79, .5},          // Em
        {81, 2},   {76, 1},  {72, 1},                                // Am
        {77, .5},  {81, .5}, {84, 1},   {81, 1},  {77, 1},           // F
        {79, .5},  {83, .5}, {86, 1},   {83, 1},  {79, 1},           // G
        {80, 1.5}, {83, .5}, {88, 1},   {86, 1},                     // E
        {84, 1},   {83, .5}, {81, .5},  {76, 2},                     // Am
    };
    song.Tune(tune, 0.2f, [](double hz, double seconds) { return Lead(hz, seconds * 0.9); });
    return song.Loop(0.22f);
}

} // namespace soundgen
