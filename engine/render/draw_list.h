// What one frame draws, in draw order, in design units (origin bottom-left,
// y up). The engine builds it from the running scene; a renderer consumes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {

struct DrawVertex {
    float x = 0.f, y = 0.f;  // design units, after projection
    float u = 0.f, v = 0.f;  // texture coordinates, v = 0 at the picture's top
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Text to be rasterised by the renderer and mapped onto the quad's vertices.
struct DrawText {
    std::string font;
    float size = 0.f;
    std::string text;
};

struct DrawCommand {
    enum class Kind { Triangles, Line, Fade };
    Kind kind = Kind::Triangles;

    // Triangles: the picture's file name (or a generated picture's name);
    // empty for untextured colour. Three vertices per triangle.
    std::string texture;
    bool additive = false;
    DrawText text;  // set when the triangles show a label
    std::vector<DrawVertex> vertices;

    // Line: a capsule from `from` to `to`.
    Vec2 from, to;
    float radius = 0.f;
    Color4 color;

    // Fade: a black overlay over the whole screen; 0 = clear, 1 = black.
    float fade = 0.f;

    // The node that issued it, for tests and screenshots; never dereferenced
    // by renderers.
    const void* source = nullptr;
};

struct DrawList {
    Size2 designSize;
    std::vector<DrawCommand> commands;
    void clear() { commands.clear(); }
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
    // The GL surface was re-created: drop and reload cached textures.
    virtual void reloadResources() {}
};

// Keeps the last frame's list, for tests.
class RecordingRenderer : public Renderer {
  public:
    void render(const DrawList& list) override {
        last = list;
        ++frames;
    }
    DrawList last;
    std::uint64_t frames = 0;
};

}  // namespace eng
