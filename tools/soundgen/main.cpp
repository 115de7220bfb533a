// Makes the game's sound effects and music and writes them as Ogg Vorbis files:
//   dicesiege_soundgen [--out DIR] [NAME ...]
// DIR defaults to assets/sounds; names pick some clips only. Each clip is read back and measured.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/soundgen/Clips.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/OggVorbis.h"

// Returns 2 for a bad option, 1 when at least one clip failed and 0 otherwise, so a build script
// can tell the cases apart.
int main(int argc, char** argv) {
    std::filesystem::path out = "assets/sounds";
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        // An "--out" with no value after it fails this test and falls to the '-' branch, which
        // prints the usage.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: %s [--out DIR] [NAME ...]\n", argv[0]);
            return 2;
        } else
            only.emplace_back(argv[i]);
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int written = 0, failed = 0;
    std::printf("%-26s %8s %8s %9s %8s\n", "clip", "seconds", "peak dB", "loudness", "bytes");
    for (const soundgen::Recipe& recipe : soundgen::Recipes()) {
        // No names on the command line means that no clip is skipped.
        if (!only.empty() && std::find(only.begin(), only.end(), recipe.name) == only.end()) continue;
        soundgen::Samples samples = recipe.make();
        soundgen::Normalise(samples, soundgen::RATE, soundgen::TARGET_LOUDNESS_DB, soundgen::PEAK_CEILING_DB);
        std::filesystem::path file = out / (recipe.name + ".ogg");
        std::string error;
        soundgen::Decoded back;
        // The read runs only after a successful write. A failure of either is reported and
        // counted, and the loop goes on with the next clip.
        if (!soundgen::WriteOgg(file, samples, soundgen::RATE, soundgen::OGG_QUALITY, error) ||
            !soundgen::ReadOgg(file, back, error)) {
            std::fprintf(stderr, "%s: %s\n", recipe.name.c_str(), error.c_str());
            ++failed;
            continue;
        }
        // Length, peak and loudness come from the decoded file, so they include what the encoder
        // changed. 66150 samples at a rate of 44100 print as 1.50 seconds.
        std::printf("%-26s %8.2f %8.2f %9.2f %8ju\n", recipe.name.c_str(), double(back.samples.size()) / back.rate,
                    soundgen::PeakDb(back.samples), soundgen::Loudness(back.samples, back.rate),
                    std::uintmax_t(std::filesystem::file_size(file, ec)));
        ++written;
    }
    std::printf("%d written to %s\n", written, out.c_str());
    return failed ? 1 : 0;
}
