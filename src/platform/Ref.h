#pragma once
// Weak handle to a game object or component: reads as empty once its target is destroyed (or destroy is
// pending), so code may keep it across frames.
#include <memory>

#include "platform/Object.h"

namespace sh {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            handle = static_cast<const Object*>(target)->objectHandle();
            ptr = target;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return handle && handle->alive ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        handle.reset();
        ptr = nullptr;
    }

private:
    std::shared_ptr<ObjectHandle> handle;
    T* ptr = nullptr;
};

}  // namespace sh
