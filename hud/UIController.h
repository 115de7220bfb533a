#pragma once
// The HUD of a scene: the heart bar with its recharge timers, the reward box timer, the diamond and item
// counts, the no-heart panel, the toast, the board cameras' shake, the reward effect and the advert buttons.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ControllerManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIController : public ControllerManager {
    ENGINE_COMPONENT(UIController)
public:
    struct OBJECT_NAME {
        static constexpr std::string_view HEART_TIMER_TEXT = "Heart Timer Text";
        static constexpr std::string_view HEART_STATUS = "Heart Status";
        static constexpr std::string_view HEART_TIMER_TEXT_IN_NO_HEART_CANVAS = "Heart Timer Text in No Heart Canvas";
        static constexpr std::string_view HEART_TIMER_TEXT_IN_SHOP = "Heart Timer Text in Shop";
        static constexpr std::string_view TIMER_TITLE_IN_SHOP = "Timer Title in Shop";
        static constexpr std::string_view TITLE_IN_SHOP = "Title in Shop";
        static constexpr std::string_view NO_HEART_CANVAS = "No Heart Canvas";
    };
    struct TEXT {
        static constexpr std::string_view OFFLINE = "오프라인";
        static constexpr std::string_view FULL = "full";
        static constexpr std::string_view NEXT_HEART = "다음하트";
    };
    // Font sizes of the timers, and the shop title's local heights (map, elsewhere; with a timer, without).
    static constexpr int HEART_BAR_FONT = 34;
    static constexpr int HEART_BAR_OFFLINE_FONT_IN_MAP = 24;
    static constexpr int PANEL_TIMER_FONT_IN_MAP = 26;
    static constexpr int PANEL_TIMER_FONT = 14;
    static constexpr int PANEL_TIMER_OFFLINE_FONT = 12;
    static constexpr float SHOP_TITLE_HEIGHT_IN_MAP = 24;
    static constexpr float SHOP_TITLE_HEIGHT = 27;
    static constexpr float SHOP_TITLE_RISE_FOR_TIMER = 3;
    // The no-heart panel: on the map it moves itself, in the camera's world units; elsewhere its first child.
    static constexpr float NO_HEART_SHOWN_Y_IN_MAP = 0;
    // three units under the view of half-height 2 the panel was drawn for; the map shows 2.25, so half a unit
    // lower keeps its top out of sight
    static constexpr float NO_HEART_HIDDEN_Y_IN_MAP = -3.5f;
    static constexpr float NO_HEART_BELOW_MIDDLE = 20;
    static constexpr float PANEL_MOVE_SECONDS = 0.25f;
    // The toast rises from its resting height, stays, and goes.
    static constexpr float TOAST_REST_Y = -20;
    static constexpr float TOAST_RISE_SECONDS = 0.2f;
    static constexpr float TOAST_SECONDS = 3;
    static constexpr int TOAST_TWO_LINES_FONT_IN_MAP = 28;
    static constexpr int TOAST_FONT_IN_MAP = 35;
    static constexpr float PLATE_SHAKE_DURATION = 0.2f;
    static constexpr float PLATE_SHAKE_MAGNITUDE = 4;

    // Set by the scene.
    engine::Ref<engine::Image> heartImage;
    std::string heartSpriteFull;
    std::string heartSpriteNormal;
    std::string heartSpriteEmpty;
    engine::Ref<engine::Text> diamondAmount;
    engine::Ref<engine::Text> goldMineAmountText;
    engine::Ref<engine::Text> explosiveWarehouseAmountText;
    engine::Ref<engine::Text> rewardTimerText;
    engine::Ref<engine::GameObject> toast;
    engine::Ref<engine::GameObject> toastTransform;
    engine::Ref<engine::Text> toastDescription;
    engine::Ref<engine::GameObject> rewardEffect;

    // Looked up by name.
    engine::Ref<engine::Text> heartTimerText;
    engine::Ref<engine::Text> heartAmountText;
    engine::Ref<engine::Text> heartTimerTextInNoHeartCanvas;
    engine::Ref<engine::Text> heartTimerTextInShop;
    engine::Ref<engine::Text> timerTitle;
    engine::Ref<engine::Text> titleInHeartShop;
    engine::Ref<engine::GameObject> noHeartCanvas;

    // The heart count last drawn; -1 so that the first frame draws.
    int prevHeartAmount = -1;

    void _initialize() override;
    void _update() override;
    // "no-heart-shown": whether the no-heart panel is in view (or on its way there).
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    void UpdateTimerText();
    void UpdateRewardTimerText();
    void HandleHeartBarUI();
    void HandleDiamondBar();
    void HandleItemBar();
    // Slides the no-heart panel in (the heart shop and the stage start screen step aside) or out.
    void ToggleNoHeartCanvas(bool isShow);
    [[nodiscard]] bool NoHeartShown() const { return noHeartShown_; }
    // Shows a toast for 3 s; a toast already showing is never replaced.
    void ShowToast(std::string_view text, int lineCount);
    void ShakeCamera();
    void ShowRewardEffect();
    void OnClickAds(std::string_view type);

    // Whole seconds as minutes and two-digit seconds ("9:59", "10:00"); never below 0:00.
    [[nodiscard]] static std::string FormatTime(int64_t seconds);

private:
    std::string sceneName_;
    engine::TweenRef noHeartMove_;
    engine::ObjectId noHeartMover_{};
    float noHeartTarget_ = 0;
    bool noHeartShown_ = false;
};
