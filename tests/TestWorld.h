#pragma once
// A fresh engine with default services and no scenes, for tests that register their own.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace testkit {

inline engine::SceneManager& FreshWorld() {
    engine::Services::InstallDefaults();
    engine::Engine::Reset();
    auto& scenes = engine::SceneManager::Get();
    scenes.ClearRegistry();
    return scenes;
}

// A fresh world holding one scene of the test's own, loaded and started.
inline void OpenOnlyScene(std::string name, engine::SceneBuilder build) {
    engine::SceneManager& scenes = FreshWorld();
    scenes.Register(std::move(name), std::move(build));
    scenes.LoadNow(0);
    engine::Engine::RunStarts();
}

// Opens a scene as the game loads it, with its start steps; stage: "currentLevelNumber" (none: deleted).
inline void OpenScene(std::string_view scene, std::optional<int> stage = std::nullopt) {
    engine::PreferenceStore& prefs = engine::Services::Preferences();
    if (stage)
        prefs.SetInt("currentLevelNumber", *stage);
    else
        prefs.DeleteKey("currentLevelNumber");
    auto& scenes = engine::SceneManager::Get();
    scenes.LoadNow(scenes.IndexOf(scene));
    engine::Engine::RunStarts();
}

}  // namespace testkit
