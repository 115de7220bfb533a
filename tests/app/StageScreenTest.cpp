// The stage as a player meets it: drawn headless from the game's own scene and art, and touched
// through the window's input path.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/render/RasterWorker.h"
#include "app/script/ScriptRunner.h"
#include "app/window/HeadlessHost.h"
#include "app/window/InputRouter.h"
#include "core/Constants.h"
#include "core/LevelController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/MemorySaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"
#include "engine/ui/Image.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "tests/app/AppTestKit.h"
#include "tests/core/StageTestKit.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using apptest::Rgb;

engine::GameObject* Object(const std::string& path) {
    engine::GameObject* o = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!o) o = engine::World::Get().Find(name);
        else if (engine::Transform* t = o->transform.Find(name)) o = t->gameObject;
        else o = nullptr;
        if (!o || end == std::string::npos) break;
        start = end + 1;
    }
    return o;
}

// Writes a mark into the preference store when the app goes to the background.
class PauseMark : public engine::Behaviour {
    ENGINE_COMPONENT(PauseMark)
public:
    void OnApplicationPause(bool paused) override {
        if (paused) engine::Services::Preferences().SetInt("pausedInStage", 1);
    }
};

class StageScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::InstallDefaults();
        engine::Engine::Reset();
        engine::Random::Seed(7);
        RegisterGameScenes();
        host = window::HeadlessHost::Create(LAYOUT_WIDTH, LAYOUT_HEIGHT);
        ASSERT_TRUE(host);
        // a window of 1280 x 800 pixels on a high-DPI screen, bars above and below the stage
        mapping.view = engine::Letterbox(1280, 800, LAYOUT_WIDTH, LAYOUT_HEIGHT);
        mapping.pixelsPerPointX = mapping.pixelsPerPointY = 2;
    }
    void TearDown() override {
        host.reset();
        engine::Services::InstallDefaults();
    }

    int Run(const std::string& source) {
        std::ostringstream out, err;
        script::ScriptRunner runner(out, err, host.get());
        int status = runner.RunSource(source);
        if (status != 0) ADD_FAILURE() << out.str() << err.str();
        return status;
    }
    void EnterStage() {
        // the opening banner is gone, and the card of the stage's new land closed
        ASSERT_EQ(
            Run("pref set currentLevelNumber 3\nscene Level\nwait 3\npress \"New Land Close Button\"\nframes 1\n"), 0);
        ASSERT_EQ(engine::World::Get().FindObjectsOfType<engine::Image>().empty(), false);
    }
    // A click where the object is drawn, as the window reports it.
    void ClickOn(const std::string& path) {
        engine::GameObject* o = Object(path);
        ASSERT_NE(o, nullptr) << path;
        engine::PixelRect p = mapping.view.ToPixels(engine::DrawList::RectOf(o));
        SDL_Event click = apptest::MouseDown(int((p.x + p.w / 2) / 2), int((p.y + p.h / 2) / 2));
        router.Handle(click, mapping);
        engine::Engine::Step(1 / 60.0f);
    }

    std::unique_ptr<window::HeadlessHost> host;
    window::InputRouter router;
    window::PointerMapping mapping;
    apptest::TempFolder folder;
};

