// Regressions of the engine layer, each named for the behaviour it pins.
#include <gtest/gtest.h>

#include "EngineFixture.hpp"

namespace mt::test {
namespace {

using ReviewRegression = EngineTest;

// A copy's creation hooks run while the engine walks the copy's components; a hook that adds a
// component to its own object grows that very list.
TEST_F(ReviewRegression, CreationHookOfACopyMayAddComponentsToItsObject) {
    SceneObject& original = engine.CreateTemplate("Spawner");
    AddRecorder(original, "first").onCreate = [this](Recorder& r) {
        r.GetObject().AddComponent<Recorder>(&journal, "added");
    };
    AddRecorder(original, "second");

    SceneObject& copy = engine.Instantiate(original);

    EXPECT_EQ(journal, (Journal{"first.OnCreate", "added.OnCreate", "second.OnCreate"}));
    ASSERT_EQ(copy.Components().size(), 3u);
    Step();
    EXPECT_EQ(Only(journal, "added."), (Journal{"added.OnCreate", "added.Start", "added.Update"}));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace mt::test
