#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Pictures.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/SdlCanvasView.hpp"
#include "platform/sdl/SdlFonts.hpp"
#include "platform/sdl/SdlMotion.hpp"
#include "platform/sdl/SdlPictureRasterizer.hpp"

namespace mt {

class Engine;

// Draws the frames of an engine with an SDL renderer: the background gradient over the canvas,
// black bars around it, then every object of the draw order, world objects through the camera and
// canvas widgets over them, each where CanvasRect puts it and as its animation pose and button state
// say. Text is set at the real pixel size and pictures are rasterised at their size on screen, so
// both stay crisp at any window size; the textures are kept and re-made only when what they show
// changes. Poses (and the press of a button) move, scale, rotate and fade the finished textures.
class SdlRenderer {
public:
    using Motion = SdlMotion;

    // `renderer` may come later (UseRenderer), so that a frame can be prepared while the window
    // is still being made.
    explicit SdlRenderer(SDL_Renderer* renderer = nullptr);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void UseRenderer(SDL_Renderer* renderer);

    // Makes the pixels of everything the engine's current frame shows at an output size, without
    // touching the SDL renderer (so it may run on another thread while the window opens, the two
    // joined before the renderer is used); the next frames upload them instead of making them.
    void Prepare(const Engine& engine, int outputWidth, int outputHeight);

    // Draws the engine's current frame over the renderer's whole output; Present is the caller's.
    void BeginFrame();
    void DrawScene(const Engine& engine);
    // Lets go of textures nobody drew for a while.
    void EndFrame();

    const SdlCanvasView& View() const { return view; }
    // A picture as a size x size surface the caller frees (the window's icon).
    SDL_Surface* Rasterize(const Picture& picture, int size) { return rasterizer.Rasterize(picture, size); }
    SdlFonts& Fonts() { return fonts; }

    // Drawing in canvas coordinates, for overlays such as the ad card.
    void DrawPicture(const Picture& picture, std::string_view key, const Rect& canvasRect, Color color,
                     const Motion& motion = {}, bool preserveAspect = true);
    void DrawPanel(const Rect& canvasRect, Color color, float radius, float shadow,
                   const Motion& motion = {});
    void DrawText(const std::string& text, const Rect& canvasRect, float fontSize, bool bold, Color color,
                  TextAlign align, bool wrap, const Motion& motion = {});
    void DrawRing(const Rect& canvasRect, float fraction, float thickness, Color color);
    void FillCanvas(Color color);

    // A picture shown in part (Image::fillAmount), swept clockwise from the top in 64 steps.
    void DrawSweptPicture(const Picture& picture, std::string_view key, const Rect& canvasRect, Color color,
                          float fill, const Motion& motion = {}, bool preserveAspect = true);
    static constexpr int sweepSteps = 64;

    // How many textures were made since the renderer was created, and how many are kept.
    uint64_t TexturesMade() const { return texturesMade; }
    std::size_t TexturesKept() const { return cache.size() + sweeps.size(); }

private:
    // A tinted or faded copy of a texture, for the software renderer.
    struct Variant {
        uint32_t mod = 0;  // 0xRRGGBBAA
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        SDL_Surface* pixels = nullptr;  // software renderer: the pixels the variants are made from
        std::vector<Variant> variants;
    };

    // A picture shown in part: its whole pixels, kept, and one texture they are shown through,
    // rewritten only when the step of the sweep or the colour changes.
    struct SweptPicture {
        SDL_Surface* whole = nullptr;
        bool failed = false;
        Entry shown;
        int step = -1;
        uint32_t colour = 0;
        uint64_t lastUsed = 0;
    };

    // The cached texture under `key`, made by `make` (a surface this function frees) when missing.
    template <class Make>
    Entry* Texture(const std::string& key, Make&& make);
    // The texture to draw `entry` with in a colour and alpha (0..255 each): its own with the
    // renderer's modulation, or for the software renderer, whose modulated blits are slow, a copy
    // with the modulation already in its pixels.
    SDL_Texture* Modulated(Entry& entry, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    static void Release(Entry& entry);
    static void Release(SweptPicture& swept);
    void Copy(Entry& entry, const SDL_Rect* source, SDL_FRect destination, Color color, const Motion& motion);
    void Background();
    SDL_Surface* MakeBackground(int w, int h) const;
    void DropPrepared();
    void DrawObject(const Engine& engine, const SceneObject& object);
    const Motion& MotionOf(const SceneObject& object);
    SDL_FRect ToPixels(const Rect& canvasRect) const;

    SDL_Renderer* renderer = nullptr;
    bool software = false;
    SdlFonts fonts;
    SdlPictureRasterizer rasterizer;
    SdlCanvasView view;
    std::unordered_map<std::string, Entry> cache;
    std::unordered_map<std::string, SweptPicture> sweeps;
    std::unordered_map<const SceneObject*, Motion> motions;  // this frame's, by object
    std::unordered_set<std::string> warned;
    bool preparing = false;
    std::unordered_map<std::string, SDL_Surface*> prepared;  // made by Prepare, not yet uploaded
    SDL_Surface* preparedBackground = nullptr;
    SDL_Texture* background = nullptr;
    int backgroundW = 0, backgroundH = 0;
    uint64_t frame = 0;
    uint64_t texturesMade = 0;
};

}  // namespace mt
