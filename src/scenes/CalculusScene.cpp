/*
 * Builds the Calculus scene: an info bar along the top, a number pad with its display at the
 * bottom, and the GameManager object that holds the templates of the puzzle. BuildCalculusScene
 * creates the main objects and their components, while BuildInfoBar and BuildPad add the children,
 * place them and bind the buttons to methods of InfoPanel or HUD. Components reach one another
 * through fields set here, so a component has to exist before it is assigned. Canvas parts are
 * measured in canvas pixels, while the templates use small units in which a picture is 1 x 1.
 */
#include <string>

#include "games/calculus/Element.hpp"
#include "games/calculus/GameManager.hpp"
#include "games/calculus/HUD.hpp"
#include "games/calculus/InfoBarFirstFrame.hpp"
#include "games/calculus/InfoPanel.hpp"
#include "games/calculus/PadKeyboard.hpp"
#include "games/calculus/RewardedButtonVisibility.hpp"
#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "scenes/Look.hpp"
#include "scenes/Scenes.hpp"

namespace mt {

namespace {

constexpr float kBarHeight = 110;
constexpr float kMargin = 24;
constexpr float kKeyHeight = 88;
constexpr float kKeyGap = 6;
constexpr float kColumnGap = 12;
constexpr float kPadBottom = 16;

constexpr Color kDigitKey = Color::Rgb255(0x3A, 0x4A, 0x7A);
constexpr Color kFunctionKey = Color::Rgb255(0x4E, 0x5F, 0x96);
constexpr Color kDisplay = Color::Rgb255(0x14, 0x1B, 0x33);

// A canvas object by its top-left corner within its parent, in canvas pixels (y down).
void PlaceTopLeft(SceneObject& object, float x, float y, float w, float h) {
    // Anchors and pivot are all the top-left corner, and y is negated because Place counts
    // upwards: y = 94 becomes position -94.
    look::Place(object, {0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h});
}

SceneObject& PictureTemplate(Engine& engine, const std::string& name, const std::string& sprite) {
    SceneObject& t = engine.CreateTemplate(name);
    t.size = {1.0f, 1.0f};
    t.AddComponent<Image>().sprite = sprite;
    t.AddComponent<Element>();
    return t;
}

// Signs carry no Element component, unlike the pictures made by PictureTemplate, and their size
// varies: 0.5 for the operators and the equals sign, 0.9 for the question mark.
SceneObject& SignTemplate(Engine& engine, const std::string& name, const std::string& sprite, float size) {
    SceneObject& t = engine.CreateTemplate(name);
    t.size = {size, size};
    t.AddComponent<Image>().sprite = sprite;
    return t;
}

SceneObject& NumberBoxTemplate(Engine& engine, const std::string& name) {
    SceneObject& box = engine.CreateTemplate(name);
    // The tag repeats the template's name, so the three number boxes differ in tag though they
    // look the same.
    box.tag = name;
    box.size = {0.96f, 0.8f};
    // Stretched over the whole box, so that the widest row result ("-80", "729") fits.
    auto& image = box.AddComponent<Image>();
    image.sprite = "Calculus/NumberBox";
    image.preserveAspect = false;
    SceneObject& number = box.AddChild("NumberText");
    number.size = box.size;
    auto& text = number.AddComponent<Text>();
    text.fontSize = look::boxSize;
    text.bold = true;
    text.color = look::textDark;
    text.wrap = false;
    return box;
}

void BuildInfoBar(InfoPanel& panel) {
    SceneObject& bar = panel.GetObject();
    // Anchored to both top corners, so the width follows the canvas and the size's 0 adds nothing
    // to it; only the height, 110, is fixed.
    look::Place(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kBarHeight});

    SceneObject& level = look::MakeText(bar, "LevelText", "", look::labelSize, look::text, true);
    look::Place(level, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin, 0}, {400, 80});
    level.GetComponent<Text>()->align = TextAlign::Left;

