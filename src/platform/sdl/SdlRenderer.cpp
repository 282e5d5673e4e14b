#include "platform/sdl/SdlRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace mt {

namespace {

// The game's background: a dark blue that lightens towards the bottom.
constexpr Color kBackgroundTop = Color::Rgb255(0x1B, 0x23, 0x40);
constexpr Color kBackgroundBottom = Color::Rgb255(0x2B, 0x3A, 0x67);
// A pressed button shrinks a little under the finger.
constexpr float kPressedScale = 0.96f;
// Textures nobody drew for this many frames are let go.
constexpr uint64_t kKeepFrames = 90;

Uint8 Channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255));
}

SDL_Color Opaque(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), 255}; }

std::string Hex(Color c) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (float v : {c.r, c.g, c.b}) {
        Uint8 b = Channel(v);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* r) : renderer(r), rasterizer(fonts) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, entry] : cache)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (background) SDL_DestroyTexture(background);
}

template <class Make>
const SdlRenderer::Entry* SdlRenderer::Texture(const std::string& key, Make&& make) {
    if (auto it = cache.find(key); it != cache.end()) {
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    // What cannot be drawn is remembered too, so it is not tried again every frame.
    Entry& entry = cache[key];
    entry.lastUsed = frame;
    SDL_Surface* surface = make();
    if (!surface) return nullptr;
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry.w = surface->w;
    entry.h = surface->h;
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    ++texturesMade;
    return &entry;
}

// ---- frames ------------------------------------------------------------------------------------

void SdlRenderer::BeginFrame() {
    ++frame;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) w = 720, h = 1280;
    view = SdlCanvasView(w, h);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect canvas{view.Left(), view.Top(), view.Width(), view.Height()};
    SDL_RenderSetClipRect(renderer, &canvas);
    Background();
}

void SdlRenderer::Background() {
    if (!background || backgroundW != view.Width() || backgroundH != view.Height()) {
        if (background) SDL_DestroyTexture(background);
        background = nullptr;
        backgroundW = view.Width();
        backgroundH = view.Height();
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, backgroundW, backgroundH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            // A 4 x 4 ordered dither keeps the dark gradient free of visible bands.
            static constexpr float bayer[4][4] = {
                {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            const Color top = kBackgroundTop, bottom = kBackgroundBottom;
            for (int y = 0; y < backgroundH; ++y) {
                float k = backgroundH > 1 ? static_cast<float>(y) / (backgroundH - 1) : 0;
                float rgb[3] = {top.r + (bottom.r - top.r) * k, top.g + (bottom.g - top.g) * k,
                                top.b + (bottom.b - top.b) * k};
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < backgroundW; ++x) {
                    float d = (bayer[y & 3][x & 3] + 0.5f) / 16 - 0.5f;
                    Uint32 px = 0xFF000000u;
                    for (int c = 0; c < 3; ++c) {
                        int v = static_cast<int>(std::floor(rgb[c] * 255 + 0.5f + d));
                        px |= static_cast<Uint32>(std::clamp(v, 0, 255)) << (16 - 8 * c);
                    }
                    row[x] = px;
                }
            }
            background = SDL_CreateTextureFromSurface(renderer, s);
            SDL_FreeSurface(s);
            if (background) SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
        }
    }
    if (!background) {
        FillCanvas(kBackgroundTop);
        return;
    }
    SDL_Rect dst{view.Left(), view.Top(), view.Width(), view.Height()};
    SDL_RenderCopy(renderer, background, nullptr, &dst);
}

void SdlRenderer::EndFrame() {
    if (frame % 30 != 0) return;
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.lastUsed + kKeepFrames < frame) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_FRect SdlRenderer::ToPixels(const Rect& r) const {
    Vec2 a = view.ToPixels({r.x, r.y});
    return {a.x, a.y, r.w * view.Scale(), r.h * view.Scale()};
}

// ---- the scene ---------------------------------------------------------------------------------

