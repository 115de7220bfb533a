#pragma once
// A progress bar on the terminal: stages done, plays a second, and the time left.
#include <chrono>
#include <cstdio>
#include <string>

class ProgressBar {
public:
    ProgressBar(int stages, int plays, std::FILE* out);
    // Redraws the bar, at most ten times a second; on a stream that is not a terminal, nothing.
    void Update(int stagesDone, int playsDone);
    // The bar at its end, and a new line.
    void Finish(int playsDone);

    // "[#####---------------]  12/59 stages   830 plays/s   0:41 left"
    [[nodiscard]] static std::string Line(int stagesDone, int stages, int playsDone, int plays, double seconds);

private:
    using Clock = std::chrono::steady_clock;
    [[nodiscard]] double Seconds() const;

    int stages;
    int plays;
    std::FILE* out;
    bool terminal;
    Clock::time_point start = Clock::now();
    Clock::time_point drawn{};
    int lastStages = 0;
};
