// The render tests open real windows and audio devices on SDL's dummy drivers, which show and play
// nothing; a driver already named in the environment is kept.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DummyDrivers : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

[[maybe_unused]] ::testing::Environment* const kDummyDrivers =
    ::testing::AddGlobalTestEnvironment(new DummyDrivers);

}  // namespace
