#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Ui.hpp"

namespace mt {

// The loading screen's ring behind the countdown: whole when a new number shows, it empties over
// that number's second.
class CountdownRing : public ComponentOf<CountdownRing> {
public:
    Ref<Text> countdown;  // set by scene data
    Ref<Image> ring;      // set by scene data
    float secondsPerNumber = 1;

    void Update() override;

    void RemapReferences(const CloneMap& map) override {
        map.Remap(countdown);
        map.Remap(ring);
    }

private:
    std::string shown;
    float elapsed = 0;
};

}  // namespace mt
