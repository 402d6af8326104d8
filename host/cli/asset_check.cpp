/*
 * Picks the asset folder and explains in one line why a folder cannot be used. The choice may name
 * a folder that does not exist; assetFolderProblem is what tests it, first as a folder and then
 * for the first screens' files. The catalogue is optional at build time: without it no picture
 * size is known and the message carries no count.
 */
#include "host/cli/asset_check.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/media/asset_source.h"

#if VELMORA_HAVE_CATALOG
#include <map>
#include <utility>
namespace assets {
// Declared by hand and not through a header, so a change to either signature must be repeated
// here.
const std::vector<std::string_view>& catalogNames();
const std::map<std::string_view, std::pair<int, int>>& catalogPictureSizes();
}  // namespace assets
#endif

namespace cli {

namespace fs = std::filesystem;

std::optional<eng::Size2> cataloguedPictureSize(const std::string& name) {
#if VELMORA_HAVE_CATALOG
    const auto& sizes = assets::catalogPictureSizes();
    if (auto it = sizes.find(name); it != sizes.end()) {
        return eng::Size2(static_cast<float>(it->second.first),
                          static_cast<float>(it->second.second));
    }
#else
    (void)name;
#endif
    return std::nullopt;
}

const std::vector<std::string>& firstScreenFiles() {
    static const std::vector<std::string> files = {
        // The loading screen.
        "loading-screen-bg.png", "Loading_g.png", "Loading_o.png", "Loading_zindly.png",
        "Loading_games.png", "Loading_progress-back.png", "Loading_progress-top.png",
        "Loading_progres-car.png", "Loading_more-games.png", "Loading_play.png",
        // The title screen.
        "main_bg.png", "Character.png", "eyewhite.png", "eyeball_l.png", "eyeball_r.png",
        "eye-up.png", "Eye-close.png", "dirt_1MS.png", "dirt_2MS.png", "dirt_3MS.png",
        "dirt_4MS.png", "dirt_5MS.png", "dirt_6MS.png", "dirt_7MS.png", "dirt_8MS.png",
        "dirt_9MS.png", "dirt_10MS.png", "Main_title.png", "play_back.png", "Play.png",
        "More-gamesMS.png"};
    return files;
}

std::string assetFolderProblem(const std::string& folder) {
    if (folder.empty()) return "no asset folder: give --assets DIR";
    std::error_code ec;
    // The error_code overloads do not throw; a path that cannot be examined counts as no folder.
    if (!fs::is_directory(folder, ec)) {
        const bool exists = fs::exists(folder, ec);
        return "asset folder " + folder + (exists ? " is not a folder" : " does not exist") +
               " (build the velmora_assets target or give --assets DIR)";
    }
    eng::FolderAssetSource source(folder);
    std::string example;
    for (const std::string& name : firstScreenFiles()) {
        if (!source.exists(name)) {
            example = name;
            break;
        }
    }
    // Only the first screens decide. Other catalogue files may be missing, and they are not even
    // counted when this returns.
    if (example.empty()) return {};
    std::size_t missing = 0, total = 0;
#if VELMORA_HAVE_CATALOG
    for (std::string_view name : assets::catalogNames()) {
        ++total;
        if (!source.exists(std::string(name))) ++missing;
    }
#endif
    // A total of 0 means there is no catalogue to count against. With one, the text reads like
    // "lacks 3 of the 200 catalogued files, Play.png among them".
    const std::string count = total > 0 ? std::to_string(missing) + " of the " +
                                              std::to_string(total) + " catalogued files"
                                        : "files the first screens need";
    return "asset folder " + folder + " lacks " + count + ", " + example +
           " among them, which the first screens need (give --assets DIR with the game's "
           "assets)";
}

std::string defaultAssetFolder(const char* fromEnvironment, const std::string& programDir,
                               const std::vector<std::string>& candidates) {
    // Returned unchecked, so a wrong setting is not quietly replaced by another folder. A variable
    // set to nothing counts as unset.
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    if (programDir.empty() || candidates.empty()) return {};
    std::error_code ec;
    for (const std::string& c : candidates) {
        // Normalising resolves the dots in the text: /opt/v/bin with ../share gives /opt/v/share.
        const fs::path p = (fs::path(programDir) / c).lexically_normal();
        if (fs::is_directory(p, ec)) return p.string();
    }
    // When no candidate exists, the first is still returned, so that the later message can name a
    // path.
    return (fs::path(programDir) / candidates.front()).lexically_normal().string();
}

std::string programFolder() {
    std::error_code ec;
    // This link exists on Linux. Where it cannot be read the result is empty, and
    // defaultAssetFolder then has only the environment to go by.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

}  // namespace cli
