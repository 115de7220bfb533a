/*
 * Fills, opens, glides and hides the tooltip object that belongs to a land. The functions are
 * static and take the land, then find the tooltip's parts again at each call, so no pointer is
 * kept between calls. The CanvasGroup's blocksRaycasts is the only record of being open:
 * ShowTooltip sets it, HideTooltip clears it, and CloseTooltip leaves it set until its glide has
 * ended. Each function that moves the box first kills the running tween, so an old glide cannot
 * pull against the new one.
 */
#include "special/LandTooltip.h"

#include "core/Block.h"
#include "core/DiceController.h"
#include "engine/core/Utf8.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "special/LandInfo.h"

namespace {

struct Parts {
    engine::GameObject* tooltip = nullptr;
    engine::CanvasGroup* group = nullptr;
    LandTooltip* behaviour = nullptr;
};

// Everything is null when the land has no tooltip. With one, the group and the behaviour may still
// be missing separately, so each is tested before use.
Parts PartsOf(const Block& land) {
    Parts parts;
    parts.tooltip = land.tooltip.Get();
    if (!parts.tooltip) return parts;
    parts.group = parts.tooltip->GetComponent<engine::CanvasGroup>();
    parts.behaviour = parts.tooltip->GetComponent<LandTooltip>();
    return parts;
}

// Needs a non-null tooltip. Without the behaviour there is no stored height, and the box's present
// one is used.
float OpenHeight(const Parts& parts) {
    return parts.behaviour ? parts.behaviour->openHeight : parts.tooltip->transform.localPosition.y;
}

} // namespace

float LandTooltip::TextWidth(std::string_view text, float fontSize) {
    // advances of the game's Korean font, in ems
    float ems = 0;
    // NextCodepoint moves i past the bytes it reads, so the loop has no step of its own. For
    // example "광산: 1" at size 20 is 0.94 + 0.94 + 0.30 + 0.28 + 0.61 = 3.07 ems, or 61.4 wide.
    for (size_t i = 0; i < text.size();) {
        uint32_t c = engine::NextCodepoint(text, i);
        if (c == U' ')
            ems += 0.28f;
        else if (c == U':')
            ems += 0.30f;
        else if (c >= U'0' && c <= U'9')
            ems += 0.61f;
        else if (c < 0x80)
            ems += 0.6f;
        else
            ems += 0.94f; // Hangul and other wide letters
    }
    return ems * fontSize;
}

bool LandTooltip::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "tooltip") {
        auto* group = gameObject->GetComponent<engine::CanvasGroup>();
        out = group && group->blocksRaycasts ? "open" : "closed";
    } else if (name == "tooltip-line") {
        engine::Transform* first = transform().GetChild(0);
        auto* text = first ? first->gameObject->GetComponent<engine::Text>() : nullptr;
        out = text ? text->text : std::string();
    } else {
        return false;
    }
    return true;
}

void LandTooltip::SetTooltipInfo(Block& land) {
    // most lands are plain and have no line: they are told apart before anything is looked up
    if (land.blocksType.empty()) return;
    // The castle or any other type outside the table gives an empty line, and its tooltip is left
    // as it is.
    std::string line = LandInfo::TooltipLine(land.blocksType);
    if (line.empty()) return;
    Parts parts = PartsOf(land);
    if (!parts.tooltip) return;
    if (engine::Transform* first = parts.tooltip->transform.GetChild(0))
        if (auto* text = first->gameObject->GetComponent<engine::Text>()) text->text = line;
    parts.tooltip->SetActive(true);
}

bool LandTooltip::IsOpen(const Block& land) {
    Parts parts = PartsOf(land);
    return parts.group && parts.group->blocksRaycasts;
}

void LandTooltip::ToggleTooltip(Block& land) {
    if (IsOpen(land)) {
        CloseTooltip(land);
        return;
    }
    DiceController* dice = ControllerManager::diceController.Get();
    bool diceSelected = dice && dice->GetClickedDiceCount() > 0;
    // A closed tooltip stays closed only when dice are selected and the land is clickable too.
    // With no dice selected, or on a land that cannot be clicked, the touch opens it.
    if (!diceSelected || !land.isClickable) ShowTooltip(land);
}

void LandTooltip::ShowTooltip(Block& land) {
    Parts parts = PartsOf(land);
    if (!parts.tooltip) return;
    engine::Transform& t = parts.tooltip->transform;
    // Read before the position is overwritten below, because the fallback in OpenHeight takes the
    // box's current height.
    float height = OpenHeight(parts);
    engine::Tweens::Kill(parts.tooltip->Id());

    // The box fits its line and reaches to the right of the land, the pointer over the land itself:
    // the board sits on the screen's left, so a long line always has room that way.
    float width = 0;
    if (engine::Transform* first = t.GetChild(0)) {
        if (auto* text = first->gameObject->GetComponent<engine::Text>())
            width = TextWidth(text->text, float(text->fontSize));
        first->size.x = width;
    }
    float pad = parts.behaviour ? parts.behaviour->padding : 0;
    t.size.x = width + 2 * pad;
    t.localPosition = {width * 0.5f - POINTER_INSET, height - SHOW_DROP, 1};
    if (engine::GameObject* pointer = land.backsideTooltipImageObject.Get())
        pointer->transform.localPosition.x = -(width * 0.5f - POINTER_INSET);

    if (parts.group) {
        // Set before the glide, so IsOpen is true at once and a quick second touch closes the
        // tooltip.
        parts.group->blocksRaycasts = true;
        parts.group->alpha = 1;
    }
    engine::Tweens::LocalMoveY(t, height, GLIDE_SECONDS);
}

void LandTooltip::CloseTooltip(Block& land) {
    Parts parts = PartsOf(land);
    if (!parts.tooltip) return;
    // a hidden tooltip has nothing to close (the dice close every land's at each touch)
    if (parts.group && !parts.group->blocksRaycasts && parts.group->alpha == 0) return;
    engine::Tweens::Kill(parts.tooltip->Id());
    // The land may be destroyed during the glide, so the callback checks the Ref before it hides
    // anything.
    engine::Ref<Block> self = land.SelfRef(&land);
    engine::Tweens::LocalMoveY(parts.tooltip->transform, OpenHeight(parts) - CLOSE_DROP, GLIDE_SECONDS)
        .OnComplete([self] {
            if (Block* b = self.Get()) HideTooltip(*b);
        });
}

void LandTooltip::HideTooltip(Block& land) {
    Parts parts = PartsOf(land);
    if (!parts.tooltip) return;
    engine::Tweens::Kill(parts.tooltip->Id());
    if (parts.group) {
        parts.group->alpha = 0;
        parts.group->blocksRaycasts = false;
    }
    // Undoes the drop of the closing glide, or of one that was cut short, so the next opening
    // starts from the right height.
    parts.tooltip->transform.localPosition.y = OpenHeight(parts);
}
