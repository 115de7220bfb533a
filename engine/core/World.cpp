#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/services/Log.h"

namespace engine {

namespace {
// The highest generation any world has handed out. A fresh world starts above it, so that a
// handle kept across a reset (a class-level slot) never names an object of the new world.
uint32_t highestGeneration = 0;

std::unique_ptr<World>& Instance() {
    static std::unique_ptr<World> world = std::make_unique<World>();
    return world;
}
}  // namespace

bool IsObjectAlive(ObjectId id) { return World::Get().IsAlive(id); }

ComponentKind NextComponentKind() {
    static std::atomic<ComponentKind> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

World& World::Create() {
    current_ = Instance().get();
    return *current_;
}

void World::Reset() {
    // The fresh world goes in before the old one is torn down: components that resolve
    // handles while going then find nothing, instead of a world that is half gone.
    auto old = std::move(Instance());
    Instance() = std::make_unique<World>();
    current_ = Instance().get();
    old.reset();
}

World::World() : firstGeneration_(highestGeneration + 1 == 0 ? 1 : highestGeneration + 1) {}

World::~World() {
    // Tear down without life steps: this is the end of the run or of a test.
    for (auto& slot : slots_) slot.object.reset();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, nullptr);
}

GameObject* World::NewObject(std::string name, GameObject* parent, const GameObject* namesake) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({nullptr, firstGeneration_});
        highestGeneration = std::max(highestGeneration, firstGeneration_);
    }
    Slot& slot = slots_[index];
    slot.object.reset(new GameObject());
    GameObject* object = slot.object.get();
    object->id_ = {index, slot.generation};
    object->name_ = std::move(name);
    AddToNameIndex(object, namesake);
    object->transform.gameObject = object;
    object->sceneId_ = parent ? parent->sceneId_ : CurrentSceneId();
    ++liveCount_;
    if (parent) {
        object->transform.parent_ = &parent->transform;
        parent->transform.children_.push_back(&object->transform);
    } else {
        roots_.push_back(object);
    }
    return object;
}

bool World::IsAlive(ObjectId id) const {
    return id.generation != 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].object != nullptr;
}

GameObject* World::Resolve(ObjectId id) const { return IsAlive(id) ? slots_[id.index].object.get() : nullptr; }

void World::Rename(GameObject* object, std::string name) {
    if (object->name_ == name) return;
    RemoveFromNameIndex(object);
    object->name_ = std::move(name);
    AddToNameIndex(object);
}

void World::AddToNameIndex(GameObject* object, const GameObject* namesake) {
    // A list stays where it is while the map grows, and lives while any object has its name.
    GameObject::NameList* named = namesake && namesake->namesakes_ && namesake->name_ == object->name_
                                      ? namesake->namesakes_
                                      : &byName_[object->name_];
    object->namesakes_ = named;
    object->nameSlot_ = static_cast<uint32_t>(named->size());
    named->push_back(object);
}

void World::RemoveFromNameIndex(GameObject* object) {
    GameObject::NameList& named = *object->namesakes_;
    assert(named[object->nameSlot_] == object);
    named[object->nameSlot_] = named.back();
    named[object->nameSlot_]->nameSlot_ = object->nameSlot_;
    named.pop_back();
    object->namesakes_ = nullptr;
    if (named.empty()) byName_.erase(object->name_);
}

void World::OnComponentAttached(GameObject* owner, Component* component) {
    ComponentKind kind = component->Kind();
    if (kind >= kinds_.size()) kinds_.resize(kind + 1);
    kinds_[kind].push_back(component);
    Behaviour* b = component->AsBehaviour();
    if (!b) return;
    behaviours_.push_back(Ref<Behaviour>(owner->Id(), b));
    if (buildDepth_ > 0)
        pendingAwake_.push_back(Ref<Behaviour>(owner->Id(), b));
    else if (owner->ActiveInHierarchy())
        Awaken(b);
}

