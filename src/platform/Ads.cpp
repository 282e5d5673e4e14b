#include "platform/Ads.hpp"

#include <exception>

#include "platform/Log.hpp"

namespace mt {

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "failed";
}

// ---- AdServiceBase

void AdServiceBase::Initialize(const std::string& id, bool test) {
    gameId = id;
    testMode = test;
    initialized = true;
}

void AdServiceBase::AddListener(AdListenerHandle listener) {
    if (listener) listeners.push_back(std::move(listener));
}

namespace {

// Every listener hears every notification: one that fails (a failed look-up in its handler) ends
// its own handler only, as any other handler of the frame.
template <class Call>
void NotifyAll(const std::vector<AdListenerHandle>& listeners, const Call& call) {
    // A listener may add listeners while it is told; they hear from the next notification on.
    const std::vector<AdListenerHandle> current = listeners;
    for (const auto& handle : current) {
        IAdListener* listener = handle();
        if (listener == nullptr) continue;
        try {
            call(*listener);
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
}

}  // namespace

void AdServiceBase::NotifyReady(const std::string& placement) {
    NotifyAll(listeners, [&](IAdListener& l) { l.OnAdReady(placement); });
}

void AdServiceBase::NotifyError(const std::string& message) {
    NotifyAll(listeners, [&](IAdListener& l) { l.OnAdError(message); });
}

void AdServiceBase::NotifyStarted(const std::string& placement) {
    NotifyAll(listeners, [&](IAdListener& l) { l.OnAdStarted(placement); });
}

void AdServiceBase::NotifyFinished(const std::string& placement, ShowResult result) {
    NotifyAll(listeners, [&](IAdListener& l) { l.OnAdFinished(placement, result); });
}

// ---- ScriptedAdService

void ScriptedAdService::Show(const std::string& placementId) {
    if (showing) {
        pending.push_back([this] { NotifyError("An ad is already showing"); });
        return;
    }
    std::string placement = placementId.empty() ? std::string(defaultPlacement) : placementId;
    showing = placement;
    shown.push_back(placement);
    pending.push_back([this, placement] { NotifyStarted(placement); });
}

bool ScriptedAdService::End(ShowResult result) {
    if (!showing) return false;
    std::string placement = *showing;
    showing.reset();
    pending.push_back([this, placement, result] { NotifyFinished(placement, result); });
    return true;
}

void ScriptedAdService::Pump(float) {
    // What listeners ask for while they are told (a new Show) is reported in the next pump.
    std::vector<std::function<void()>> due;
    due.swap(pending);
    for (auto& notify : due) notify();
}

std::vector<std::string> ScriptedAdService::TakeShown() {
    std::vector<std::string> taken;
    taken.swap(shown);
    return taken;
}

// ---- Ads

namespace {

IAdService*& CurrentService() {
    static IAdService* current = nullptr;
    return current;
}

ScriptedAdService& FallbackService() {
    static ScriptedAdService service;
    return service;
}

}  // namespace

IAdService& Ads::Service() {
    IAdService* current = CurrentService();
    return current != nullptr ? *current : FallbackService();
}

void Ads::Use(IAdService* service) { CurrentService() = service; }

}  // namespace mt
