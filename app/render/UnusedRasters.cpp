/*
 * Sorts the list newest first, then adds up the bytes frame by frame until the next frame's group
 * would pass the budget.
 */
#include "app/render/UnusedRasters.h"

#include <algorithm>

namespace render {

unsigned long long KeepUnusedFrom(std::vector<UnusedRaster>& unused, size_t budget) {
    std::sort(unused.begin(), unused.end(),
              [](const UnusedRaster& a, const UnusedRaster& b) { return a.lastUse > b.lastUse; });
    size_t kept = 0;
    for (size_t i = 0; i < unused.size();) {
        size_t end = i, bytes = 0;
        for (; end < unused.size() && unused[end].lastUse == unused[i].lastUse; ++end) bytes += unused[end].bytes;
        // With a budget of 100, 60 bytes from frame 9 and 50 from frame 8 give 9.
        if (kept + bytes > budget) return unused[i].lastUse + 1;
        kept += bytes;
        i = end;
    }
    return 0;
}

} // namespace render
