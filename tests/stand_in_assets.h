// What the game's test programs share about their assets: the folder the
// build wrote the stand-in assets to, and, for a build without them, the
// in-scene kit's pictures at the sizes the asset list gives them.
#pragma once

#include <string>

namespace stand_in_assets {

// The generated stand-in assets' folder, or empty when they are not built.
inline std::string folder() {
#ifdef VELMORA_TEST_ASSETS
    return VELMORA_TEST_ASSETS;
#else
    return {};
#endif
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