const SdlRenderer::Motion& SdlRenderer::MotionOf(const SceneObject& object) {
    if (auto it = motions.find(&object); it != motions.end()) return it->second;
    Motion outer;
    if (const SceneObject* parent = object.Parent()) outer = MotionOf(*parent);
    Pose pose;
    if (auto* animator = object.GetComponent<Animator>(); animator && animator->enabled)
        pose = animator->CurrentPose();
    float scale = pose.scale;
    if (auto* button = object.GetComponent<Button>(); button && button->State() == ButtonState::Pressed)
        scale *= kPressedScale;
    Motion own;
    if (pose.offset.x != 0 || pose.offset.y != 0 || scale != 1 || pose.rotation != 0) {
        SDL_FRect r = ToPixels(CanvasRect(object));
        own = Motion::About({r.x + r.w / 2, r.y + r.h / 2}, pose.offset * view.Scale(), scale, pose.rotation);
    }
    own.alpha = pose.alpha;
    own.tint = pose.tint;
    return motions[&object] = outer.After(own);
}

void SdlRenderer::DrawScene(const Engine& engine) {
    motions.clear();
    for (SceneObject* o : engine.DrawOrder()) DrawObject(engine, *o);
}

void SdlRenderer::DrawObject(const Engine&, const SceneObject& object) {
    auto* image = object.GetComponent<Image>();
    auto* text = object.GetComponent<Text>();
    if (image && !image->enabled) image = nullptr;
    if (text && (!text->enabled || text->text.empty())) text = nullptr;
    if (!image && !text) return;

    const Motion& motion = MotionOf(object);
    if (motion.alpha <= 0.002f) return;
    Rect rect = CanvasRect(object);
    // Nothing wholly outside the canvas is drawn (the menu's pages wait off screen).
    {
        float margin = image ? image->shadow + 2 : 2;
        Vec2 c = view.ToPixels({rect.x + rect.w / 2, rect.y + rect.h / 2});
        Vec2 mc = motion.Apply(c);
        float reach = (std::hypot(rect.w, rect.h) / 2 + margin) * view.Scale() * motion.scale;
        if (mc.x + reach < view.Left() || mc.x - reach > view.Left() + view.Width() ||
            mc.y + reach < view.Top() || mc.y - reach > view.Top() + view.Height())
            return;
    }

    if (image) {
        Color color = image->color;
        if (auto* button = object.GetComponent<Button>(); button && button->enabled)
            color = button->StateColor() * image->color;
        if (image->sprite.empty()) {
            DrawPanel(rect, color, image->cornerRadius, image->shadow, motion);
        } else if (const Picture* picture = Pictures::Find(image->sprite)) {
            DrawPicture(*picture, image->sprite, rect, color, motion, image->preserveAspect);
        } else if (warned.insert("picture " + image->sprite).second) {
            Log::Warning("No picture \"" + image->sprite + "\" to draw on \"" + object.name + "\"");
        }
    }
    if (text) {
        float scale = object.IsCanvas() ? CanvasScale(object) : object.WorldScale().x;
        DrawText(text->text, rect, static_cast<float>(text->fontSize) * scale, text->bold, text->color,
                 text->align, text->wrap, motion);
    }
}

// ---- drawing -----------------------------------------------------------------------------------

