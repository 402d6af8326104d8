// The stand-in catalogue's rows as the generator reads them: name, kind,
// size (pictures) and look, one row a file, tab-separated, with comment lines
// and a header row. A bad row stops the reading with "FILE:LINE: what".
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace catalogue {

struct Entry {
    int line = 0;
    std::string name, kind;
    int width = 0, height = 0;
    std::map<std::string, std::string> look;
};

std::vector<std::string> splitTabs(const std::string& line);
// "key=value" words (a bare word counts as "key=1").
std::map<std::string, std::string> parseLook(const std::string& s);
// A name inside the asset folder: relative, no "..", no backslash.
bool safeName(const std::string& name);

bool readCatalogue(const std::string& path, std::vector<Entry>& out, std::string& error);
bool parseCatalogue(std::istream& in, const std::string& path, std::vector<Entry>& out,
                    std::string& error);

}  // namespace catalogue
