/*
 * Formats driver events and scene snapshots as JSON objects, one to a line, and writes them to a
 * stream. eventRecord and stateRecord both build on Record, which writes the common leading fields
 * and then adds others in call order; strings pass through quote, so a line end inside a text
 * cannot break a record in two. stateRecord also walks the scene tree and lists its nodes flat,
 * with a depth for each. Writer remembers how many of the driver's events it has written, so flush
 * can be called at any time, provided the driver's event list only grows.
 */
#include "host/headless/trace.h"

#include <cmath>
#include <cstdio>

#include "app/globals.h"
#include "engine/runtime/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "host/common/ads_class.h"
#include "host/headless/utf8.h"

namespace trace {

namespace {

// A JSON string; bytes that are not UTF-8 become U+FFFD so every line
// stays valid JSON.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = utf8::sequenceLength(s, i);
        // Replaces one byte and tries again at the next, so the text after a bad byte is kept: an
        // 'a', a stray 0xFF and a 'b' come out as 'a', U+FFFD and 'b'.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        // A sequence of several bytes is copied whole and unescaped, as JSON allows. The tests
        // below therefore see single ASCII bytes only.
        if (n > 1) {
            out.append(s, i, n);
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
        i += n;
    }
    return out + "\"";
}

// Rounded to 3 decimals, without trailing zeros; JSON has no NaN or
// infinity, so those are null.
std::string number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The loop above stops at the dot, so zeros before it are kept: 2.500 becomes 2.5, while
    // 100.000 becomes "100." and then 100.
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A small negative value such as -0.0001 prints as -0.000 and is stripped to -0; it is written
    // as a plain 0.
    if (s == "-0") s = "0";
    return s;
}

const char* boolean(bool b) {
    return b ? "true" : "false";
}

// Builds one record field by field, keeping the order the fields are added.
class Record {
  public:
    // Opens the object with its first three fields, which is why raw can put a comma before each
    // field it adds.
    Record(double t, std::uint64_t frame, const char* type) {
        s_ = "{\"t\":" + number(t) + ",\"frame\":" + std::to_string(frame) +
             ",\"type\":" + quote(type);
    }
    // Adds json as it stands, so the caller must pass finished JSON; the typed methods below
    // convert their value first and then come through here.
    Record& raw(const char* key, const std::string& json) {
        s_ += ",";
        s_ += quote(key);
        s_ += ":";
        s_ += json;
        return *this;
    }
    Record& str(const char* key, const std::string& v) { return raw(key, quote(v)); }
    Record& num(const char* key, double v) { return raw(key, number(v)); }
    Record& integer(const char* key, long long v) { return raw(key, std::to_string(v)); }
    Record& flag(const char* key, bool v) { return raw(key, boolean(v)); }
    // Returns a closed copy and leaves s_ open.
    std::string done() { return s_ + "}"; }

  private:
    std::string s_;
};

const char* typeName(headless::Event::Type t) {
    using T = headless::Event::Type;
    switch (t) {
        case T::Scene:
            return "scene";
        case T::Effect:
            return "effect";
        case T::Music:
            return "music";
        case T::Host:
            return "host";
        case T::Log:
            return "log";
        case T::Pause:
            return "pause";
        case T::Resume:
            return "resume";
        case T::Missing:
            return "missing";
    }
    // Reached only for a value outside the enumeration. Without a default in the switch, a
    // compiler can warn when a new event type has no case.
    return "unknown";
}

// The first matching kind wins. A label gives its text, not a file name, and a node of no listed
// kind gives an empty string.
std::string nodeImage(const eng::Node* n) {
    if (auto* l = dynamic_cast<const eng::Label*>(n)) return l->getString();
    if (auto* p = dynamic_cast<const eng::ParticleEmitter*>(n)) return p->getFile();
    if (auto* s = dynamic_cast<const eng::Sprite*>(n)) return s->getTexture();
    return {};
}

std::string nodeJson(const eng::Node* n, int depth) {
    const eng::Vec2 p = n->getPosition();
    const eng::Size2 c = n->getContentSize();
    const eng::Vec2 a = n->getAnchorPoint();
    // The anchor is a fraction of the content size, so it is first turned into a point in the
    // node's own space: an anchor of (0.5, 0.5) on a 200 by 100 node is (100, 50). The result, wx
    // and wy, is where that point lies in the world, while x and y are the position the node
    // itself stores.
    const eng::Vec2 w = n->convertToWorldSpace({a.x * c.width, a.y * c.height});
    std::string s = "{\"depth\":" + std::to_string(depth);
    s += ",\"kind\":" + quote(n->kindName());
    s += ",\"image\":" + quote(nodeImage(n));
    s += ",\"x\":" + number(p.x) + ",\"y\":" + number(p.y);
    s += ",\"wx\":" + number(w.x) + ",\"wy\":" + number(w.y);
    s += ",\"sx\":" + number(n->getScaleX()) + ",\"sy\":" + number(n->getScaleY());
    s += ",\"rot\":" + number(n->getRotation());
    s += ",\"opacity\":" + std::to_string(n->getOpacity());
    s += std::string(",\"visible\":") + boolean(n->isVisible());
    s += ",\"tag\":" + std::to_string(n->getTag());
    s += ",\"z\":" + std::to_string(n->getLocalZOrder());
    s += ",\"actions\":" + std::to_string(n->getNumberOfRunningActions());
    // The percent field appears on progress bars only, so a reader of the trace must treat it as
    // optional.
    if (auto* bar = dynamic_cast<const eng::ProgressBar*>(n)) {
        s += ",\"percent\":" + number(bar->getPercentage());
    }
    return s + "}";
}