void World::Awaken(Behaviour* b) {
    if (b->awoken_) return;
    b->awoken_ = true;
    ObjectId owner = b->gameObject->Id();
    b->Awake();
    if (!IsAlive(owner)) return;
    pendingStart_.push_back(Ref<Behaviour>(owner, b));
    if (b->enabled && b->gameObject->ActiveInHierarchy() && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        b->OnEnable();
    }
}

void World::BeginBuild(int sceneId) {
    if (buildDepth_++ == 0) {
        building_ = true;
        buildSceneId_ = sceneId;
    }
}

void World::EndBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    building_ = false;
    // Take the batch first: a creation step that copies objects builds a batch of its own,
    // which must be created then and there, not run the rest of this one.
    std::vector<Ref<Behaviour>> batch;
    batch.swap(pendingAwake_);
    for (const Ref<Behaviour>& ref : batch) {
        Behaviour* b = ref.Get();
        if (!b || b->gameObject->IsDestroyPending()) continue;
        if (b->gameObject->ActiveInHierarchy()) Awaken(b);
    }
}

void World::OnActiveChanged(GameObject* object, bool nowActive) {
    if (nowActive) {
        AwakenSubtree(object);
        EnableSubtree(object, true);
    } else {
        EnableSubtree(object, false);
    }
}

void World::OnParentChanged(GameObject* object, Transform* oldParent) {
    if (!oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    if (!object->transform.Parent()) roots_.push_back(object);
    else object->sceneId_ = object->transform.Parent()->gameObject->sceneId_;
}

void World::AwakenSubtree(GameObject* object) {
    if (!object->ActiveInHierarchy()) return;
    if (buildDepth_ > 0) return;  // EndBuild awakens them
    for (auto& c : object->components_)
        if (Behaviour* b = c->AsBehaviour()) Awaken(b);
    // A copy: a child may move itself when it wakes (to the front, as a popup does) or leave.
    for (Transform* child : Transform::ChildList(object->transform.Children()))
        if (child->Parent() == &object->transform) AwakenSubtree(child->gameObject);
}

void World::EnableSubtree(GameObject* object, bool enable) {
    if (enable && !object->ActiveInHierarchy()) return;
    if (!enable && !object->activeSelf_ && object->transform.Parent() &&
        !object->transform.Parent()->gameObject->ActiveInHierarchy())
        return;
    for (auto& c : object->components_) {
        Behaviour* b = c->AsBehaviour();
        if (!b || !b->awoken_ || !b->enabled) continue;
        if (enable && !b->enabledCalled_) {
            b->enabledCalled_ = true;
            b->OnEnable();
        } else if (!enable && b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
    }
    for (Transform* child : Transform::ChildList(object->transform.Children())) {
        GameObject* go = child->gameObject;
        if (child->Parent() == &object->transform && go->activeSelf_) EnableSubtree(go, enable);
    }
}

void World::RunPendingStarts() {
    // Start steps may awaken more behaviours; those start on this pass too. The ones still inactive
    // stay, packed to the front in place: a frame allocates no new list for them.
    size_t waiting = 0;
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Ref<Behaviour> ref = pendingStart_[i];
        Behaviour* b = ref.Get();
        if (!b || b->started_ || b->gameObject->IsDestroyPending()) continue;
        if (!b->IsActiveAndEnabled()) {
            pendingStart_[waiting++] = ref;
            continue;
        }
        b->started_ = true;
        b->Start();
    }
    pendingStart_.resize(waiting);
}

void World::RunUpdates() {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (!b || !b->started_ || b->gameObject->IsDestroyPending() || !b->IsActiveAndEnabled()) continue;
        b->Update();
    }
    if (behavioursDirty_) {
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                         [](const Ref<Behaviour>& r) { return !r; }),
                          behaviours_.end());
        behavioursDirty_ = false;
    }
}

void World::BroadcastPause(bool paused) {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = behaviours_[i].Get(); b && b->awoken_ && !b->gameObject->IsDestroyPending())
            b->OnApplicationPause(paused);
}

void World::BroadcastQuit() {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = behaviours_[i].Get(); b && b->awoken_ && !b->gameObject->IsDestroyPending())
            b->OnApplicationQuit();
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    MarkDestroy(object);
    pendingDestroy_.push_back(object);
}

