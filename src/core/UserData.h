#pragma once
// The player's wallet across runs: coins, vitamin bottles, lockpicks, spare flashlights and deaths. Owned by
// GameManager and stored under "user_data". Every change goes through an add operation that refuses to go
// below zero, raises GameManager's matching item-change event and saves when asked to.
#include <string_view>

#include "core/GameTypes.h"

namespace sh {

class Engine;

class UserData {
public:
    static constexpr std::string_view kRecordName = "UserData";
    static constexpr const char* kKey = "user_data";

    int coin = 0;
    int vitamin = 0;
    int lockpick = 0;
    int flashLight = 1;  // a new wallet starts with one spare flashlight
    int dedCount = 0;    // deaths over all runs

    // The engine whose GameManager raises the events and whose data folder keeps the file. Without one the
    // operations still count but raise nothing and save nothing.
    void Attach(Engine* e) { engine = e; }

    // Each returns false and changes nothing when the total would go below zero. `amount` may be negative.
    bool AddCoin(int amount, bool save);
    bool AddVitamin(int amount, bool save);
    bool AddLockpick(int amount, bool save);
    bool AddFlashLight(int amount, bool save);
    // The count for Lockpick, Coin, Vitamin_Bottle and Flash_Light; 0 for every other kind.
    int GetItem(EPickable itemType) const;
    // Counts a death and saves.
    void PlayerDed();
    // False when the write failed (logged); the previous file is kept then.
    bool Save();

    template <class Archive>
    void serialize(Archive& ar) {
        ar(coin, vitamin, lockpick, flashLight, dedCount);
    }

private:
    enum class Item { Coin, Vitamin, Lockpick, FlashLight };
    bool Add(Item item, int& field, int amount, bool save);

    Engine* engine = nullptr;
};

}  // namespace sh
