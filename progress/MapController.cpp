/*
 * Builds a horizontally scrolling stage map from the saved progress and leads a touched flag to
 * the start screen and the level loader. Start first works out the last cleared stage, the padding
 * P and with it the page width W, because InitMap derives stage numbers and page positions from
 * them. Scroll events then reach OnDrag, which holds the content between its walls and refills
 * page objects for the other end. Update plays the scroll on after a finished page. A click stores
 * the choice that ChosenStage reads, once for the start screen and again for OnClickMap.
 */
#include "progress/MapController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Constants.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/LevelLoader.h"
#include "progress/StageKeys.h"
#include "progress/StartController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr int PAGE_COUNT = 4;
constexpr float SAME_PLACE = 0.00001f;
// Added once a frame, not once a second: from 1.5 the first frame moves at 1.9, the next at 2.3.
constexpr float SPEED_STEP = 0.4f;
// Enters P once and W twice: W = 2P + cameraWidth = 0.65 - 2 * border, so the camera width cancels
// out of W.
constexpr float PADDING_INSET = 0.325f;
const engine::Color LOCKED_NUMBER = engine::Color::Rgba(228, 184, 144, 255);
constexpr int NEXT_FONT_SIZE = 30;
constexpr int LOCKED_FONT_SIZE = 22;
// the flag's children by position
constexpr int NUMBER_CHILD = 0, STARS_CHILD = 1, NEXT_MARKER_CHILD = 2, HEART_MARKER_CHILD = 3;
constexpr std::string_view START_FLAG = "Level 1";
constexpr std::string_view NEXT_STAGE_NUMBER = "Next Stage Number";
constexpr std::string_view NEXT_STAGE_BUTTON = "Next Stage Button";

GameObject* ChildAt(GameObject* o, int index) {
    engine::Transform* child = o ? o->transform.GetChild(index) : nullptr;
    return child ? child->gameObject : nullptr;
}

// Stays within 0 to by - 1 for a negative value too, where plain % would give a negative index:
// Modulo(-1, 80) is 79.
int Modulo(int value, int by) { return ((value % by) + by) % by; }

engine::PreferenceStore& Prefs() { return engine::Services::Preferences(); }

