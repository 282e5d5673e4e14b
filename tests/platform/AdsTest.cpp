/*
 * Tests a scripted ad service that reports to its listeners only while it is pumped. The fixture
 * registers one recording listener on an initialized service; the tests call Show and End, pump,
 * and compare the recorded lines, so each expectation covers both content and order. Listeners are
 * registered as functions that look the listener up, which lets a test destroy one while the
 * service still holds its handle. The last two tests cover the process-wide service and the result
 * names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Ads.hpp"
#include "platform/Log.hpp"

namespace mt {
namespace {

// Writes down what it hears, one line per notification.
class RecordingListener : public IAdListener {
public:
    std::vector<std::string> heard;
    // Runs after the line is recorded, still inside the service's notification, so a test can call
    // back into the service from there. Empty unless a test sets it, hence the check before the
    // call.
    std::function<void(const std::string&, ShowResult)> onFinished;

    void OnAdReady(const std::string& placement) override { heard.push_back("ready " + placement); }
    void OnAdError(const std::string& message) override { heard.push_back("error " + message); }
    void OnAdStarted(const std::string& placement) override { heard.push_back("started " + placement); }
    void OnAdFinished(const std::string& placement, ShowResult result) override {
        heard.push_back("finished " + placement + " " + ShowResultName(result));
        if (onFinished) onFinished(placement, result);
    }
};

// The handle holds a weak pointer, so registering does not keep the listener alive. Once the last
// owner lets go, lock() comes back empty and the handle returns null. The raw pointer it returns
// is valid only while someone else owns the listener.
AdListenerHandle HandleOf(const std::shared_ptr<RecordingListener>& listener) {
    std::weak_ptr<RecordingListener> weak = listener;
    return [weak]() -> IAdListener* { return weak.lock().get(); };
}

class AdsTest : public ::testing::Test {
protected:
    ScriptedAdService ads;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();

    // The log is shared by all tests, so it is cleared before and after each one.
    void SetUp() override {
        Log::Clear();
        ads.Initialize("1234567", true);
        ads.AddListener(HandleOf(listener));
    }
    void TearDown() override { Log::Clear(); }
};

TEST_F(AdsTest, InitializeKeepsTheGameIdAndMode) {
    // The fixture's service was initialized in SetUp, so only a second one can show the state
    // before Initialize.
    ScriptedAdService fresh;
    EXPECT_FALSE(fresh.Initialized());
    fresh.Initialize("3456789", false);
    EXPECT_TRUE(fresh.Initialized());
    EXPECT_EQ(fresh.GameId(), "3456789");
    EXPECT_FALSE(fresh.TestMode());
    EXPECT_TRUE(ads.TestMode());
    EXPECT_EQ(ads.ListenerCount(), 1u);
}

TEST_F(AdsTest, AShowIsReportedInTheNextPumpAndEndsOnlyWhenEnded) {
    ads.Show("");
    EXPECT_TRUE(listener->heard.empty()) << "nothing is reported before the pump";
    EXPECT_EQ(ads.Showing(), std::optional<std::string>("video"));
    ads.Pump(1.0f / 60);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"started video"}));
    for (int i = 0; i < 100; ++i) ads.Pump(1.0f);
    EXPECT_EQ(listener->heard.size(), 1u) << "a scripted ad never ends by itself";
    EXPECT_EQ(ads.Showing(), std::optional<std::string>("video"));

    EXPECT_TRUE(ads.End(ShowResult::Skipped));
    EXPECT_EQ(ads.Showing(), std::nullopt);
    // End clears Showing at once, but its notice waits for the next pump.
    EXPECT_EQ(listener->heard.size(), 1u);
    ads.Pump(1.0f / 60);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"started video", "finished video skipped"}));
    EXPECT_FALSE(ads.End(ShowResult::Finished)) << "no ad is showing any more";
    ads.Pump(1.0f / 60);
    EXPECT_EQ(listener->heard.size(), 2u);
}

TEST_F(AdsTest, TakeShownListsThePlacementsSinceTheLastCall) {
    // Nothing is pumped before TakeShown: Show itself fills that list. The first ad must be ended,
    // or the second Show would be refused.
    ads.Show("rewardedVideo");
    ads.End(ShowResult::Finished);
    ads.Show("");
    EXPECT_EQ(ads.TakeShown(), (std::vector<std::string>{"rewardedVideo", "video"}));
    EXPECT_TRUE(ads.TakeShown().empty());
    ads.Pump(0);
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"started rewardedVideo", "finished rewardedVideo finished",
                                        "started video"}));
}

TEST_F(AdsTest, ASecondShowWhileOneIsShowingIsAnErrorAndChangesNothing) {
    ads.Show("video");
    ads.Pump(0);
    ads.Show("rewardedVideo");
    EXPECT_EQ(ads.Showing(), std::optional<std::string>("video"));
    ads.Pump(0);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"started video", "error An ad is already showing"}));
    EXPECT_EQ(ads.TakeShown(), (std::vector<std::string>{"video"}));
    // End still closes the first ad; the refused Show did not replace it.
    EXPECT_TRUE(ads.End(ShowResult::Failed));
    ads.Pump(0);
    EXPECT_EQ(listener->heard.back(), "finished video failed");
}

TEST_F(AdsTest, DeadListenersAreSkipped) {
    auto other = std::make_shared<RecordingListener>();
    ads.AddListener(HandleOf(other));
    ads.AddListener([]() -> IAdListener* { return nullptr; });
    // The fixture holds the only owning pointer, so this destroys the listener and its handle
    // returns null from here on.
    listener.reset();  // its owner is gone
    ads.Show("video");
    ads.Pump(0);
    EXPECT_EQ(other->heard, (std::vector<std::string>{"started video"}));
    EXPECT_EQ(ads.ListenerCount(), 3u) << "listeners are never removed";
}

TEST_F(AdsTest, AFailingListenerDoesNotSilenceTheOthers) {
    // Throws before anything is recorded, while OnAdFinished is inherited and still records. That
    // is why the broken listener's list lacks only the started line.
    class Throwing : public RecordingListener {
    public:
        void OnAdStarted(const std::string&) override { throw std::runtime_error("listener broke"); }
    };
    ScriptedAdService service;
    auto broken = std::make_shared<Throwing>();
    auto other = std::make_shared<RecordingListener>();
    // Captures the owning pointer, unlike HandleOf, so this handle keeps its listener alive.
    service.AddListener([broken]() -> IAdListener* { return broken.get(); });
    service.AddListener(HandleOf(other));
    service.Show("video");
    service.End(ShowResult::Finished);
    service.Pump(0);
    EXPECT_EQ(other->heard, (std::vector<std::string>{"started video", "finished video finished"}));
    EXPECT_EQ(broken->heard, (std::vector<std::string>{"finished video finished"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "listener broke"));
}

TEST_F(AdsTest, AShowAskedForWhileBeingToldWaitsForTheNextPump) {
    // Runs inside Pump, when the first ad is already over, so the new Show is accepted at once.
    // Only its started notice is held back for the next pump.
    listener->onFinished = [this](const std::string&, ShowResult) { ads.Show("rewardedVideo"); };
    ads.Show("video");
    ads.End(ShowResult::Finished);
    ads.Pump(0);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"started video", "finished video finished"}));
    EXPECT_EQ(ads.Showing(), std::optional<std::string>("rewardedVideo"));
    ads.Pump(0);
    EXPECT_EQ(listener->heard.back(), "started rewardedVideo");
}

TEST(AdsFacade, UsesTheGivenServiceElseAScriptedOne) {
    ScriptedAdService mine;
    // The service is a local object, so the facade must be given null again before the test
    // returns, or it would keep a dangling pointer.
    Ads::Use(&mine);
    EXPECT_EQ(&Ads::Service(), &mine);
    Ads::Use(nullptr);
    IAdService& fallback = Ads::Service();
    EXPECT_NE(&fallback, &mine);
    EXPECT_NE(dynamic_cast<ScriptedAdService*>(&fallback), nullptr);
    EXPECT_EQ(&Ads::Service(), &fallback) << "one process-wide service";
}

// The recording listener builds its finished lines from these names, so changing one also breaks
// the expectations above.
TEST(AdsNames, ShowResultNames) {
    EXPECT_STREQ(ShowResultName(ShowResult::Failed), "failed");
    EXPECT_STREQ(ShowResultName(ShowResult::Skipped), "skipped");
    EXPECT_STREQ(ShowResultName(ShowResult::Finished), "finished");
}

}  // namespace
}  // namespace mt
