// The two triangles over a node's content rect, as pictures and text are
// drawn: corners projected for the screen, texture v growing downwards.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace eng {

// One colour for all four corners, and the picture mirrored inside the box
// as asked.
struct QuadLook {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool flipX = false;
    bool flipY = false;
};

// A colour channel in [0, 1] (clamped) as a vertex byte.
std::uint8_t colorByte(float channel);

// The vertex at the fraction (fu, fv) of a content rect of `size` placed by
// `world` (v up), with the picture's matching texture point.
DrawVertex quadVertex(const DrawContext& ctx, const Transform& world, Size2 size,
                      const QuadLook& look, float fu, float fv);

// Appends six vertices covering the part [u0,u1] x [v0,v1] (fractions, v
// up) of a content rect of `size` placed by `world`.
void appendQuadVertices(std::vector<DrawVertex>& out, const DrawContext& ctx,
                        const Transform& world, Size2 size, const QuadLook& look, float u0 = 0.f,
                        float v0 = 0.f, float u1 = 1.f, float v1 = 1.f);

}  // namespace eng
