/*
 * Compresses ARGB rows into runs of one colour and writes any part of them back out. AddRows
 * appends from the top down, filling two parallel arrays, colours_ and ends_, with rowStarts_
 * marking where each row's runs begin. CopyRow needs its row to have been added already, as it
 * looks the row up there.
 */
#include "app/render/RunPicture.h"

#include <algorithm>
#include <cstring>

namespace render {

namespace {

// Eight pixels a store where the run is long enough: what a plain loop compiles to stores one.
uint32_t* Fill(uint32_t* out, int n, uint32_t colour) {
    if (n >= 8) {
        const uint32_t block[8] = {colour, colour, colour, colour, colour, colour, colour, colour};
        for (; n >= 8; n -= 8, out += 8) std::memcpy(out, block, sizeof block);
    }
    for (; n > 0; --n) *out++ = colour;
    return out;
}

} // namespace

// Run ends are stored in 16 bits, which is why the width stops at 65535.
RunPicture::RunPicture(int width, int height) : width_(std::clamp(width, 0, 65535)), height_(std::max(0, height)) {
    rowStarts_.reserve(size_t(height_) + 1);
    rowStarts_.push_back(0);
}

void RunPicture::AddRows(const void* pixels, int pitch, int rows) {
    rows = std::min(rows, height_ - rows_);
    for (int y = 0; y < rows; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + ptrdiff_t(y) * pitch);
        int x = 0;
        while (x < width_) {
            // A row of A A B becomes the colours A, B with the ends 2, 3. Runs do not continue
            // into the next row, so each row can be read by itself.
            uint32_t colour = row[x];
            int end = x + 1;
            while (end < width_ && row[end] == colour) ++end;
            opaque_ = opaque_ && (colour >> 24) == 0xFF;
            colours_.push_back(colour);
            ends_.push_back(uint16_t(end));
            x = end;
        }
        rowStarts_.push_back(uint32_t(colours_.size()));
    }
    rows_ += rows;
}

void RunPicture::Trim() {
    colours_.shrink_to_fit();
    ends_.shrink_to_fit();
    rowStarts_.shrink_to_fit();
}

size_t RunPicture::Bytes() const {
    // Counts capacity and not size, so memory that Trim has yet to give back is included.
    return colours_.capacity() * sizeof(uint32_t) + ends_.capacity() * sizeof(uint16_t) +
           rowStarts_.capacity() * sizeof(uint32_t);
}

void RunPicture::CopyRow(int y, int x, int count, uint32_t* out) const {
    const uint16_t* first = ends_.data() + rowStarts_[size_t(y)];
    const uint16_t* last = ends_.data() + rowStarts_[size_t(y) + 1];
    // the run holding pixel x: the first one ending after it
    const uint16_t* run = std::upper_bound(first, last, uint16_t(x));
    const uint32_t* colour = colours_.data() + (run - ends_.data());
    // With ends 2, 5, 8, x 3 and count 4, the search lands on the run ending at 5: two pixels come
    // from it and two from the next, cut off at 7.
    for (int end = x + count; x < end; ++run, ++colour) {
        int stop = std::min(int(*run), end);
        out = Fill(out, stop - x, *colour);
        x = stop;
    }
}

void RunPicture::CopyRows(int top, int rows, int x, int count, void* out, int pitch) const {
    for (int y = 0; y < rows; ++y)
        CopyRow(top + y, x, count, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + ptrdiff_t(y) * pitch));
}

void RunPicture::FillRows(uint32_t colour, int rows, int count, void* out, int pitch) {
    for (int y = 0; y < rows; ++y)
        Fill(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + ptrdiff_t(y) * pitch), count, colour);
}

// Works on the run colours alone and rounds down: 200 times 128 / 255 gives 100. Alpha is
// untouched, so the copied opaque_ still holds.
RunPicture RunPicture::Tinted(uint8_t r, uint8_t g, uint8_t b) const {
    RunPicture out = *this;
    for (uint32_t& c : out.colours_) {
        uint32_t cr = ((c >> 16) & 0xFF) * r / 255, cg = ((c >> 8) & 0xFF) * g / 255, cb = (c & 0xFF) * b / 255;
        c = (c & 0xFF000000u) | (cr << 16) | (cg << 8) | cb;
    }
    return out;
}

} // namespace render
