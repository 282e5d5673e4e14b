/*
 * Owns a memory surface and the software renderer that targets it, and has an SdlRenderer draw
 * each engine frame there. Render must run before PixelAt has a frame to read; Screenshot calls it
 * itself and then saves the surface as a PNG.
 */
#include "platform/sdl/SdlOffscreenRenderer.hpp"

#include <SDL2/SDL_image.h>

namespace mt {

std::unique_ptr<SdlOffscreenRenderer> SdlOffscreenRenderer::Create(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlOffscreenRenderer>(new SdlOffscreenRenderer(surface, renderer));
}

SdlOffscreenRenderer::SdlOffscreenRenderer(SDL_Surface* s, SDL_Renderer* r)
    : surface(s), renderer(r), drawing(std::make_unique<SdlRenderer>(r)) {}

SdlOffscreenRenderer::~SdlOffscreenRenderer() {
    // Teardown runs against creation: the drawing uses the renderer, and the renderer writes into
    // the surface.
    drawing.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void SdlOffscreenRenderer::Render(const Engine& engine) {
    drawing->BeginFrame();
    drawing->DrawScene(engine);
    drawing->EndFrame();
    // SDL may batch draw calls; flushing puts them into the surface before its pixels are read.
    SDL_RenderFlush(renderer);
}

uint32_t SdlOffscreenRenderer::PixelAt(int x, int y) const {
    // Points outside the surface read as 0.
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

bool SdlOffscreenRenderer::Screenshot(const Engine& engine, const std::string& file, std::string& error) {
    Render(engine);
    if (IMG_SavePNG(surface, file.c_str()) != 0) {
        error = std::string("cannot write ") + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace mt