void World::MarkDestroy(GameObject* object) {
    object->destroyPending_ = true;
    for (Transform* child : object->transform.Children()) MarkDestroy(child->gameObject);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->transform.Parent()) object = object->transform.Parent()->gameObject;
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->sceneId_ = PERSISTENT_SCENE;
        for (Transform* c : o->transform.Children()) mark(c->gameObject);
    };
    mark(object);
}

void World::ApplyDestroys() {
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        std::vector<ObjectId> ids;
        for (GameObject* o : batch) ids.push_back(o->Id());
        // Destroy steps first, for the whole batch, children before parents are gone.
        for (ObjectId id : ids) {
            GameObject* o = Resolve(id);
            if (!o) continue;
            // A child destroyed on its own and then with its parent is in the batch twice.
            std::function<void(GameObject*)> notify = [&](GameObject* g) {
                if (g->destroyNotified_) return;
                g->destroyNotified_ = true;
                for (auto& c : g->components_)
                    if (Behaviour* b = c->AsBehaviour(); b && b->awoken_) b->OnDestroy();
                for (Transform* child : Transform::ChildList(g->transform.Children())) notify(child->gameObject);
            };
            notify(o);
        }
        for (ObjectId id : ids)
            if (GameObject* o = Resolve(id)) Remove(o);
    }
}

void World::Remove(GameObject* object) {
    // children first, then detach from the tree
    while (!object->transform.children_.empty()) Remove(object->transform.children_.back()->gameObject);
    if (Transform* parent = object->transform.parent_) {
        auto& s = parent->children_;
        s.erase(std::remove(s.begin(), s.end(), &object->transform), s.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
    RemoveFromNameIndex(object);
    for (auto& c : object->components_) {
        auto& list = kinds_[c->Kind()];
        list.erase(std::remove(list.begin(), list.end(), c.get()), list.end());
    }
    behavioursDirty_ = true;
    Slot& slot = slots_[object->id_.index];
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    highestGeneration = std::max(highestGeneration, slot.generation);
    freeSlots_.push_back(object->id_.index);
    --liveCount_;
    slot.object.reset();
}

void World::UnloadScene(int sceneId) {
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (root->sceneId_ == sceneId) Destroy(root);
    ApplyDestroys();
}

const std::vector<Component*>& World::OfKind(ComponentKind kind) const {
    static const std::vector<Component*> empty;
    return kind < kinds_.size() ? kinds_[kind] : empty;
}

bool World::Usable(Component* c, bool includeInactive) {
    if (c->gameObject->IsDestroyPending()) return false;
    return includeInactive || c->gameObject->ActiveInHierarchy();
}

void World::ForEachInTreeOrder(const std::function<void(GameObject*)>& fn) const {
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        fn(o);
        for (Transform* c : o->transform.Children()) walk(c->gameObject);
    };
    for (GameObject* root : std::vector<GameObject*>(roots_)) walk(root);
}

static int Depth(const Transform* t) {
    int depth = 0;
    for (; t->Parent(); t = t->Parent()) ++depth;
    return depth;
}

// Tree order: the roots in order, each object before its children, children in order.
bool World::ComesBefore(const GameObject* a, const GameObject* b) const {
    const Transform* ta = &a->transform;
    const Transform* tb = &b->transform;
    int da = Depth(ta), db = Depth(tb);
    for (int d = da; d > db; --d) ta = ta->parent_;
    for (int d = db; d > da; --d) tb = tb->parent_;
    if (ta == tb) return da < db; // one holds the other, and comes first
    while (ta->parent_ != tb->parent_) {
        ta = ta->parent_;
        tb = tb->parent_;
    }
    if (const Transform* parent = ta->parent_) {
        for (const Transform* child : parent->children_)
            if (child == ta || child == tb) return child == ta;
    } else {
        for (const GameObject* root : roots_)
            if (root == ta->gameObject || root == tb->gameObject) return root == ta->gameObject;
    }
    return false;
}

// What the lookups by name may find.
static bool Findable(const GameObject* o, bool includeInactive) {
    return !o->IsDestroyPending() && (includeInactive || o->ActiveInHierarchy());
}

GameObject* World::FirstNamed(std::string_view name, bool includeInactive) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    GameObject* first = nullptr;
    for (GameObject* o : it->second)
        if (Findable(o, includeInactive) && (!first || ComesBefore(o, first))) first = o;
    return first;
}

