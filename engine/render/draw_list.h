// What one frame draws, in draw order, in design units (origin bottom-left,
// y up). The engine builds it from the running scene; a renderer consumes it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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

    // Back to a fresh command, keeping the strings' and vertices' storage.
    void reset();
};

// Commands in draw order. Clearing keeps every command and its storage, so
// a list rebuilt each frame allocates only when it grows past its largest.
class CommandBuffer {
  public:
    using value_type = DrawCommand;
    using iterator = DrawCommand*;
    using const_iterator = const DrawCommand*;

    CommandBuffer() = default;
    CommandBuffer(const CommandBuffer& o) { *this = o; }
    CommandBuffer(CommandBuffer&& o) noexcept
        : storage_(std::move(o.storage_)), size_(std::exchange(o.size_, 0)) {}
    CommandBuffer& operator=(const CommandBuffer& o);
    CommandBuffer& operator=(CommandBuffer&& o) noexcept;

    // The next command, fresh, appended.
    DrawCommand& next();
    void push_back(const DrawCommand& c) { next() = c; }
    void push_back(DrawCommand&& c) { next() = std::move(c); }
    void clear() { size_ = 0; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    DrawCommand* data() { return storage_.data(); }
    const DrawCommand* data() const { return storage_.data(); }
    DrawCommand* begin() { return storage_.data(); }
    DrawCommand* end() { return storage_.data() + size_; }
    const DrawCommand* begin() const { return storage_.data(); }
    const DrawCommand* end() const { return storage_.data() + size_; }
    DrawCommand& operator[](std::size_t i) { return storage_[i]; }
    const DrawCommand& operator[](std::size_t i) const { return storage_[i]; }
    DrawCommand& back() { return storage_[size_ - 1]; }
    const DrawCommand& back() const { return storage_[size_ - 1]; }

  private:
    std::vector<DrawCommand> storage_;
    std::size_t size_ = 0;
};

struct DrawList {
    Size2 designSize;
    CommandBuffer commands;
    void clear() { commands.clear(); }
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
    // The GL surface was re-created: drop and reload cached textures.
    virtual void reloadResources() {}
    // Building the list is most of a frame's cost; a renderer that looks
    // at frames only now and then answers false, and is told of each frame
    // by frameWithoutList instead.
    virtual bool wantsDrawList() const { return true; }
    virtual void frameWithoutList() {}
};

// Keeps the last frame's list, for tests. With wantsLists off it only
// counts frames and marks `last` stale; its owner fills it when asked.
class RecordingRenderer : public Renderer {
  public:
    void render(const DrawList& list) override {
        last = list;
        stale = false;
        ++frames;
    }
    bool wantsDrawList() const override { return wantsLists; }
    void frameWithoutList() override {
        stale = true;
        ++frames;
    }
    DrawList last;
    std::uint64_t frames = 0;
    bool wantsLists = true;
    bool stale = false;
};

}  // namespace eng
