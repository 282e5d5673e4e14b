// The window's entry point as the command line calls it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/SdlApp.hpp"
#include "scenes/Look.hpp"

namespace mt {
namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // The old value is copied into a string before the variable changes, because the pointer
    // getenv returns may not survive a later setenv or unsetenv. A null value means the variable
    // is absent during the test, which is not the same as empty.
    EnvVar(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) before = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is unset again, not set to an empty string; the empty
    // optional keeps the two cases apart.
    ~EnvVar() {
        if (before)
            setenv(name, before->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // The pointer is kept without a copy, so the name must live as long as this object. The string
    // literals used below do.
    const char* name;
    std::optional<std::string> before;
};

// Counts scene builds from inside the engine that RunWindow runs, which the tests have no other
// hold on. A test that reads it sets it to zero first.
int gBuilt = 0;

GameHooks Hooks() {
    GameHooks hooks;
    hooks.setup = [](Engine& e) {
        e.RegisterScene("One", [](Engine& engine) {
            ++gBuilt;
            SceneObject& canvas = look::MakeCanvas(engine, "Canvas");
            look::PlaceAt(look::MakeText(canvas, "Hello", "Hello", 40), {0.5f, 0.5f}, {0, 0}, {400, 80});
        });
    };
    hooks.firstScene = "One";
    return hooks;
}

TEST(RunWindow, RunsTheAskedNumberOfFramesAndExitsCleanly) {
    gBuilt = 0;
    AppOptions options;
    options.frames = 3;
    options.windowWidth = 360;
    options.windowHeight = 640;
    options.mute = true;
    options.noAds = true;
    // Three frames with a single build: the scene is made once and not again for each frame.
    EXPECT_EQ(RunWindow(options, Hooks()), 0);
    EXPECT_EQ(gBuilt, 1);
}

// The width and height stay at their defaults here, so the size is left to RunWindow.
TEST(RunWindow, OpensAtAFittingSizeWhenNoneIsAsked) {
    AppOptions options;
    options.frames = 1;
    options.fullscreen = true;
    EXPECT_EQ(RunWindow(options, Hooks()), 0);
}

// The x11 driver is forced while both display variables are gone. The three guards are locals, so
// they are undone in reverse order even when an assertion fails.
TEST(RunWindow, WithoutADisplayItSaysSoAndPointsToTheDriver) {
    EnvVar driver("SDL_VIDEODRIVER", "x11");
    EnvVar display("DISPLAY", nullptr);
    EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    AppOptions options;
    options.frames = 1;
    testing::internal::CaptureStderr();
    int status = RunWindow(options, Hooks());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("no display available"), std::string::npos) << err;
    EXPECT_NE(err.find("mindtrio --headless"), std::string::npos) << err;
    // The first line break must also be the last character: for "abc\n" find gives 3 and the size
    // less one is 3. A second line would put the first break earlier.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
}

// Here no driver is named at all, so SDL is free to fall back on one that draws to no screen, and
// that must still end with status 1.
TEST(RunWindow, ADriverThatShowsNothingIsNoDisplayUnlessAskedFor) {
    EnvVar driver("SDL_VIDEODRIVER", nullptr);
    EnvVar display("DISPLAY", nullptr);
    EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    AppOptions options;
    options.frames = 1;
    testing::internal::CaptureStderr();
    int status = RunWindow(options, Hooks());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    // rfind from position 0 can match only at the very start, so this checks a prefix.
    EXPECT_EQ(err.rfind("mindtrio: no display available", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

// The height is in range, so the width alone causes the refusal. Status 2 keeps a bad option apart
// from the missing display, which gives 1.
TEST(RunWindow, RefusesAWindowSizeOutOfRange) {
    AppOptions options;
    options.windowWidth = 100000;
    options.windowHeight = 640;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWindow(options, Hooks()), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--window"), std::string::npos);
}

}  // namespace
}  // namespace mt
