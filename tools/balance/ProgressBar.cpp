/*
 * Shows on one terminal line how far a run has come. Update rewrites the line in place with a
 * carriage return, and Finish writes it a last time with a line break. Line builds the text from
 * its arguments alone.
 */
#include "tools/balance/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int BAR = 30;
constexpr auto REDRAW = std::chrono::milliseconds(100);
} // namespace

ProgressBar::ProgressBar(int stages, int plays, std::FILE* out)
    : stages(stages), plays(plays), out(out), terminal(out && isatty(fileno(out))) {}

double ProgressBar::Seconds() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

// After 10 seconds, 300 of 1200 plays give a share of 0.25, so 8 of the 30 places are filled; at
// 30 plays a second the other 900 take 0:30. A total of 0 counts as complete.
std::string ProgressBar::Line(int stagesDone, int stageCount, int playsDone, int playCount, double seconds) {
    double share = playCount > 0 ? std::clamp(double(playsDone) / playCount, 0.0, 1.0) : 1.0;
    int filled = int(std::lround(share * BAR));
    std::string line = "[" + std::string(size_t(filled), '#') + std::string(size_t(BAR - filled), '-') + "]";
    char text[96];
    double rate = seconds > 0 ? playsDone / seconds : 0;
    std::snprintf(text, sizeof text, " %3d/%d stages %6.0f plays/s", stagesDone, stageCount, rate);
    line += text;
    if (rate > 0 && playsDone < playCount) {
        int left = int(std::ceil((playCount - playsDone) / rate));
        std::snprintf(text, sizeof text, " %3d:%02d left", left / 60, left % 60);
    } else {
        std::snprintf(text, sizeof text, " %3d:%02d in all", int(seconds) / 60, int(seconds) % 60);
    }
    return line + text;
}

void ProgressBar::Update(int stagesDone, int playsDone) {
    if (!terminal) return;
    Clock::time_point now = Clock::now();
    // A newly finished stage is drawn at once; otherwise a redraw waits 100 ms.
    if (stagesDone == lastStages && now - drawn < REDRAW) return;
    drawn = now;
    lastStages = stagesDone;
    std::fprintf(out, "\r%s", Line(stagesDone, stages, playsDone, plays, Seconds()).c_str());
    std::fflush(out);
}

// Unlike Update, this also writes to a stream that is not a terminal.
void ProgressBar::Finish(int playsDone) {
    if (!out) return;
    std::fprintf(out, "%s%s\n", terminal ? "\r" : "", Line(stages, stages, playsDone, plays, Seconds()).c_str());
    std::fflush(out);
}
