#pragma once
// A fresh engine with default services and no scenes, for tests that register their own.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Services.h"

namespace testkit {

inline engine::SceneManager& FreshWorld() {
    engine::Services::InstallDefaults();
    engine::Engine::Reset();
    auto& scenes = engine::SceneManager::Get();
    scenes.ClearRegistry();
    return scenes;
}

}  // namespace testkit