// to_string writes six decimals: 18.650000 becomes 18.65 and 100.000000 becomes 100, the point
// keeping the whole number's own zeros from being cut.
std::string Decimal(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

// Four groups of 20 slots: the group of stage n is ((n - 1) div 20) mod 4, its slot (n - 1) mod 20.
const std::array<Vec2, MapController::FLAG_POSITION_COUNT> MapController::FLAG_POSITIONS = {{
    // group 0
    {-551, 130},
    {-526, 56},
    {-519, -24.6f},
    {-509.6f, -96},
    {-423.6f, -75},
    {-381, 1.4f},
    {-328.6f, 60.9f},
    {-262, 96.1f},
    {-165.3f, 115.7f},
    {-111.2f, 168.9f},
    {-32.7f, 177.1f},
    {39.5f, 141.7f},
    {59, 65},
    {108, -2},
    {196, -14},
    {283.9f, 0},
    {361, 46},
    {419, 104},
    {492, 144},
    {568, 110},
    // group 1
    {-570, 45},
    {-510, 5},
    {-441, -11},
    {-370, -25},
    {-298, -21},
    {-281, 48},
    {-245, 110},
    {-176, 133},
    {-109, 122},
    {-60, 81},
    {1.6f, 52.6f},
    {26.7f, -13.9f},
    {50.6f, -79},
    {119, -102},
    {194, -94},
    {272, -102},
    {343.7f, -120},
    {420.2f, -108.8f},
    {482.6f, -68.1f},
    {564.6f, -1},
    // group 2
    {-570, 20},
    {-495, 51},
    {-415, 66},
    {-334, 101},
    {-288.6f, 159},
    {-207, 166},
    {-132, 147},
    {-74, 101},
    {-105, 19},
    {-69, -52},
    {24, -67},
    {117.8f, -45.5f},
    {148, 31.2f},
    {134.2f, 102.2f},
    {189, 158},
    {266, 173},
    {345, 154},
    {434.2f, 144.5f},
    {520.3f, 140.5f},
    {569.2f, 67.3f},
    // group 3
    {-575, 23.4f},
    {-497.3f, 6},
    {-440.2f, -40.3f},
    {-379.3f, -104.7f},
    {-306.7f, -111.5f},
    {-234.3f, -74.8f},
    {-171.9f, -30.4f},
    {-103.5f, -5.3f},
    {-30.4f, -15.8f},
    {34.7f, -45.6f},
    {109, -55},
    {175, -26},
    {193, 43},
    {210, 118},
    {281, 123},
    {344.3f, 95.6f},
    {409.4f, 110.4f},
    {447.4f, 162.5f},
    {500.6f, 202},
    {567.6f, 198},
}};

[[maybe_unused]] static const bool mapStaticsRegistered = engine::StaticState::Register(&MapController::ResetStatics);

void MapController::ResetStatics() {
    previousClickedMap.Reset();
    starsLogged_ = false;
}

bool MapController::IsCleared(int stage) { return Prefs().GetInt(stagekeys::Level(stage), 0) == 1; }

// Stops at the first stage not cleared: with 1, 2 and 4 saved it gives 2, so a later win never
// moves the pages on.
int MapController::LastClearedMapNumber() {
    int last = 0;
    while (last < LevelLoader::MAX_STAGE_NUMBER && IsCleared(last + 1)) ++last;
    return last;
}

// A saved 5 is shown as 3 and -1 as 0; the stored value is left as it is.
int MapController::SavedStars(int stage) {
    int saved = Prefs().GetInt(stagekeys::LevelStar(stage), 0);
    int stars = std::clamp(saved, 0, 3);
    if (stars != saved && !starsLogged_) {
        starsLogged_ = true;
        engine::Log::Warn("map: the saved \"" + stagekeys::LevelStar(stage) + "\" " + std::to_string(saved) +
                          " is no star count; showing " + std::to_string(stars));
    }
    return stars;
}

// "Level 12" gives 12. atoi turns a word after the space into 0 as well, which ChosenStage's
// callers take as no choice.
int MapController::NumberInName(const std::string& name) {
    size_t space = name.rfind(' ');
    if (space == std::string::npos || space + 1 >= name.size()) return 0;
    return std::atoi(name.c_str() + space + 1);
}

GameObject* MapController::Content() const {
    engine::ScrollRect* view = scrollRect.Get();
    return view ? view->content.Get() : nullptr;
}

GameObject* MapController::Page(int viewObjectOrder) const { return ChildAt(Content(), viewObjectOrder); }

// Writes y and z as 0 too, so a move through here also undoes any vertical drift.
void MapController::SetContentX(float x) {
    if (GameObject* content = Content()) content->transform.SetPosition({x, 0, 0});
}

void MapController::TakeInput(bool take) {
    GameObject* canvas = mainCanvas.Get();
    if (auto* group = canvas ? canvas->GetComponent<engine::CanvasGroup>() : nullptr) {
        group->interactable = take;
        group->blocksRaycasts = take;
    }
}

void MapController::Start() {
    // In a stage scene nothing below runs, and inMap_ keeps Update and OnDrag off the scroll
    // content.
    inMap_ = engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::MAP_SYSTEM);
    if (!inMap_) return;
    // only a won stage sets the flag, so it cannot change while the map is open: read once, not every frame
    cycling_ = Prefs().GetInt(Constants::PREFERENCE_KEY::LEVEL_CYCLED, 0) == 1;
    engine::World& world = engine::World::Get();
    levelLoader = engine::RefOf(world.FindObjectOfType<LevelLoader>());
    starsLogged_ = false;
    lastClearedMapNumber = LastClearedMapNumber();
    flagPositions = FLAG_POSITIONS;

    engine::Camera* camera = engine::Camera::Main();
    cameraWidth = camera ? 2 * camera->orthographicSize * camera->Aspect() : 0;
    float border = 0;
    if (GameObject* sign = borderSign.Get()) border = sign->transform.Position().x;
    // With a camera width of 16 and the sign at x = -9, P = -8 + 9 + 0.325 = 1.325 and W = 2 *
    // 1.325 + 16 = 18.65. It must be set before the first InitMap, which places pages by W.
    leftPaddingAbsolutePositionX = -cameraWidth / 2 - border + PADDING_INSET;
    SetContentX(leftPaddingAbsolutePositionX);

    // All are hidden first, since InitMap runs below only for pages that exist: with 47 stages
    // cleared, objects 3, 2 and 1 take stages 41-60, 21-40 and 1-20, and object 0 stays hidden.
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (GameObject* page = Page(i)) page->SetActive(false);
    InitMap(3, 3);
    if (lastClearedMapNumber >= 20) InitMap(2, 2);
    if (lastClearedMapNumber >= 40) InitMap(1, 1);
    if (lastClearedMapNumber >= 60) InitMap(0, 0);

    if (GameObject* number = world.FindIncludingInactive(NEXT_STAGE_NUMBER))
        if (auto* text = number->GetComponentInChildren<engine::Text>(true))
            text->text = std::to_string(lastClearedMapNumber + 1);
    if (GameObject* next = world.FindIncludingInactive(NEXT_STAGE_BUTTON))
        if (auto* button = next->GetComponentInChildren<engine::Button>(true)) {
            engine::Ref<MapController> self = engine::RefOf(this);
            button->AddListener([self] {
                if (MapController* map = self.Get()) map->InitStartController(true);
            });
        }
    if (GameObject* screen = startController.Get()) screen->SetActive(true);

    if (engine::ScrollRect* view = scrollRect.Get()) {
        engine::Ref<MapController> self = engine::RefOf(this);
        view->AddListener([self] {
            if (MapController* map = self.Get()) map->OnDrag();
        });
    }
}

