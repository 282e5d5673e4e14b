/*
 * On Start the component registers itself with the ad service and initialises it, and from then on
 * it acts only when an ad finishes. The other callbacks are empty. Unless
 * GameInfo::ExtraTimeButton() is false, the end of an ad loads the next scene whatever its result.
 */
#include "flow/AdsManager.hpp"

#include <cstdlib>

#include "platform/Log.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "state/GameInfo.hpp"

namespace mt {

namespace {

// Accepts 1 to 32 characters, all from 0 to 9, so a sign, a space or "12a" is refused.
bool IsGameId(const std::string& value) {
    if (value.empty() || value.size() > 32) return false;
    for (char c : value)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// An unset or empty variable gives the fallback silently; only a value that is not a number logs a
// warning.
std::string AdsManager::GameIdSetting(const char* name, const std::string& fallback) {
    const char* raw = std::getenv(name);
    if (raw == nullptr || *raw == '\0') return fallback;
    std::string value(raw);
    if (IsGameId(value)) return value;
    Log::Warning(std::string(name) + " must be a number of at most 32 digits; using " + fallback);
    return fallback;
}

AdsManager::AdsManager()
    : appleAppId(GameIdSetting("MINDTRIO_AD_APPLE_GAME_ID", defaultAppleAppId)),
      googlePlayId(GameIdSetting("MINDTRIO_AD_GAME_ID", defaultGooglePlayId)) {}

void AdsManager::Start() {
    // The lambda captures a Ref, not a bare this, and resolves it at each call.
    Ref<AdsManager> self(this);
    // Registering comes first so that a callback raised during Initialize can already reach this
    // listener.
    Ads::Service().AddListener([self]() -> IAdListener* { return self.Get(); });
    Ads::Service().Initialize(googlePlayId, testMode);
}

void AdsManager::ShowAdRewarded() { Ads::Service().Show("rewardedVideo"); }

void AdsManager::ShowAdInterstitial() { Ads::Service().Show(""); }

void AdsManager::OnAdReady(const std::string&) {}

void AdsManager::OnAdError(const std::string&) {}

void AdsManager::OnAdStarted(const std::string&) {}

void AdsManager::OnAdFinished(const std::string&, ShowResult result) {
    // The extra-time button grants its own reward; once it has been used, no ad leads anywhere.
    if (!GameInfo::ExtraTimeButton()) return;
    // The result only picks the log line. Failed and skipped ads go on to the loading scene just
    // as finished ones do, so an ad error does not hold up the game.
    switch (result) {
        case ShowResult::Failed:
            Log::Warning("The ad did not finish due to an error.");
            break;
        case ShowResult::Skipped:
            Log::Info("The ad has been skipped. NOT rewards.");
            break;
        case ShowResult::Finished:
            Log::Info("Reward!");
            break;
    }
    Scene::Load("LoadingScene");
}

}  // namespace mt
