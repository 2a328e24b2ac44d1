/*
 * Changes the wallet's counts, tells listeners about each change and writes the record. The four
 * public add operations only pair a field with its item tag; the shared Add does the range check,
 * the store, the event and the optional save, in that order. A refused amount stops at the check,
 * so it reaches neither listeners nor the disk.
 */
#include "core/UserData.h"

#include <limits>

#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "platform/Engine.h"

namespace sh {

bool UserData::Add(Item item, int& field, int amount, bool save) {
    // Summed in 64 bits because the int sum could overflow. 3 coins with -5 gives -2 and is
    // refused; 2147483647 with 1 is refused too instead of wrapping round.
    long long n = static_cast<long long>(field) + amount;
    if (n < 0 || n > std::numeric_limits<int>::max()) return false;
    // Stored before the event is raised, so a listener that reads the wallet sees the new total.
    field = static_cast<int>(n);
    if (engine) {
        if (GameManager* gm = GameManager::instance(*engine)) {
            Event<int, int>* event = nullptr;
            // Each Item needs a case here: the pointer is used below without a null check.
            switch (item) {
                case Item::Coin:
                    event = &gm->onCoinChanged;
                    break;
                case Item::Vitamin:
                    event = &gm->onVitaminChanged;
                    break;
                case Item::Lockpick:
                    event = &gm->onLockpickChanged;
                    break;
                case Item::FlashLight:
                    event = &gm->onFlashlightChanged;
                    break;
            }
            // Listeners get the change first, then the new total: 10 coins with -3 arrive as (-3,
            // 7).
            if (event->HasListeners()) event->Invoke(amount, field);
        }
    }
    if (save) Save();
    // True means the count changed; the result of the save is not part of it.
    return true;
}

bool UserData::AddCoin(int amount, bool save) {
    return Add(Item::Coin, coin, amount, save);
}
bool UserData::AddVitamin(int amount, bool save) {
    return Add(Item::Vitamin, vitamin, amount, save);
}
bool UserData::AddLockpick(int amount, bool save) {
    return Add(Item::Lockpick, lockpick, amount, save);
}
bool UserData::AddFlashLight(int amount, bool save) {
    return Add(Item::FlashLight, flashLight, amount, save);
}

int UserData::GetItem(EPickable itemType) const {
    switch (itemType) {
        case EPickable::Lockpick:
            return lockpick;
        case EPickable::Coin:
            return coin;
        case EPickable::Vitamin_Bottle:
            return vitamin;
        case EPickable::Flash_Light:
            return flashLight;
        default:
            return 0;
    }
}

void UserData::PlayerDed() {
    ++dedCount;
    Save();
}

bool UserData::Save() {
    if (!engine) return false;
    return SaveLoadSystem::Save(*engine, *this, kKey);
}

}  // namespace sh
