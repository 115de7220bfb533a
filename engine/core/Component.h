#pragma once
// Base of everything attached to a scene object.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Transform;

// Maps objects of a copied subtree to their copies, so references inside it follow the copy.
class CloneMap {
public:
    void Add(ObjectId from, GameObject* to) { map_[Key(from)] = to; }
    [[nodiscard]] GameObject* Find(ObjectId from) const {
        auto it = map_.find(Key(from));
        return it == map_.end() ? nullptr : it->second;
    }
    template <class T>
    void Remap(Ref<T>& ref) const;

private:
    static uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }
    std::unordered_map<uint64_t, GameObject*> map_;
};

class Component {
public:
    virtual ~Component() = default;

    GameObject* gameObject = nullptr;  // the owner outlives its components
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] const std::string& Name() const;

    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;
    [[nodiscard]] virtual const char* TypeName() const = 0;
    // After a subtree is copied: point references to objects inside it at their copies.
    virtual void RemapReferences(const CloneMap& map) {}
    // Named values a game script can read ("type", "selected" ...).
    [[nodiscard]] virtual bool ScriptProperty(std::string_view name, std::string& out) const { return false; }

    template <class T>
    [[nodiscard]] Ref<T> SelfRef(T* self) const;

protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
};

}  // namespace engine

// Declares the copy and type name every component needs.
#define ENGINE_COMPONENT(Type)                                                                           \
public:                                                                                                  \
    [[nodiscard]] std::unique_ptr<::engine::Component> Clone() const override {                          \
        return std::make_unique<Type>(*this);                                                            \
    }                                                                                                    \
    [[nodiscard]] const char* TypeName() const override { return #Type; }                                \
                                                                                                         \
private:

