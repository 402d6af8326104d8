// What every place builds alike, whichever frame it stands on: the names of
// numbered pictures, the grow and pulse steps of buttons and thumbnails,
// popups that wait at scale 0, pictures fixed to the middle of another, a
// sound played once, the count that stands for "for as long as the room
// lives", and one place off screen for a node that is not needed.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/geometry.h"

namespace eng {
class Event;
class Layer;
class Node;
class Sprite;
class Touch;
}  // namespace eng

namespace room_frame {

// A repeat that outlives any visit: the rooms' "endless" loops.
constexpr std::uint32_t kEndless = std::numeric_limits<std::uint32_t>::max();

// Far outside the window at any window size: where a node waits that is
// parked rather than removed (raw units).
constexpr eng::Vec2 kOffScreen{10000, 10000};

// The file of a numbered series: numbered("table%d.png", 2) is
// "table2.png". The pattern is the game's own, never outside input.
std::string numbered(const char* pattern, int n);
std::string numbered(const char* pattern, int a, int b);

// After `delay`, the node grows to scale 1 in `seconds`.
void growAfter(eng::Node* node, float delay, float seconds);

// After `delay`, the node beats between 1 and 0.9, a second each way, for
// as long as the room lives.
void pulseAfter(eng::Node* node, float delay);

// A popup layer that waits at scale 0, added to `room` at z.
eng::Layer* addPopup(eng::Node* room, int z = 0);

// A picture fixed to the middle of `parent`, in the parent's own (already
// stretched) space, at z among the parent's children.
eng::Sprite* addChildPicture(const char* file, eng::Sprite* parent, int z);

// The level and more-games buttons of the scenes that carry their own
// (HiddenObject and the tray places): bottom left at the design scale, the
// more-games button 100 raw units right of the level button. Nothing tests
// the more-games button; it is only drawn.
struct OwnButtons {
    eng::Sprite* level;
    eng::Sprite* moreGames;
};
OwnButtons addOwnButtons(eng::Node* scene);

// The hint hand of those scenes: waiting hidden at its first place, z 50.
eng::Sprite* addOwnHand(eng::Node* scene);

// The input of those scenes: one finger at a time on a swallowing
// listener (began, moved, ended; a cancelled touch is not bound), and the
// keys, both at the layer's scene-graph priority.
template <class Layer>
void listenAsOwnFrame(Layer* layer);

// The file on the effect player once, with pitch 1, pan 0 and gain 1; no
// id is kept.
void playOnce(const std::string& file);

// One of the cheers for a find or a finished task ("vac_snd_N.mp3", N from
// 1 to kAppreciations), drawn from the seeded random source and played
// once; answers N.
constexpr int kAppreciations = 13;
int playAppreciation();

void listenOneFingerAndKeys(eng::Node* layer, std::function<bool(eng::Touch*, eng::Event*)> began,
                            std::function<void(eng::Touch*, eng::Event*)> moved,
                            std::function<void(eng::Touch*, eng::Event*)> ended,
                            std::function<void(int, eng::Event*)> keyReleased);

template <class Layer>
void listenAsOwnFrame(Layer* layer) {
    listenOneFingerAndKeys(
        layer, [layer](eng::Touch* t, eng::Event* e) { return layer->onTouchBegan(t, e); },
        [layer](eng::Touch* t, eng::Event* e) { layer->onTouchMoved(t, e); },
        [layer](eng::Touch* t, eng::Event* e) { layer->onTouchEnded(t, e); },
        [layer](int key, eng::Event* e) { layer->onKeyReleased(key, e); });
}

}  // namespace room_frame
