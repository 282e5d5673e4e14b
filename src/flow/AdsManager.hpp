#pragma once
#include <string>

#include "platform/Ads.hpp"
#include "platform/Component.hpp"

namespace mt {

// The game's side of the ad service: it registers itself as a listener and initialises the
// service whenever its object starts, and turns the end of a start ad into the loading scene.
class AdsManager : public ComponentOf<AdsManager>, public IAdListener {
public:
    // The ad service's game identifiers are settings: MINDTRIO_AD_GAME_ID (Android store) and
    // MINDTRIO_AD_APPLE_GAME_ID (the other store), digits only, else these defaults.
    static constexpr const char* defaultGooglePlayId = "3456789";
    static constexpr const char* defaultAppleAppId = "3456788";

    AdsManager();

    void Start() override;

    static void ShowAdRewarded();
    static void ShowAdInterstitial();

    void OnAdReady(const std::string& placementId) override;
    void OnAdError(const std::string& message) override;
    void OnAdStarted(const std::string& placementId) override;
    void OnAdFinished(const std::string& placementId, ShowResult result) override;

    const std::string& GooglePlayId() const { return googlePlayId; }
    const std::string& AppleAppId() const { return appleAppId; }

    // The value of the environment variable `name` when it is a plain number, else `fallback`
    // (with a warning when it is set to something else).
    static std::string GameIdSetting(const char* name, const std::string& fallback);

private:
    std::string appleAppId;
    std::string googlePlayId;
    std::string myPlacementId = "video";
    bool testMode = false;
};

}  // namespace mt
