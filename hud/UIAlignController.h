#pragma once
// The layout of a scene: the items placed by the screen's size when it starts (home buttons, map header
// and footer, the board's scale), the stage background chosen once per stage and its won look, the
// heart-use animation, and the buttons that stop reacting while a scene is being left.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class LevelLoader;

namespace engine {
class Camera;
} // namespace engine

class UIAlignController : public engine::Behaviour {
    ENGINE_COMPONENT(UIAlignController)
public:
    struct OBJECT_NAME {
        static constexpr std::string_view BORDER_SIGN = "Border Sign";
        static constexpr std::string_view HEART_USE_ANIMATION = "Heart Use Animation";
        static constexpr std::string_view HEADER = "Header";
        static constexpr std::string_view FOOTER = "Footer";
        static constexpr std::string_view LEFT = "Left";
        static constexpr std::string_view RIGHT = "Right";
        static constexpr std::string_view START_BUTTON = "Start Button";
        static constexpr std::string_view RETRY_BUTTON = "Retry Button";
        static constexpr std::string_view NEXT_LEVEL_BUTTON = "Next Level Button";
    };
    static constexpr std::string_view HOME = "Start Screen";
    // The home buttons keep clear of the rounded corners of the widest phones.
    static constexpr int WIDE_SCREEN = 1792;
    static constexpr int WIDE_SCREEN_INSET = 180;
    static constexpr float HOME_CAMERA_DEPTH = 5;
    static constexpr float WON_BACKGROUND_FADE_SECONDS = 0.5f;
    // The numbers of the lands left standing at the win.
    static constexpr engine::Color UNTAKEN_NUMBER_COLOR{72 / 255.0f, 170 / 255.0f, 92 / 255.0f, 1};

    // Set by the scene: the home buttons, the main layer (map and stage), the stage's board side, won
    // background and background pictures in pairs ("bg_play_0", "bg_play_0_done", ...), the map's start
    // button picture while a stage loads.
    engine::Ref<engine::GameObject> creditButton;
    engine::Ref<engine::GameObject> helpButton;
    engine::Ref<engine::GameObject> mainCanvas;
    engine::Ref<engine::GameObject> levelLeftArea;
    engine::Ref<engine::Image> background;
    std::vector<std::string> backgroundImages;
    std::string startButtonLoadingImage;

    // Set when the controller starts, and while the scene is left.
    engine::Ref<LevelLoader> levelLoader;
    engine::Ref<engine::GameObject> borderSign;
    std::string currentSceneName;
    engine::Ref<engine::GameObject> heartUseAnimationObject;
    int backgroundImageIndex = 0;
    engine::Ref<engine::Image> startButtonImage;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Button> nextLevelButton;

    void Start() override;
    // "background": the index of the stage's background.
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    void Initialize();
    void HomeAlignItems();
    void MapAlignItems();
    void LevelAlignItems();
    void SetBackgroundImage();
    void UpdateBackgroundImage();
    void UpdateBlocksNumberColor();
    void ActiveHeartUseAnimation();
    void DeactiveHeartUseAnimation();
    void DeactiveStartButton();
    void UnClickDices();
    void CloseTooltips();

    // The board's scale on the stage by its width.
    [[nodiscard]] static float BoardScale(int boardWidth);

private:
    [[nodiscard]] std::string_view Picture(const std::string& name) const;
};
