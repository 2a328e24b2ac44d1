#pragma once
// The game's own ad cards (data/ads/cards.json): a title, a tip for playing and the art shown with them.
#include <functional>
#include <string>
#include <vector>

namespace sh {

struct HouseCardDef {
    std::string title;
    std::string tip;
    std::string art;  // atlas sprite, "ads/<name>"
};

// Reads and checks the cards file. On a problem returns no cards and appends `file: path: what is wrong`.
// With `knownArt`, an art name it refuses is a problem too (the sprite is not in the atlas).
std::vector<HouseCardDef> LoadHouseCards(const std::string& file, std::vector<std::string>& errors,
                                         const std::function<bool(const std::string&)>& knownArt = {});

}  // namespace sh
