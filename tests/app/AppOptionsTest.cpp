/*
 * Checks how a window size gets from the command line, the environment or the settings file to the
 * window and to screenshots. Parse feeds argument lists to ParseAppOptions, ChosenWindowSize then
 * weighs the parsed size against DICESIEGE_WINDOW_SIZE and the loaded settings, and the last test
 * opens real outputs at given sizes. Settings and the environment are shared by the whole process,
 * so the fixture clears them around each test.
 */
#include "app/AppOptions.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "app/window/Frontend.h"
#include "app/window/GameWindow.h"
#include "app/window/HeadlessHost.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "platform/posix/PosixSystem.h"
#include "tests/app/AppTestKit.h"

namespace {

// Puts a program name in front, since the parser gets a main-style argument list whose first entry
// is no option. The list is taken by value, so the insert leaves the caller's alone.
bool Parse(std::vector<const char*> args, AppOptions& options, std::string& error) {
    args.insert(args.begin(), "dicesiege");
    return ParseAppOptions(int(args.size()), args.data(), options, error);
}

class AppOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::InstallDefaults();
        engine::Services::SetSystem(std::make_unique<platform::PosixSystem>());
        // A value left in the shell would be picked up by ChosenWindowSize and upset the checks
        // that expect no size.
        unsetenv("DICESIEGE_WINDOW_SIZE");
    }
    void TearDown() override {
        engine::Settings::Clear();
        unsetenv("DICESIEGE_WINDOW_SIZE");
    }
    // Each call loads a file with this one line; the tests count on the new value taking the place
    // of the former one.
    void Setting(const std::string& line) {
        folder.Write(engine::Settings::FILE_NAME, line + "\n");
        engine::Settings::Load(folder.Path());
    }
    apptest::TempFolder folder;
};

TEST_F(AppOptionsTest, TheWindowOptionTakesAWidthAndAHeight) {
    struct Case {
        const char* value;
        int width, height; // 0: refused
    };
    // The limits are tried from both sides: 320x148 and 8192x8192 pass, while 319, 147 and 8193
    // are refused. 99999999999 does not fit in 32 bits, so it must be refused rather than wrapped
    // to a number that might look valid.
    for (Case c : {Case{"2340x1080", 2340, 1080},
                   {"1792X828", 1792, 828},
                   {"320x148", 320, 148},
                   {"2340", 0, 0},
                   {"x1080", 0, 0},
                   {"2340x", 0, 0},
                   {"2340x1080x2", 0, 0},
                   {"-2340x1080", 0, 0},
                   {"+2340x1080", 0, 0},
                   {"2340 x 1080", 0, 0},
                   {"big", 0, 0},
                   {"319x148", 0, 0},
                   {"320x147", 0, 0},
                   {"8192x8192", 8192, 8192},
                   {"8193x1080", 0, 0},
                   {"2340x8193", 0, 0},
                   {"16384x16384", 0, 0},
                   {"99999x1080", 0, 0},
                   {"99999999999x1080", 0, 0}}) {
        SCOPED_TRACE(c.value);
        AppOptions options;
        std::string error;
        bool ok = Parse({"--window", c.value}, options, error);
        EXPECT_EQ(ok, c.width > 0) << error;
        if (ok) {
            EXPECT_EQ(options.window.width, c.width);
            EXPECT_EQ(options.window.height, c.height);
        } else {
            EXPECT_NE(error.find("--window"), std::string::npos) << error;
            EXPECT_NE(error.find(c.value), std::string::npos) << error;
        }
    }
    AppOptions options;
    std::string error;
    EXPECT_FALSE(Parse({"--window"}, options, error));
    EXPECT_EQ(error, "--window needs a value");
    EXPECT_FALSE(Parse({"--window", "16384x16384"}, options, error));
    EXPECT_NE(error.find("at most 8192"), std::string::npos) << error;
    // The size stands between other options here, so the parser must step over its value and still
    // read the seed after it.
    EXPECT_TRUE(Parse({"--headless", "--script", "a.script", "--window", "2340x1080", "--seed", "3"}, options, error));
    EXPECT_EQ(options.window.width, 2340);
    EXPECT_EQ(options.seed, 3u);
}

TEST_F(AppOptionsTest, TheCommandLineSizeComesBeforeTheSettingAndABadSettingIsLoggedAndLeftOut) {
    AppOptions options;
    EXPECT_FALSE(ChosenWindowSize(options).Given());

    Setting("window_size = 2048x1536");
    WindowSize fromSetting = ChosenWindowSize(options);
    EXPECT_EQ(fromSetting.width, 2048);
    EXPECT_EQ(fromSetting.height, 1536);
    // The file still says 2048x1536, so a width of 2340 can come from the command line alone.
    options.window = {2340, 1080};
    EXPECT_EQ(ChosenWindowSize(options).width, 2340);

    Setting("window_size = huge");
    // Fresh options, because the 2340x1080 set above would hide what the setting does.
    EXPECT_FALSE(ChosenWindowSize(AppOptions{}).Given());
    auto lines = engine::Log::Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("window_size") != std::string::npos && l.find("huge") != std::string::npos;
    }));
    Setting("window_size = 16384x16384");
    EXPECT_FALSE(ChosenWindowSize(AppOptions{}).Given());
    EXPECT_TRUE(engine::Log::Contains("window_size \"16384x16384\" is too large: at most 8192 pixels on a side"));
    // The file still holds the refused 16384x16384, so the height of 720 has to come from the
    // variable.
    setenv("DICESIEGE_WINDOW_SIZE", "1280x720", 1);
    EXPECT_EQ(ChosenWindowSize(AppOptions{}).height, 720);
}

TEST_F(AppOptionsTest, ScreenshotsAndTheWindowHaveTheChosenSize) {
    for (WindowSize size : {WindowSize{2340, 1080}, WindowSize{1024, 768}, WindowSize{}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        int width = size.Given() ? size.width : 1792, height = size.Given() ? size.height : 828;
        std::unique_ptr<script::ScriptHost> host = MakeHeadlessHost(size);
        ASSERT_TRUE(host);
        auto* headless = dynamic_cast<window::HeadlessHost*>(host.get());
        ASSERT_NE(headless, nullptr);
        host->AfterFrame();
        EXPECT_FALSE(headless->HasPicture()) << "a script that takes no screenshot never holds the picture";
        std::string file = (folder.Path() / "shot.png").string(), error;
        ASSERT_TRUE(host->Screenshot(file, error)) << error;
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, width);
        EXPECT_EQ(shot->h, height);
        SDL_FreeSurface(shot);
        // Lets go of the headless host before the window's own SDL session starts.
        host.reset();
        if (!size.Given()) continue; // the window then fits the display, whatever it is

        // Declared before the window, so it is destroyed after it and the session outlives the
        // window.
        window::SdlSession session(SDL_INIT_VIDEO);
        window::GameWindow window;
        ASSERT_TRUE(window.Open("test", size, error)) << error;
        EXPECT_EQ(window.Mapping().view.OutputWidth(), width);
        EXPECT_EQ(window.Mapping().view.OutputHeight(), height);
    }
}

} // namespace
