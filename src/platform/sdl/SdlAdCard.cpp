#include "platform/sdl/SdlAdCard.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/Pictures.hpp"
#include "platform/sdl/LocalAdService.hpp"
#include "platform/sdl/SdlRenderer.hpp"

namespace mt {

namespace {

constexpr Color kGround = Color::Rgb255(0x1B, 0x23, 0x40);
constexpr Color kCard = Color::Rgb255(0x26, 0x30, 0x4F);
constexpr Color kText = Color::Rgb255(0xF5, 0xF7, 0xFA);
constexpr Color kSecondary = Color::Rgb255(0xAA, 0xB4, 0xCF);
constexpr Color kAccent = Color::Rgb255(0xF1, 0x5A, 0x24);

constexpr std::array<const char*, 5> kLines{
    "A few minutes a day keep your mind quick.",       "Numbers, pictures, memory: three ways to train.",
    "Beat your best score and unlock a harder level!", "Short games, sharp mind.",
    "Ready for another round? Your brain is.",
};

const Picture& Brain() {
    static const Picture brain = [] {
        Picture p;
        p.layers.emplace_back();
        p.layers.back().emoji = "\xF0\x9F\xA7\xA0";
        return p;
    }();
    return brain;
}

}  // namespace

Rect SdlAdCard::SkipRect() { return {470, 1110, 210, 96}; }

void SdlAdCard::Draw(SdlRenderer& r, const LocalAdService& ads) {
    const float t = ads.Elapsed();
    const float left = std::max(0.0f, LocalAdService::cardSeconds - t);
    const float intro = std::clamp(t / 0.5f, 0.0f, 1.0f);
    const float scale = r.View().Scale();

    r.FillCanvas(kGround);
    r.DrawPanel({60, 170, 600, 880}, kCard, 36, 12);
    r.DrawText("AD", {40, 40, 120, 48}, 24, true, kSecondary, TextAlign::Left, false);

    // The brain bobs gently and settles in as the card opens.
    const Rect brainRect{185, 250, 350, 350};
    float bob = 14 * std::sin(2 * std::numbers::pi_v<float> * t / 1.6f);
    SdlMotion brainMotion =
        SdlMotion::About(r.View().ToPixels({brainRect.x + brainRect.w / 2, brainRect.y + brainRect.h / 2}),
                         {0, bob * scale}, 0.7f + 0.3f * intro, 0);
    brainMotion.alpha = intro;
    r.DrawPicture(Brain(), "ad-brain", brainRect, {1, 1, 1, 1}, brainMotion);

    r.DrawText("MindTrio", {80, 650, 560, 110}, 72, true, kText, TextAlign::Center, false);
    SdlMotion fadeIn;
    fadeIn.alpha = std::clamp((t - 0.4f) / 0.6f, 0.0f, 1.0f);
    r.DrawText(kLines[static_cast<std::size_t>(shown) % kLines.size()], {110, 780, 500, 150}, 34, false,
               kSecondary, TextAlign::Center, true, fadeIn);
    r.DrawText("Play now", {210, 950, 300, 70}, 40, true, kAccent, TextAlign::Center, false);

    // The five-second ring, top right, with the seconds left in it.
    const Rect ring{580, 30, 100, 100};
    r.DrawRing(ring, 1, 8, {kText.r, kText.g, kText.b, 0.2f});
    r.DrawRing(ring, left / LocalAdService::cardSeconds, 8, kText);
    r.DrawText(std::to_string(static_cast<int>(std::ceil(left))), ring, 40, true, kText, TextAlign::Center,
               false);

    const Rect skip = SkipRect();
    if (ads.CanSkip()) {
        r.DrawPanel(skip, kAccent, 48, 6);
        r.DrawText("Skip \xE2\x80\xBA", skip, 40, true, kText, TextAlign::Center, false);
    } else {
        int wait = static_cast<int>(std::ceil(LocalAdService::skipAfterSeconds - t));
        r.DrawText("Skip in " + std::to_string(std::max(wait, 1)), skip, 30, false, kSecondary,
                   TextAlign::Center, false);
    }
}

}  // namespace mt
