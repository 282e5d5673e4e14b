#pragma once
#include "platform/Component.hpp"

namespace mt {

// Stands in for a game that is not built yet: its back key leaves for the menu as a game's does,
// counting towards the start button's ad gate.
class PlaceholderGame : public ComponentOf<PlaceholderGame> {
public:
    void Update() override;
};

}  // namespace mt