// Of the four pages held, cycle 3 is the newest and 0 the oldest; leftScrollCount moves all four
// further back. The caller must have emptied the page object, because the flags are added to
// whatever it holds.
void MapController::InitMap(int cycle, int viewObjectOrder) {
    GameObject* page = Page(viewObjectOrder);
    GameObject* flagTemplate = level.Get();
    if (!page || !flagTemplate) return;
    int page20 = restrictedMapCount;
    // With 47 cleared and no scroll back, base is 40: cycle 3 gives shift 0 and stages 41 to 60,
    // cycle 1 gives shift 40 and stages 1 to 20, and cycle 0 gives first = -19, a hidden page. At
    // 60 cleared the newest page already starts at 61.
    int base = lastClearedMapNumber - lastClearedMapNumber % page20;
    int shift = page20 * (3 + leftScrollCount - cycle);
    int first = base + 1 - shift;
    // the scroll view's arrangement: the newest page at the content's origin, each older one a page to its left
    page->transform.localPosition.x = -PageWidth() * float(shift / page20);
    // a page before stage 1 is never shown: the wall stops the scroll first
    page->SetActive(first >= 1);
    if (first < 1) return;
    engine::World& world = engine::World::Get();
    for (int i = 1; i <= page20; ++i) {
        levelNumber = base + i - shift;
        GameObject* flag = world.Instantiate(flagTemplate, &page->transform, false);
        flag->SetName(stagekeys::Level(levelNumber));
        flag->SetActive(true);
        if (auto* number = ChildAt(flag, NUMBER_CHILD))
            if (auto* text = number->GetComponent<engine::Text>()) text->text = std::to_string(levelNumber);
        // Stage 47 takes entry 46, the seventh slot of group 2; stage 81 is back at entry 0.
        Vec2 at = flagPositions[static_cast<size_t>(Modulo(levelNumber - 1, FLAG_POSITION_COUNT))];
        flag->transform.localPosition = {at.x, at.y, 0};
        // With 47 cleared the wall is 2W, which cancels the page's own offset of -2W. From 80
        // cleared on, the pages built by Start do not reach stage 1, so this stays NO_WALL until
        // the scroll back builds its flag.
        if (flag->name == START_FLAG) firstLeftWallPoint = PageWidth() * float(lastClearedMapNumber / page20);
        if (auto* button = flag->GetComponent<engine::Button>()) {
            button->RemoveAllListeners();
            engine::Ref<MapController> self = engine::RefOf(this);
            engine::Ref<GameObject> flagRef = flag->Handle();
            button->AddListener([self, flagRef] {
                MapController* map = self.Get();
                if (GameObject* clicked = flagRef.Get(); map && clicked) map->ClickMap(clicked);
            });
        }
        DressFlag(flag, levelNumber);
    }
    if (auto* image = page->GetComponent<engine::Image>(); image && !mapViewImages.empty())
        image->sprite = mapViewImages[static_cast<size_t>((first / page20) % int(mapViewImages.size()))];
}

