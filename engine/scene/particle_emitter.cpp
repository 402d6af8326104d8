#include "engine/scene/particle_emitter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/media/assets.h"
#include "engine/render/draw_list.h"
#include "engine/scene/quad.h"

namespace eng {

namespace {

using Properties = std::map<std::string, std::string>;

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

// Reads the top-level dictionary of a property list: key to text value
// (booleans as "1" or "0"). Nested containers are skipped.
bool parsePlist(const std::string& text, Properties& out) {
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "particle.plist",
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* dict = nullptr;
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
        return false;
    }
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
        haveKey = false;
    }
    xmlFreeDoc(doc);
    return true;
}

float number(const Properties& p, const char* key, float fallback = 0.f) {
    auto it = p.find(key);
    if (it == p.end()) return fallback;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    if (end == it->second.c_str() || !std::isfinite(v)) return fallback;
    return v;
}

// A whole number, held to the range of int: a float beyond it has no int
// value to convert to.
int integer(const Properties& p, const char* key, int fallback = 0) {
    constexpr float kLimit = 2147483520.f;  // the largest float below 2^31
    const float v = number(p, key, static_cast<float>(fallback));
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

std::string text(const Properties& p, const char* key) {
    auto it = p.find(key);
    return it == p.end() ? std::string() : it->second;
}

Color4 color(const Properties& p, const std::string& prefix, Color4 fallback) {
    return {number(p, (prefix + "Red").c_str(), fallback.r),
            number(p, (prefix + "Green").c_str(), fallback.g),
            number(p, (prefix + "Blue").c_str(), fallback.b),
            number(p, (prefix + "Alpha").c_str(), fallback.a)};
}

std::optional<Bytes> decodeBase64(const std::string& in) {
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
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// Inflates gzip or zlib data; embedded textures may be either.
std::optional<Bytes> inflateAny(const Bytes& in) {
    if (in.empty()) return std::nullopt;
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    Bytes out;
    std::uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Refuse absurd expansions rather than exhausting memory.
        if (out.size() > (64u << 20)) {
            rc = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

}  // namespace

ParticleEmitter* ParticleEmitter::create(const std::string& plistFile) {
    return makeNode<ParticleEmitter>(plistFile);
}

bool ParticleEmitter::init(const std::string& plistFile) {
    if (!Node::init()) return false;
    file_ = plistFile;
    anchor_ = {0.5f, 0.5f};
    rng_ ^= static_cast<std::uint32_t>(std::hash<std::string>{}(plistFile));
    if (rng_ == 0) rng_ = 0x2545F491u;

    Assets& assets = Assets::instance();
    const std::optional<std::string> source = assets.readText(plistFile);
    Properties p;
    if (!source) return true;  // the catalogue has already named the missing file
    if (!parsePlist(*source, p)) {
        logWarning("engine", "unreadable particle file: " + plistFile);
        return true;
    }

    duration_ = number(p, "duration", -1.f);
    maxParticles_ = std::max(0, integer(p, "maxParticles"));
    life_ = number(p, "particleLifespan");
    lifeVar_ = number(p, "particleLifespanVariance");
    angle_ = number(p, "angle");
    angleVar_ = number(p, "angleVariance");
    speed_ = number(p, "speed");
    speedVar_ = number(p, "speedVariance");
    gravity_ = {number(p, "gravityx"), number(p, "gravityy")};
    emitterMode_ = integer(p, "emitterType");
    posVar_ = {number(p, "sourcePositionVariancex"), number(p, "sourcePositionVariancey")};
    startSize_ = number(p, "startParticleSize");
    startSizeVar_ = number(p, "startParticleSizeVariance");
    endSize_ = number(p, "finishParticleSize", -1.f);
    endSizeVar_ = number(p, "finishParticleSizeVariance");
    startColor_ = color(p, "startColor", {1, 1, 1, 1});
    startColorVar_ = color(p, "startColorVariance", {0, 0, 0, 0});
    endColor_ = color(p, "finishColor", {1, 1, 1, 0});
    endColorVar_ = color(p, "finishColorVariance", {0, 0, 0, 0});
    startSpin_ = number(p, "rotationStart");
    startSpinVar_ = number(p, "rotationStartVariance");
    endSpin_ = number(p, "rotationEnd");
    endSpinVar_ = number(p, "rotationEndVariance");
    radialAccel_ = number(p, "radialAcceleration");
    radialAccelVar_ = number(p, "radialAccelVariance");
    tangentialAccel_ = number(p, "tangentialAcceleration");
    tangentialAccelVar_ = number(p, "tangentialAccelVariance");
    maxRadius_ = number(p, "maxRadius");
    maxRadiusVar_ = number(p, "maxRadiusVariance");
    minRadius_ = number(p, "minRadius");
    rotatePerSecond_ = number(p, "rotatePerSecond");
    rotatePerSecondVar_ = number(p, "rotatePerSecondVariance");
    additive_ = integer(p, "blendFuncDestination", 771) == 1;
    freePositions_ = integer(p, "positionType", 0) == 0;

    const std::string textureFile = text(p, "textureFileName");
    const std::string embedded = text(p, "textureImageData");
    if (!textureFile.empty() && assets.exists(textureFile)) {
        texture_ = textureFile;
    } else if (!embedded.empty()) {
        std::optional<Bytes> png;
        if (auto raw = decodeBase64(embedded)) png = inflateAny(*raw);
        if (png) {
            texture_ = plistFile + "#" + (textureFile.empty() ? "texture" : textureFile);
            assets.addGeneratedPicture(texture_, std::move(*png));
        } else {
            logWarning("engine", "unreadable embedded texture in " + plistFile);
        }
    } else if (!textureFile.empty()) {
        texture_ = textureFile;  // missing: the catalogue reports it on first use
        assets.pictureSize(textureFile);
    }
    loaded_ = maxParticles_ > 0;
    // A file may ask for any count; room beyond a sane one is made as the
    // particles come.
    constexpr int kReserveAtMost = 10000;
    particles_.reserve(static_cast<std::size_t>(std::min(maxParticles_, kReserveAtMost)));
    return true;
}

ParticleEmitter::~ParticleEmitter() {
    if (registered_) Director::instance().removeStepper(this);
}

void ParticleEmitter::onEnter() {
    Node::onEnter();
    if (!registered_) {
        Director::instance().addStepper(this);
        registered_ = true;
    }
}

void ParticleEmitter::onExit() {
    if (registered_) {
        Director::instance().removeStepper(this);
        registered_ = false;
    }
    Node::onExit();
}

void ParticleEmitter::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
}

void ParticleEmitter::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0.f;
}

float ParticleEmitter::random11() {
    // Each emitter has its own stream so bursts never disturb the game's
    // own random draws.
    return static_cast<float>(xorshift32(rng_) & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.f;
}

void ParticleEmitter::emitOne() {
    Particle pt;
    pt.life = std::max(0.f, life_ + lifeVar_ * random11());
    if (pt.life <= 0.f) return;
    pt.pos = {posVar_.x * random11(), posVar_.y * random11()};
    pt.start = position_;

    auto clamp01 = [](float v) { return std::clamp(v, 0.f, 1.f); };
    const Color4 s{clamp01(startColor_.r + startColorVar_.r * random11()),
                   clamp01(startColor_.g + startColorVar_.g * random11()),
                   clamp01(startColor_.b + startColorVar_.b * random11()),
                   clamp01(startColor_.a + startColorVar_.a * random11())};
    const Color4 e{clamp01(endColor_.r + endColorVar_.r * random11()),
                   clamp01(endColor_.g + endColorVar_.g * random11()),
                   clamp01(endColor_.b + endColorVar_.b * random11()),
                   clamp01(endColor_.a + endColorVar_.a * random11())};
    pt.color = s;
    pt.deltaColor = {(e.r - s.r) / pt.life, (e.g - s.g) / pt.life, (e.b - s.b) / pt.life,
                     (e.a - s.a) / pt.life};

    pt.size = std::max(0.f, startSize_ + startSizeVar_ * random11());
    if (endSize_ >= 0.f) {
        const float end = std::max(0.f, endSize_ + endSizeVar_ * random11());
        pt.deltaSize = (end - pt.size) / pt.life;
    }
    const float spinStart = startSpin_ + startSpinVar_ * random11();
    const float spinEnd = endSpin_ + endSpinVar_ * random11();
    pt.rotation = spinStart;
    pt.deltaRotation = (spinEnd - spinStart) / pt.life;

    const float a = (angle_ + angleVar_ * random11()) * kDegToRad;
    if (emitterMode_ == 0) {
        const float speed = speed_ + speedVar_ * random11();
        pt.dir = {std::cos(a) * speed, std::sin(a) * speed};
        pt.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        pt.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        const float startRadius = maxRadius_ + maxRadiusVar_ * random11();
        pt.radius = startRadius;
        pt.deltaRadius = (minRadius_ - startRadius) / pt.life;
        pt.angle = a;
        pt.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * random11()) * kDegToRad;
    }
    particles_.push_back(pt);
}

void ParticleEmitter::stepFrame(float dt) {
    if (!loaded_ || dt <= 0.f) return;
    if (active_) {
        const float rate = life_ > 0.f ? static_cast<float>(maxParticles_) / life_ : 0.f;
        if (rate > 0.f) {
            const float period = 1.f / rate;
            emitCounter_ += dt;
            while (particles_.size() < static_cast<std::size_t>(maxParticles_) &&
                   emitCounter_ > period) {
                emitOne();
                emitCounter_ -= period;
            }
            // A full system does not bank emissions for later.
            if (emitCounter_ > period) emitCounter_ = period;
        }
        elapsed_ += dt;
        if (duration_ >= 0.f && elapsed_ > duration_) stopSystem();
    }

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& pt = particles_[i];
        pt.life -= dt;
        if (pt.life <= 0.f) {
            pt = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (emitterMode_ == 0) {
            Vec2 radial{0, 0};
            const float len = std::sqrt(pt.pos.x * pt.pos.x + pt.pos.y * pt.pos.y);
            if (len > 0.f) radial = {pt.pos.x / len, pt.pos.y / len};
            const Vec2 tangential{-radial.y * pt.tangentialAccel, radial.x * pt.tangentialAccel};
            radial = {radial.x * pt.radialAccel, radial.y * pt.radialAccel};
            pt.dir.x += (radial.x + tangential.x + gravity_.x) * dt;
            pt.dir.y += (radial.y + tangential.y + gravity_.y) * dt;
            pt.pos.x += pt.dir.x * dt;
            pt.pos.y += pt.dir.y * dt;
        } else {
            pt.angle += pt.degreesPerSecond * dt;
            pt.radius += pt.deltaRadius * dt;
            pt.pos = {-std::cos(pt.angle) * pt.radius, -std::sin(pt.angle) * pt.radius};
        }
        pt.color.r += pt.deltaColor.r * dt;
        pt.color.g += pt.deltaColor.g * dt;
        pt.color.b += pt.deltaColor.b * dt;
        pt.color.a += pt.deltaColor.a * dt;
        pt.size = std::max(0.f, pt.size + pt.deltaSize * dt);
        pt.rotation += pt.deltaRotation * dt;
        ++i;
    }
}

void ParticleEmitter::draw(DrawContext& ctx, const Mat4& world) {
    if (particles_.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.texture = texture_;
    cmd.additive = additive_;
    cmd.source = this;
    cmd.vertices.reserve(particles_.size() * 6);
    const float nodeAlpha = static_cast<float>(opacity_) / 255.f;
    for (const Particle& pt : particles_) {
        // Free particles stay where they were born when the emitter moves.
        Vec2 c = pt.pos;
        if (freePositions_) {
            c.x += pt.start.x - position_.x;
            c.y += pt.start.y - position_.y;
        }
        const float half = pt.size * 0.5f;
        const float r = -pt.rotation * kDegToRad;  // spins clockwise
        const float cs = std::cos(r), sn = std::sin(r);
        DrawVertex corner;
        corner.r = colorByte(pt.color.r * static_cast<float>(color_.r) / 255.f);
        corner.g = colorByte(pt.color.g * static_cast<float>(color_.g) / 255.f);
        corner.b = colorByte(pt.color.b * static_cast<float>(color_.b) / 255.f);
        corner.a = colorByte(pt.color.a * nodeAlpha);
        auto vertex = [&](float lx, float ly, float u, float v) {
            const Vec3 local{c.x + lx * cs - ly * sn, c.y + lx * sn + ly * cs, 0.f};
            const Vec2 p = ctx.project(world.apply(local));
            DrawVertex dv = corner;
            dv.x = p.x;
            dv.y = p.y;
            dv.u = u;
            dv.v = v;
            return dv;
        };
        const DrawVertex a = vertex(-half, -half, 0, 1), b = vertex(half, -half, 1, 1),
                         cc = vertex(half, half, 1, 0), d = vertex(-half, half, 0, 0);
        cmd.vertices.insert(cmd.vertices.end(), {a, b, cc, a, cc, d});
    }
    ctx.list->commands.push_back(std::move(cmd));
}

}  // namespace eng
