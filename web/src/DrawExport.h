#pragma once
// The frame's draw list as the page draws it: one record of floats per picture, text, letter or band,
// in the stage's own pixels (origin top left, y down), with the animator looks applied; the page scales
// them to the canvas. Texts and picture names go over once, as numbered strings.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/DrawList.h"
#include "scenes/AnimatorLooks.h"

namespace web {

class DrawExport {
public:
    enum Kind { IMAGE = 1, TEXT = 2, LETTER = 3, BAND = 4 };
    enum Field { KIND, X, Y, W, H, ROTATION, FLIP, R, G, B, ALPHA, STRING, FONT_PX, ALIGN, SPACING, BOLD, FIELDS };

    // Makes the records of the frame at game time now.
    void Build(const std::vector<engine::DrawItem>& items, double now);
    // Like Build, without records: looks that start on a trigger start on time when the frames are not shown.
    void Observe(double now) { looks_.BeginFrame(now); }
    [[nodiscard]] const std::vector<float>& Records() const { return records_; }
    [[nodiscard]] size_t Count() const { return records_.size() / FIELDS; }

    // A string's number (0: empty); new ones are handed to the page as they are numbered.
    int StringId(const std::string& s);

private:
    // A record with its box, colour and alpha; the rest zero.
    float* Add(Kind kind, float x, float y, float w, float h, const engine::Color& colour, float alpha);
    void AddImage(const engine::DrawItem& item, const render::Look& look);
    void AddText(const engine::DrawItem& item, const render::Look& look);
    void AddRichText(const engine::DrawItem& item, const render::Look& look, double now);

    render::AnimatorLooks looks_;
    std::vector<float> records_;
    std::unordered_map<std::string, int> strings_;
};

} // namespace web
