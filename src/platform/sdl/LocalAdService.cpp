#include "platform/sdl/LocalAdService.hpp"

namespace mt {

void LocalAdService::Initialize(const std::string& gameId, bool testMode) {
    AdServiceBase::Initialize(gameId, testMode);
    if (!adsOff) pending.push_back([this] { NotifyReady(defaultPlacement); });
}

void LocalAdService::Show(const std::string& placementId) {
    std::string placement = placementId.empty() ? std::string(defaultPlacement) : placementId;
    if (adsOff) {
        pending.push_back([this, placement] {
            NotifyError("Ads are turned off");
            NotifyFinished(placement, ShowResult::Failed);
        });
        return;
    }
    if (showing) {
        pending.push_back([this] { NotifyError("An ad is already showing"); });
        return;
    }
    showing = placement;
    elapsed = 0;
    pending.push_back([this, placement] { NotifyStarted(placement); });
}

void LocalAdService::Advance(float seconds) {
    if (!showing || !(seconds > 0)) return;
    elapsed += seconds;
    if (elapsed >= cardSeconds) End(ShowResult::Finished);
}

bool LocalAdService::Skip() {
    if (!CanSkip()) return false;
    End(ShowResult::Skipped);
    return true;
}

void LocalAdService::End(ShowResult result) {
    std::string placement = *showing;
    showing.reset();
    elapsed = 0;
    pending.push_back([this, placement, result] { NotifyFinished(placement, result); });
}

void LocalAdService::Pump(float) {
    // What listeners ask for while they are told (another Show) is reported in the next pump.
    std::vector<std::function<void()>> due;
    due.swap(pending);
    for (auto& notify : due) notify();
}

}  // namespace mt
