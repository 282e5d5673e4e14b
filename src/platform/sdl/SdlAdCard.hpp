#pragma once
#include "platform/Math.hpp"

namespace mt {

class SdlRenderer;
class LocalAdService;

// The local ad as the player sees it: our own card for the game over the whole canvas (the brain,
// the title and a line of encouragement), a ring that empties over the card's five seconds and, from
// the second second on, a skip control.
class SdlAdCard {
public:
    void Draw(SdlRenderer& renderer, const LocalAdService& ads);
    // Where the skip control sits on the canvas.
    static Rect SkipRect();
    // A new card: the next line of encouragement.
    void Next() { ++shown; }

private:
    int shown = 0;
};

}  // namespace mt
