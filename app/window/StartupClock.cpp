#include "app/window/StartupClock.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace window {

namespace {

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The kernel's start time of the process on the boot clock, in its 10 ms ticks (rounded down).
double TickStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t end = stat.rfind(')'); // the command name may hold blanks
    if (end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    // after the name: state is field 3, the start time field 22
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1;
    return double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Start {
    double at = -1;    // boot clock, ms
    double loaded = 0; // ms after it, when the program's own statics were made
    Start() {
        // Made among the program's own statics, once the loader has mapped, relocated and run the
        // constructors of every library: the processor time spent so far is that work, and the
        // process began no later than that long ago. The kernel's coarse tick bounds it the other way.
        double now = Milliseconds(CLOCK_BOOTTIME);
        double cpu = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
        double tick = TickStart();
        at = now - cpu;
        if (tick >= 0) at = std::clamp(at, tick, tick + 1000.0 / double(sysconf(_SC_CLK_TCK)));
        loaded = now - at;
    }
};

const Start& ProcessStart() {
    static const Start start;
    return start;
}
[[maybe_unused]] const Start& startAtLoad = ProcessStart();

struct Step {
    const char* name;
    double at;
};
constexpr int MAX_STEPS = 16;
Step steps[MAX_STEPS];
int stepCount = 0;

} // namespace

double StartupClock::MillisecondsSinceProcessStart() {
    double start = ProcessStart().at;
    return start < 0 ? -1 : Milliseconds(CLOCK_BOOTTIME) - start;
}

void StartupClock::Mark(const char* step) {
    if (stepCount < MAX_STEPS) steps[stepCount++] = {step, MillisecondsSinceProcessStart()};
}

std::string StartupClock::Steps() {
    char item[64];
    double before = ProcessStart().loaded;
    std::snprintf(item, sizeof item, "libraries %.1f", before);
    std::string out = item;
    for (int i = 0; i < stepCount; ++i) {
        std::snprintf(item, sizeof item, ", %s %.1f", steps[i].name, steps[i].at - before);
        out += item;
        before = steps[i].at;
    }
    return out;
}

}  // namespace window
