#pragma once
// The object database: every live object, its lookups, copying and deferred destruction,
// and the dispatch of the life steps to behaviours.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

class World {
public:
    static World& Get() { return current_ ? *current_ : Create(); }
    static void Reset();  // a fresh, empty world (tests and start-up)
    World();
    ~World();

    // Objects are created in the scene being built or the active scene.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Deep copy of a subtree; the copy is named "<name>(Clone)" and its creation steps run.
    GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Destroyed at the end of the frame, with its subtree.
    void Destroy(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    [[nodiscard]] bool IsAlive(ObjectId id) const;
    [[nodiscard]] GameObject* Resolve(ObjectId id) const;

    // Lookups in tree order over the roots of the loaded scene and persistent objects. They go
    // through an index of names, so a name that no object has costs no walk of the tree.
    [[nodiscard]] GameObject* Find(std::string_view name) const;  // active objects only
    [[nodiscard]] GameObject* FindIncludingInactive(std::string_view name) const;
    [[nodiscard]] std::vector<GameObject*> FindAllByName(std::string_view name, bool includeInactive) const;
    // A lookup that finds nothing tells the debug log, once per name: the step that needed the object is
    // skipped, and a renamed object should not turn a feature off without a word.
    // `what` is what was looked for ("active object", "child"), `under` the object looked in, if any.
    void NoteMissedName(std::string_view name, std::string_view what, std::string_view under = {}) const;
    // Changes as objects are created and moved: copy it to keep it across such a change.
    [[nodiscard]] const std::vector<GameObject*>& Roots() const { return roots_; }
    void ForEachInTreeOrder(const std::function<void(GameObject*)>& fn) const;

    // The objects of one kind (exact class), in creation order.
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : OfKind(KindOf<T>()))
            if (Usable(c, includeInactive)) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : OfKind(KindOf<T>()))
            if (Usable(c, includeInactive)) out.push_back(static_cast<T*>(c));
        return out;
    }
    // The same objects handed to fn one by one, without making a list; fn must not add components.
    template <class T, class Fn>
    void ForEachObjectOfType(Fn&& fn, bool includeInactive = false) const {
        for (Component* c : OfKind(KindOf<T>()))
            if (Usable(c, includeInactive)) fn(static_cast<T*>(c));
    }

    // Frame dispatch, used by the engine loop.
    void RunPendingStarts();
    void RunUpdates();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void ApplyDestroys();
    // Removes every object of the given scene (a scene change), running their destroy steps.
    void UnloadScene(int sceneId);

    void BeginBuild(int sceneId);  // creation steps wait until EndBuild
    void EndBuild();
    [[nodiscard]] int CurrentSceneId() const { return building_ ? buildSceneId_ : activeSceneId_; }
    void SetActiveSceneId(int id) { activeSceneId_ = id; }

    [[nodiscard]] size_t ObjectCount() const { return liveCount_; }

    // Called by GameObject.
    void Rename(GameObject* object, std::string name);
    void OnComponentAttached(GameObject* owner, Component* component);
    void OnActiveChanged(GameObject* object, bool nowActive);
    void OnParentChanged(GameObject* object, Transform* oldParent);

    static constexpr int PERSISTENT_SCENE = -1;

private:
    static World& Create();
    static inline World* current_ = nullptr; // asked for on every handle's use: no guard, no call

    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };

    // Hashes names and looks them up as views, without making a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    [[nodiscard]] const std::vector<Component*>& OfKind(ComponentKind kind) const;
    // A copy joins its original's list of namesakes without hashing its name again.
    void AddToNameIndex(GameObject* object, const GameObject* namesake = nullptr);
    GameObject* NewObject(std::string name, GameObject* parent, const GameObject* namesake);
    void RemoveFromNameIndex(GameObject* object);
    [[nodiscard]] GameObject* FirstNamed(std::string_view name, bool includeInactive) const;
    [[nodiscard]] bool ComesBefore(const GameObject* a, const GameObject* b) const;
    [[nodiscard]] static bool Usable(Component* c, bool includeInactive);
    void Awaken(Behaviour* b);
    void AwakenSubtree(GameObject* object);
    void EnableSubtree(GameObject* object, bool enable);
    void MarkDestroy(GameObject* object);
    void Remove(GameObject* object);
    GameObject* CloneTree(GameObject* source, std::string name, Transform* parent, CloneMap& map,
                          std::vector<std::pair<Component*, Component*>>& pairs);

    uint32_t firstGeneration_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveCount_ = 0;
    std::vector<GameObject*> roots_;
    std::vector<Ref<Behaviour>> behaviours_;  // creation order
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Behaviour>> pendingAwake_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<std::vector<Component*>> kinds_; // by ComponentKind, each in creation order
    // Every live object by name, each list in no particular order.
    std::unordered_map<std::string, GameObject::NameList, NameHash, std::equal_to<>> byName_;
    // Kept between copies for their room (see Instantiate).
    CloneMap cloneMap_;
    std::vector<std::pair<Component*, Component*>> clonePairs_;
    int buildDepth_ = 0;
    int buildSceneId_ = 0;
    bool building_ = false;
    int activeSceneId_ = 0;
    bool behavioursDirty_ = false;
    // A timer's tick may look an object up on its worker thread.
    mutable std::mutex missedNamesMutex_;
    mutable std::unordered_set<std::string, NameHash, std::equal_to<>> missedNames_;
};

}  // namespace engine
