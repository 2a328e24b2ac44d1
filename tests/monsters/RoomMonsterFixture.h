#pragma once
// A shipped game with play pressed, in whose first room a test sets a room monster of one kind loose.
#include "support/PlayingGame.h"

namespace sh::test {

template <class Kind, EMonster kKind>
class RoomMonsterFixture : public PlayingGameTest {
protected:
    Kind* SetLoose() { return SetLooseInRoom<Kind>(kKind); }
};

}  // namespace sh::test
