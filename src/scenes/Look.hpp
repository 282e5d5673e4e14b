#pragma once
#include <string>

#include "platform/Engine.hpp"
#include "platform/Ui.hpp"

namespace mt::look {

// Palette
inline constexpr Color backgroundTop = Color::Rgb255(0x1B, 0x23, 0x40);
inline constexpr Color backgroundBottom = Color::Rgb255(0x2B, 0x3A, 0x67);
inline constexpr Color panel = Color::Rgb255(0x26, 0x30, 0x4F);
inline constexpr Color text = Color::Rgb255(0xF5, 0xF7, 0xFA);
inline constexpr Color textSecondary = Color::Rgb255(0xAA, 0xB4, 0xCF);
inline constexpr Color textDark = Color::Rgb255(0x1B, 0x23, 0x40);
inline constexpr Color accent = Color::Rgb255(0xF1, 0x5A, 0x24);
inline constexpr Color selectedCyan = Color::Rgb255(0x00, 0xFF, 0xFF);
inline constexpr Color right = Color::Rgb255(0x3D, 0xDC, 0x84);
inline constexpr Color wrong = Color::Rgb255(0xFF, 0x5A, 0x5F);

// Type sizes on the canvas
inline constexpr int titleSize = 72;
inline constexpr int timerSize = 56;
inline constexpr int padSize = 56;
inline constexpr int boxSize = 48;
inline constexpr int labelSize = 40;
inline constexpr int bodySize = 30;
inline constexpr int smallSize = 24;

inline constexpr float panelRadius = 24;

// Registers the game's pictures and animation clips (once per run).
void RegisterLook();
// The pictures and clips of each part of the game, registered by RegisterLook.
void RegisterMenuPictures();
void RegisterCalculusPictures();
void RegisterFlashPictures();
void RegisterShoppingPictures();
void RegisterClips();

// A screen-space canvas filling the 720 x 1280 reference.
SceneObject& MakeCanvas(Engine& engine, std::string name, int sortOrder = 0);

// Places a canvas object: anchors and pivot as fractions of the parent, position and size in
// canvas pixels (y up).
void Place(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size);
// Centred on an anchor point of the parent.
void PlaceAt(SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size);
// Stretched over the whole parent, inset by `inset` pixels.
void Fill(SceneObject& object, float inset = 0);

SceneObject& MakeText(SceneObject& parent, std::string name, std::string content, int fontSize,
                      Color color = text, bool bold = false);
SceneObject& MakePanel(SceneObject& parent, std::string name, Color color = panel,
                       float radius = panelRadius);
SceneObject& MakeImage(SceneObject& parent, std::string name, std::string sprite, Color color = {1, 1, 1, 1});

// The colour sets of the game's buttons: tints of a white picture or panel by state.
ColorBlock ButtonColors(Color base);

// A button: a rounded panel (or a picture) tinted by its colour set, with an optional label child
// named "Label".
Button& MakeButton(SceneObject& parent, std::string name, std::string label, Color base,
                   int fontSize = labelSize, std::string sprite = "");

}  // namespace mt::look
