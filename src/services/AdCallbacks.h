#pragma once
// Rules every ad controller shares: a caller's callback runs once, and failed loads back off.
#include <algorithm>
#include <functional>

namespace sh {

// Clears the slot before running, so that the callback may ask for the next ad.
inline void InvokeAndClear(std::function<void()>& slot) {
    auto cb = std::move(slot);
    slot = nullptr;
    if (cb) cb();
}

// Seconds of game time before the next load after `retryAttempt` consecutive failures: 2, 4, ... 64, 64.
inline float RetryDelay(int retryAttempt) {
    return static_cast<float>(1 << std::clamp(retryAttempt, 0, 6));
}

}  // namespace sh
