// The driver on the game's real scenes: every object a dump shows can be found again by its path.
#include <functional>
#include <string>

#include "DriverFixture.hpp"

namespace mt::test {
namespace {

using nlohmann::json;

TEST_F(DriverTest, EveryObjectOfEveryRealSceneIsFoundAgainByItsDumpedPath) {
    for (const char* scene :
         {"MainMenuScene", "LoadingScene", "CalculusScene", "FlashScene", "ShoppingScene", "ScoreScene"}) {
        GetEngine().LoadSceneNow(scene);
        // Confirms the switch happened, as the checks below would otherwise walk another scene.
        ASSERT_EQ(GetEngine().SceneName(), scene);
        json all = Run("dump");
        ASSERT_TRUE(all.contains("roots")) << scene;
        std::size_t seen = 0;
        // A std::function, because the lambda has to call itself by name for each child. Recursion
        // ends at leaves, whose children array is empty.
        std::function<void(const json&)> check = [&](const json& object) {
            ++seen;
            json found = Run("find " + object["path"].get<std::string>());
            EXPECT_EQ(found["path"], object["path"]) << scene;
            EXPECT_EQ(found["name"], object["name"]) << scene;
            EXPECT_FALSE(found.contains("children"));
            for (const json& child : object["children"]) check(child);
        };
        for (const json& root : all["roots"]) check(root);
        // Finding each dumped object again would not reveal one that the dump left out, so the
        // number visited must also match the engine's own list.
        EXPECT_EQ(seen, GetEngine().AllObjects().size()) << scene;
    }
}

TEST_F(DriverTest, TheStartButtonIsAPressableButtonOnTheCanvas) {
    // No scene is loaded first: the button belongs to the scene the driver starts on.
    json start = Run("find StartButton");
    ASSERT_FALSE(IsError(start)) << start;
    EXPECT_EQ(start["interactable"], true);
    ASSERT_EQ(start["rect"].size(), 4u);
    double x = start["rect"][0], y = start["rect"][1], w = start["rect"][2], h = start["rect"][3];
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    // The whole button has to lie within the 720 by 1280 canvas, so both far edges are checked
    // too.
    EXPECT_LE(x + w, 720);
    EXPECT_LE(y + h, 1280);
}

}  // namespace
}  // namespace mt::test
