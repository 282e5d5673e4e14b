#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mt {

// The game's fonts: DejaVu Sans (regular and bold) for the interface, Noto Sans faces for the scripts
// DejaVu leaves to others, and Noto Color Emoji. Fonts are found by their Debian file names in a few
// known folders, opened lazily and kept per (face, pixel size). Text is split into runs by the face
// that has each character, so one string can mix Latin, Hebrew, Thai and emoji.
class SdlFonts {
public:
    static constexpr int alignLeft = 0;
    static constexpr int alignCentre = 1;
    static constexpr int alignRight = 2;

    // The Debian font folders, preceded by $MINDTRIO_FONTS when it names an absolute directory.
    static std::vector<std::string> DefaultSearchDirs();

    SdlFonts();
    explicit SdlFonts(std::vector<std::string> searchDirs);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // False when no interface font was found: text is then skipped.
    bool Available() const { return regularFace >= 0; }
    bool EmojiAvailable() const { return emojiFace >= 0; }

    // The interface font at a pixel size (em size in pixels); null when it is missing or the size is
    // not in 1..maxPixelSize.
    TTF_Font* UiFont(int pixelSize, bool bold);

    // Text as an ARGB8888 surface (straight alpha) the caller frees. Lines come from '\n' and, when
    // wrapWidth > 0, from word wrapping so that no line is wider than wrapWidth (a word wider than that
    // is broken between characters). The surface is as wide as the widest line; each line is placed
    // in it by align. Right-to-left scripts read right to left. Null when there is nothing to draw or
    // no font.
    SDL_Surface* RenderText(const std::string& utf8, int pixelSize, bool bold, SDL_Color color,
                            int wrapWidth = 0, int align = alignLeft);
    // The size RenderText's surface would have (0 x 0 when it would give null).
    SDL_Point MeasureText(const std::string& utf8, int pixelSize, bool bold, int wrapWidth = 0);

    // One emoji sequence from the colour font, as an ARGB8888 surface the caller frees: at the font's
    // own bitmap size when height is 0, else resampled to that height. Variation selectors are
    // dropped; null (with one warning per sequence) when the font lacks one of its characters.
    SDL_Surface* RenderEmoji(std::string_view sequence, int height = 0);

    // A smooth resize of an ARGB8888 surface (area averaging when shrinking, linear when growing,
    // in premultiplied alpha so edges keep their colour). Returns a new surface the caller frees.
    static SDL_Surface* Resample(SDL_Surface* source, int width, int height);

    static constexpr int maxPixelSize = 1024;

private:
    struct Face {
        std::string path;
        std::vector<std::pair<char32_t, char32_t>> preferredRanges;
        const char* script = nullptr;  // ISO 15924 tag for shaping, null for the default shaper
        bool rightToLeft = false;
        bool broken = false;  // failed to open: never asked again
    };
    struct Glyph {
        char32_t code;
        bool emojiHint;  // followed by U+FE0F in the text
    };
    struct Run {
        int face;
        bool rightToLeft;
        std::vector<Glyph> glyphs;
        std::string utf8;
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;  // in visual order, left to right
        int width = 0, ascent = 0, descent = 0;
    };

    std::vector<std::string> dirs;
    std::vector<Face> faces;
    int regularFace = -1, boldFace = -1, emojiFace = -1;
    std::vector<int> regularFallbacks, boldFallbacks;
    std::map<std::pair<int, int>, TTF_Font*> openFonts;
    std::unordered_map<char32_t, int> regularCoverage, boldCoverage;
    std::set<std::string, std::less<>> warnedEmoji;
    bool ttfStarted = false;

    void Discover();
    int AddFace(const std::string& fileName, std::vector<std::pair<char32_t, char32_t>> ranges = {},
                const char* script = nullptr, bool rightToLeft = false);
    std::string FindFile(const std::string& fileName) const;
    TTF_Font* FontFor(int face, int pixelSize);
    bool Provides(int face, char32_t code);
    int FaceForGlyph(const Glyph& glyph, bool bold);
    double EmojiScale(int pixelSize) const;

    std::vector<Line> Layout(const std::vector<Glyph>& text, int pixelSize, bool bold, int wrapWidth);
    Line ShapeLine(const std::vector<Glyph>& glyphs, bool baseRightToLeft, int pixelSize, bool bold);
    int MeasureRun(Run& run, int pixelSize);
    int LineWidth(const std::vector<Glyph>& glyphs, bool baseRightToLeft, int pixelSize, bool bold);
    SDL_Surface* RenderRun(const Run& run, int pixelSize, SDL_Color color);
    static std::vector<Glyph> ToGlyphs(std::string_view utf8);
};

}  // namespace mt