TEST_F(StageScreenTest, AScreenshotShowsTheBoardTheSixDiceAndTheKoreanTextsInPlace) {
    EnterStage();
    std::string file = (folder.Path() / "stage.png").string();
    ASSERT_EQ(Run("screenshot " + file + "\n"), 0);
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(shot);
    ASSERT_EQ(rgb->w, LAYOUT_WIDTH);
    ASSERT_EQ(rgb->h, LAYOUT_HEIGHT);
    const engine::Letterbox view(rgb->w, rgb->h, LAYOUT_WIDTH, LAYOUT_HEIGHT);

    // the board: sixteen lands on the left half, each showing its defence but the castle's, in white on the castle
    auto lands = engine::World::Get().FindAllByName("Block(Clone)", false);
    ASSERT_EQ(lands.size(), 16u);
    int withInk = 0;
    for (engine::GameObject* land : lands) {
        SDL_Rect b = apptest::PixelBox(view, land);
        EXPECT_LT(b.x + b.w, LAYOUT_WIDTH / 2 + 100);
        withInk += apptest::DarkPixels(rgb, apptest::PixelBox(view, land->transform.Find("Block Text")->gameObject), 140) > 15;
    }
    EXPECT_EQ(withInk, 16);
    // the first land can be attacked: the bright tile with the orange frame
    engine::GameObject* first = lands.front()->transform.Find("Background Image")->gameObject;
    SDL_Rect firstBox = apptest::PixelBox(view, first);
    Rgb tile = apptest::PixelAt(rgb, firstBox.x + firstBox.w / 4, firstBox.y + firstBox.h / 3);
    EXPECT_GT(tile.r, 230);
    EXPECT_GT(tile.g, 200);
    Rgb frame = apptest::PixelAt(rgb, firstBox.x + firstBox.w / 2, firstBox.y + 3);
    EXPECT_GT(frame.r, 200);
    EXPECT_LT(frame.b, 90);
    // the castle, top right of the board: dark walls
    engine::GameObject* castle = lands.back()->transform.Find("Background Image")->gameObject;
    SDL_Rect castleBox = apptest::PixelBox(view, castle);
    Rgb wall = apptest::PixelAt(rgb, castleBox.x + castleBox.w / 4, castleBox.y + castleBox.h * 3 / 4);
    EXPECT_LT(wall.r + wall.g + wall.b, 3 * 110);
    // its number is written in white on the walls
    SDL_Rect number = apptest::PixelBox(view, lands.back()->transform.Find("Block Text")->gameObject);
    EXPECT_GT(apptest::LightPixels(rgb, number), 15);
    EXPECT_GT(castleBox.x, firstBox.x);
    EXPECT_LT(castleBox.y, firstBox.y);

    // six dice in a row on the right: a white face with the black number in its middle
    for (int i = 1; i <= 6; ++i) {
        engine::GameObject* face = Object("Dice (" + std::to_string(i) + ")/Image");
        ASSERT_NE(face, nullptr);
        SDL_Rect b = apptest::PixelBox(view, face);
        EXPECT_GT(b.x, LAYOUT_WIDTH / 2);
        Rgb corner = apptest::PixelAt(rgb, b.x + b.w / 4, b.y + b.h / 5);
        EXPECT_GT(corner.r + corner.g + corner.b, 3 * 235) << "die " << i;
        EXPECT_GT(apptest::DarkPixels(rgb, {b.x + b.w / 4, b.y + b.h / 4, b.w / 2, b.h / 2}, 60), 40) << "die " << i;
    }

    // Korean labels on their panels, and the counters beside their icons
    for (const char* label : {"Attack Gage Panel/Attack Gage Title", "Money Area/Reset Dice Label", "Turn Panel/Turn",
                              "Money Panel/Money Text"}) {
        engine::GameObject* o = Object(label);
        ASSERT_NE(o, nullptr) << label;
        SDL_Rect b = apptest::PixelBox(view, o);
        EXPECT_GT(apptest::DarkPixels(rgb, b, 100), 60) << label;
    }
    SDL_FreeSurface(rgb);
}

TEST_F(StageScreenTest, ATapReachesADieOnlyWhileNoPauseScreenCoversIt) {
    EnterStage();
    ASSERT_EQ(Run("press \"Pause Button\"\nframes 1\nexpect \"Pause Canvas\" active == true\n"), 0);
    // the last die is beside the pause panel, under its dim cover
    ClickOn("Dice (6)/Image");
    EXPECT_EQ(Run("expect die 6 selected == false\nexpect \"Attack Gage\" text == 0\n"
                  "expect \"Pause Canvas\" active == true\n"),
              0);

    ClickOn("Resume Button");
    EXPECT_EQ(Run("expect \"Pause Canvas\" active == false\n"), 0);
    ClickOn("Dice (6)/Image");
    EXPECT_EQ(Run("expect die 6 selected == true\nexpect \"Attack Gage\" text != 0\n"), 0);
    ClickOn("Dice (6)/Image");
    EXPECT_EQ(Run("expect die 6 selected == false\nexpect \"Attack Gage\" text == 0\n"), 0);

    // Escape opens the pause screen as the pause button would
    router.Handle(apptest::Key(SDL_KEYDOWN, SDLK_ESCAPE), mapping);
    engine::Engine::Step(1 / 60.0f);
    EXPECT_EQ(Run("expect \"Pause Canvas\" active == true\n"), 0);
}

