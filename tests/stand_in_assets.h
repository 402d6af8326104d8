// What the game's test programs share about their assets: the folder the
// build wrote the stand-in assets to, and, for a build without them, the
// in-scene kit's pictures at the sizes the asset list gives them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stand_in_assets {

// The generated stand-in assets' folder, or empty when they are not built.
inline std::string folder() {
#ifdef VELMORA_TEST_ASSETS
    return VELMORA_TEST_ASSETS;
#else
    return {};
#endif
}

// Makes `dir` an asset folder of links to the stand-ins, except that each
// of `folders` is an empty folder where its file should be and each of
// `absent` is not there at all.
inline void linkWithFolders(const std::string& dir, const std::vector<std::string>& folders,
                            const std::vector<std::string>& absent = {}) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    for (const auto& entry : fs::recursive_directory_iterator(folder())) {
        const fs::path to = fs::path(dir) / fs::relative(entry.path(), folder());
        if (entry.is_directory()) {
            fs::create_directories(to);
        } else {
            fs::create_symlink(entry.path(), to);
        }
    }
    for (const std::string& name : folders) {
        fs::remove(fs::path(dir) / name);
        fs::create_directories(fs::path(dir) / name);
    }
    for (const std::string& name : absent) fs::remove(fs::path(dir) / name);
}

struct ListedPicture {
    const char* name;
    float width;
    float height;
};

// The kit's pictures: panel, pointers and exit popup.
inline constexpr ListedPicture kKitPictures[] = {
    {"UI_level.png", 90, 90},
    {"UI_next.png", 90, 90},
    {"more_games.png", 90, 90},
    {"Progress-bar-back.png", 340, 40},
    {"Progress-bar-front.png", 320, 30},
    {"hint_hand.png", 70, 90},
    {"exit_popup_tranperent_bg.png", 768, 1024},
    {"Pop-up-with-Text.png", 700, 500},
    {"exit_popup_yes_button.png", 200, 100},
    {"exit_popup_no_button.png", 200, 100},
    {"exit_more_game.png", 200, 100},
};

}  // namespace stand_in_assets
