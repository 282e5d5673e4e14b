/*
 * Builds the main menu's object tree: one canvas holding a home panel and a panel with three
 * best-score rows. Visible texts are made with English words, and those with a key get an
 * I18nTextTranslator as well; the title has none. The widgets come first because the components
 * refer to them: Highscores takes the three row texts, MainMenu takes the brain, and the start
 * button is bound to MainMenu::StartGameButton.
 */
#include "flow/AdsManager.hpp"
#include "flow/Highscores.hpp"
#include "flow/MainMenu.hpp"
#include "localisation/I18nTextTranslator.hpp"
#include "platform/Animator.hpp"
#include "scenes/Look.hpp"
#include "scenes/Scenes.hpp"

namespace mt {

namespace {

void Translate(SceneObject& object, std::string key) {
    object.AddComponent<I18nTextTranslator>().TextId = std::move(key);
}

// Icon and text share the height y and are both centred on their offsets: the icon spans x -294 to
// -246 and the text -230 to 290, a gap of 16. The returned Text starts empty for the caller to
// hand on.
Text& StatsRow(SceneObject& panel, std::string name, std::string picture, float y) {
    SceneObject& icon = look::MakeImage(panel, name + "Icon", std::move(picture));
    look::PlaceAt(icon, {0.5f, 0.5f}, {-270, y}, {48, 48});
    // The name is moved from here, so the icon above has to build its own name first.
    SceneObject& row = look::MakeText(panel, std::move(name), "", look::bodySize);
    look::PlaceAt(row, {0.5f, 0.5f}, {30, y}, {520, 48});
    auto& text = row.RequireComponent<Text>();
    text.align = TextAlign::Left;
    text.wrap = false;
    return text;
}

}  // namespace

void BuildMainMenuScene(Engine& engine) {
    SceneObject& canvas = look::MakeCanvas(engine, "CanvasMenu");

    // Home page: the title, the brain and the big start button.
    SceneObject& home = canvas.AddChild("HomePanel");
    look::Fill(home);

    SceneObject& title = look::MakeText(home, "Title", "MindTrio", look::titleSize, look::text, true);
    look::PlaceAt(title, {0.5f, 1}, {0, -150}, {680, 110});
    SceneObject& tagline = look::MakeText(home, "Tagline", "Three quick games to train your brain",
                                          look::bodySize, look::textSecondary);
    look::PlaceAt(tagline, {0.5f, 1}, {0, -228}, {680, 50});
    Translate(tagline, "menu.tagline");

    SceneObject& brain = look::MakeImage(home, "Brain", "Brain");
    look::PlaceAt(brain, {0.5f, 0.5f}, {0, 110}, {400, 400});
    auto& animator = brain.AddComponent<Animator>();
    // The shared look's clips carry the parameters' own names.
    animator.boolClips = {
        {"p_easy", "p_easy"}, {"p_medium", "p_medium"}, {"p_hard", "p_hard"}, {"p_extreme", "p_extreme"}};
    animator.SetBool("p_easy", true);

    Button& start = look::MakeButton(home, "StartButton", "Start", look::accent, look::labelSize);
    look::PlaceAt(start.GetObject(), {0.5f, 0.5f}, {0, -215}, {460, 120});
    // The button's words sit on its child "Label", so the translator goes there and not on the
    // button object.
    Translate(start.GetObject().Child("Label"), "menu.start");

    // The stored bests.
    SceneObject& stats = look::MakePanel(canvas, "StatisticsPanel");
    look::PlaceAt(stats, {0.5f, 0}, {0, 160}, {640, 230});
    SceneObject& statsTitle =
        look::MakeText(stats, "StatsTitle", "Best scores", look::smallSize, look::textSecondary, true);
    look::PlaceAt(statsTitle, {0.5f, 0.5f}, {0, 82}, {600, 40});
    Translate(statsTitle, "menu.statistics.title");
    auto& highscores = stats.AddComponent<Highscores>();
    // Rows are 54 apart and 48 high, which leaves 6 between them; a fourth row at -134 would fall
    // below the panel's lower edge at -115.
    highscores.calculus = StatsRow(stats, "StatsCalculus", "Games/Calculus", 28);
    highscores.flash = StatsRow(stats, "StatsFlash", "Games/Flash", -26);
    highscores.shopping = StatsRow(stats, "StatsShopping", "Games/Shopping", -80);

    SceneObject& menu = engine.CreateObject("MainMenu");
    auto& mainMenu = menu.AddComponent<MainMenu>();
    mainMenu.brain = brain;
    start.Bind(mainMenu, &MainMenu::StartGameButton);

    engine.CreateObject("AdsManager").AddComponent<AdsManager>();
}

}  // namespace mt