TEST_F(StageScreenTest, WhatThePauseStepWritesIsOnDiskWhenTheAppGoesToTheBackground) {
    std::filesystem::path file = folder.Path() / engine::SqliteDatabase::FILE_NAME;
    {
        std::shared_ptr<engine::SqliteDatabase> database = engine::SqliteDatabase::Open(file);
        ASSERT_TRUE(database);
        engine::Services::SetPreferences(std::make_unique<engine::SqlitePreferenceStore>(database));
        engine::Services::SetSaves(std::make_unique<engine::SqliteSaveStore>(database));
    }
    EnterStage();
    engine::World::Get().Find("Stage Controllers")->AddComponent<PauseMark>();
    router.Handle(apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mapping);
    EXPECT_TRUE(engine::Engine::IsPaused());

    // the running game lets go of the file; what a fresh start reads is what was kept
    engine::Services::SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Services::SetSaves(std::make_unique<engine::MemorySaveStore>());
    std::shared_ptr<engine::SqliteDatabase> reopened = engine::SqliteDatabase::Open(file);
    ASSERT_TRUE(reopened);
    engine::SqlitePreferenceStore preferences(reopened);
    engine::SqliteSaveStore saves(reopened);
    EXPECT_EQ(preferences.GetInt("pausedInStage", 0), 1);
    EXPECT_EQ(preferences.GetInt("currentLevelNumber", 0), 3);
    EXPECT_TRUE(saves.HoldsList("blockByLevelType3"));
}

// The phone and tablet screens the stage is checked at, in pixels.
struct ScreenSize {
    int width, height;
};
const ScreenSize SCREEN_SIZES[] = {{1792, 828}, {2340, 1080}};

std::string SizeName(ScreenSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// The stage drawn by the software renderer with the game's own pictures, at a screen size.
class DrawnStageTest : public StageTest {
protected:
    void TearDown() override { target.reset(); }
    void Open(ScreenSize size) {
        target =
            std::make_unique<apptest::Offscreen>(size.width, size.height, render::SceneRenderer::DefaultAssetDir());
    }
    void Draw() { target->Draw(engine::Time::time); }
    // Frames of play, each seen by the renderer, as a window or a script sees them.
    void Play(float seconds) {
        for (int i = 0; i < int(seconds / FRAME + 0.5f); ++i) {
            engine::Engine::Step(FRAME);
            target->scene->Observe(engine::Time::time);
        }
    }
    using Frame = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
    // A copy of the last frame, to compare with a later one.
    [[nodiscard]] Frame Copy() const { return {SDL_DuplicateSurface(target->surface), SDL_FreeSurface}; }
    // Pixels in the boxes that the objects change: the frame drawn with them, then without them.
    int PixelsChangedBy(const std::vector<engine::GameObject*>& objects, const std::vector<SDL_Rect>& boxes) {
        Draw();
        Frame with = Copy();
        for (engine::GameObject* o : objects) o->SetActive(false);
        Draw();
        for (engine::GameObject* o : objects) o->SetActive(true);
        int changed = 0;
        for (const SDL_Rect& b : boxes)
            for (int y = std::max(0, b.y); y < std::min(with->h, b.y + b.h); ++y)
                for (int x = std::max(0, b.x); x < std::min(with->w, b.x + b.w); ++x)
                    changed +=
                        !apptest::Near(apptest::PixelAt(with.get(), x, y), apptest::PixelAt(target->surface, x, y), 2);
        return changed;
    }
    [[nodiscard]] std::vector<SDL_Rect> LandBoxes() const {
        std::vector<SDL_Rect> boxes;
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true))
            boxes.push_back(target->Box(land->gameObject));
        return boxes;
    }
    // A perfect hit on the first land with the first die.
    void PerfectHit() {
        SetDice({6, 1, 1, 1, 1, 1});
        Land(1, 1)->SetBlockValue("6");
        Attack({1}, 1, 1);
        target->scene->Observe(engine::Time::time);
    }

    std::unique_ptr<apptest::Offscreen> target;
};

