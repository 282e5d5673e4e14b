/*
 * Builds the score scene: a points text, three sound sources, a new-record group and a menu
 * button. The group and the button start hidden, and ScoreManager receives both so that it can
 * show them later. The manager is created last, because its references and the button's binding
 * need both sides to exist.
 */
#include "flow/ScoreManager.hpp"
#include "localisation/I18nTextTranslator.hpp"
#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "scenes/Look.hpp"
#include "scenes/Scenes.hpp"

namespace mt {

namespace {

// Gives the source a child object of its own, so each sound has a separate name under the canvas.
// It sets the clip and plays nothing.
void Sound(SceneObject& canvas, std::string name, std::string clip) {
    canvas.AddChild(std::move(name)).AddComponent<AudioSource>().clip = std::move(clip);
}

}  // namespace

void BuildScoreScene(Engine& engine) {
    SceneObject& canvas = look::MakeCanvas(engine, "CanvasScore");

    SceneObject& title =
        look::MakeText(canvas, "ScoreTitle", "Your points", look::labelSize, look::textSecondary, true);
    look::PlaceAt(title, {0.5f, 1}, {0, -220}, {640, 60});
    title.AddComponent<I18nTextTranslator>().TextId = "score.title";

    SceneObject& points = look::MakeText(canvas, "PointsText", "0", 160, look::text, true);
    look::PlaceAt(points, {0.5f, 0.5f}, {0, 160}, {700, 220});
    // Without wrapping, a long score stays on one line at this large font size.
    points.RequireComponent<Text>().wrap = false;

    Sound(canvas, "EndGameAudioFail", "fail");
    Sound(canvas, "EndGameAudioSuccess", "record");
    Sound(canvas, "PointsCounterAudio", "tick");

    // Shown only on a new best, popping in with a burst of sparkles.
    SceneObject& record = canvas.AddChild("NewRecord");
    look::PlaceAt(record, {0.5f, 0.5f}, {0, -110}, {600, 280});
    SceneObject& burst = look::MakeImage(record, "Burst", "Burst");
    look::PlaceAt(burst, {0.5f, 0.5f}, {0, 40}, {250, 250});
    SceneObject& trophy = look::MakeImage(record, "Trophy", "Trophy");
    // Trophy and burst share the centre (0, 40); at 160 against 250 the burst reaches 45 past the
    // trophy on each side.
    look::PlaceAt(trophy, {0.5f, 0.5f}, {0, 40}, {160, 160});
    SceneObject& recordText =
        look::MakeText(record, "NewRecordText", "New record!", look::labelSize, look::accent, true);
    look::PlaceAt(recordText, {0.5f, 0.5f}, {0, -130}, {600, 60});
    recordText.AddComponent<I18nTextTranslator>().TextId = "score.newrecord";
    auto& pop = record.AddComponent<Animator>();
    pop.triggerClips = {{"p_burst", "burst"}};
    pop.SetTrigger("p_burst");
    // Hiding the parent hides burst, trophy and text together, so a single call on it brings the
    // whole group back.
    record.SetActive(false);

    Button& menuButton = look::MakeButton(canvas, "MainMenuButton", "Menu", look::accent, look::labelSize);
    look::PlaceAt(menuButton.GetObject(), {0.5f, 0}, {0, 200}, {460, 120});
    menuButton.GetObject().Child("Label").AddComponent<I18nTextTranslator>().TextId = "score.menu";
    menuButton.GetObject().SetActive(false);

    auto& manager = engine.CreateObject("ScoreManager").AddComponent<ScoreManager>();
    manager.mainMenuButton = menuButton.GetObject();
    manager.newRecord = record;
    menuButton.Bind(manager, &ScoreManager::MainMenuButton);
}

}  // namespace mt
