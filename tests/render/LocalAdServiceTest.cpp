// The window's own ad: it reports what a network reports, in the order a network reports it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/LocalAdService.hpp"

namespace mt {
namespace {

// Writes each callback down as one line of text, so that a test can compare both the content and
// the order of the reports in a single expectation.
class Heard : public IAdListener {
public:
    std::vector<std::string> lines;
    void OnAdReady(const std::string& p) override { lines.push_back("ready " + p); }
    void OnAdError(const std::string& m) override { lines.push_back("error " + m); }
    void OnAdStarted(const std::string& p) override { lines.push_back("started " + p); }
    void OnAdFinished(const std::string& p, ShowResult r) override {
        // The last word is the result's name, so a card that ran to its end reads "finished
        // rewardedVideo finished".
        lines.push_back("finished " + p + " " + ShowResultName(r));
    }
    // Empties the list while returning it, so each call yields only what was reported since the
    // one before.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class LocalAds : public ::testing::Test {
protected:
    // Brings a service to the point where it can show. The first pump delivers the ready report,
    // which is then thrown away so that the tests see only what their own shows cause.
    void Use(LocalAdService& s) {
        s.AddListener([this] { return &heard; });
        s.Initialize("1234567", false);
        s.Pump(0);
        heard.Take();
    }
    // The service reaches this through a callback that captures the fixture. It outlives the
    // services, which are locals of the test bodies.
    Heard heard;
};

TEST_F(LocalAds, ReportsReadyAfterInitialisingWithTheGameIdentifier) {
    LocalAdService ads;
    ads.AddListener([this] { return &heard; });
    ads.Initialize("1234567", true);
    EXPECT_TRUE(heard.lines.empty()) << "reports come in the pump, on the main thread";
    ads.Pump(0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"ready video"}));
    EXPECT_EQ(ads.GameId(), "1234567");
    EXPECT_TRUE(ads.TestMode());
}

TEST_F(LocalAds, ACardRunsItsFiveSecondsThenFinishes) {
    LocalAdService ads;
    Use(ads);
    ads.Show("rewardedVideo");
    // The card counts as showing from the call to Show itself, while its started report waits for
    // the pump.
    EXPECT_TRUE(ads.Showing());
    ads.Pump(0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"started rewardedVideo"}));
    // 299 frames make about 4.98 seconds, just short of the end.
    for (int i = 0; i < 299; ++i) ads.Advance(1.0f / 60);
    ads.Pump(0);
    EXPECT_TRUE(heard.Take().empty());
    EXPECT_TRUE(ads.Showing());
    // Two frames, not one, carry the total to about 5.02 seconds, so rounding in the sum of many
    // small steps can't leave it under five.
    ads.Advance(2.0f / 60);
    // The card goes down in Advance, but the listener hears of it only in the pump that follows.
    EXPECT_FALSE(ads.Showing());
    ads.Pump(0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"finished rewardedVideo finished"}));
}

TEST_F(LocalAds, TheSkipControlWorksFromTheSecondSecondOn) {
    LocalAdService ads;
    Use(ads);
    // An empty placement is reported as "video".
    ads.Show("");
    ads.Pump(0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"started video"}));
    ads.Advance(1.9f);
    EXPECT_FALSE(ads.CanSkip());
    EXPECT_FALSE(ads.Skip());
    // The total is now two seconds, the first moment at which a skip is accepted.
    ads.Advance(0.1f);
    EXPECT_TRUE(ads.CanSkip());
    EXPECT_TRUE(ads.Skip());
    EXPECT_FALSE(ads.Skip()) << "one end only";
    // Running past the five seconds after a skip must not add a second finished report.
    ads.Advance(5);
    ads.Pump(0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"finished video skipped"}));
}

TEST_F(LocalAds, AShowWhileACardIsUpIsAnError) {
    LocalAdService ads;
    Use(ads);
    ads.Show("video");
    ads.Show("rewardedVideo");
    ads.Pump(0);
    // The refused show gets an error but no finished line, and the card that is up keeps its
    // placement.
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"started video", "error An ad is already showing"}));
    EXPECT_EQ(ads.Placement(), "video");
}

TEST_F(LocalAds, WithAdsOffEveryShowFailsAtOnce) {
    // The constructor's flag turns ads off.
    LocalAdService ads(true);
    ads.AddListener([this] { return &heard; });
    ads.Initialize("1234567", false);
    ads.Show("rewardedVideo");
    ads.Show("");
    EXPECT_FALSE(ads.Showing());
    ads.Pump(0);
    // Each show gives an error and then a failed end, so a caller waiting for the end still gets
    // one. No ready line appears, although Initialize was called.
    EXPECT_EQ(heard.Take(),
              (std::vector<std::string>{"error Ads are turned off", "finished rewardedVideo failed",
                                        "error Ads are turned off", "finished video failed"}));
}

TEST_F(LocalAds, AShowAskedForWhileAnEndIsReportedStartsInTheNextPump) {
    LocalAdService ads;
    Heard* h = &heard;
    LocalAdService* service = &ads;
    class Again : public IAdListener {
    public:
        // A local class can't use the test's local variables, so it is handed the service through
        // this member.
        LocalAdService* ads = nullptr;
        void OnAdReady(const std::string&) override {}
        void OnAdError(const std::string&) override {}
        void OnAdStarted(const std::string&) override {}
        void OnAdFinished(const std::string&, ShowResult) override { ads->Show("video"); }
    } again;
    again.ads = service;
    Use(ads);
    // This listener is added after the recording one.
    ads.AddListener([&again] { return &again; });
    ads.Show("rewardedVideo");
    ads.Advance(6);
    ads.Pump(0);
    EXPECT_EQ(h->Take(),
              (std::vector<std::string>{"started rewardedVideo", "finished rewardedVideo finished"}));
    // The show asked for inside the callback has taken effect, yet its started report was not
    // added to the pump that was running. A listener that always asks again therefore can't keep
    // one pump going forever.
    EXPECT_TRUE(ads.Showing());
    ads.Pump(0);
    EXPECT_EQ(h->Take(), (std::vector<std::string>{"started video"}));
}

}  // namespace
}  // namespace mt
