#include <string>
#include <vector>

#include "DriverFixture.hpp"
#include "platform/headless/TargetPath.hpp"

namespace mt::test {
namespace {

struct Case {
    const char* target;
    const char* tag;  // the object it names, by its tag; nullptr when it names none
};

// Fixture roots in order: Canvas, Canvas, World, Label, Hidden, Quitter; then MusicBG (survives loads).
const std::vector<Case> kCases = {
    {"Canvas", "canvas0"},
    {"Canvas[1]", "canvas1"},
    {"Canvas[1]/Panel", "q0"},
    {"Canvas/Panel", "p0"},
    {"Canvas/Panel[1]/Label", "p1label"},
    {"Canvas[0]/Grid/Cell(Clone)[2]/Picture", "pic2"},
    {"Panel", "p0"},
    {"Panel[2]", "q0"},  // bare names count in hierarchy order, across roots
    {"Cell(Clone)[1]", "c1"},
    {"Picture[2]", "pic2"},
    {"Grid/Cell(Clone)[1]", "c1"},  // not a root: from the first Grid anywhere
    {"Grid[1]", "worldGrid"},
    {"Label", "p1label"},  // a bare name: the first in hierarchy order, not the root
    {"Label[1]", "rootLabel"},
    {"Label/X", "rootLabelX"},  // a path from a root name starts at that root
    {"Hidden/HiddenButton", "hiddenButton"},
    {"HiddenButton", "hiddenButton"},
    {"MusicBG", "music"},
    {"Canvas/Panel[2]", nullptr},
    {"Canvas[2]", nullptr},
    {"Canvas[2]/Panel", nullptr},
    {"Nope", nullptr},
    {"Canvas/Nope", nullptr},
    {"Grid/Cell(Clone)[3]", nullptr},
    {"Label/Label", nullptr},  // the root Label has no child Label; no other Label is tried
    {"Cell(Clone)", "c0"},
    {"Cell(Clone)/Picture", "pic0"},
};

TEST_F(DriverTest, TargetsResolveAsTheAutomationGuideSays) {
    LoadFixture();
    for (const Case& c : kCases) {
        nlohmann::json answer = Run(std::string("find ") + c.target);
        if (c.tag == nullptr) {
            EXPECT_TRUE(IsError(answer)) << c.target << " -> " << answer;
            continue;
        }
        ASSERT_TRUE(answer.contains("tag")) << c.target << " -> " << answer;
        EXPECT_EQ(answer["tag"], c.tag) << c.target;
    }
}

TEST_F(DriverTest, MalformedTargetsAreRefusedWithAReason) {
    LoadFixture();
    for (const char* target : {"A//B", "/Canvas", "Canvas/", "Canvas[x]", "Canvas[]", "[2]", "Canvas[-1]",
                               "Canvas[1", "Canvas[9999999999]", "Canvas/[0]"}) {
        std::string error;
        EXPECT_FALSE(TargetPath::Parse(target, error).has_value()) << target;
        EXPECT_FALSE(error.empty()) << target;
        EXPECT_TRUE(IsError(Run(std::string("find ") + target))) << target;
    }
}

TEST_F(DriverTest, EveryObjectsPathLeadsBackToIt) {
    LoadFixture();
    for (SceneObject* object : GetEngine().AllObjects()) {
        std::string path = TargetPath::Of(GetEngine(), *object);
        std::string error;
        auto parsed = TargetPath::Parse(path, error);
        ASSERT_TRUE(parsed.has_value()) << path << ": " << error;
        EXPECT_EQ(parsed->Resolve(GetEngine()), object) << path;
    }
    // Siblings of one name get an index after the first; names that differ never do.
    EXPECT_EQ(TargetPath::Of(GetEngine(), *Obj("Canvas/Grid").Children()[2]), "Canvas/Grid/Cell(Clone)[2]");
    EXPECT_EQ(TargetPath::Of(GetEngine(), *GetEngine().Roots()[1]), "Canvas[1]");
    EXPECT_EQ(TargetPath::Of(GetEngine(), *GetEngine().Roots()[3]), "Label[1]");
}

}  // namespace
}  // namespace mt::test
