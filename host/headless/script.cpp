/*
 * Turns a plain-text list of commands into calls on the headless driver, in two separate stages.
 * load checks and reads a bounded file and hands its text to parse, which cuts it into lines and
 * has parseLine fill one Command per line that is not blank; a LineParser carries the file name,
 * line number and error slot through that work. run then plays the finished list and relies on the
 * argument counts and ranges checked earlier, so it indexes points and narrows counts without
 * testing them again. A bad line yields no script at all, while a failure during play ends the run
 * at that command.
 */
#include "host/headless/script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/common/ads_class.h"
#include "host/headless/trace.h"
#include "host/headless/utf8.h"

namespace script {

namespace {

// Long enough for any play-through; a typo such as "wait 60000" would
// otherwise look like a hang.
constexpr double kMaxWaitSeconds = 3600.0;
// Also keeps the count within an int, which run narrows it to.
constexpr std::int64_t kMaxFrames = 216000;
constexpr std::int64_t kMaxMoves = 100000;
constexpr std::int64_t kMaxPointer = 1000;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits on runs of blanks, so "  tap  10 20 " gives the three words tap, 10 and 20.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        std::size_t j = i;
        while (j < s.size() && !isBlank(s[j])) ++j;
        // After trailing blanks i and j both stand at the end of the string; without this test an
        // empty last word would be added and the argument count would be one too high.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    // For a string of nothing but blanks b has reached e, so this is the empty string.
    return s.substr(b, e - b);
}

// The text after the first `skip` words of a line.
std::string restAfter(const std::string& line, int skip) {
    std::size_t i = 0;
    // Each round passes the blanks before a word and then the word itself. With too few words i
    // simply stops at the end of the line.
    for (int w = 0; w < skip; ++w) {
        while (i < line.size() && isBlank(line[i])) ++i;
        while (i < line.size() && !isBlank(line[i])) ++i;
    }
    // i is at most line.size(), where substr gives an empty string and does not throw. Blanks
    // inside the rest are kept: skipping two words of "answer M a  b" leaves "a  b" with both
    // spaces.
    return trim(line.substr(i));
}

// A token of a bad line as an error may quote it: control characters
// escaped, so they never reach a terminal raw, and a long one cut, with its
// length, so a huge token cannot flood the error stream.
std::string shown(const std::string& token) {
    constexpr std::size_t kLongest = 40;
    std::string out;
    const std::size_t keep = std::min(token.size(), kLongest);
    for (std::size_t i = 0; i < keep; ++i) {
        // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative
        // where char is signed and get escaped as control characters.
        const unsigned char c = static_cast<unsigned char>(token[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char* const kHex = "0123456789abcdef";
            out += "\\x";
            // The high four bits pick the first digit and the low four the second, so byte 0x1b is
            // shown as \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    // A token of 50 bytes shows its first 40 and then the note "(50 bytes)"; one of exactly 40 is
    // shown whole, without a note.
    if (token.size() > kLongest) out += "\u2026 (" + std::to_string(token.size()) + " bytes)";
    return out;
}

// Checks the arguments of one line and words its errors. It holds references to the file name and
// to the caller's error string, so it must not outlive either; parse makes a fresh one for each
// line.
struct LineParser {
    const std::string& file;
    int line;
    std::string& error;

    // The result is false every time, so a check can report and give up in one statement: return
    // fail(...).
    bool fail(const std::string& what) {
        error = file + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    bool real(const std::string& w, const char* what, double& out) {
        const char* b = w.data();
        const char* e = w.data() + w.size();
        // from_chars takes a leading minus but not a leading plus, so the plus is stepped over
        // here.
        if (b != e && *b == '+') ++b;
        double v = 0;
        auto [p, ec] = std::from_chars(b, e, v);
        // p != e refuses trailing text, such as the "px" of "12px", which from_chars would leave
        // unread without an error. The isfinite test is needed because from_chars accepts "inf"
        // and "nan" as numbers.
        if (ec != std::errc() || p != e || !std::isfinite(v)) {
            return fail("bad number '" + shown(w) + "' for " + what);
        }
        out = v;
        return true;
    }

    // Both bounds are inclusive, and out is written only on success, so a default the caller put
    // there survives a failure.
    bool whole(const std::string& w, const char* what, std::int64_t min, std::int64_t max,
               std::int64_t& out) {
        const char* b = w.data();
        const char* e = w.data() + w.size();
        if (b != e && *b == '+') ++b;
        std::int64_t v = 0;
        auto [p, ec] = std::from_chars(b, e, v);
        // "1.5" fails here because reading stops at the dot. A number too large for 64 bits fails
        // here too, through ec, and so gets this message and not the range message below.
        if (ec != std::errc() || p != e) {
            return fail("bad number '" + shown(w) + "' for " + what + " (a whole number)");
        }
        if (v < min || v > max) {
            return fail(std::string(what) + " must be from " + std::to_string(min) + " to " +
                        std::to_string(max) + ", got " + shown(w));
        }
        out = v;
        return true;
    }

    // The caller must have checked that w holds from + count words, since they are indexed without
    // a test. count is 2 for a point or 4 for a segment; the name tables have no more entries than
    // that.
    bool points(const std::vector<std::string>& w, std::size_t from, std::size_t count,
                Command& c) {
        static const char* const kPoint[] = {"X", "Y"};
        static const char* const kSegment[] = {"X1", "Y1", "X2", "Y2"};
        for (std::size_t i = 0; i < count; ++i) {
            const char* name = count == 4 ? kSegment[i] : kPoint[i];
            double v = 0;
            if (!real(w[from + i], name, v)) return false;
            // A point is kept as a float: one beyond a float's range would
            // become an endless one.
            if (!std::isfinite(static_cast<float>(v))) {
                return fail("bad number '" + shown(w[from + i]) + "' for " + name);
            }
            c.points.push_back(static_cast<float>(v));
        }
        return true;
    }
};

// Builds the list for the error message from the host's own method table, so the message follows
// the table when a method is added.
std::string stringQueries() {
    std::string out;
    for (const host::AdsMethod& m : host::adsMethods()) {
        if (!m.answersString) continue;
        if (!out.empty()) out += ", ";
        out += m.name;
    }
    return out;
}

// One non-empty line, comment removed.
bool parseLine(const std::string& text, LineParser& lp, Command& c) {
    // parse skips lines that are blank once the comment is gone, so there is at least one word
    // here: w[0] exists and the subtraction for args cannot wrap below zero.
    const std::vector<std::string> w = words(text);
    const std::string& name = w[0];
    const std::size_t args = w.size() - 1;
    const auto usage = [&](const char* form) { return lp.fail("usage: " + std::string(form)); };
    using Op = Command::Op;

    if (name == "wait") {
        if (args != 1) return usage("wait S");
        c.op = Op::Wait;
        if (!lp.real(w[1], "S", c.seconds)) return false;
        // real has already refused NaN, which would pass both of these comparisons.
        if (c.seconds < 0 || c.seconds > kMaxWaitSeconds) {
            return lp.fail("S must be from 0 to " + std::to_string(int(kMaxWaitSeconds)) +
                           " seconds, got " + w[1]);
        }
        return true;
    }
    if (name == "frames") {
        if (args != 1) return usage("frames N");
        c.op = Op::Frames;
        return lp.whole(w[1], "N", 0, kMaxFrames, c.count);
    }
    // The four touch commands share one form. Without P the pointer keeps its default of 0 from
    // Command.
    if (name == "down" || name == "move" || name == "up" || name == "cancel") {
        if (args != 2 && args != 3) return lp.fail("usage: " + name + " X Y [P]");
        c.op = name == "down"   ? Op::Down
               : name == "move" ? Op::Move
               : name == "up"   ? Op::Up
                                : Op::Cancel;
        if (!lp.points(w, 1, 2, c)) return false;
        if (args == 3) {
            std::int64_t p = 0;
            if (!lp.whole(w[3], "P", 0, kMaxPointer, p)) return false;
            c.pointer = static_cast<int>(p);
        }
        return true;
    }
    if (name == "tap") {
        if (args != 2) return usage("tap X Y");
        c.op = Op::Tap;
        return lp.points(w, 1, 2, c);
    }
    if (name == "drag") {
        if (args != 4 && args != 5) return usage("drag X1 Y1 X2 Y2 [N]");
        c.op = Op::Drag;
        // The number of moves when N is left out; whole overwrites it when N is given.
        c.count = 10;
        if (!lp.points(w, 1, 4, c)) return false;
        // N starts at 1 because run divides by it and because the last move is the one that
        // reaches the end point.
        return args == 4 || lp.whole(w[5], "N", 1, kMaxMoves, c.count);
    }
    if (name == "rub") {
        if (args != 3) return usage("rub X Y N");
        c.op = Op::Rub;
        if (!lp.points(w, 1, 2, c)) return false;
        // An N of 0 is accepted and makes run send no moves.
        return lp.whole(w[3], "N", 0, kMaxMoves, c.count);
    }
    if (name == "key") {
        if (args != 1) return usage("key back");
        if (w[1] != "back") return lp.fail("unknown key '" + shown(w[1]) + "' (only back)");
        c.op = Op::BackKey;
        return true;
    }
    if (name == "background" || name == "foreground" || name == "dump") {
        if (args != 0) return lp.fail("usage: " + name + " (no arguments)");
        c.op = name == "background"   ? Op::Background
               : name == "foreground" ? Op::Foreground
                                      : Op::Dump;
        return true;
    }
    if (name == "answer") {
        if (args < 1) return usage("answer METHOD TEXT...");
        // Checked while parsing, so a misspelled method stops the script before its first frame.
        if (!host::isStringQuery(w[1])) {
            return lp.fail("'" + shown(w[1]) + "' is not a string query of the host (" +
                           stringQueries() + ")");
        }
        c.op = Op::Answer;
        c.word = w[1];
        // Taken from the line and not from the split words, so blanks inside the answer survive.
        // With no text the answer is an empty string. A '#' cannot be part of it, since parse has
        // already cut the line there.
        c.text = restAfter(text, 2);
        return true;
    }
    if (name == "seed") {
        if (args != 1) return usage("seed N");
        c.op = Op::Seed;
        // The upper bound is the largest 32-bit value, so the cast to uint32_t in run loses
        // nothing.
        return lp.whole(w[1], "N", 0, 0xffffffffLL, c.count);
    }
    if (name == "screenshot") {
        // The file name is a single word; a name with a blank in it counts as two arguments and is
        // refused.
        if (args != 1) return usage("screenshot FILE");
        c.op = Op::Screenshot;
        c.text = w[1];
        return true;
    }
    if (name == "expect") {
        if (args != 2 || w[1] != "scene") return usage("expect scene NAME");
        c.op = Op::ExpectScene;
        c.text = w[2];
        return true;
    }
    return lp.fail("unknown command '" + shown(name) + "'");
}

}  // namespace

std::optional<Script> parse(const std::string& text, const std::string& file, std::string& error) {
    Script s;
    s.file = file;
    std::size_t pos = 0;
    // Skips a UTF-8 byte order mark, which would otherwise stick to the first word and make it an
    // unknown command. On a text shorter than three bytes compare simply finds a difference.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    int lineNo = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a line end is still parsed; pos then lands one past the end of the
        // text and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Drops the carriage return of a CRLF line end. isBlank does not count it as a blank, so
        // it would stay on the last word and "key back" would fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        LineParser lp{file, lineNo, error};
        // Runs on the whole line before the comment is cut off, so bad bytes inside a comment stop
        // the script as well.
        if (!utf8::valid(line)) {
            lp.fail("not UTF-8 text");
            return std::nullopt;
        }
        // Needs a test of its own because a zero byte counts as valid UTF-8.
        if (line.find('\0') != std::string::npos) {
            lp.fail("a NUL byte in the line");
            return std::nullopt;
        }
        // A '#' starts a comment wherever it stands, even in the middle of a word; there is no way
        // to quote it.
        if (std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        // Skipped lines have already been counted in lineNo, so the numbers in messages match the
        // file as an editor shows it.
        if (trim(line).empty()) continue;
        Command c;
        c.line = lineNo;
        if (!parseLine(line, lp, c)) return std::nullopt;
        s.commands.push_back(std::move(c));
    }
    return s;
}

std::optional<Script> load(const std::string& path, std::string& error, bool& readFailed) {
    // Set before the first check so that each early return below reports a read failure. It is
    // cleared just before parse is called, so an error from there counts as a bad line.
    readFailed = true;
    // Only a regular file of a sane size: a device would be read without
    // end and a pipe would block before the first line. Asked before the
    // file is opened, since opening a pipe already waits for its writer.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) {
        error = "cannot read script " + path + ": " + ec.message();
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        error = "cannot read script " + path + ": it is a folder";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error =
            "cannot read script " + path + ": not a regular file (a device, a pipe or a socket)";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // A failed size query is not an error here, because the read below applies the same limit.
    if (!ec && size > kMaxScriptBytes) {
        error = "cannot read script " + path + ": " + std::to_string(size) +
                " bytes, more than a script may hold (" + std::to_string(kMaxScriptBytes) + ")";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Read with the bound too: the file may grow while it is read.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Asking for more bytes than the file holds sets the end and fail bits, which is the normal
    // case here, so only the bad bit counts as a failure.
    if (in.bad()) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    // Cuts the buffer to the bytes really read; the zero bytes left over would otherwise be
    // refused by parse as NUL bytes.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // The buffer has room for one byte more than the limit, which tells a file of exactly the
    // largest size from a larger one.
    if (text.size() > kMaxScriptBytes) {
        error = "cannot read script " + path + ": more than a script may hold (" +
                std::to_string(kMaxScriptBytes) + " bytes)";
        return std::nullopt;
    }
    readFailed = false;
    return parse(text, path, error);
}

Result run(const Script& script, headless::Driver& d, trace::Writer& trace, const Hooks& hooks) {
    using Op = Command::Op;
    // Writes the events the driver already holds before the first command adds its own.
    trace.flush(d);
    for (const Command& c : script.commands) {
        const auto at = [&](const std::string& what) {
            return script.file + ":" + std::to_string(c.line) + ": " + what;
        };
        // Reads any entry of points, not just an x: 0 and 1 are the first point, 2 and 3 the end
        // of a drag. points filled in two or four values while parsing, so the index is in range.
        const auto x = [&](std::size_t i) { return c.points[i]; };
        switch (c.op) {
            case Op::Wait:
                d.wait(c.seconds);
                break;
            case Op::Frames:
                d.frames(static_cast<int>(c.count));
                break;
            case Op::Down:
                d.down(x(0), x(1), c.pointer);
                d.frames(1);
                break;
            case Op::Move:
                d.move(x(0), x(1), c.pointer);
                d.frames(1);
                break;
            case Op::Up:
                d.up(x(0), x(1), c.pointer);
                d.frames(1);
                break;
            case Op::Cancel:
                d.cancel(x(0), x(1), c.pointer);
                d.frames(1);
                break;
            case Op::Tap:
                d.tap(x(0), x(1));
                break;
            case Op::Drag: {
                // Press, c.count moves and release, with a frame after each. "drag 0 0 100 50 4"
                // presses at (0, 0), moves to (25, 12.5), (50, 25), (75, 37.5) and (100, 50), and
                // lifts at (100, 50).
                d.down(x(0), x(1));
                d.frames(1);
                const double n = static_cast<double>(c.count);
                for (std::int64_t i = 1; i <= c.count; ++i) {
                    float px = x(2), py = x(3);
                    // The last move takes the end point as given, so rounding in the interpolation
                    // cannot leave it slightly off the point where the touch is lifted.
                    if (i < c.count) {
                        const double f = static_cast<double>(i) / n;
                        px = static_cast<float>(x(0) + (x(2) - x(0)) * f);
                        py = static_cast<float>(x(1) + (x(3) - x(1)) * f);
                    }
                    d.move(px, py);
                    d.frames(1);
                    // Flushed at each step so a long drag writes its events as they happen and not
                    // in one block at the end.
                    trace.flush(d);
                }
                d.up(x(2), x(3));
                d.frames(1);
                break;
            }
            case Op::Rub:
                for (std::int64_t i = 0; i < c.count; ++i) {
                    // Alternates between X and one unit to its right, so each move changes the
                    // position: "rub 50 60 3" visits x 50, 51 and 50. No press or release is sent
                    // here.
                    d.move(i % 2 == 0 ? x(0) : x(0) + 1.f, x(1));
                    d.frames(1);
                    trace.flush(d);
                }
                break;
            case Op::BackKey:
                // Input waits for the next frame; give it that frame, as a touch gets.
                d.backKey();
                d.frames(1);
                break;
            case Op::Background:
                d.background();
                break;
            case Op::Foreground:
                d.foreground();
                break;
            case Op::Answer:
                d.answer(c.word, c.text);
                break;
            case Op::Dump:
                trace.state(d);
                break;
            case Op::Seed:
                d.reseed(static_cast<std::uint32_t>(c.count));
                break;
            case Op::Screenshot: {
                // The events up to the picture are written first, so they are in the trace even
                // when the screenshot fails and run returns.
                trace.flush(d);
                if (!hooks.screenshot) return {false, at("screenshots need the desktop build")};
                std::string err;
                if (!hooks.screenshot(c.text, err)) {
                    return {false, at("screenshot " + c.text + ": " + err)};
                }
                break;
            }
            case Op::ExpectScene:
                if (const std::string running = d.sceneName(); running != c.text) {
                    // This return skips the flush after the switch, so the events that led to the
                    // wrong scene are written here.
                    trace.flush(d);
                    return {false,
                            at("expected scene " + shown(c.text) + ", the running scene is " +
                               (running.empty() ? std::string("none") : running))};
                }
                break;
        }
        trace.flush(d);
        // Tested after each command, so a full disk or closed output ends the run instead of
        // letting it play on without a record.
        if (!trace.ok()) return {false, "cannot write the trace"};
    }
    return {};
}

}  // namespace script
