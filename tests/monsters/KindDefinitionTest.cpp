// A kind's own tuning keys in level data: each key lands in its own field of the kind's definition, so a
// template that tunes one value does not quietly set another.
#include <gtest/gtest.h>

#include <vector>

#include "monsters/Bendy.h"
#include "monsters/BlackHand.h"
#include "monsters/Bonefine.h"
#include "monsters/Eyes.h"
#include "monsters/Figure.h"
#include "monsters/Halt.h"
#include "monsters/MonsterTypesRegistry.h"
#include "monsters/Seek.h"
#include "monsters/Spider.h"
#include "monsters/Yogi.h"
#include "platform/TypeRegistry.h"
#include "support/DefinitionKeys.h"

namespace sh::test {
namespace {

// Lists nine monster kinds with the tuning keys each reads from level data, then hands the table
// to a shared check together with a registry that knows the kinds. A row holds the kind's type
// name, an object made for it, and its keys. Each key is paired with a lambda that reads one field
// of that kind's def, so the key is tied to the field it must reach. The assertions are left to
// the shared check.
TEST(KindDefinitionLevelData, EachKeyReachesItsOwnField) {
    // A key is spelled exactly like the field its lambda reads; a lambda copied without changing
    // its field would tie the key to the wrong value. The same key may stand under two kinds, as
    // hitEvery does for Halt and Eyes, because each entry names its own class.
    const std::vector<DefinitionKeys> kinds = {
        {"Figure",
         Make<Figure>(),
         {Key<Figure>("heardAfter", [](auto& k) { return k.def.heardAfter; }),
          Key<Figure>("silentStep", [](auto& k) { return k.def.silentStep; })}},
        {"SeekMon",
         Make<SeekMon>(),
         {Key<SeekMon>("boltDelay", [](auto& k) { return k.def.boltDelay; }),
          Key<SeekMon>("markAt", [](auto& k) { return k.def.markAt; }),
          Key<SeekMon>("hitAt", [](auto& k) { return k.def.hitAt; })}},
        {"Spider",
         Make<Spider>(),
         {Key<Spider>("aimAhead", [](auto& k) { return k.def.aimAhead; }),
          Key<Spider>("biteRadius", [](auto& k) { return k.def.biteRadius; })}},
        {"Halt",
         Make<Halt>(),
         {Key<Halt>("ahead", [](auto& k) { return k.def.ahead; }),
          Key<Halt>("loseDistance", [](auto& k) { return k.def.loseDistance; }),
          Key<Halt>("hitEvery", [](auto& k) { return k.def.hitEvery; })}},
        {"Eyes",
         Make<Eyes>(),
         {Key<Eyes>("hitEvery", [](auto& k) { return k.def.hitEvery; }),
          Key<Eyes>("hearingDistance", [](auto& k) { return k.def.hearingDistance; }),
          Key<Eyes>("bobLowest", [](auto& k) { return k.def.bobLowest; }),
          Key<Eyes>("bobHighest", [](auto& k) { return k.def.bobHighest; })}},
        {"YogaMaster",
         Make<YogaMaster>(),
         {Key<YogaMaster>("dropHeight", [](auto& k) { return k.def.dropHeight; }),
          Key<YogaMaster>("gravity", [](auto& k) { return k.def.gravity; })}},
        {"Bendy", Make<Bendy>(), {Key<Bendy>("turnDelay", [](auto& k) { return k.def.turnDelay; })}},
        {"BlackHand",
         Make<BlackHand>(),
         {Key<BlackHand>("fromY", [](auto& k) { return k.def.fromY; }),
          Key<BlackHand>("toY", [](auto& k) { return k.def.toY; })}},
        {"Bonefine",
         Make<Bonefine>(),
         {Key<Bonefine>("damage", [](auto& k) { return k.def.damage; }),
          Key<Bonefine>("hitPerSec", [](auto& k) { return k.def.hitPerSec; }),
          Key<Bonefine>("crackleReach", [](auto& k) { return k.def.crackleReach; })}},
    };
    TypeRegistry types;
    // Registration has to come before the check, since the rows name their kinds by strings such
    // as SeekMon and the registry starts out without them.
    RegisterMonsterTypes(types);
    ExpectEachKeyReachesItsOwnField(types, kinds);
}

}  // namespace
}  // namespace sh::test
