// Draws the engine's draw list with SDL's renderer: the one drawing code of
// the window and of offscreen screenshots. Design units (origin bottom-left,
// y up) are stretched over the frame, as the game's exact-fit view is;
// pictures and fonts come through the engine's assets, by name, and are
// cached. The host's own drawing (the ads) goes over it in frame pixels.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/draw_list.h"

namespace desktop {

class Painter {
  public:
    // Draws into the renderer's current target, which is `framePixels` in
    // size. The renderer is not owned and must outlive the painter.
    Painter(SDL_Renderer* renderer, eng::Size2 framePixels);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the target to black and draws the list.
    void draw(const eng::DrawList& list);
    // Forgets every cached texture and font; they load again when drawn.
    void dropResources();
    // A new size for the target: pictures are scaled again for it.
    void setFramePixels(eng::Size2 framePixels);
    // Draws every command as SDL's own scaling and blending paths do, with
    // no scaled copies and no shortcuts: slow, and the pixels the quick
    // paths are checked against.
    void setReferencePath(bool on) { reference_ = on; }
    bool referencePath() const { return reference_; }

    // --- the host's drawing, in frame pixels (origin top-left, y down) ------
    void fillRect(const SDL_FRect& rect, SDL_Color color);
    void outlineRect(const SDL_FRect& rect, float thickness, SDL_Color color);
    // One line of text centred on `centre`, `pixelHeight` high, shrunk to
    // `maxWidth` when wider. Drawn with the host's own font.
    void drawText(const std::string& text, SDL_FPoint centre, float pixelHeight, SDL_Color color,
                  float maxWidth = 0.f);

    eng::Size2 framePixels() const { return frame_; }
    SDL_Renderer* sdl() const { return renderer_; }
    std::size_t cachedPictures() const { return pictures_.size(); }
    std::size_t cachedTexts() const { return texts_.size(); }
    std::size_t scaledCopies() const;
    std::size_t scaledCopyBytes() const { return scaledBytes_; }

  private:
    struct Font;
    struct Text {
        SDL_Texture* texture = nullptr;
        std::uint64_t usedInFrame = 0;
    };
    using TextKey = std::tuple<std::string, int, std::string>;
    // A picture (or part of it) at one size in the target, its colour and
    // opacity baked in.
    struct ScaledKey {
        SDL_Texture* source;
        int x, y, w, h;  // the part of the picture
        int toW, toH;
        std::uint32_t tint;  // 0xRRGGBBAA
        auto operator<=>(const ScaledKey&) const = default;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
        int framesInARow = 0;
        std::size_t bytes = 0;
        bool opaque = false;  // no see-through pixel
    };

    SDL_Texture* picture(const std::string& name);
    TTF_Font* font(const std::string& file, int pixelSize, bool hostFont);
    SDL_Texture* text(const std::string& fontFile, int pixelSize, const std::string& line,
                      bool hostFont);
    void flush();
    // The batch to add to, flushed first when it holds another texture or
    // blend mode.
    std::vector<SDL_Vertex>& batchFor(SDL_Texture* texture, bool additive);
    void queue(SDL_Texture* texture, bool additive, const SDL_Vertex* v, std::size_t count);
    void triangles(const eng::DrawCommand& cmd);
    // Draws an upright textured quad as one copy; false when it is not one.
    bool copyRect(SDL_Texture* texture, const eng::DrawCommand& cmd);
    // Draws a quad whose corners make a turned rectangle as one turned copy;
    // false when it is not one.
    bool copyTurned(SDL_Texture* texture, const eng::DrawCommand& cmd);
    // The copy to draw: a scaled copy with the tint baked in when one is
    // kept (null `tint` then: draw it untinted), else the picture itself.
    void copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
              SDL_RendererFlip flip, SDL_Color tint, bool additive);
    // The kept scaled copy of the part at w x h with the tint baked in;
    // null while there is none.
    const Scaled* scaledCopy(SDL_Texture* texture, const SDL_Rect& src, int w, int h,
                             SDL_Color tint);
    // The texture's pixels as drawn into a picture of its size, in the
    // layout the scaled copies are made in; null when they cannot be read.
    SDL_Surface* pixelsOf(SDL_Texture* texture);
    void trimPictures();
    void trimScaled();
    void dropScaled();
    void line(const eng::DrawCommand& cmd);
    void fade(float amount);
    void trimTexts();
    SDL_FPoint toPixels(float x, float y) const;

    SDL_Renderer* renderer_;
    eng::Size2 frame_;
    eng::Size2 design_{768, 1024};
    std::uint64_t frameNo_ = 0;

    struct Picture {
        SDL_Texture* texture = nullptr;  // null for a picture that failed
        std::uint64_t lastFrame = 0;
        std::size_t bytes = 0;
    };
    std::map<std::string, Picture> pictures_;
    std::size_t pictureBytes_ = 0;
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Font>> fonts_;
    std::map<TextKey, Text> texts_;
    // The textures of pictures (not of labels): the one place their pixels
    // are kept, read back from there for their scaled copies.
    std::set<SDL_Texture*> pictureTextures_;
    std::map<ScaledKey, Scaled> scaled_;
    std::size_t scaledBytes_ = 0;
    bool reference_ = false;

    // The batch being collected: consecutive triangles of one texture and
    // blend mode go to SDL in one call.
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    bool batchAdditive_ = false;
};

// The file of the font the host writes its own labels with; empty when the
// machine has none of the usual ones.
const std::string& hostFontFile();

}  // namespace desktop
