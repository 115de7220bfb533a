#pragma once
// Rasters not drawn in the last frame are kept for when they come back (a popup opened again, a
// caption shown on the next hit), but only up to a budget: past it, the least recently drawn go first.
// Without it, every value a counter has shown stays until it has been out of sight for seconds of
// drawn frames, and a still screen draws none.
#include <cstddef>
#include <vector>

namespace render {

struct UnusedRaster {
    unsigned long long lastUse = 0; // the frame it was last drawn in
    size_t bytes = 0;
};

// The frame a raster not drawn in the last frame must have been drawn in, or after, to stay: the most
// recently drawn stay while their bytes together fit the budget. Rasters drawn in one frame stay or go
// together. 0 when all of them fit. Reorders the list.
unsigned long long KeepUnusedFrom(std::vector<UnusedRaster>& unused, size_t budget);

} // namespace render
