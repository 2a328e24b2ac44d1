/*
 * Feeds a reference into the digest as a set-or-null flag, followed by the object's name when set.
 */
#include "platform/StateDigest.h"

#include "platform/GameObject.h"

namespace sh {

void StateDigest::Target(const GameObject* o) {
    Value(o != nullptr);
    if (o) Text(o->name);
}

void StateDigest::Target(const Component* c) {
    Value(c != nullptr);
    if (c) Text(c->gameObject().name);
}

}  // namespace sh
