// Particle system descriptions as property-list files carry them: the
// emitter's settings (duration, count, life, angle, speed, gravity or
// radial mode, sizes, colours and spins with their variances, position
// type, blend) and its texture, named by file or embedded as base64 of a
// gzipped or zlib-packed PNG. Reading stands alone: text in, settings out,
// nothing drawn and no asset looked up, so any file can be read safely.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/media/asset_source.h"

namespace eng {

// The top-level dictionary of a property list: key to text value, booleans
// as "1" or "0". Nested containers are skipped.
using PropertyList = std::map<std::string, std::string>;
std::optional<PropertyList> parsePropertyList(std::string_view text);

// Standard base64; white space and padding are skipped. Nothing for any
// other character.
std::optional<Bytes> decodeBase64(std::string_view text);

// Inflates gzip or zlib data; nothing when it is neither, is cut short, or
// would grow past `limit` bytes.
inline constexpr std::size_t kMaxInflatedBytes = 64u << 20;
std::optional<Bytes> inflateAny(const Bytes& packed, std::size_t limit = kMaxInflatedBytes);

struct ParticleSettings {
    // -1 means endless.
    float duration = -1.f;
    int maxParticles = 0;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    int emitterMode = 0;  // 0 gravity, 1 radial
    Vec2 posVar;
    float startSize = 0, startSizeVar = 0, endSize = -1.f, endSizeVar = 0;
    Color4 startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0}, endColor{1, 1, 1, 0},
        endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0,
          rotatePerSecondVar = 0;
    bool additive = false;
    bool freePositions = true;  // particles stay where they were born
};

struct ParticleFile {
    ParticleSettings settings;
    // The texture's file name as written (may be empty).
    std::string textureFile;
    // The embedded texture, inflated: a PNG's bytes as the file holds them.
    std::optional<Bytes> embeddedTexture;
    // The file embeds a texture that cannot be decoded.
    bool badEmbeddedTexture = false;
};

// Reads a particle file's text; nothing when it is not a property list with
// a dictionary. Numbers that are not numbers, or not finite, read as their
// defaults; counts are held to the range of int.
std::optional<ParticleFile> readParticleFile(std::string_view text);

}  // namespace eng
