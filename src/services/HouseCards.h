#pragma once
// The game's own ad cards (data/ads/cards.json): a title, a tip for playing and the art shown with them.
#include <functional>
#include <string>
#include <vector>

#include "platform/DataError.h"

namespace sh {

struct HouseCardDef {
    std::string title;
    std::string tip;
    std::string art;  // atlas sprite, "ads/<name>"
};

// Reads and checks the cards file: every card, or every problem of the file. With `knownArt`, an art name
// it refuses is a problem too (the sprite is not in the atlas).
Loaded<std::vector<HouseCardDef>> LoadHouseCards(
    const std::string& file, const std::function<bool(const std::string&)>& knownArt = {});

}  // namespace sh