// Every kind of land's number, measured on the drawn pixels against what lies under it, in each state a land's
// number is seen in: at rest, open to attack, hit but not taken, and once the stage is won (its lands recoloured;
// the results' panel, which dims the board on purpose, left out).
TEST_F(DrawnStageTest, EveryLandsNumberReadsAgainstItsTileInEveryState) {
    using Type = Constants::BLOCK_TYPE;
    const std::pair<const char*, std::string_view> specials[] = {
        {"mine", Type::MINE},          {"dungeon", Type::DUNGEON},   {"mercenary", Type::ARMY},
        {"cavalry", Type::HORIZONTAL}, {"air raid", Type::VERTICAL}, {"bomb", Type::BOMB},
        {"wizard", Type::WIZARD},      {"relics", Type::RELICS},
    };
    enum class State { AtRest, Open, Hit, Won };
    const std::pair<State, const char*> states[] = {
        {State::AtRest, "at rest"}, {State::Open, "open"}, {State::Hit, "hit"}, {State::Won, "won"}};
    for (ScreenSize size : SCREEN_SIZES) {
        for (auto [state, stateName] : states) {
            std::string trace = SizeName(size) + " " + stateName;
            SCOPED_TRACE(trace);
            SetUp();
            LoadStage(10); // 8 x 8: a row for the eight special types
            ASSERT_EQ(BlockController::boardWidth, 8);
            bool open = state == State::Open || state == State::Hit;
            std::vector<std::pair<std::string, Block*>> shown;
            for (int column = 1; column <= 8; ++column) {
                Land(column, 5)->SetBlockType(specials[column - 1].second);
                if (open) Land(column, 6)->MakeNextBlockClickable();
                shown.emplace_back(specials[column - 1].first, Land(column, 5));
            }
            Block* ordinary = Land(1, 1); // open from the start
            for (int column = 8; !open && column >= 1; --column)
                if (Land(column, 2)->GetBlockType().empty()) ordinary = Land(column, 2);
            ASSERT_EQ(ordinary->isClickable, open);
            shown.emplace_back("ordinary", ordinary);
            if (open) Land(7, 8)->MakeNextBlockClickable();
            shown.emplace_back("castle", Castle());
            Open(size);
            Play(3); // the opening banner is gone, the castle has stopped pulsing
            if (state == State::Hit) {
                for (auto& [name, land] : shown) land->ReduceBlockGage("1", false, false);
                Play(1.5f); // the shakes and the hit's flash are over
            }
            if (state == State::Won) {
                engine::World::Get().FindObjectOfType<LevelController>()->WinLastBlock();
                Play(1.5f);
                shown.pop_back(); // the castle is taken
                if (engine::GameObject* results = engine::World::Get().Find("Result Canvas")) results->SetActive(false);
            }

            Draw();
            Frame with = Copy();
            for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true))
                land->blockText.Get()->enabled = false;
            Draw();
            for (auto& [name, land] : shown) {
                ASSERT_FALSE(land->isDestroyed) << name;
                apptest::InkContrast c =
                    apptest::ContrastOfInk(with.get(), target->surface, target->Box(land->blockText.Get()->gameObject));
                ASSERT_GT(c.inkPixels, 20) << name << ": no number drawn";
                EXPECT_GE(c.ratio, 4.5) << name;
                std::printf("contrast %-18s %-10s %5.2f\n", trace.c_str(), name.c_str(), c.ratio);
            }
        }
    }
}

TEST_F(DrawnStageTest, ThePerfectHitCaptionLeavesNothingOverTheLandsOnceItEnds) {
    for (ScreenSize size : SCREEN_SIZES) {
        SCOPED_TRACE(SizeName(size));
        SetUp();
        LoadStage(3);
        Open(size);
        Play(3);
        std::vector<engine::GameObject*> caption = {engine::World::Get().Find("Ddack"),
                                                    engine::World::Get().Find("Dem")};
        ASSERT_NE(caption[0], nullptr);
        ASSERT_NE(caption[1], nullptr);
        PerfectHit();
        Play(0.4f);
        EXPECT_GT(PixelsChangedBy(caption, LandBoxes()), 1000) << "the caption shows over the board while it plays";

        // its animation ends when the trigger is reset
        auto* animator = caption[0]->GetComponent<engine::Animator>();
        for (int i = 0; i < 120 && !animator->FiredTriggers().empty(); ++i) Play(FRAME);
        ASSERT_TRUE(animator->FiredTriggers().empty());
        float since = 0;
        for (float after : {0.25f, 1.0f}) {
            Play(after - since);
            since = after;
            EXPECT_EQ(PixelsChangedBy(caption, LandBoxes()), 0) << after << " s after the caption's animation ended";
        }
    }
}

TEST_F(DrawnStageTest, TheFallenCastleLeavesNoStrayStrokesBesideIt) {
    for (ScreenSize size : SCREEN_SIZES) {
        SCOPED_TRACE(SizeName(size));
        SetUp();
        LoadStage(3);
        Open(size);
        Play(1);
        Land(4, 3)->MakeNextBlockClickable(); // the castle can be attacked
        Castle()->SetBlockValue("6");
        SetDice({6, 1, 1, 1, 1, 1});
        Attack({1}, 4, 4);
        Play(2.5f);
        ASSERT_TRUE(Castle()->isDestroyed);
        engine::GameObject* oval = Castle()->transform().Find("Last Block Oval")->gameObject;
        ASSERT_TRUE(oval->ActiveInHierarchy());

        // the marker changes nothing outside its ring
        SDL_Rect b = target->Box(oval);
        int margin = b.w / 4;
        std::vector<SDL_Rect> outside;
        for (int y = b.y - margin; y < b.y + b.h + margin; ++y) {
            float dy = (float(y) + 0.5f - (float(b.y) + float(b.h) / 2)) / float(b.h);
            for (int x = b.x - margin; x < b.x + b.w + margin; ++x) {
                float dx = (float(x) + 0.5f - (float(b.x) + float(b.w) / 2)) / float(b.w);
                if (dx * dx + dy * dy > 0.26f) outside.push_back({x, y, 1, 1});
            }
        }
        EXPECT_EQ(PixelsChangedBy({oval}, outside), 0);
    }
}

