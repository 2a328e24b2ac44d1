#pragma once
// Base of everything that lives in a scene and can be destroyed: game objects and components.
#include <memory>

namespace sh {

class Object;

// Shared between an object and every Ref to it; outlives the object.
struct ObjectHandle {
    Object* object = nullptr;
    bool alive = true;
};

class Object {
public:
    Object() : handle(std::make_shared<ObjectHandle>()) { handle->object = this; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        handle->alive = false;
        handle->object = nullptr;
    }
    // False from the moment Destroy is called, although the object is removed only at the end of the frame.
    bool alive() const { return handle->alive; }
    const std::shared_ptr<ObjectHandle>& objectHandle() const { return handle; }

protected:
    void MarkDead() { handle->alive = false; }
    void MarkAlive() { handle->alive = true; }

private:
    std::shared_ptr<ObjectHandle> handle;
};

}  // namespace sh