// Children are kept in draw order (by z, then arrival), so a walk in
// their order lists the nodes as the frame draws them.
void walk(const eng::Node* n, int depth, std::string& out, bool& first) {
    for (const eng::Node* c : n->getChildren()) {
        // first is shared by the whole recursion through the reference, so a comma goes between
        // any two nodes at whatever depth, but not before the first.
        if (!first) out += ",";
        first = false;
        out += nodeJson(c, depth);
        walk(c, depth + 1, out, first);
    }
}

}  // namespace

std::string eventRecord(const headless::Event& e) {
    using T = headless::Event::Type;
    Record r(e.t, e.frame, typeName(e.type));
    switch (e.type) {
        case T::Scene:
            r.str("name", e.name).num("fade", e.fade);
            break;
        case T::Effect:
            r.str("op", e.sound.op);
            // Other operations are recorded by their name alone.
            if (e.sound.op == "play") {
                r.str("file", e.sound.file).flag("loop", e.sound.loop).integer("id", e.sound.id);
            } else if (e.sound.op == "pause" || e.sound.op == "resume" || e.sound.op == "stop") {
                r.integer("id", e.sound.id);
            }
            break;
        case T::Music:
            r.str("op", e.sound.op);
            if (e.sound.op == "play") {
                r.str("file", e.sound.file)
                    .flag("loop", e.sound.loop)
                    .num("volume", e.sound.volume);
            }
            break;
        case T::Host: {
            std::string args = "[";
            for (std::size_t i = 0; i < e.host.args.size(); ++i) {
                if (i) args += ",";
                args += std::to_string(e.host.args[i]);
            }
            args += "]";
            r.str("method", e.host.name).str("sig", e.host.signature).raw("args", args);
            // A string query shows its answer even when there was none, as null. Other methods get
            // the field only when an answer is present.
            if (host::isStringQuery(e.host.name) || e.host.answer) {
                r.raw("answer", e.host.answer ? quote(*e.host.answer) : "null");
            }
            break;
        }
        case T::Log:
            r.str("tag", e.name).str("text", e.text);
            break;
        case T::Missing:
            r.str("file", e.name);
            if (!e.text.empty()) r.str("why", e.text);
            break;
        case T::Pause:
        case T::Resume:
            break;
    }
    return r.done();
}

std::string stateRecord(const headless::Driver& d) {
    Record r(d.time(), d.frame(), "state");
    // The paused flag comes from the global director and not from d.
    r.str("scene", d.sceneName()).flag("paused", eng::Director::instance().isPaused());
    std::string globals = "{\"whichLevelSelected\":" + std::to_string(whichLevelSelected) +
                          ",\"WhichLevel\":" + std::to_string(WhichLevel) +
                          ",\"WhichLevelLoad\":" + std::to_string(WhichLevelLoad) +
                          ",\"open_check\":" + std::to_string(open_check) +
                          ",\"soundPlay\":" + boolean(soundPlay) + "}";
    r.raw("globals", globals);
    std::string nodes = "[";
    bool first = true;
    // The scene node itself is not listed; its direct children have depth 0. Without a running
    // scene the list stays empty.
    if (const eng::Scene* s = d.scene()) walk(s, 0, nodes, first);
    nodes += "]";
    r.raw("nodes", nodes);
    return r.done();
}

void Writer::line(const std::string& record) {
    out_ << record << '\n';
}

void Writer::flush(const headless::Driver& d) {
    const auto& events = d.events();
    // written_ is the index of the next event to write, so a second call with no new events adds
    // no lines.
    for (; written_ < events.size(); ++written_) line(eventRecord(events[written_]));
    // Pushes the lines out at once, which also lets ok() see a failed write soon after it happens.
    out_.flush();
}

void Writer::state(const headless::Driver& d) {
    // Puts the events that led to this state ahead of its record.
    flush(d);
    line(stateRecord(d));
    out_.flush();
}

}  // namespace trace
