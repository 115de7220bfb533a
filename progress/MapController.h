#pragma once
// The stage map: pages of 20 flags side by side in a horizontal scroll view, each flag dressed from the saved
// progress; the next-stage button; the scroll's walls and the reuse of its four page objects; and the scroll
// on to the new page after a page's last stage was won. The stage scenes hold one too, which only answers
// how many stages a page holds.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class ScrollRect;
} // namespace engine
class LevelLoader;

class MapController : public engine::Behaviour {
    ENGINE_COMPONENT(MapController)
public:
    static constexpr int FLAG_POSITION_COUNT = 80;
    static constexpr float NO_WALL = 9999;
    // The flag positions within a page object: four paths of 20, the fifth page takes the first again.
    static const std::array<engine::Vec2, FLAG_POSITION_COUNT> FLAG_POSITIONS;

    static constexpr int RESTRICTED_MAP_COUNT = 20;
    int restrictedMapCount = RESTRICTED_MAP_COUNT;
    // The scroll content holds page objects 0 to this one.
    int viewObjectMaxCountIndex = 3;

    // Set by the scene.
    engine::Ref<engine::GameObject> mainCanvas;      // the map's layer, with a fade group
    engine::Ref<engine::GameObject> startController; // the stage start screen's object
    engine::Ref<engine::GameObject> level;           // the flag template
    engine::Ref<engine::GameObject> borderSign;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<std::string> flagCleared; // the flag pictures for 1, 2 and 3 stars
    std::vector<std::string> mapViewImages;
    std::string clearStar;

    int lastClearedMapNumber = 0;
    int leftScrollCount = 0;
    int levelNumber = 0; // the stage of the flag being built
    float cameraWidth = 0;
    float leftPaddingAbsolutePositionX = 0; // P
    float firstLeftWallPoint = NO_WALL;
    float speed = 1.5f;
    std::array<engine::Vec2, FLAG_POSITION_COUNT> flagPositions{};
    bool onClickedLastClearedNextMap = false;
    engine::Ref<LevelLoader> levelLoader;

    // The flag touched last.
    static inline engine::Ref<engine::GameObject> previousClickedMap;
    static void ResetStatics();

    // Only in "Map System": works out the progress, builds the pages, sets up the next-stage button.
    void Start() override;
    // The scroll on after a finished page, while "LevelCycled" is 1.
    void Update() override;
    // "lastClearedMapNumber", "leftScrollCount", "firstLeftWallPoint", "padding" (P), "pageWidth" (W).
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    void ClickMap(engine::GameObject* map);
    void InitStartController(bool isGoingToNextStage);
    // Enters the stage the start screen shows.
    void OnClickMap();
    // After every move of the scroll content: the walls and the page reuse.
    void OnDrag();
    [[nodiscard]] int GetRestrictedMapCount() const { return restrictedMapCount; }

    // Fills content child viewObjectOrder with the 20 flags of the page `cycle` stands for.
    void InitMap(int cycle, int viewObjectOrder);

    // W: the padding on both sides and the view's width.
    [[nodiscard]] float PageWidth() const { return 2 * leftPaddingAbsolutePositionX + cameraWidth; }
    // The stage the start screen is open for: the next one, or the one of the flag touched.
    [[nodiscard]] int ChosenStage() const;

    // The length of the unbroken run of cleared stages from stage 1.
    [[nodiscard]] static int LastClearedMapNumber();
    // The saved best stars of a stage, 0 to 3; a value outside is drawn clamped and logged once a scene.
    [[nodiscard]] static int SavedStars(int stage);
    [[nodiscard]] static bool IsCleared(int stage);
    // The number after the last space of a name ("Level 12", "Page 3"); 0 when there is none.
    [[nodiscard]] static int NumberInName(const std::string& name);

private:
    void DressFlag(engine::GameObject* flag, int stage);
    void RebuildPages(int number, int cycle);
    void ClearFlags(engine::GameObject* page);
    [[nodiscard]] engine::GameObject* Content() const;
    [[nodiscard]] engine::GameObject* Page(int viewObjectOrder) const;
    void SetContentX(float x);
    void TakeInput(bool take);
    void EndCycling();

    bool inMap_ = false;
    bool cycling_ = false;     // "LevelCycled" as the map found it, until the scroll on ends
    bool cycleJumped_ = false; // the scroll on after a finished page has made its jump
    bool gapLogged_ = false;
    static inline bool starsLogged_ = false;
};
