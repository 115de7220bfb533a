#pragma once
// Generation-checked references to objects and components: a stale one resolves to null.
#include <cstddef>
#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
};

// Defined in World.cpp: is the object with this id still alive?
[[nodiscard]] bool IsObjectAlive(ObjectId id);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(ObjectId owner, T* ptr) : owner_(owner), ptr_(ptr) {}
    template <class U>
    Ref(const Ref<U>& other) : owner_(other.Owner()), ptr_(other.Raw()) {}

    [[nodiscard]] T* Get() const { return (ptr_ && IsObjectAlive(owner_)) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    [[nodiscard]] ObjectId Owner() const { return owner_; }
    [[nodiscard]] T* Raw() const { return ptr_; }
    void Reset() { *this = Ref(); }

private:
    ObjectId owner_{};
    T* ptr_ = nullptr;
};

}  // namespace engine