    SceneObject& time = look::MakeText(bar, "TimeText", "", look::timerSize, {0, 1, 0, 1}, true);
    look::Place(time, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kMargin, 0}, {150, 90});
    time.GetComponent<Text>()->align = TextAlign::Right;

    // Beside the seconds inside the bar, so that it never covers a number box of the grid.
    Button& reward = look::MakeButton(bar, "RewardedButton", "", look::accent);
    SceneObject& rewardObject = reward.GetObject();
    // The button's right edge lies 24 + 150 + 12 = 186 pixels from the bar's right edge: the
    // margin, the width of the time and a gap of 12. A wider time text needs the 150 changed here
    // as well.
    look::Place(rewardObject, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-(kMargin + 150 + 12), 0}, {88, 88});
    SceneObject& icon = look::MakeImage(rewardObject, "Icon", "Calculus/ExtraTime");
    look::Fill(icon, 8);
    auto& pulse = rewardObject.AddComponent<Animator>();
    pulse.boolClips["p_pulse"] = "calculus_pulse";
    pulse.SetBool("p_pulse", true);
    reward.Bind(panel, &InfoPanel::RewardedButton);
    rewardObject.SetActive(false);
    panel.rewardedButton = rewardObject;
}

void BuildPad(SceneObject& canvas, HUD& hud) {
    SceneObject& pad = hud.GetObject();
    // Four rows of 88 and three gaps of 6 make 370 pixels.
    const float height = 4 * kKeyHeight + 3 * kKeyGap;
    look::Place(pad, {0, 0}, {1, 0}, {0.5f, 0}, {0, kPadBottom}, {-2 * kMargin, height});

    // The number being typed, just above the keys.
    SceneObject& display = look::MakePanel(canvas, "PadDisplay", kDisplay, 20);
    // The display is a child of the canvas, not of the pad, so its place is counted from the
    // canvas's top. It ends 8 pixels above the pad, because 74 is its height of 66 plus 8. On a
    // canvas 720 wide, x = 200 and a width of 320 centre it.
    PlaceTopLeft(display, 200, Engine::canvasHeight - kPadBottom - height - 74, 320, 66);
    SceneObject& number = look::MakeText(display, "PadNumber", "0", look::padSize, look::text, true);
    look::Fill(number);
    number.GetComponent<Text>()->wrap = false;
    hud.numberText = number.GetComponent<Text>();

    // Must agree with the pad's stretched width, which is the canvas less both margins. On a
    // canvas 720 wide that is 672, and four keys with three gaps of 12 between them get 159 each.
    const float width = Engine::canvasWidth - 2 * kMargin;
    const float key = (width - 3 * kColumnGap) / 4;
    // A key that spans columns also takes in the gaps between them: OK, with span 2 from column 2,
    // starts at 342 and is 2 * 159 + 12 = 330 wide, so it ends at 672, flush with the last column.
    auto place = [&](Button& b, int row, int column, int span = 1) {
        PlaceTopLeft(b.GetObject(), column * (key + kColumnGap), row * (kKeyHeight + kKeyGap),
                     span * key + (span - 1) * kColumnGap, kKeyHeight);
    };
    auto digit = [&](int d, int row, int column) {
        Button& b = look::MakeButton(pad, "PadDigit" + std::to_string(d), std::to_string(d), kDigitKey,
                                     look::padSize);
        // The digit is bound as the argument, so the ten digit keys share one handler.
        b.Bind(hud, &HUD::PressNumber, d);
        place(b, row, column);
    };
    digit(7, 0, 0);
    digit(8, 0, 1);
    digit(9, 0, 2);
    digit(4, 1, 0);
    digit(5, 1, 1);
    digit(6, 1, 2);
    digit(1, 2, 0);
    digit(2, 2, 1);
    digit(3, 2, 2);
    digit(0, 3, 0);

    Button& clear = look::MakeButton(pad, "PadClear", "C", look::wrong, look::padSize);
    clear.Bind(hud, &HUD::PressNumberC);
    place(clear, 0, 3);
    Button& sign = look::MakeButton(pad, "PadSign", "\u00B1", kFunctionKey, look::padSize);
    sign.Bind(hud, &HUD::PressChangeSign);
    place(sign, 1, 3);
    Button& minusOne = look::MakeButton(pad, "PadMinusOne", "\u22121", kFunctionKey, look::labelSize);
    minusOne.Bind(hud, &HUD::Rest);
    place(minusOne, 2, 3);
    Button& plusOne = look::MakeButton(pad, "PadPlusOne", "+1", kFunctionKey, look::labelSize);
    plusOne.Bind(hud, &HUD::Sum);
    place(plusOne, 3, 1);
    Button& ok = look::MakeButton(pad, "PadOk", "OK", look::accent, look::padSize);
    ok.Bind(hud, &HUD::Finish);
    place(ok, 3, 2, 2);
    hud.okButton = ok;
}

}  // namespace