GameObject* World::Find(std::string_view name) const {
    if (GameObject* hit = FirstNamed(name, false)) return hit;
    NoteMissedName(name, "active object");
    return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
    if (GameObject* hit = FirstNamed(name, true)) return hit;
    NoteMissedName(name, "object");
    return nullptr;
}

void World::NoteMissedName(std::string_view name, std::string_view what, std::string_view under) const {
    {
        std::lock_guard lock(missedNamesMutex_);
        if (missedNames_.contains(name)) return; // looked up as a view: a repeated miss allocates nothing
        missedNames_.emplace(name);
    }
    std::string line = "lookup: no " + std::string(what) + " named \"" + std::string(name) + "\"";
    if (!under.empty()) line += " under \"" + std::string(under) + "\"";
    Log::Debug(line);
}

std::vector<GameObject*> World::FindAllByName(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    auto it = byName_.find(name);
    if (it == byName_.end()) return out;
    for (GameObject* o : it->second)
        if (Findable(o, includeInactive)) out.push_back(o);
    std::sort(out.begin(), out.end(), [this](const GameObject* a, const GameObject* b) { return ComesBefore(a, b); });
    return out;
}

GameObject* World::CloneTree(GameObject* source, std::string name, Transform* parent, CloneMap& map,
                             std::vector<std::pair<Component*, Component*>>& pairs) {
    GameObject* copy = NewObject(std::move(name), parent ? parent->gameObject : nullptr, source);
    copy->activeSelf_ = source->activeSelf_;
    copy->transform.localPosition = source->transform.localPosition;
    copy->transform.localEulerAngles = source->transform.localEulerAngles;
    copy->transform.localScale = source->transform.localScale;
    copy->transform.size = source->transform.size;
    map.Add(source->Id(), copy);
    copy->components_.reserve(source->components_.size());
    copy->transform.children_.reserve(source->transform.children_.size());
    for (auto& c : source->components_) {
        auto clone = c->Clone();
        Component* raw = clone.get();
        copy->AttachComponent(std::move(clone));
        pairs.emplace_back(c.get(), raw);
    }
    // The copies go under the copy, never under the source: its children stay as they are while walked.
    const Transform::ChildList& children = source->transform.Children();
    for (size_t i = 0; i < children.size(); ++i)
        CloneTree(children[i]->gameObject, children[i]->gameObject->name_, &copy->transform, map, pairs);
    return copy;
}

GameObject* World::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    BeginBuild(parent ? parent->gameObject->sceneId_ : CurrentSceneId());
    // The lists of the last copy, taken with their room: copying a template once per board cell then
    // allocates them once. A copy made while these are out (from a remap) starts lists of its own.
    CloneMap map = std::move(cloneMap_);
    std::vector<std::pair<Component*, Component*>> pairs = std::move(clonePairs_);
    map.Clear();
    pairs.clear();
    GameObject* copy = CloneTree(original, original->name_ + "(Clone)", nullptr, map, pairs);
    if (parent) {
        Vec3 world = original->transform.Position();
        copy->transform.SetParent(parent, false);
        if (worldPositionStays) copy->transform.SetPosition(world);
    } else {
        // a root copy stands and turns where the original does in the world
        copy->transform.localPosition = original->transform.Position();
        copy->transform.localEulerAngles.z = original->transform.WorldRotationZ();
    }
    for (auto& [from, to] : pairs) to->RemapReferences(map);
    cloneMap_ = std::move(map);
    clonePairs_ = std::move(pairs);
    EndBuild();
    return copy;
}

}  // namespace engine
