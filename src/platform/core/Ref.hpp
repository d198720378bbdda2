#pragma once
// Ref<T>: a handle to an Object. It resolves through the current world's registry on every
// use, so it is empty once the object is gone, once its world has ended, or when it never
// pointed at anything. Copying a Ref is free; holding one never keeps an object alive.

#include <cstdint>

#include "platform/core/Object.hpp"

namespace engine {

namespace detail {
/// Looks an id up in the live world with the given serial; nullptr when gone.
Object* resolveObject(std::uint32_t worldSerial, ObjectId id);
/// Serial of the world that owns `object`.
std::uint32_t worldSerialOf(const Object& object);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    /// A handle to `object`, or an empty handle for nullptr.
    Ref(T* object) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
        if (object != nullptr) {
            serial_ = detail::worldSerialOf(*object);
            id_ = object->id();
        }
    }

    /// The object, or nullptr when it has been destroyed or the handle is empty.
    T* get() const { return static_cast<T*>(detail::resolveObject(serial_, id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Makes the handle empty.
    void reset() { *this = Ref(); }
    ObjectId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.serial_ == b.serial_ && a.id_ == b.id_; }

private:
    std::uint32_t serial_ = 0;
    ObjectId id_{};
};

}  // namespace engine
