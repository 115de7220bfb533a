#pragma once
// A fresh engine with default services and no scenes, for tests that register their own.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"

#include <optional>
#include <string_view>

namespace testkit {

inline engine::SceneManager& FreshWorld() {
    engine::Services::InstallDefaults();
    engine::Engine::Reset();
    auto& scenes = engine::SceneManager::Get();
    scenes.ClearRegistry();
    return scenes;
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
