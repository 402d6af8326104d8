// Draws the engine's draw list with SDL's renderer: the one drawing code of
// the window and of offscreen screenshots. Design units (origin bottom-left,
// y up) are stretched over the frame, as the game's exact-fit view is;
// pictures and fonts come through the engine's assets, by name, and are
// cached. The host's own drawing (the ads) goes over it in frame pixels.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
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

  private:
    struct Font;
    struct Text {
        SDL_Texture* texture = nullptr;
        std::uint64_t usedInFrame = 0;
    };
    using TextKey = std::tuple<std::string, int, std::string>;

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
    void line(const eng::DrawCommand& cmd);
    void fade(float amount);
    void trimTexts();
    SDL_FPoint toPixels(float x, float y) const;

    SDL_Renderer* renderer_;
    eng::Size2 frame_;
    eng::Size2 design_{768, 1024};
    std::uint64_t frameNo_ = 0;

    std::map<std::string, SDL_Texture*> pictures_;  // null for a picture that failed
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Font>> fonts_;
    std::map<TextKey, Text> texts_;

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