TEST(ArtTest, TheCastleMarkerIsDrawnInsideItsRingAtEverySize) {
    std::string svg = TempDirectory::ReadFile(render::SceneRenderer::DefaultAssetDir() / "lastBlockOval.svg");
    ASSERT_FALSE(svg.empty());
    size_t root = svg.find('>', svg.find("<svg"));
    int strays = 0;
    for (int side = 100; side <= 320; ++side) {
        std::string sized = svg.substr(0, root) + " width=\"" + std::to_string(side) + "\" height=\"" +
                            std::to_string(side) + "\"" + svg.substr(root);
        std::string error;
        SDL_Surface* picture = render::RasterWorker::Rasterise(sized, side, side, error);
        ASSERT_NE(picture, nullptr) << error;
        SDL_LockSurface(picture);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                float dx = (float(x) + 0.5f) / float(side) - 0.5f, dy = (float(y) + 0.5f) / float(side) - 0.5f;
                Uint32 pixel = static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x];
                strays += dx * dx + dy * dy > 0.25f * 1.03f && (pixel >> 24) > 40;
            }
        SDL_UnlockSurface(picture);
        SDL_FreeSurface(picture);
    }
    EXPECT_EQ(strays, 0);
}

// The rasteriser strokes the last dash of a dashed outline from stale points, at some sizes only: dashes are
// drawn as separate strokes instead.
TEST(ArtTest, NoPictureDashesItsStrokes) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(render::SceneRenderer::DefaultAssetDir())) {
        if (entry.path().extension() != ".svg") continue;
        ++pictures;
        EXPECT_EQ(TempDirectory::ReadFile(entry.path()).find("stroke-dasharray"), std::string::npos)
            << entry.path().filename();
    }
    EXPECT_GT(pictures, 50);
}

TEST_F(DrawnStageTest, BackgroundsMeetTheScreenEdgesWithoutALine) {
    const char* const backgrounds[] = {"bg_play_0",      "bg_play_0_done", "bg_play_1", "bg_play_1_done", "bg_play_2",
                                       "bg_play_2_done", "bg_start",       "bg_splash", "mapViewImage"};
    for (ScreenSize size : SCREEN_SIZES) {
        for (const char* background : backgrounds) {
            SCOPED_TRACE(SizeName(size) + " " + background);
            SetUp();
            engine::SceneManager::Get().Register("Backdrop", [background] {
                scenekit::Picture(scenekit::ScreenCanvas("Canvas", 0), "Background", background,
                                  {LAYOUT_WIDTH / 2.0f, LAYOUT_HEIGHT / 2.0f, 0},
                                  {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)});
            });
            LoadStage(0, "Backdrop");
            Open(size);
            Draw();
            SDL_Rect area = target->Box(engine::World::Get().Find("Background"));
            ASSERT_GE(area.x, 0);
            ASSERT_GE(area.y, 0);
            // each outermost row and column of the picture against the ones next to it: a line along an edge
            // differs all the way, a hill or a road that meets the edge only in a few places
            auto differs = [&](int x0, int y0, int x1, int y1) {
                return !apptest::Near(apptest::PixelAt(target->surface, x0, y0),
                                      apptest::PixelAt(target->surface, x1, y1), 6);
            };
            int lastX = area.x + area.w - 1, lastY = area.y + area.h - 1;
            int across = 0, top = 0, bottom = 0, down = 0, left = 0, right = 0;
            for (int x = area.x + 4; x < lastX - 4; x += 7, ++across) {
                top += differs(x, area.y, x, area.y + 2);
                bottom += differs(x, lastY, x, lastY - 2);
            }
            for (int y = area.y + 4; y < lastY - 4; y += 7, ++down) {
                left += differs(area.x, y, area.x + 2, y);
                right += differs(lastX, y, lastX - 2, y);
            }
            EXPECT_LT(top, across / 10);
            EXPECT_LT(bottom, across / 10);
            EXPECT_LT(left, down / 10);
            EXPECT_LT(right, down / 10);
            // and the letterbox bars are outside the picture, not over it
            EXPECT_EQ(area.w,
                      std::min(size.width, int(std::lround(float(size.height) * LAYOUT_WIDTH / LAYOUT_HEIGHT))));
        }
    }
}

}  // namespace
