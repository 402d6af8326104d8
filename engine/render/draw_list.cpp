/*
 * Reuses draw commands by counting those in use apart from those stored. next() resets the slot at
 * size_ and hands it out, and copy assignment goes through it too, so the target's existing slots
 * are filled first.
 */
#include "engine/render/draw_list.h"

namespace eng {

void DrawCommand::reset() {
    kind = Kind::Triangles;
    texture.clear();
    additive = false;
    text.font.clear();
    text.size = 0.f;
    text.text.clear();
    vertices.clear();
    from = {};
    to = {};
    radius = 0.f;
    color = {};
    fade = 0.f;
    source = nullptr;
}

CommandBuffer& CommandBuffer::operator=(const CommandBuffer& o) {
    // Without this check, clear() would empty the source before it is copied.
    if (this == &o) return *this;
    clear();
    for (const DrawCommand& c : o) next() = c;
    return *this;
}

CommandBuffer& CommandBuffer::operator=(CommandBuffer&& o) noexcept {
    storage_ = std::move(o.storage_);
    size_ = std::exchange(o.size_, 0);
    return *this;
}

DrawCommand& CommandBuffer::next() {
    // Growing may move the commands, so a reference from an earlier next() must not be used after
    // this.
    if (size_ == storage_.size()) storage_.emplace_back();
    DrawCommand& c = storage_[size_++];
    c.reset();
    return c;
}

}  // namespace eng
