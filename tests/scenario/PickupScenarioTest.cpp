// What a search tells the player, by keys on the shipped run: every item taken from a drawer shows its icon
// and name at the top of the screen for a moment, and a drawer or bookcase with nothing inside says "empty"
// over itself with a soft sound.
#include <gtest/gtest.h>

#include <string>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/WorldText.h"
#include "rooms/BookCase.h"
#include "rooms/NotifiItemManager.h"
#include "scenario/KeyDriver.h"
#include "scenario/SeedSearch.h"

namespace sh::test {
namespace {

bool Playing(const SoundManager& sm, const AudioClipPtr& clip) {
    for (const auto& s : sm.asPool)
        if (s && s->isPlaying() && s->clip() == clip) return true;
    return false;
}

// A table of room `id` holding the key, with at least one drawer empty and no spiders inside, and a
// bookcase of the same room with nothing in it.
bool KeyTableAndEmptyBookcase(GamePlay& gp, int id) {
    Room* room = BuildUpTo(gp, id);
    Table* table = room ? TableHolding(*room, EPickable::Key) : nullptr;
    if (!table || table->spidersInside() > 0) return false;
    bool emptyDrawer = false;
    for (auto& p : table->pullers) emptyDrawer |= p && !p->item();
    if (!emptyDrawer) return false;
    for (BookCase* b : room->gameObject().GetComponentsInChildren<BookCase>())
        if (b->thisStatus && b->thisStatus->itemType == EPickable::Null) return true;
    return false;
}

int FirstSuchRoom(GamePlay& gp) {
    for (int id = 0; id < 14; ++id)
        if (KeyTableAndEmptyBookcase(gp, id)) return id;
    return -1;
}

// Walks up to `piece` and stands where the scan picks it.
void StepUpTo(KeyDriver& drive, Furniture& piece) {
    const Vector3 at = piece.transform().position();
    ASSERT_TRUE(drive.WalkTo({at.x, at.y - 0.6f}, 0.3f));
    if (drive.player().currentFurniture().get() != &piece) {
        ASSERT_TRUE(drive.HoldUntil(
            false, false, true, false, [&] { return drive.player().currentFurniture().get() == &piece; }, 3));
    }
}

TEST(PickupScenario, DrawersShowWhatWasTakenAndSayWhenTheyAreEmpty) {
    GameHarness game(
        FirstSeedWhere([](GamePlay& gp) { return FirstSuchRoom(gp) >= 0; },
                       "a table holds a key beside an empty drawer and a bookcase of its room is "
                       "empty"));
    ASSERT_EQ(game.startError(), "");
    game.Frames(2);
    KeyDriver drive{game};
    GamePlay& gp = drive.gp();
    game.TapPlay();
    const int id = FirstSuchRoom(gp);
    ASSERT_GE(id, 0);
    drive.StartIn(id);
    Room* room = gp.GetRoom(id);
    NotifiItemManager* notifier = gp.notifiItemManager.get();
    auto* sm = game.Find<SoundManager>();
    const GameData* data = FindGameData(*game);
    ASSERT_TRUE(notifier && sm && data);
    ASSERT_TRUE(data->emptySearch);

    Table* table = TableHolding(*room, EPickable::Key);
    ASSERT_NE(table, nullptr);
    StepUpTo(drive, *table);
    bool sawKey = false, sawEmpty = false;
    for (auto& puller : table->pullers) {
        ASSERT_TRUE(puller);
        const PickableItem* inside = puller->item();
        const std::string name = inside ? inside->displayName : "";
        const std::string icon = inside && inside->spriteRenderer ? inside->spriteRenderer->spriteName() : "";
        const std::size_t before = notifier->pickups().size();
        drive.Press(SDL_SCANCODE_E);
        ASSERT_TRUE(puller->opened());
        if (inside) {
            // The newest notice, on top of any still showing: the item's own icon and name.
            ASSERT_EQ(notifier->pickups().size(), before + 1) << name;
            const PickupNotice* notice = notifier->pickups().front().get();
            ASSERT_TRUE(notice && notice->icon && notice->label);
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(notice->label->text, name);
            EXPECT_EQ(notice->icon->sprite, icon);
            EXPECT_TRUE(notice->gameObject().activeInHierarchy());
            EXPECT_FALSE(notifier->emptyShown());
            sawKey |= inside->itemType == EPickable::Key;
        } else {
            EXPECT_EQ(notifier->pickups().size(), before);
            EXPECT_TRUE(notifier->emptyShown());
            EXPECT_EQ(notifier->emptyText->text, "empty");
            EXPECT_TRUE(Playing(*sm, data->emptySearch));
            sawEmpty = true;
        }
        drive.Wait(0.2f);
    }
    EXPECT_TRUE(sawKey);
    EXPECT_TRUE(sawEmpty);
    // A moment later every notice has faded out and gone, and the word with them.
    drive.Wait(2);
    EXPECT_TRUE(notifier->pickups().empty());
    EXPECT_FALSE(notifier->emptyShown());

    // An empty bookcase is searched once: "empty", and then it offers nothing more.
    BookCase* shelf = nullptr;
    for (BookCase* b : room->gameObject().GetComponentsInChildren<BookCase>())
        if (b->thisStatus->itemType == EPickable::Null) shelf = b;
    ASSERT_NE(shelf, nullptr);
    StepUpTo(drive, *shelf);
    ASSERT_TRUE(notifier->markerShown());
    drive.Press(SDL_SCANCODE_E);
    EXPECT_TRUE(notifier->emptyShown());
    EXPECT_TRUE(Playing(*sm, data->emptySearch));
    EXPECT_FALSE(shelf->CanInteract());
    EXPECT_TRUE(notifier->pickups().empty());
}

}  // namespace
}  // namespace sh::test