void SdlRenderer::Copy(const Entry& entry, const SDL_Rect* source, SDL_FRect d, Color color,
                       const Motion& motion) {
    Color c = color * motion.tint;
    float alpha = c.a * motion.alpha;
    if (alpha <= 0.002f) return;
    SDL_SetTextureColorMod(entry.texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(entry.texture, Channel(alpha));
    int sw = source ? source->w : entry.w, sh = source ? source->h : entry.h;
    if (!motion.Moves()) {
        // Drawn 1:1 where it fits its box, on whole pixels, so text and pictures stay sharp.
        SDL_Rect dst;
        if (std::abs(d.w - sw) < 1 && std::abs(d.h - sh) < 1) {
            dst = {Round(d.x + (d.w - sw) / 2), Round(d.y + (d.h - sh) / 2), sw, sh};
        } else {
            dst = {Round(d.x), Round(d.y), Round(d.x + d.w) - Round(d.x), Round(d.y + d.h) - Round(d.y)};
        }
        SDL_RenderCopy(renderer, entry.texture, source, &dst);
        return;
    }
    Vec2 centre = motion.Apply({d.x + d.w / 2, d.y + d.h / 2});
    float w = d.w * motion.scale, h = d.h * motion.scale;
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    if (std::abs(motion.rotation) > 1e-3f)
        SDL_RenderCopyExF(renderer, entry.texture, source, &dst, motion.rotation, nullptr, SDL_FLIP_NONE);
    else
        SDL_RenderCopyF(renderer, entry.texture, source, &dst);
}

void SdlRenderer::DrawPicture(const Picture& picture, std::string_view key, const Rect& canvasRect,
                              Color color, const Motion& motion, bool preserveAspect) {
    SDL_FRect d = ToPixels(canvasRect);
    float side = preserveAspect ? std::min(d.w, d.h) : std::max(d.w, d.h);
    int size = Round(side);
    if (size < 1 || size > SdlPictureRasterizer::maxSize) return;
    std::string cacheKey = "p|" + std::to_string(size) + "|" + std::string(key);
    const Entry* entry = Texture(cacheKey, [&] { return rasterizer.Rasterize(picture, size); });
    if (!entry) return;
    if (preserveAspect) d = {d.x + (d.w - side) / 2, d.y + (d.h - side) / 2, side, side};
    Copy(*entry, nullptr, d, color, motion);
}

void SdlRenderer::DrawText(const std::string& content, const Rect& canvasRect, float fontSize, bool bold,
                           Color color, TextAlign align, bool wrap, const Motion& motion) {
    if (content.empty()) return;
    if (!fonts.Available()) {
        if (warned.insert("fonts").second) Log::Warning("No interface font found: texts are not drawn");
        return;
    }
    SDL_FRect d = ToPixels(canvasRect);
    int px = Round(fontSize * view.Scale());
    if (px < 1) return;
    px = std::min(px, SdlFonts::maxPixelSize);
    int wrapWidth = wrap ? std::max(Round(d.w), 0) : 0;
    int alignCode = align == TextAlign::Left    ? SdlFonts::alignLeft
                    : align == TextAlign::Right ? SdlFonts::alignRight
                                                : SdlFonts::alignCentre;
    std::string key = "t|" + std::to_string(px) + (bold ? "b|" : "r|") + Hex(color) + "|" +
                      std::to_string(wrapWidth) + "|" + std::to_string(alignCode) + "|" + content;
    const Entry* entry = Texture(
        key, [&] { return fonts.RenderText(content, px, bold, Opaque(color), wrapWidth, alignCode); });
    if (!entry) return;
    float x = d.x + (d.w - entry->w) / 2;
    if (align == TextAlign::Left) x = d.x;
    if (align == TextAlign::Right) x = d.x + d.w - entry->w;
    SDL_FRect box{x, d.y + (d.h - entry->h) / 2, static_cast<float>(entry->w), static_cast<float>(entry->h)};
    Copy(*entry, nullptr, box, {1, 1, 1, color.a}, motion);
}

void SdlRenderer::DrawPanel(const Rect& canvasRect, Color color, float radius, float shadow,
                            const Motion& motion) {
    SDL_FRect d = ToPixels(canvasRect);
    if (d.w < 0.5f || d.h < 0.5f) return;
    int w = Round(d.w), h = Round(d.h);
    int r = std::clamp(Round(radius * view.Scale()), 0, std::min(w, h) / 2);
    int sh = std::clamp(Round(shadow * view.Scale()), 0, 64);
    Color c = color * motion.tint;
    float alpha = c.a * motion.alpha;
    if (alpha <= 0.002f) return;

    // Panels are not turned with their pose: a rounded box only moves, grows and fades.
    Vec2 centre{d.x + d.w / 2, d.y + d.h / 2};
    Vec2 moved = motion.Apply(centre);
    auto mapX = [&](float x) { return Round(moved.x + (x - centre.x) * motion.scale); };
    auto mapY = [&](float y) { return Round(moved.y + (y - centre.y) * motion.scale); };

    auto fill = [&](int x0, int y0, int x1, int y1) {
        if (x1 <= x0 || y1 <= y0) return;
        SDL_SetRenderDrawBlendMode(renderer, alpha < 0.998f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha));
        SDL_Rect rr{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRect(renderer, &rr);
    };
    if (r == 0 && sh == 0) {
        fill(mapX(d.x), mapY(d.y), mapX(d.x + d.w), mapY(d.y + d.h));
        return;
    }
    const int tile = 2 * (r + sh) + 1;
    if (w < tile || h < tile) {
        // Too small to cut into nine: the panel is drawn whole.
        std::string key = "r|" + std::to_string(w) + "x" + std::to_string(h) + "|" + std::to_string(r) + "|" +
                          std::to_string(sh);
        const Entry* entry = Texture(key, [&] {
            return SdlPictureRasterizer::RoundedRect(w, h, r, {255, 255, 255, 255}, sh);
        });
        if (!entry) return;
        SDL_Rect dst{mapX(d.x - sh), mapY(d.y - sh), 0, 0};
        dst.w = mapX(d.x + d.w + sh) - dst.x;
        dst.h = mapY(d.y + d.h + sh) - dst.y;
        SDL_SetTextureColorMod(entry->texture, Channel(c.r), Channel(c.g), Channel(c.b));
        SDL_SetTextureAlphaMod(entry->texture, Channel(alpha));
        SDL_RenderCopy(renderer, entry->texture, nullptr, &dst);
        return;
    }
    // Nine pieces of one small panel: the corners as they are, the edges stretched from a
    // one-pixel line, the middle filled; so a panel of any size costs no new texture.
    std::string key = "n|" + std::to_string(r) + "|" + std::to_string(sh);
    const Entry* entry = Texture(key, [&] {
        return SdlPictureRasterizer::RoundedRect(tile, tile, r, {255, 255, 255, 255}, sh);
    });
    if (!entry) return;
    SDL_SetTextureScaleMode(entry->texture, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(entry->texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(entry->texture, Channel(alpha));
    const int size = entry->w, mid = size / 2;
    const int src[4] = {0, mid, mid + 1, size};
    const int xs[4] = {mapX(d.x - sh), mapX(d.x - sh + mid), mapX(d.x + d.w + sh - (size - mid - 1)),
                       mapX(d.x + d.w + sh)};
    const int ys[4] = {mapY(d.y - sh), mapY(d.y - sh + mid), mapY(d.y + d.h + sh - (size - mid - 1)),
                       mapY(d.y + d.h + sh)};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            if (i == 1 && j == 1) {
                fill(xs[1], ys[1], xs[2], ys[2]);
                continue;
            }
            SDL_Rect s{src[i], src[j], src[i + 1] - src[i], src[j + 1] - src[j]};
            SDL_Rect t{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            SDL_RenderCopy(renderer, entry->texture, &s, &t);
        }
    }
}

void SdlRenderer::DrawRing(const Rect& canvasRect, float fraction, float thickness, Color color) {
    SDL_FRect d = ToPixels(canvasRect);
    int size = Round(std::min(d.w, d.h));
    int thick = std::max(1, Round(thickness * view.Scale()));
    if (size < 1 || size > SdlPictureRasterizer::maxSize) return;
    // A ring that empties is drawn in 200 steps, not re-made for every frame's sliver.
    int step = std::clamp(static_cast<int>(std::lround(fraction * 200)), 0, 200);
    std::string key = "g|" + std::to_string(size) + "|" + std::to_string(thick) + "|" + std::to_string(step);
    const Entry* entry = Texture(key, [&] {
        return SdlPictureRasterizer::Ring(size, step / 200.0f, thick, {255, 255, 255, 255});
    });
    if (!entry) return;
    float side = static_cast<float>(size);
    Copy(*entry, nullptr, {d.x + (d.w - side) / 2, d.y + (d.h - side) / 2, side, side}, color, {});
}

void SdlRenderer::FillCanvas(Color color) {
    SDL_SetRenderDrawBlendMode(renderer, color.a < 0.998f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_Rect rr{view.Left(), view.Top(), view.Width(), view.Height()};
    SDL_RenderFillRect(renderer, &rr);
}

}  // namespace mt
