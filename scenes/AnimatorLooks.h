#pragma once
// What the animation state machines look like: the castle's four states, the dice's selected and
// rolling looks and the perfect-hit caption. The game only fires triggers; this turns them into
// pictures, sizes and fades, which every front-end applies to the draw list's items.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/DrawList.h"

namespace render {

struct Look {
    const std::string* sprite = nullptr; // drawn instead of the item's own picture when set
    float scale = 1;     // about the rectangle's centre
    float alpha = 1;
    bool ownAlpha = false;  // alpha replaces the graphic's own; fade groups still apply
    float rotation = 0;  // degrees added, counter-clockwise
    bool moving = false;  // changes by itself from frame to frame
    int phase = 0;        // where a moving look is; part of the frame's signature

    // What every front-end draws of an item under this look: its fade (the groups' and the graphic's own,
    // or the look's own in the graphic's place), its picture and its turn.
    [[nodiscard]] float AlphaOf(const engine::DrawItem& item) const;
    [[nodiscard]] const std::string& PictureOf(const engine::Image& image) const;
    [[nodiscard]] float RotationOf(const engine::DrawItem& item) const { return item.rotation + rotation; }
};

class AnimatorLooks {
public:
    // Picture ids of the looks.
    static constexpr const char* CASTLE_NORMAL = "lastBlockNormal";
    static constexpr const char* CASTLE_CLICKABLE = "lastBlockClickable";
    static constexpr const char* CASTLE_DESTROYABLE = "lastBlockDestoryable";
    static constexpr const char* CASTLE_DYING = "lastBlockDying";
    static constexpr const char* DIE_SELECTED = "clickedDiceImage";
    static constexpr const char* DIE_ROLLING = "rollingDiceImage";
    static constexpr const char* DIE_USED = "usedDiceImage";

    // Called once a frame before LookOf: finds the animators of the scene.
    void BeginFrame(double now);
    [[nodiscard]] Look LookOf(const engine::DrawItem& item);

private:
    enum class Kind { Castle, Die, Caption, Effect, Other };
    // One animator's owner, classified when first seen (and again when its children change), and
    // what its triggers were last frame.
    struct Entry {
        const engine::Animator* animator = nullptr;
        engine::ObjectId id;
        Kind named = Kind::Other;                 // Caption or Effect by the owner's name, fixed
        const engine::GameObject* face = nullptr; // a die's picture, its child "Image"
        int childCount = -1;
        bool castleState = false; // the last trigger is one of the castle's states
        Kind kind = Kind::Other;  // this frame's
        std::vector<std::string> fired;
        std::string last;
        double changedAt = -1e9;    // the trigger list last changed
        double captionStart = -1e9; // "isAnimated" last fired
        double captionEnd = -1e9;   // and was last reset
        bool captionRunning = false;
        uint64_t seenFrame = 0;
    };
    void Observe(const engine::Animator& animator);
    [[nodiscard]] const Entry* Find(const engine::GameObject* object) const;

    double now_ = 0;
    uint64_t frame_ = 0;
    // Kept across frames: a frame allocates nothing unless a new animator appears.
    std::unordered_map<const engine::GameObject*, Entry> byObject_;
};

}  // namespace render
