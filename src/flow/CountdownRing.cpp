#include "flow/CountdownRing.hpp"

#include <algorithm>

#include "platform/Engine.hpp"

namespace mt {

void CountdownRing::Update() {
    // The number changes after the updates of a frame, so by this one a frame has passed since.
    if (countdown->text != shown) {
        shown = countdown->text;
        elapsed = Time::Delta();
    } else {
        elapsed += Time::Delta();
    }
    ring->fillAmount = secondsPerNumber > 0 ? std::clamp(1 - elapsed / secondsPerNumber, 0.0f, 1.0f) : 0.0f;
}

}  // namespace mt
