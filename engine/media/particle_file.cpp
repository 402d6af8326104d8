/*
 * Turns the text of a particle property list into emitter settings and an optional texture. The
 * text is first flattened into a map of strings, and the small helpers then read each setting from
 * it with a fallback, so an absent or malformed value does not fail the whole file. An embedded
 * texture passes through decodeBase64 and then inflateAny, and a failure in either is recorded as
 * a flag beside the settings.
 */
#include "engine/media/particle_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

// The content is a copy that libxml allocates, so it is released with xmlFree once the string has
// taken it; a null content reads as empty text.
std::string textOf(xmlNode* n) {
    xmlChar* s = xmlNodeGetContent(n);
    std::string out = s ? reinterpret_cast<const char*>(s) : "";
    xmlFree(s);
    return out;
}

bool named(xmlNode* n, const char* name) {
    return n->type == XML_ELEMENT_NODE &&
           xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Accepts a leading number and ignores what follows it, so "12px" reads as 12. Text with no number
// at the start, such as "abc", or one that overflows to infinity, such as "1e99", gives the
// fallback.
float number(const PropertyList& p, const char* key, float fallback = 0.f) {
    auto it = p.find(key);
    if (it == p.end()) return fallback;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    if (end == it->second.c_str() || !std::isfinite(v)) return fallback;
    return v;
}

// A whole number, held to the range of int: a float beyond it has no int
// value to convert to.
int integer(const PropertyList& p, const char* key, int fallback = 0) {
    constexpr float kLimit = 2147483520.f;  // the largest float below 2^31
    const float v = number(p, key, static_cast<float>(fallback));
    // The cast cuts the fraction, so 7.9 becomes 7, and 1e20 is held at 2147483520.
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

std::string text(const PropertyList& p, const char* key) {
    auto it = p.find(key);
    return it == p.end() ? std::string() : it->second;
}

// Each channel is its own key, the prefix plus the channel's name, and falls back alone: with only
// startColorRed present, the other three keep their defaults.
Color4 color(const PropertyList& p, const std::string& prefix, Color4 fallback) {
    return {number(p, (prefix + "Red").c_str(), fallback.r),
            number(p, (prefix + "Green").c_str(), fallback.g),
            number(p, (prefix + "Blue").c_str(), fallback.b),
            number(p, (prefix + "Alpha").c_str(), fallback.a)};
}

}  // namespace

std::optional<PropertyList> parsePropertyList(std::string_view text) {
    // libxml takes an int length; a larger text is no particle file.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    // XML_PARSE_NONET keeps the parser from fetching anything over the network, and the other two
    // flags silence libxml's own messages; a failure shows up as a null document.
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "particle.plist",
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* dict = nullptr;
    // Accepts either a plist root, taking its first dict child, or a bare dict as the root.
    if (root && named(root, "plist")) {
        for (xmlNode* c = root->children; c; c = c->next) {
            if (named(c, "dict")) {
                dict = c;
                break;
            }
        }
    } else if (root && named(root, "dict")) {
        dict = root;
    }
    if (!dict) {
        xmlFreeDoc(doc);
        return std::nullopt;
    }
    // Keys and values are siblings in the dictionary, so a key is held until the next element
    // arrives. A value with no key before it is skipped, and a repeated key keeps its last stored
    // value.
    PropertyList out;
    std::string key;
    bool haveKey = false;
    for (xmlNode* c = dict->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (named(c, "key")) {
            key = textOf(c);
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;
        if (named(c, "true")) {
            out[key] = std::string(1, '1');
        } else if (named(c, "false")) {
            out[key] = std::string(1, '0');
        } else if (named(c, "real") || named(c, "integer") || named(c, "string")) {
            out[key] = textOf(c);
        }
        // The key is used up even by an element of another kind: after a key and an array, a
        // following real is not stored under that key.
        haveKey = false;
    }
    xmlFreeDoc(doc);
    return out;
}

// Each character adds six bits, and a byte is taken from the top as soon as eight are waiting. For
// "TW" the values 19 and 22 make 1238 in twelve bits; shifting right by four gives 77, the letter
// M, and four bits wait for the next character. Bits left over at the end are dropped.
std::optional<Bytes> decodeBase64(std::string_view in) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    Bytes out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=' || std::isspace(static_cast<unsigned char>(c))) continue;
        const int v = value(c);
        if (v < 0) return std::nullopt;
        // Old bits shifted out of the 32-bit accumulator do no harm: at most six are still waiting
        // when a new character arrives.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

std::optional<Bytes> inflateAny(const Bytes& in, std::size_t limit) {
    if (in.empty() || in.size() > static_cast<std::size_t>(UINT32_MAX)) return std::nullopt;
    z_stream zs{};
    // A window of 15 bits is the largest zlib has, and adding 32 makes it detect a gzip or zlib
    // header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    Bytes out;
    std::uint8_t chunk[16384];
    int rc = Z_OK;
    // Input that is cut short ends the loop too: with no more bytes to take, inflate returns an
    // error code instead of Z_STREAM_END, and the partial output is discarded below.
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Refuse absurd expansions rather than exhausting memory.
        if (out.size() > limit) {
            // The code must be overwritten, because the chunk that crossed the limit may also have
            // ended the stream and would otherwise count as success.
            rc = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<ParticleFile> readParticleFile(std::string_view source) {
    const std::optional<PropertyList> list = parsePropertyList(source);
    if (!list) return std::nullopt;
    const PropertyList& p = *list;
    ParticleFile f;
    ParticleSettings& s = f.settings;
    s.duration = number(p, "duration", -1.f);
    // A negative count becomes zero, so "-5" gives an emitter with no particles.
    s.maxParticles = std::max(0, integer(p, "maxParticles"));
    s.life = number(p, "particleLifespan");
    s.lifeVar = number(p, "particleLifespanVariance");
    s.angle = number(p, "angle");
    s.angleVar = number(p, "angleVariance");
    s.speed = number(p, "speed");
    s.speedVar = number(p, "speedVariance");
    s.gravity = {number(p, "gravityx"), number(p, "gravityy")};
    s.emitterMode = integer(p, "emitterType");
    s.posVar = {number(p, "sourcePositionVariancex"), number(p, "sourcePositionVariancey")};
    s.startSize = number(p, "startParticleSize");
    s.startSizeVar = number(p, "startParticleSizeVariance");
    s.endSize = number(p, "finishParticleSize", -1.f);
    s.endSizeVar = number(p, "finishParticleSizeVariance");
    s.startColor = color(p, "startColor", {1, 1, 1, 1});
    s.startColorVar = color(p, "startColorVariance", {0, 0, 0, 0});
    s.endColor = color(p, "finishColor", {1, 1, 1, 0});
    s.endColorVar = color(p, "finishColorVariance", {0, 0, 0, 0});
    s.startSpin = number(p, "rotationStart");
    s.startSpinVar = number(p, "rotationStartVariance");
    s.endSpin = number(p, "rotationEnd");
    s.endSpinVar = number(p, "rotationEndVariance");
    s.radialAccel = number(p, "radialAcceleration");
    s.radialAccelVar = number(p, "radialAccelVariance");
    s.tangentialAccel = number(p, "tangentialAcceleration");
    s.tangentialAccelVar = number(p, "tangentialAccelVariance");
    s.maxRadius = number(p, "maxRadius");
    s.maxRadiusVar = number(p, "maxRadiusVariance");
    s.minRadius = number(p, "minRadius");
    s.rotatePerSecond = number(p, "rotatePerSecond");
    s.rotatePerSecondVar = number(p, "rotatePerSecondVariance");
    // An absent key reads as 771, which leaves additive false; the value 1 turns it on.
    s.additive = integer(p, "blendFuncDestination", 771) == 1;
    s.freePositions = integer(p, "positionType", 0) == 0;

    f.textureFile = text(p, "textureFileName");
    const std::string embedded = text(p, "textureImageData");
    // A texture that fails to decode or inflate does not reject the file: the settings are still
    // returned, with badEmbeddedTexture set and embeddedTexture empty. Without embedded data the
    // flag stays false.
    if (!embedded.empty()) {
        if (auto raw = decodeBase64(embedded)) f.embeddedTexture = inflateAny(*raw);
        f.badEmbeddedTexture = !f.embeddedTexture;
    }
    return f;
}

}  // namespace eng
