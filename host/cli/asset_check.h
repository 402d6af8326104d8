// The asset folder as the command checks it at start: the folder itself,
// then the catalogue's files in it, so that a wrong folder is one line and
// not a black screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace cli {

// The size the built-in catalogue gives a picture; nothing for a file it
// does not list as one.
std::optional<eng::Size2> cataloguedPictureSize(const std::string& name);

// The files the loading screen and the title screen show.
const std::vector<std::string>& firstScreenFiles();

// Why the folder cannot be used, in one line; empty when it can. A folder
// that lacks some of the catalogue's files can be used unless the first
// screens need one of them.
std::string assetFolderProblem(const std::string& folder);

// The folder to use when --assets gives none: `fromEnvironment` when it is
// set, else the first of `candidates` (relative to the program's folder,
// `programDir`) that is a folder, else the first candidate.
std::string defaultAssetFolder(const char* fromEnvironment, const std::string& programDir,
                               const std::vector<std::string>& candidates);

// The folder holding the running program; empty when it cannot be told.
std::string programFolder();

}  // namespace cli
