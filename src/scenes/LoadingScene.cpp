/*
 * Builds the loading screen: a heading, an animated ring and, in the ring's centre, the countdown
 * number. CountDownLoading and CountdownRing are both given the number's Text, so the number and
 * the ring work from the same object.
 */
#include "flow/CountDownLoading.hpp"
#include "flow/CountdownRing.hpp"
#include "localisation/I18nTextTranslator.hpp"
#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "scenes/Look.hpp"
#include "scenes/Scenes.hpp"

namespace mt {

void BuildLoadingScene(Engine& engine) {
    SceneObject& canvas = look::MakeCanvas(engine, "CanvasLoading");

    SceneObject& ready = look::MakeText(canvas, "ReadyText", "Get ready!", look::timerSize, look::text, true);
    look::PlaceAt(ready, {0.5f, 1}, {0, -260}, {640, 90});
    ready.AddComponent<I18nTextTranslator>().TextId = "loading.ready";

    SceneObject& ring = look::MakeImage(canvas, "Ring", "Ring", look::accent);
    look::PlaceAt(ring, {0.5f, 0.5f}, {0, 0}, {460, 460});
    auto& pulse = ring.AddComponent<Animator>();
    pulse.boolClips = {{"p_counting", "LoadingRing"}};
    pulse.SetBool("p_counting", true);

    SceneObject& number = look::MakeText(canvas, "NumberCountDown", "", 240, look::text, true);
    look::PlaceAt(number, {0.5f, 0.5f}, {0, 0}, {460, 300});
    number.RequireComponent<Text>().wrap = false;
    number.AddComponent<AudioSource>().clip = "beep";
    number.AddComponent<CountDownLoading>().numberCountDown = number.RequireComponent<Text>();

    // Added only now, though it sits on the ring, because it refers to the number's Text, which
    // did not exist when the ring was made.
    auto& sweep = ring.AddComponent<CountdownRing>();
    sweep.ring = ring.RequireComponent<Image>();
    sweep.countdown = number.RequireComponent<Text>();
}

}  // namespace mt
