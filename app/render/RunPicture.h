#pragma once
// A picture kept as runs of equal pixels along each row. Flat-filled art (a sky graded from top to
// bottom, hills, mats with outlines) takes a small fraction of four bytes a pixel this way, and a
// row is written out as fast as it is filled.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

class RunPicture {
public:
    RunPicture() = default;
    RunPicture(int width, int height);

    // Appends rows of ARGB8888 pixels, pitch bytes apart; rows past the height are ignored.
    void AddRows(const void* pixels, int pitch, int rows);
    // Gives back what growing took beyond what the runs need.
    void Trim();

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    // Every row has come in.
    [[nodiscard]] bool Complete() const { return height_ > 0 && rows_ == height_; }
    [[nodiscard]] bool Opaque() const { return opaque_; }
    [[nodiscard]] size_t Bytes() const;

    // Pixels x to x + count of row y (ARGB8888) into out; the span must lie inside the picture.
    void CopyRow(int y, int x, int count, uint32_t* out) const;
    // Rows top to top + rows, each pitch bytes apart in out.
    void CopyRows(int top, int rows, int x, int count, void* out, int pitch) const;
    // Rows of count pixels of one colour, each pitch bytes apart in out: the same stores as the runs', so
    // that a ground filled first is still at hand in the cache when a picture is copied over it.
    static void FillRows(uint32_t colour, int rows, int count, void* out, int pitch);
    // The same picture with each colour channel multiplied as a colour-modulated copy does it.
    [[nodiscard]] RunPicture Tinted(uint8_t r, uint8_t g, uint8_t b) const;

private:
    int width_ = 0, height_ = 0, rows_ = 0;
    bool opaque_ = true;
    std::vector<uint32_t> rowStarts_; // each row's first run, and one past the last row's
    std::vector<uint32_t> colours_;
    std::vector<uint16_t> ends_; // where each run ends in its row, one past its last pixel
};

} // namespace render
