/*
 * Keeps named scene builders in build order and swaps the loaded scene in the World. LoadScene
 * checks the name or index, then loads through LoadNow or, while inFrame_ is set, leaves the index
 * in pendingIndex_ for ApplyPending. Each load takes a fresh scene id, which marks the objects to
 * unload at the next one.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/World.h"
#include "engine/services/Log.h"

namespace engine {

SceneManager& SceneManager::Get() {
    static SceneManager manager;
    return manager;
}

// nextSceneId_ is left running, so ids from before the reset are not handed out again.
void SceneManager::Reset() {
    auto& m = Get();
    m.activeIndex_ = -1;
    m.activeSceneId_ = 0;
    m.pendingIndex_ = -1;
    m.inFrame_ = false;
}

void SceneManager::Register(std::string name, SceneBuilder builder) {
    for (auto& e : scenes_)
        if (e.name == name) {
            // Replaced in place, so the scene keeps its build index.
            e.builder = std::move(builder);
            return;
        }
    scenes_.push_back({std::move(name), std::move(builder)});
}

void SceneManager::ClearRegistry() { scenes_.clear(); }

int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameAt(int index) const {
    return index >= 0 && index < SceneCount() ? scenes_[static_cast<size_t>(index)].name : std::string();
}

std::string SceneManager::ActiveSceneName() const { return NameAt(activeIndex_); }

bool SceneManager::LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("no scene named \"" + std::string(name) + "\" in the build");
        return false;
    }
    return LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("no scene at build position " + std::to_string(buildIndex));
        return false;
    }
    if (inFrame_) {
        // A later request in the same frame overwrites this one; true means accepted, not yet
        // loaded.
        pendingIndex_ = buildIndex;
        return true;
    }
    return LoadNow(buildIndex);
}

bool SceneManager::LoadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return false;
    World& world = World::Get();
    // Must come before activeSceneId_ changes, as the old id selects the roots to destroy.
    if (activeIndex_ >= 0) world.UnloadScene(activeSceneId_);
    activeIndex_ = buildIndex;
    activeSceneId_ = nextSceneId_++;
    world.SetActiveSceneId(activeSceneId_);
    // Behaviours attached by the builder wait for EndBuild to awaken, so their Awake finds the
    // scene fully built.
    world.BeginBuild(activeSceneId_);
    if (auto& builder = scenes_[static_cast<size_t>(buildIndex)].builder) builder();
    world.EndBuild();
    return true;
}

void SceneManager::ApplyPending() {
    if (pendingIndex_ < 0) return;
    int index = pendingIndex_;
    // Cleared before loading, so that a request made by the new scene's own steps is kept for the
    // next call.
    pendingIndex_ = -1;
    LoadNow(index);
}

}  // namespace engine