void BuildCalculusScene(Engine& engine) {
    // The bar's clock ticks before the game checks for the end of the time in each frame, so the
    // game ends in the very frame the clock reaches zero.
    SceneObject& canvas = look::MakeCanvas(engine, "CanvasPlayer");

    SceneObject& barObject = look::MakePanel(canvas, "InfoPanel", look::panel, 0);
    InfoPanel& bar = barObject.AddComponent<InfoPanel>();
    BuildInfoBar(bar);
    barObject.AddComponent<InfoBarFirstFrame>().infoPanel = bar;
    barObject.AddComponent<RewardedButtonVisibility>().infoPanel = bar;

    SceneObject& padObject = canvas.AddChild("Pad");
    HUD& hud = padObject.AddComponent<HUD>();
    BuildPad(canvas, hud);
    padObject.AddComponent<PadKeyboard>().hud = hud;

    SceneObject& managerObject = engine.CreateObject("GameManager");
    GameManager& manager = managerObject.AddComponent<GameManager>();
    const std::pair<const char*, const char*> ordinary[] = {
        {"Apple", "Calculus/Apple"},       {"Banana", "Calculus/Banana"},
        {"Grapes", "Calculus/Grapes"},     {"Strawberry", "Calculus/Strawberry"},
        {"Cherries", "Calculus/Cherries"}, {"Pineapple", "Calculus/Pineapple"},
        {"Kiwi", "Calculus/Kiwi"},         {"Lemon", "Calculus/Lemon"},
    };
    // The vector takes the templates in the order of the list, so a picture added at the end
    // leaves the earlier indices as they are.
    for (const auto& [name, sprite] : ordinary)
        manager.elementTemplates.emplace_back(PictureTemplate(engine, name, sprite));
    manager.elementLogicGhostStuffTemplates = {
        PictureTemplate(engine, "4Fantasma", "Calculus/Ghost"),
        PictureTemplate(engine, "18Corbata", "Calculus/Tie"),
        PictureTemplate(engine, "19GafasDeSol", "Calculus/Sunglasses"),
    };
    // Each of these is a single picture with the accessories already drawn on the ghost, not a
    // combination of the templates above.
    manager.elementLogicGhostTemplates = {
        PictureTemplate(engine, "13FantasmaCorbata", "Calculus/GhostTie"),
        PictureTemplate(engine, "16FantasmaGafas", "Calculus/GhostSunglasses"),
        PictureTemplate(engine, "14FantasmaCorbataGafas", "Calculus/GhostTieSunglasses"),
    };
    manager.elementSignPlus = SignTemplate(engine, "SignPlus", "Calculus/SignPlus", 0.5f);
    manager.elementSignMinus = SignTemplate(engine, "SignMinus", "Calculus/SignMinus", 0.5f);
    manager.elementSignMultiplication =
        SignTemplate(engine, "SignMultiplication", "Calculus/SignMultiplication", 0.5f);
    manager.elementSignEqual = SignTemplate(engine, "SignEqual", "Calculus/SignEqual", 0.5f);
    manager.elementSignQuestionMark = SignTemplate(engine, "QuestionMark", "Calculus/QuestionMark", 0.9f);
    manager.numberBox1 = NumberBoxTemplate(engine, "NumberBox1");
    manager.numberBox2 = NumberBoxTemplate(engine, "NumberBox2");
    manager.numberBox3 = NumberBoxTemplate(engine, "NumberBox3");

    // No reference to these two objects is kept here, so their names are what identifies them.
    engine.CreateObject("SuccessSound").AddComponent<AudioSource>().clip = "success";
    engine.CreateObject("FailSound").AddComponent<AudioSource>().clip = "fail";
}

}  // namespace mt
