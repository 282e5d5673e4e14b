#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/Render.hpp"
#include "platform/sdl/SdlRenderer.hpp"

namespace mt {

// Frames drawn as the window draws them, by SDL's software renderer into a 720 x 1280 surface in
// memory: no display and no video driver are needed. The driver's screenshots and the render tests
// and benchmarks use it.
class SdlOffscreenRenderer : public IFrameRenderer {
public:
    static std::unique_ptr<SdlOffscreenRenderer> Create(int width = 720, int height = 1280);
    ~SdlOffscreenRenderer() override;

    bool Screenshot(const Engine& engine, const std::string& file, std::string& error) override;

    // Draws the engine's frame into the surface.
    void Render(const Engine& engine);
    // The pixel (0xAARRGGBB) at an output point, after Render.
    uint32_t PixelAt(int x, int y) const;
    SDL_Surface* Surface() const { return surface; }
    SDL_Renderer* Renderer() const { return renderer; }
    SdlRenderer& Drawing() { return *drawing; }

private:
    SdlOffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<SdlRenderer> drawing;
};

}  // namespace mt