// Expects a fresh copy of the template and sets only what differs from it: a cleared flag keeps
// the template's button state, and stars not won keep their picture.
void MapController::DressFlag(GameObject* flag, int stage) {
    GameObject* numberObject = ChildAt(flag, NUMBER_CHILD);
    engine::Text* number = numberObject ? numberObject->GetComponent<engine::Text>() : nullptr;
    GameObject* stars = ChildAt(flag, STARS_CHILD);
    auto* starGroup = stars ? stars->GetComponent<engine::CanvasGroup>() : nullptr;
    if (IsCleared(stage)) {
        // lastClearedMapNumber ends at the first gap, so a cleared stage beyond the next one
        // proves that there is a gap. The flag is still drawn as cleared.
        if (stage > lastClearedMapNumber + 1 && !gapLogged_) {
            gapLogged_ = true;
            engine::Log::Warn("map: \"" + flag->name + "\" is saved as cleared, but stage " +
                              std::to_string(lastClearedMapNumber + 1) + " is not; the next stage is " +
                              std::to_string(lastClearedMapNumber + 1));
        }
        int count = SavedStars(stage);
        // A cleared stage saved with 0 stars still takes the first picture; 3 stars take index 2.
        if (auto* image = flag->GetComponent<engine::Image>(); image && flagCleared.size() >= 3)
            image->sprite = flagCleared[static_cast<size_t>(std::max(count, 1) - 1)];
        if (stars)
            for (int i = 0; i < count && i < stars->transform.ChildCount(); ++i)
                if (auto* star = ChildAt(stars, i)->GetComponent<engine::Image>()) star->sprite = clearStar;
        if (starGroup) starGroup->alpha = 1;
        return;
    }
    if (starGroup) starGroup->alpha = 0;
    auto* button = flag->GetComponent<engine::Button>();
    if (stage == lastClearedMapNumber + 1 || flag->name == START_FLAG) {
        if (GameObject* marker = ChildAt(flag, NEXT_MARKER_CHILD)) marker->SetActive(true);
        if (button) button->interactable = true;
        if (number) number->fontSize = NEXT_FONT_SIZE;
        return;
    }
    if (stage % 10 == 0)
        if (GameObject* marker = ChildAt(flag, HEART_MARKER_CHILD)) marker->SetActive(true);
    if (button) button->interactable = false;
    if (number) {
        number->color = LOCKED_NUMBER;
        number->fontSize = LOCKED_FONT_SIZE;
    }
}

void MapController::ClearFlags(GameObject* page) {
    engine::World& world = engine::World::Get();
    for (engine::Transform* child : page->transform.Children()) world.Destroy(child->gameObject);
}

// number is matched against the page object's name, while InitMap needs its child index, so the
// loop carries both. The old flags go first, or the page would hold two sets.
void MapController::RebuildPages(int number, int cycle) {
    GameObject* content = Content();
    if (!content) return;
    for (int i = 0; i < content->transform.ChildCount(); ++i) {
        GameObject* page = ChildAt(content, i);
        if (!page || NumberInName(page->name) != number) continue;
        ClearFlags(page);
        InitMap(cycle, i);
    }
}

void MapController::OnDrag() {
    GameObject* content = Content();
    if (!inMap_ || !content) return;
    float p = leftPaddingAbsolutePositionX, w = PageWidth();
    auto x = [&] { return content->transform.Position().x; };
    // W exceeds the view by P on both sides, so the content may go P beyond a page's resting
    // place: with P = 1.325 and a wall point of 37.3 it stays between -1.325 and 38.625.
    if (x() <= -p) SetContentX(-p);
    if (firstLeftWallPoint != NO_WALL && x() >= firstLeftWallPoint + p) SetContentX(firstLeftWallPoint + p);
    // The four objects cover the pages leftScrollCount to leftScrollCount + 3 back from the
    // newest. With W = 18.65, passing x = 56.95 raises the count to 1, and the object numbered 4
    // goes from the newest place to four pages back. Further steps take 3, 2, 1, then 4 again.
    if (x() > 1 + w * float(leftScrollCount + 3)) {
        ++leftScrollCount;
        RebuildPages(4 - (leftScrollCount - 1) % 4, 0);
    }
    // The reverse step: at count 1, x below 18.65 lowers it to 0 and object 4 gets the newest
    // place again. This threshold lies 2W + 1 from the one that raised the count, so small moves
    // around either do not rebuild back and forth.
    if (leftScrollCount > 0 && x() < w * float(leftScrollCount)) {
        --leftScrollCount;
        RebuildPages(4 - leftScrollCount % 4, 3);
    }
    SetContentX(x());
}

