/*
 * Checks that an I18nTextTranslator puts the text for its key into the Text widget on the same
 * object, and that the shipped language files agree with each other and with the keys in use.
 * Tests pick a language first and load a scene afterwards, because a widget is filled once, when
 * its object starts. BindScene builds small scenes from pairs of key and initial text, with
 * objects named Bound0, Bound1 and so on. The language setting and the I18n table are global, so
 * they are reset around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestGame.hpp"
#include "localisation/I18n.hpp"
#include "localisation/I18nTextTranslator.hpp"
#include "platform/Language.hpp"
#include "platform/Log.hpp"

namespace mt {
namespace {

class TextBinding : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceLanguage::SetEnvironmentForTests(std::nullopt);
        DeviceLanguage::ClearOverride();
        I18n::ResetForTests();
    }
    void TearDown() override {
        DeviceLanguage::ClearOverride();
        DeviceLanguage::UseRealEnvironment();
        I18n::ResetForTests();
    }
    void Language(const char* code) {
        // ASSERT leaves only this function when it fails; the calling test is marked failed but
        // carries on.
        ASSERT_TRUE(DeviceLanguage::SetOverride(code));
        // Without this, a table already loaded for another language would stay in use.
        I18n::ResetForTests();
    }
    // A scene of text widgets, each bound to a key (an empty text when the object has no widget).
    void BindScene(std::vector<std::pair<std::string, std::string>> bound) {
        // The pairs are captured by value because the engine keeps this builder and runs it when
        // the scene is loaded.
        game.engine.RegisterScene("Bound", [bound](Engine& engine) {
            int n = 0;
            for (const auto& [key, initial] : bound) {
                SceneObject& o = engine.CreateObject("Bound" + std::to_string(n++));
                // The initial text is what remains visible if the key can't be found.
                if (!initial.empty()) o.AddComponent<Text>().text = initial;
                o.AddComponent<I18nTextTranslator>().TextId = key;
            }
        });
        game.Load("Bound");
    }

    test::TestGame game;
};

TEST_F(TextBinding, WidgetsShowTheDeviceLanguagesTexts) {
    Language("es");
    game.Load("MainMenuScene");
    EXPECT_EQ(game.Text("CanvasMenu/HomePanel/StartButton/Label"), "Jugar");
    EXPECT_EQ(game.Text("Tagline"), "Tres juegos para entrenar tu mente");
    game.Load("LoadingScene");
    EXPECT_EQ(game.Text("ReadyText"), "¡Prepárate!");
    // ISOCode is a special key: it shows the language code itself and not an entry from the file.
    BindScene({{"ISOCode", "?"}, {"calculus.lvl", "?"}});
    EXPECT_EQ(game.Text("Bound0"), "es");
    EXPECT_EQ(game.Text("Bound1"), "Nivel ");
    EXPECT_TRUE(Log::Take().empty());
}

TEST_F(TextBinding, LanguageWithoutAFileShowsEnglishButItsOwnCode) {
    Language("th");
    BindScene({{"ISOCode", "?"}, {"menu.start", "?"}});
    // The code remains the device's even though the next text falls back to English.
    EXPECT_EQ(game.Text("Bound0"), "th");
    EXPECT_EQ(game.Text("Bound1"), "Start");
    EXPECT_TRUE(Log::Take().empty());
}

TEST_F(TextBinding, MissingKeyKeepsTheSceneTextAndIsReported) {
    Language("en");
    BindScene({{"no.such.key", "Kept"}, {"Menu.Start", "Kept too"}, {"menu.start", "?"}});
    EXPECT_EQ(game.Text("Bound0"), "Kept");
    EXPECT_EQ(game.Text("Bound1"), "Kept too");  // keys are case-sensitive
    EXPECT_EQ(game.Text("Bound2"), "Start");     // the error ended only its own start
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no.such.key"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Menu.Start"));
}

TEST_F(TextBinding, ObjectWithoutATextWidgetIsLeftAlone) {
    Language("en");
    // The second key doesn't exist, yet the log stays empty: with no widget to fill, a missing key
    // is not reported.
    BindScene({{"menu.start", ""}, {"no.such.key", ""}});
    EXPECT_EQ(game.Find("Bound0").GetComponent<Text>(), nullptr);
    EXPECT_TRUE(Log::Take().empty());
}

TEST_F(TextBinding, TextIsSetOnceWhenTheObjectStarts) {
    Language("en");
    BindScene({{"menu.start", "?"}});
    // Overwrites the translated text after the start. A translator that wrote on each frame, or
    // reacted to the new language, would replace it during the three steps below.
    game.Find("Bound0").RequireComponent<Text>().text = "Changed";
    Language("es");
    game.Step(3);
    EXPECT_EQ(game.Text("Bound0"), "Changed");
}

// Every key that the game's code or its scenes read, in every language file that ships.
TEST_F(TextBinding, EveryShippedLanguageHasEveryKeyTheGameUses) {
    // Starts with keys listed by hand; the loop below adds those bound to widgets in the scenes.
    std::set<std::string> used = {"calculus.lvl",
                                  "flash.infotoppanel.success",
                                  "gameinfopanel.highscore",
                                  "gameinfo.calculus.explanation.detail",
                                  "gameinfo.flash.explanation.detail",
                                  "gameinfo.shopping.explanation.detail"};
    for (const char* scene :
         {"MainMenuScene", "LoadingScene", "CalculusScene", "FlashScene", "ShoppingScene", "ScoreScene"}) {
        game.Load(scene);
        // Each object is searched together with its children, so one translator can be met more
        // than once. The set absorbs the repeats.
        for (SceneObject* o : game.engine.AllObjects())
            for (auto* t : o->GetComponentsInChildren<I18nTextTranslator>())
                if (t->TextId != "ISOCode") used.insert(t->TextId);
    }
    // Six keys are listed by hand, so passing needs at least five more from the scenes. A search
    // that found nothing would fail here.
    EXPECT_GT(used.size(), 10u);

    std::vector<std::string> codes;
    for (const auto& entry : std::filesystem::directory_iterator(MINDTRIO_SOURCE_DIR "/assets/I18n"))
        if (entry.path().extension() == ".txt") codes.push_back(entry.path().stem().string());
    // en is the reference for the last comparison, where a missing entry would silently become an
    // empty set.
    ASSERT_NE(std::find(codes.begin(), codes.end(), "en"), codes.end());

    std::map<std::string, std::set<std::string>> keys;
    for (const auto& code : codes) {
        SCOPED_TRACE(code);
        Language(code.c_str());
        // Cleared after the language change and before Fields loads the file, so the log check
        // below sees only this file's messages.
        Log::Clear();
        for (const auto& [key, text] : I18n::Fields()) {
            keys[code].insert(key);
            EXPECT_FALSE(text.empty()) << key;
        }
        EXPECT_TRUE(Log::Take().empty()) << "the file reads without a warning";
        for (const auto& key : used) EXPECT_TRUE(keys[code].count(key)) << "missing " << key;
    }
    // The sets must be equal, so a key that exists only in a translation fails as well as one that
    // is absent from it.
    for (const auto& code : codes) EXPECT_EQ(keys[code], keys["en"]) << code << " and en hold other keys";
}

}  // namespace
}  // namespace mt
