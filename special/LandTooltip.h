#pragma once
// A special land's tooltip, the one line "type: description" over the land: filled from the land's
// type, opened and closed by touching the land, closed by the dice and hidden by the pause screen.
// It sits on the tooltip object and keeps the height it shows at.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

class Block;

class LandTooltip final : public engine::Component {
    ENGINE_COMPONENT(LandTooltip)
public:
    static constexpr float SHOW_DROP = 4;
    static constexpr float CLOSE_DROP = 8;
    static constexpr float GLIDE_SECONDS = 0.1f;
    static constexpr float POINTER_INSET = 35;

    float openHeight = 0; // the local height of the open tooltip (scene data)
    float padding = 6;    // between the text and the box's ends

    // "tooltip": "open" or "closed"; "tooltip-line": the line it shows.
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    static void SetTooltipInfo(Block& land);
    static void ToggleTooltip(Block& land);
    static void ShowTooltip(Block& land);
    static void CloseTooltip(Block& land);
    static void HideTooltip(Block& land);

    // Open: it catches touches from its showing until it is hidden.
    [[nodiscard]] static bool IsOpen(const Block& land);
    // The width a line takes in the game's font at this size (its advances, no kerning).
    [[nodiscard]] static float TextWidth(std::string_view text, float fontSize);
};
