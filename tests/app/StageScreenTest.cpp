// The stage as a player meets it: drawn headless from the game's own scene and art, and touched
// through the window's input path.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/script/ScriptRunner.h"
#include "app/window/HeadlessHost.h"
#include "app/window/InputRouter.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/MemorySaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"
#include "scenes/Scenes.h"
#include "tests/app/AppTestKit.h"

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
        mapping.view = render::Letterbox(1280, 800, LAYOUT_WIDTH, LAYOUT_HEIGHT);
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
        SDL_FRect p = mapping.view.ToPixels(engine::DrawList::RectOf(o));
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
    const render::Letterbox view(rgb->w, rgb->h, LAYOUT_WIDTH, LAYOUT_HEIGHT);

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

}  // namespace
