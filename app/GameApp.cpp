#include "app/GameApp.h"

#include <filesystem>
#include <iostream>

#include "app/script/ScriptRunner.h"
#include "app/window/Frontend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/services/FakeAds.h"
#include "engine/services/FakeClock.h"
#include "engine/services/FakeReachability.h"
#include "engine/services/FakeTimeCheck.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/timer/WorkerTimer.h"
#include "platform/posix/DataDirectory.h"
#include "platform/posix/DataFolderLock.h"
#include "platform/posix/PosixServices.h"
#include "scenes/Scenes.h"

void SetUpGame(const AppOptions& options, const std::filesystem::path& dataDir) {
    using namespace engine;
    platform::PosixServices::Install(dataDir);
    if (!options.script.empty()) {
        // a script starts from fixed device settings, so runs repeat exactly
        Services::SetClock(std::make_unique<FakeClock>());
        Services::SetReachability(std::make_unique<FakeReachability>(true));
        Services::SetTimeCheck(std::make_unique<FakeTimeCheck>(FakeTimeCheck::Answer::NO));
        Services::SetAds(std::make_unique<FakeAds>(false));
    }
    Engine::Reset();
    // after the reset, which puts timers back on threads: a script's timers tick with game time, so
    // it replays the same way every run
    if (!options.script.empty()) WorkerTimer::SetDefaultMode(WorkerTimer::Mode::MANUAL);
    Random::Seed(options.seed);
    RegisterGameScenes();
    Engine::ClearFrameHooks();
    AddPlatformFrameHook();
}

void AddPlatformFrameHook() {
    using namespace engine;
    Engine::AddFrameHook([](float dt) {
        if (auto* clock = dynamic_cast<FakeClock*>(&Services::Clock())) clock->Advance(dt);
        if (WorkerTimer::DefaultMode() == WorkerTimer::Mode::MANUAL) WorkerTimer::AdvanceManual(dt);
        Services::Poll();
    });
}

static void FlushStores() {
    engine::Services::Preferences().Flush();
    engine::Services::Saves().Flush();
}

// Sets the game up; the options with the window size the settings chose.
static AppOptions SetUpAndChoose(const AppOptions& options, const std::filesystem::path& dataDir) {
    SetUpGame(options, dataDir);
    AppOptions chosen = options;
    chosen.window = ChosenWindowSize(options); // the settings are read by now
    return chosen;
}

int RunGame(const AppOptions& options) {
    // only a script reads the log back
    engine::Log::SetCapture(!options.script.empty());
    std::filesystem::path dataDir = platform::DataDirectory::Resolve(options.dataDir);
    // one run at a time on a folder: two would write the same stores, and one's purchases be lost
    platform::DataFolderLock folderLock(dataDir);
    if (folderLock.GetState() == platform::DataFolderLock::State::HELD_ELSEWHERE) {
        std::cerr << "dicesiege: " << folderLock.Message() << "\n";
        return 1;
    }
    if (!folderLock.Message().empty()) engine::Log::Warn("data folder: " + folderLock.Message());
    int status;
    if (!options.script.empty()) {
        AppOptions chosen = SetUpAndChoose(options, dataDir);
        auto host = chosen.headless ? MakeHeadlessHost(chosen.window) : MakeWindowHost(chosen.window);
        script::ScriptRunner runner(std::cout, std::cerr, host.get());
        status = runner.RunFile(chosen.script);
    } else {
        status = RunWindow([&options, &dataDir] { return SetUpAndChoose(options, dataDir); });
    }
    FlushStores();
    // the timers' threads end here, before the services they read are torn down with the process
    engine::Engine::Reset();
    return status;
}