void MapController::Update() {
    if (!inMap_ || !cycling_) return;
    GameObject* content = Content();
    if (!content) return;
    float p = leftPaddingAbsolutePositionX;
    if (lastClearedMapNumber < restrictedMapCount) {
        // no finished page to come from: the saved flag cannot have been set by a won stage
        engine::Log::Warn("map: \"LevelCycled\" is 1 but no page is finished; the map stays where it is");
        EndCycling();
        return;
    }
    Vec3 at = content->transform.Position();
    // The jump puts the finished page in view first, and only if the content still rests where
    // Start left it. cycleJumped_ keeps it from happening on a later frame.
    if (!cycleJumped_ && std::abs(at.x - p) <= SAME_PLACE && std::abs(at.y) <= SAME_PLACE) {
        at = {p + PageWidth(), 0, 0};
        content->transform.SetPosition(at);
    }
    cycleJumped_ = true;
    speed += SPEED_STEP;
    float target = p - SAME_PLACE;
    float step = speed * engine::Time::deltaTime;
    // The last step is cut to land exactly on the target, so the end test below is met however
    // fast the scroll has become. At 60 frames a second the first step is 1.9 / 60, about 0.03.
    float x = at.x - target <= step ? target : at.x - step;
    content->transform.SetPosition({x, 0, 0});
    TakeInput(false);
    if (std::abs(x - target) <= SAME_PLACE) {
        TakeInput(true);
        EndCycling();
    }
}

// Update saves the 0 only on arrival, so a scroll broken off midway leaves the saved 1 in place
// for the next opening of the map.
void MapController::EndCycling() {
    cycling_ = false;
    Prefs().SetInt(Constants::PREFERENCE_KEY::LEVEL_CYCLED, 0);
}

void MapController::ClickMap(GameObject* map) {
    previousClickedMap = map ? map->Handle() : engine::Ref<GameObject>();
    InitStartController(false);
}

int MapController::ChosenStage() const {
    if (onClickedLastClearedNextMap) return lastClearedMapNumber + 1;
    GameObject* flag = previousClickedMap.Get();
    return flag ? NumberInName(flag->name) : 0;
}

// The choice is stored before ChosenStage reads it, and it stays stored so that OnClickMap later
// enters the stage shown here. Number and stars are handed over before the screen is shown.
void MapController::InitStartController(bool isGoingToNextStage) {
    onClickedLastClearedNextMap = isGoingToNextStage;
    int stage = ChosenStage();
    if (stage < 1) return;
    GameObject* screen = startController.Get();
    auto* start = screen ? screen->GetComponent<StartController>() : nullptr;
    if (!start) return;
    start->UpdateStageNumber(stage);
    start->UpdateStageStar(SavedStars(stage));
    start->ShowScreen();
}

void MapController::OnClickMap() {
    int stage = ChosenStage();
    if (stage < 1) {
        engine::Log::Warn("map: no stage was chosen to enter");
        return;
    }
    if (LevelLoader* loader = levelLoader.Get()) loader->LoadClickedMap(stage);
}

// out is written only for a known name; 9999 as firstLeftWallPoint means that stage 1's flag has
// not been built yet.
bool MapController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "lastClearedMapNumber")
        out = std::to_string(lastClearedMapNumber);
    else if (name == "leftScrollCount")
        out = std::to_string(leftScrollCount);
    else if (name == "firstLeftWallPoint")
        out = Decimal(firstLeftWallPoint);
    else if (name == "padding")
        out = Decimal(leftPaddingAbsolutePositionX);
    else if (name == "pageWidth")
        out = Decimal(PageWidth());
    else
        return false;
    return true;
}
