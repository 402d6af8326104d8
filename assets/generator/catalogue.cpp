/*
 * Reads a tab-separated table into Entry rows. readCatalogue opens the file and passes the stream
 * to parseCatalogue, which splits each line, checks its fields and appends to the caller's vector.
 * Failure is reported as false plus text in error; the vector is not cleared, so rows accepted
 * before a bad one stay in it.
 */
#include "assets/generator/catalogue.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace catalogue {

// Empty fields are kept, so columns hold their positions: "a<tab><tab>b" gives "a", "", "b", and
// an empty line gives one empty field.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

std::map<std::string, std::string> parseLook(const std::string& s) {
    std::map<std::string, std::string> out;
    std::istringstream in(s);
    std::string word;
    while (in >> word) {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) {
            out[word] = std::string(1, '1');
        } else {
            // Splits at the first '=', so "a=b=c" maps a to "b=c"; a repeated key keeps its last
            // value.
            out[word.substr(0, eq)] = word.substr(eq + 1);
        }
    }
    return out;
}

bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // Compares whole path components, so "a/../b" is refused but "a..b" passes.
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

bool readCatalogue(const std::string& path, std::vector<Entry>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    return parseCatalogue(in, path, out, error);
}

bool parseCatalogue(std::istream& in, const std::string& path, std::vector<Entry>& out,
                    std::string& error) {
    std::string line;
    int lineNo = 0;
    bool header = true;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the '\r' of a CRLF ending, which would make a blank line look like a
        // short row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = splitTabs(line);
        const auto fail = [&](const std::string& what) {
            error = path + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (f.size() < 4) return fail("expected name, kind, size, look");
        // Only the first row that is neither blank nor a comment can be the header, and it too
        // needs four fields.
        if (header) {
            header = false;
            if (f[0] == "name") continue;
        }
        Entry e;
        e.line = lineNo;
        e.name = f[0];
        e.kind = f[1];
        e.look = parseLook(f[3]);
        if (!safeName(e.name)) return fail("bad file name '" + e.name + "'");
        if (e.kind == "image") {
            // Both sides must be 1 to 8192. Other kinds ignore this column and keep 0 x 0.
            if (std::sscanf(f[2].c_str(), "%dx%d", &e.width, &e.height) != 2 || e.width <= 0 ||
                e.height <= 0 || e.width > 8192 || e.height > 8192) {
                return fail("bad size '" + f[2] + "' for " + e.name);
            }
        } else if (e.kind != "particles" && e.kind != "sound" && e.kind != "music" &&
                   e.kind != "font") {
            return fail("unknown kind '" + e.kind + "'");
        }
        out.push_back(std::move(e));
    }
    return true;
}

}  // namespace catalogue
