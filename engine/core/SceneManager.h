#pragma once
// Scenes in build order, loaded by name or position; a load asked for during a frame
// happens at the frame's end.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using SceneBuilder = std::function<void()>;

class SceneManager {
public:
    static SceneManager& Get();
    static void Reset();  // forgets the loaded scene, keeps the registered ones

    void Register(std::string name, SceneBuilder builder);
    void ClearRegistry();

    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loads at once, running the creation steps of the new scene.
    bool LoadNow(int buildIndex);

    [[nodiscard]] std::string ActiveSceneName() const;
    [[nodiscard]] bool IsActiveScene(std::string_view name) const { return ActiveSceneName() == name; }
    [[nodiscard]] int ActiveSceneIndex() const { return activeIndex_; }
    [[nodiscard]] int SceneCount() const { return static_cast<int>(scenes_.size()); }
    [[nodiscard]] int IndexOf(std::string_view name) const;
    [[nodiscard]] std::string NameAt(int index) const;

    void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
    [[nodiscard]] bool InFrame() const { return inFrame_; }
    void ApplyPending();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> scenes_;
    int activeIndex_ = -1;
    int activeSceneId_ = 0;
    int nextSceneId_ = 1;
    int pendingIndex_ = -1;
    bool inFrame_ = false;
};

}  // namespace engine
