#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mt {

enum class ShowResult { Failed, Skipped, Finished };
const char* ShowResultName(ShowResult result);  // "failed", "skipped", "finished"

// What an ad network reports to the game.
class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnAdReady(const std::string& placementId) = 0;
    virtual void OnAdError(const std::string& message) = 0;
    virtual void OnAdStarted(const std::string& placementId) = 0;
    virtual void OnAdFinished(const std::string& placementId, ShowResult result) = 0;
};

// A listener reference that turns null when its owner dies (listeners are never removed).
using AdListenerHandle = std::function<IAdListener*()>;

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual void AddListener(AdListenerHandle listener) = 0;
    // An empty placement means the service's default placement.
    virtual void Show(const std::string& placementId) = 0;
    // Called by the engine in the input phase of every frame: notifications are delivered here,
    // on the main thread.
    virtual void Pump(float deltaSeconds) = 0;
};

// Shared listener bookkeeping for the services below.
class AdServiceBase : public IAdService {
public:
    void Initialize(const std::string& gameId, bool testMode) override;
    void AddListener(AdListenerHandle listener) override;
    const std::string& GameId() const { return gameId; }
    bool TestMode() const { return testMode; }
    bool Initialized() const { return initialized; }
    std::size_t ListenerCount() const { return listeners.size(); }

protected:
    void NotifyReady(const std::string& placement);
    void NotifyError(const std::string& message);
    void NotifyStarted(const std::string& placement);
    void NotifyFinished(const std::string& placement, ShowResult result);

private:
    std::string gameId;
    bool testMode = false;
    bool initialized = false;
    std::vector<AdListenerHandle> listeners;
};

// An ad service for tests and the automation driver: Show records the placement and reports it
// started in the next pump; End(result) reports the end in the next pump. Nothing ends by itself.
class ScriptedAdService : public AdServiceBase {
public:
    static constexpr const char* defaultPlacement = "video";
    void Show(const std::string& placementId) override;
    void Pump(float deltaSeconds) override;
    // Ends the ad being shown; false when none is showing.
    bool End(ShowResult result);
    std::optional<std::string> Showing() const { return showing; }
    std::vector<std::string> TakeShown();  // placements shown since the last call

private:
    std::optional<std::string> showing;
    std::vector<std::string> shown;
    std::vector<std::function<void()>> pending;
};

// The ad service the game's rules reach as a static service.
class Ads {
public:
    static IAdService& Service();
    static void Use(IAdService* service);  // nullptr returns to a process-wide scripted service
};

}  // namespace mt
