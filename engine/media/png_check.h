// PNG pictures checked whole before the game draws them: the header alone
// tells a size, but a file cut short or scrambled further on fails only
// when its pixels are read, and a picture that cannot be drawn must be
// known at load time so that something visible stands in its place.
#pragma once

#include <optional>
#include <string>

#include "engine/core/geometry.h"
#include "engine/media/asset_source.h"

namespace eng {

// The largest picture decoded to check it, in pixels; a larger one counts
// as unreadable.
inline constexpr std::uint64_t kMaxCheckedPixels = 64ull << 20;

// Decodes the whole picture: nothing when every pixel reads, otherwise why
// not ("IDAT: CRC error", "not a PNG picture", ...).
std::optional<std::string> pngProblem(const Bytes& png);

// A picture that says "something is missing here" at a glance: pink and
// dark diagonal stripes with a border, of the given size (at least 1 x 1).
Bytes placeholderPng(Size2 size);

}  // namespace eng
