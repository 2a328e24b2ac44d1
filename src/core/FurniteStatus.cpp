/*
 * Takes a picked item out of the saved list; of two equal entries one stays, and the order is
 * kept.
 */
#include "core/FurniteStatus.h"

#include <algorithm>

namespace sh {

void FurniteStatus::ItemPicked(EPickable itemType) {
    auto it = std::find(items.begin(), items.end(), itemType);
    if (it != items.end()) items.erase(it);
}

}  // namespace sh
