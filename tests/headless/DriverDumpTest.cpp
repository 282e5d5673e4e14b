/*
 * Checks what the driver's find and dump commands answer about the fixture scene. Each test loads
 * that scene, sends one-line commands through Run and compares the parsed JSON with values set
 * when the scene was built. A find answer holds the object's own fields, and leaves out those that
 * its components don't supply. A dump answer adds nested children, or a list of roots when no
 * target is given.
 */
#include <cmath>
#include <initializer_list>
#include <string>

#include "DriverFixture.hpp"

namespace mt::test {
namespace {

using nlohmann::json;

::testing::AssertionResult Near(const json& actual, std::initializer_list<double> expected) {
    // The size is checked first, so the indexing below stays inside the array.
    if (!actual.is_array() || actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual << " is not an array of " << expected.size();
    std::size_t i = 0;
    for (double e : expected) {
        // A tolerance is needed because these numbers come from float arithmetic: 260.1 has no
        // exact binary form, so comparing with the double could fail.
        if (!actual[i].is_number() || std::abs(actual[i].get<double>() - e) > 1e-3)
            return ::testing::AssertionFailure() << actual << " differs at " << i << " from " << e;
        ++i;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DriverTest, FindDescribesAnObjectWithoutItsChildren) {
    LoadFixture();
    SceneObject& panel = Obj("Canvas/Panel");
    Rect drawn = CanvasRect(panel);
    json answer = Run("find Canvas/Panel");
    EXPECT_EQ(answer["name"], "Panel");
    EXPECT_EQ(answer["path"], "Canvas/Panel");
    EXPECT_EQ(answer["tag"], "p0");
    EXPECT_EQ(answer["active"], true);
    EXPECT_EQ(answer["activeInHierarchy"], true);
    EXPECT_EQ(answer["position"], json({0, 0, 0}));
    // This compares exactly with the double 0.1. A float 0.1f merely widened to double would be
    // about 0.1000000015 and would not match.
    EXPECT_EQ(answer["anchored"], json({0.1, -300})) << "floats keep the digits they were written with";
    EXPECT_EQ(answer["size"], json({200, 100}));
    EXPECT_TRUE(Near(answer["rect"], {drawn.x, drawn.y, drawn.w, drawn.h}));
    // The canvas is 720 by 1280 and the panel 200 by 100. Centred, its corner is at x (720 - 200)
    // / 2 = 260 and y (1280 - 100) / 2 = 590. The anchored offset adds 0.1 to x, and its -300
    // points down, giving 260.1 and 890.
    EXPECT_TRUE(Near(answer["rect"], {260.1, 890, 200, 100})) << "top left origin, y down";
    EXPECT_EQ(answer["text"], "Hello");
    EXPECT_EQ(answer["color"], json({0.1, 0.2, 0.3, 1})) << "the text's colour comes before the image's";
    EXPECT_EQ(answer["sprite"], "Sprites/Elements/lock");
    EXPECT_EQ(answer["interactable"], true);
    EXPECT_EQ(answer["selected"], false);
    EXPECT_EQ(answer["colors"]["normal"], json({0.5, 0.25, 1, 1}));
    for (const char* state : {"normal", "highlighted", "pressed", "selected", "disabled"})
        EXPECT_EQ(answer["colors"][state].size(), 4u) << state;
    EXPECT_FALSE(answer.contains("children"));
    EXPECT_FALSE(answer.contains("animator"));
    EXPECT_FALSE(answer.contains("audio"));

    json image = Run("find Canvas/Panel[1]");
    EXPECT_EQ(image["path"], "Canvas/Panel[1]");
    EXPECT_EQ(image["color"], json({0, 1, 0, 0.5})) << "without a text, the image's colour";
    EXPECT_FALSE(image.contains("text"));
    EXPECT_FALSE(image.contains("sprite")) << "a plain panel has no picture";

    json label = Run("find Label");
    EXPECT_EQ(label["interactable"], false);
    // Label has a Button but neither Text nor Image, so there is no colour to report.
    EXPECT_FALSE(label.contains("color"));

    json hidden = Run("find HiddenButton");
    EXPECT_EQ(hidden["active"], true);
    // active is the object's own flag, while activeInHierarchy also depends on its parents. Here
    // the parent Hidden is the one switched off.
    EXPECT_EQ(hidden["activeInHierarchy"], false);
    EXPECT_EQ(Run("find Hidden")["active"], false);
}

TEST_F(DriverTest, FindShowsAnimatorAndSoundSources) {
    LoadFixture();
    SceneObject& world = Obj("World");
    world.GetComponent<Animator>()->SetTrigger("p_unmapped");
    json answer = Run("find World");
    EXPECT_EQ(answer["position"], json({1.5, -2, 0}));
    EXPECT_FALSE(answer.contains("rect")) << "a world object has no canvas rectangle";
    EXPECT_EQ(answer["animator"], json({{"triggers", {"p_running", "p_unmapped"}},
                                        {"bools", {{"p_hard", true}}},
                                        {"playing", nullptr}}));
    EXPECT_EQ(answer["audio"], json::parse(R"([{"clip":"beep","enabled":true,"playing":false},
                                                {"clip":"music","enabled":false,"playing":false}])"));

    // A frame starts the mapped trigger's clip; the unmapped one stays set.
    world.GetComponent<AudioSource>()->Play();
    Run("step");
    // The earlier answer is a snapshot taken before the step, so the object must be asked again.
    answer = Run("find World");
    EXPECT_EQ(answer["animator"]["triggers"], json({"p_unmapped"}));
    EXPECT_EQ(answer["animator"]["playing"], "no-such-clip");
    EXPECT_EQ(answer["audio"][0]["playing"], true);
}

TEST_F(DriverTest, DumpGivesTheTreeAndWithoutTargetEveryRootThenTheSurvivors) {
    LoadFixture();
    json grid = Run("dump Grid");
    ASSERT_EQ(grid["children"].size(), 3u);
    EXPECT_EQ(grid["children"][1]["path"], "Canvas/Grid/Cell(Clone)[1]");
    EXPECT_EQ(grid["children"][1]["children"][0]["path"], "Canvas/Grid/Cell(Clone)[1]/Picture");
    // In a dump a leaf still carries an empty children array, whereas find has no such field.
    EXPECT_EQ(grid["children"][1]["children"][0]["children"], json::array());

    json all = Run("dump");
    ASSERT_TRUE(all.contains("roots"));
    // Holds root paths in order. The root Label appears as Label[1], because the bare name Label
    // belongs to the button under Canvas/Panel[1], which comes earlier in the hierarchy.
    std::string names;
    for (const json& root : all["roots"]) names += root["path"].get<std::string>() + ",";
    // MenuIconHome and the like are gone with the menu; the menu's music survives the load.
    EXPECT_EQ(names.substr(0, names.find("MusicBG")), "Canvas,Canvas[1],World,Label[1],Hidden,Quitter,");
    // If MusicBG were absent, find would give npos and the substr above would take the entire
    // string, so its presence is checked separately.
    EXPECT_NE(names.find("MusicBG"), std::string::npos) << names;
    EXPECT_EQ(all["roots"][0]["children"].size(), 3u);
}

}  // namespace
}  // namespace mt::test
