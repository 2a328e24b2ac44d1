// A kind's own tuning keys in level data: each key lands in its own field of the kind's definition, so a
// template that tunes one value does not quietly set another.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

namespace sh::test {
namespace {

template <class T>
using Read = std::function<double(const T&)>;

struct Kind {
    const char* type;
    std::function<std::unique_ptr<Component>()> make;
    // Every tuning key of the kind with how to read its field back.
    std::vector<std::pair<const char*, std::function<double(const Component&)>>> keys;
};

template <class T>
std::pair<const char*, std::function<double(const Component&)>> Key(const char* key, Read<T> read) {
    return {key, [read](const Component& c) { return read(static_cast<const T&>(c)); }};
}

template <class T>
std::function<std::unique_ptr<Component>()> Make() {
    return [] { return std::make_unique<T>(); };
}

TEST(KindDefinitionLevelData, EachKeyReachesItsOwnField) {
    const Kind kinds[] = {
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
    RegisterMonsterTypes(types);
    BuildContext ctx;
    ctx.types = &types;
    for (const Kind& kind : kinds) {
        const ComponentType* type = types.Find(kind.type);
        ASSERT_NE(type, nullptr) << kind.type;
        std::unique_ptr<Component> c = kind.make();
        // A different whole number per key: a key wired to a neighbour's field shows as a wrong value.
        for (std::size_t i = 0; i < kind.keys.size(); ++i) {
            const FieldDesc* field = type->FindField(kind.keys[i].first);
            ASSERT_NE(field, nullptr) << kind.type << "." << kind.keys[i].first;
            field->apply(*c, nlohmann::json(static_cast<int>(i) + 2), ctx);
        }
        for (std::size_t i = 0; i < kind.keys.size(); ++i)
            EXPECT_DOUBLE_EQ(kind.keys[i].second(*c), static_cast<double>(i) + 2)
                << kind.type << "." << kind.keys[i].first;
    }
}

}  // namespace
}  // namespace sh::test
