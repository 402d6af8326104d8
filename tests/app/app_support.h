// Launches the real game in the headless driver, as a host would, on the
// generated stand-in assets, or, when they are not built, on an in-memory
// source holding the app frame's pictures at the sizes of the asset list.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/level_table.h"
#include "engine/media/asset_source.h"
#include "host/headless/driver.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace app_testing {

struct LaunchOptions {
    eng::Size2 frame{1080, 1920};
    std::uint32_t seed = 7;
    std::map<std::string, std::string> answers = {
        {"isIconLoaded", "NO"}, {"isAlertLoaded", "NO"}, {"bannerHeight", "0"}};
};

// Resets the globals, starts the game and answers the driver.
std::unique_ptr<headless::Driver> launchGame(LaunchOptions options = {});

// The folder of the stand-in assets, or empty.
std::string assetDir();

// The pictures of the start-up, kit and menu screens at the sizes the asset
// list gives them (no pixels, sizes only).
std::unique_ptr<eng::MemoryAssetSource> listedPictures();

// Runs frames until the running scene's layer has the given name or the
// time runs out; true when it got there.
bool runUntilScene(headless::Driver& d, const std::string& name, double maxSeconds = 30);

// Host calls of one method, in order, from the driver's record.
std::vector<eng::HostCall> callsOf(const headless::Driver& d, const std::string& method);

// Clears the driver's record, builds a scene with the factory, replaces the
// running scene with it and runs the frame that switches to it. The record
// then holds what the new scene's set-up did; answers the game time of the
// set-up.
double showScene(headless::Driver& d, eng::Scene* (*factory)());

// Launches the game once for each of the host's answers to isIconLoaded,
// shows the factory's scene and checks what its set-up did: the scene named
// `scene` runs, the banner is hidden and then the host asked; on "YES"
// "Ad_Icon.png" stands at `placeholder` (design points) and one icon ad is
// asked for with `hostArgs` (host pixels); on any other answer neither.
void expectIconAdSetUp(eng::Scene* (*factory)(), const std::string& scene,
                       const std::vector<std::string>& answers, eng::Vec2 placeholder,
                       const std::vector<int>& hostArgs);

// Runs whole frames until the game time reaches t.
void waitUntil(headless::Driver& d, double t);

// The centre of the node's box, in design points (world space).
eng::Vec2 centreOf(const eng::Node* node);

// A tap (down, frame, up, frame) on the centre of the node's box.
void tapNode(headless::Driver& d, const eng::Node* node);

// Seconds (game time) of the effect plays of one file, in order.
std::vector<double> effectTimes(const headless::Driver& d, const std::string& file);

// Index in the driver's events of the first event of the type and name, or
// -1.
int firstEvent(const headless::Driver& d, headless::Event::Type type, const std::string& name);

// While alive, the hand-over to the hidden-object scenes opens stand-in
// scenes whose layers are named HiddenObjectViewPlay and HiddenObject; the
// factories plugged in before come back after.
class StandInHiddenObjectScenes {
  public:
    // Unplugged: no level has a hidden-object scene, so the hand-over leads
    // nowhere and the screen that asked stays.
    enum class Kind { StandIns, Unplugged };
    explicit StandInHiddenObjectScenes(Kind kind = Kind::StandIns);
    ~StandInHiddenObjectScenes();
    StandInHiddenObjectScenes(const StandInHiddenObjectScenes&) = delete;
    StandInHiddenObjectScenes& operator=(const StandInHiddenObjectScenes&) = delete;

  private:
    level_table::SceneFactory saved_[level_table::kLastLevel + 1] = {};
};

// One node of a screen as its set-up leaves it: a sprite of the image, or a
// label of the text, at `position` in its parent's space (design points),
// scaled uniformly, at z `z` among its siblings; `parent` is the image of
// the sprite it hangs on, or empty for the screen's layer.
struct LayoutRow {
    std::string look;
    eng::Vec2 position;
    float scale = 1;
    int z = 0;
    std::string parent;
};

// Checks the layout of a screen's layer before any frame runs: each row's
// look is found exactly as often as rows name it, the k-th row of a look
// being the k-th node of that look in drawing order; and rows that share a
// parent and a z were added in the rows' order, so later rows draw over
// earlier ones.
void expectLayout(const eng::Node* layer, const std::vector<LayoutRow>& rows);

// The layer of a scene made by one of the screens' scene factories.
eng::Node* layerOf(const eng::Scene* scene);

}  // namespace app_testing
