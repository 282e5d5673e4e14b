#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ads.hpp"

namespace mt {

// The window's ad service: our own full-screen card for the game instead of a network's video. It
// reports what a network's SDK reports, on the main thread in the engine's input phase: ready after
// initialisation, started when a card goes up, then finished when the card has run its length or
// skipped when the player used the skip control. With ads turned off every show fails at once.
// The card's clock is the window's (the game behind it is paused, as on a phone).
class LocalAdService : public AdServiceBase {
public:
    static constexpr const char* defaultPlacement = "video";
    static constexpr float cardSeconds = 5.0f;
    static constexpr float skipAfterSeconds = 2.0f;

    explicit LocalAdService(bool adsOff = false) : adsOff(adsOff) {}

    void Initialize(const std::string& gameId, bool testMode) override;
    void Show(const std::string& placementId) override;
    void Pump(float deltaSeconds) override;

    // The card on screen: advanced by the window's clock while it shows.
    void Advance(float seconds);
    // The skip control; false when no card is up or it is too early to skip.
    bool Skip();

    bool Showing() const { return showing.has_value(); }
    const std::optional<std::string>& Placement() const { return showing; }
    float Elapsed() const { return elapsed; }
    bool CanSkip() const { return showing && elapsed >= skipAfterSeconds; }
    bool AdsOff() const { return adsOff; }

private:
    void End(ShowResult result);

    bool adsOff;
    std::optional<std::string> showing;
    float elapsed = 0;
    std::vector<std::function<void()>> pending;
};

}  // namespace mt
