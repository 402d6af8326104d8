/*
 * Launches the game in the headless driver and gives the screen tests their shared steps and
 * checks. launchGame resets the globals, picks an asset source and hands back a Driver; showScene
 * then swaps in one screen through the Director, and the query helpers read what the driver has
 * recorded since. expectLayout needs only a node tree, and pairs nodes with rows by picture or
 * text. The globals, the level table and the file cache belong to the whole process, so launchGame
 * resets the first and StandInHiddenObjectScenes puts the table's factories back when it ends.
 */
#include "tests/app/app_support.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "app/app_entry.h"
#include "app/globals.h"
#include "app/level_table.h"
#include "engine/runtime/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "tests/stand_in_assets.h"

namespace app_testing {

namespace {

using stand_in_assets::ListedPicture;

// From the asset list: the pictures of the start-up and the menu screens,
// with their suggested sizes (the kit's come from the shared list).
constexpr ListedPicture kScreenPictures[] = {
    {"loading-screen-bg.png", 768, 1024},
    {"Loading_g.png", 100, 110},
    {"Loading_o.png", 100, 110},
    {"Loading_zindly.png", 520, 120},
    {"Loading_games.png", 460, 120},
    {"Loading_progress-back.png", 480, 44},
    {"Loading_progress-top.png", 460, 30},
    {"Loading_progres-car.png", 80, 50},
    {"Loading_more-games.png", 140, 80},
    {"Loading_play.png", 220, 110},
    {"main_bg.png", 768, 1024},
    {"Ad_Icon.png", 100, 100},
    {"Character.png", 320, 470},
    {"eyewhite.png", 150, 60},
    {"eyeball_l.png", 30, 30},
    {"eyeball_r.png", 30, 30},
    {"eye-up.png", 160, 60},
    {"Eye-close.png", 160, 60},
    {"dirt_1MS.png", 60, 50},
    {"dirt_2MS.png", 60, 50},
    {"dirt_3MS.png", 60, 50},
    {"dirt_4MS.png", 60, 50},
    {"dirt_5MS.png", 60, 50},
    {"dirt_6MS.png", 60, 50},
    {"dirt_7MS.png", 60, 50},
    {"dirt_8MS.png", 60, 50},
    {"dirt_9MS.png", 60, 50},
    {"dirt_10MS.png", 60, 50},
    {"Main_title.png", 600, 160},
    {"play_back.png", 236, 244},
    {"Play.png", 150, 70},
    {"More-gamesMS.png", 110, 110},
    {"selection_screen_bgSS.png", 768, 1024},
    {"TopSS.png", 350, 340},
    {"house_cleaningSS.png", 300, 250},
    {"school_cleaningSS.png", 300, 250},
    {"house_cleaning_panelSS.png", 300, 70},
    {"school_cleaning_panelSS.png", 300, 70},
    {"top_shadowSS.png", 320, 280},
    {"bgHCL.png", 768, 1024},
    {"bgSCL.png", 768, 1024},
    {"Level1HC.png", 170, 150},
    {"Level1SCL.png", 170, 150},
    {"Level2HC.png", 170, 150},
    {"Level2SCL.png", 170, 150},
    {"Level3HC.png", 170, 150},
    {"Level3SCL.png", 170, 150},
    {"Level4HC.png", 170, 150},
    {"Level4SCL.png", 170, 150},
    {"Level5HC.png", 170, 150},
    {"Level5SCL.png", 170, 150},
    {"Text1HC.png", 190, 50},
    {"Text1SCL.png", 190, 50},
    {"Text2HC.png", 190, 50},
    {"Text2SCL.png", 190, 50},
    {"Text3HC.png", 190, 50},
    {"Text3SCL.png", 190, 50},
    {"Text4HC.png", 190, 50},
    {"Text4SCL.png", 190, 50},
    {"Text5HC.png", 190, 50},
    {"Text5SCL.png", 190, 50},
    {"HouseHC.png", 700, 720},
    {"schoolSCL.png", 700, 720},
    {"Loading_bg.png", 768, 1024},
    {"Loading_Title.png", 600, 300},
    {"Loading_progressbar_back.png", 370, 70},
    {"Loading_progressbar_front.png", 346, 51},
    {"More.png", 120, 80},
};

// The stand-in folder, with whole files kept once read and shared by every
// launch in the process: the tests launch the game many times over, and each
// launch reads the same pictures, sounds and font again.
class CachedFolderSource : public eng::AssetSource {
  public:
    explicit CachedFolderSource(const std::string& root) : folder_(root) {}

    // The key is the path folder_ makes of the name, not the bare name, so sources on different
    // folders can share the one map. If the read gives an empty optional, that is stored as well,
    // and later calls return it without trying the folder again.
    std::optional<eng::Bytes> readBytes(const std::string& name) override {
        auto& cache = files();
        const std::string key = folder_.pathOf(name);
        auto it = cache.find(key);
        if (it == cache.end()) it = cache.emplace(key, folder_.readBytes(name)).first;
        // Returned by value, so each caller gets its own copy and cannot change the cached bytes.
        return it->second;
    }
    bool exists(const std::string& name) override { return folder_.exists(name); }
    std::optional<eng::Size2> pictureSize(const std::string& name) override {
        return folder_.pictureSize(name);
    }

  private:
    // Shared by every launch in the process; the files do not change.
    static std::map<std::string, std::optional<eng::Bytes>>& files() {
        // A function-local static is built on first use and lives until the process ends, so it
        // outlasts each source and the launch that owned it.
        static std::map<std::string, std::optional<eng::Bytes>> cache;
        return cache;
    }
    eng::FolderAssetSource folder_;
};

// The name goes on the layer, not on the scene, because a running scene is recognised by its
// layer's name.
eng::Scene* standIn(const char* name) {
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    layer->setName(name);
    scene->addChild(layer);
    return scene;
}

eng::Scene* standInViewPlay() {
    return standIn("HiddenObjectViewPlay");
}
eng::Scene* standInClassroomAndBus() {
    return standIn("HiddenObject");
}

}  // namespace

std::string assetDir() {
    return stand_in_assets::folder();
}

std::unique_ptr<eng::MemoryAssetSource> listedPictures() {
    auto source = std::make_unique<eng::MemoryAssetSource>();
    for (const ListedPicture& p : stand_in_assets::kKitPictures) {
        source->addPicture(p.name, {p.width, p.height});
    }
    for (const ListedPicture& p : kScreenPictures) source->addPicture(p.name, {p.width, p.height});
    return source;
}

std::unique_ptr<headless::Driver> launchGame(LaunchOptions options) {
    // The globals outlive a driver. Without this reset, a level chosen in one launch would still
    // be selected in the next.
    resetGlobals();
    headless::Options o;
    o.framePixels = options.frame;
    o.seed = options.seed;
    o.shutdown = &velmora_app_shutdown;
    o.answers = options.answers;
    const std::string dir = assetDir();
    if (!dir.empty()) {
        o.assets = std::make_unique<CachedFolderSource>(dir);
    } else {
        o.assets = listedPictures();
    }
    // The options own the asset source through a unique_ptr, so they can only be moved into the
    // driver.
    return std::make_unique<headless::Driver>(&velmora_app_init, std::move(o));
}

// The limit counts frames at 60 a second, so 14 seconds allow 840 frames; the cast drops a
// fraction of a frame. The scene is looked at before each frame, so a scene that is already there
// costs no frame.
bool runUntilScene(headless::Driver& d, const std::string& name, double maxSeconds) {
    const int limit = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < limit; ++i) {
        if (d.sceneName() == name) return true;
        d.frames(1);
    }
    // The loop looks before it steps, so what the last frame did has not been checked yet. With a
    // limit of zero this is the only look.
    return d.sceneName() == name;
}

std::vector<eng::HostCall> callsOf(const headless::Driver& d, const std::string& method) {
    std::vector<eng::HostCall> out;
    for (const eng::HostCall& c : d.hostCalls()) {
        if (c.name == method) out.push_back(c);
    }
    return out;
}

double showScene(headless::Driver& d, eng::Scene* (*factory)()) {
    d.clearEvents();
    // Taken before the frame below, so it is the moment the factory runs, and tests measure their
    // timelines from it.
    const double setUp = d.time();
    eng::Director::instance().replaceScene(factory());
    d.frames(1);
    return setUp;
}

// Each answer gets a fresh launch, because the host's answers are fixed in the launch options. A
// failed ASSERT leaves this function and skips the remaining answers, but the calling test goes
// on.
void expectIconAdSetUp(eng::Scene* (*factory)(), const std::string& scene,
                       const std::vector<std::string>& answers, eng::Vec2 placeholder,
                       const std::vector<int>& hostArgs) {
    for (const std::string& answer : answers) {
        SCOPED_TRACE("isIconLoaded answers \"" + answer + "\"");
        LaunchOptions o;
        o.answers["isIconLoaded"] = answer;
        auto d = launchGame(o);
        showScene(*d, factory);
        ASSERT_EQ(d->sceneName(), scene);
        const auto methods = d->hostMethods();
        // Guards the two indexed reads below, which would run past the end of a shorter list.
        ASSERT_GE(methods.size(), 2u);
        EXPECT_EQ(methods[0], "hideBanner");
        EXPECT_EQ(methods[1], "isIconLoaded");
        const auto icon = callsOf(*d, "showIconAd");
        eng::Node* shown = d->findOneByImage("Ad_Icon.png");
        if (answer == "YES") {
            ASSERT_EQ(icon.size(), 1u);
            EXPECT_EQ(icon[0].args, hostArgs);
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->getPosition(), placeholder);
        } else {
            EXPECT_TRUE(icon.empty());
            EXPECT_EQ(shown, nullptr);
        }
    }
}

// The wait is worked out from the clock on each call, so rounding to whole frames in one wait does
// not add up over a series of calls.
void waitUntil(headless::Driver& d, double t) {
    d.wait(t - d.time());
}

// Half the size is the centre in the node's own space; the conversion then brings in the node's
// place and that of its parents. A 150 by 70 picture starts from {75, 35}.
eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size2 size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// The centre is read at the moment of the call, so a moving or pulsing node is hit where it stands
// now.
void tapNode(headless::Driver& d, const eng::Node* node) {
    const eng::Vec2 p = centreOf(node);
    d.tap(p.x, p.y);
}

std::vector<double> effectTimes(const headless::Driver& d, const std::string& file) {
    std::vector<double> out;
    for (const headless::Event& e : d.events()) {
        // Other operations on the same file are recorded as effects too, so only "play" counts.
        if (e.type == headless::Event::Type::Effect && e.sound.op == "play" &&
            e.sound.file == file) {
            out.push_back(e.t);
        }
    }
    return out;
}

// The index lets a test compare the order of two events or read their neighbours. It holds only
// until the record is cleared.
int firstEvent(const headless::Driver& d, headless::Event::Type type, const std::string& name) {
    const auto& events = d.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].type == type && events[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

StandInHiddenObjectScenes::StandInHiddenObjectScenes(Kind kind) {
    for (int level = 0; level <= level_table::kLastLevel; ++level) {
        level_table::Row& row = level_table::row(level);
        // Saved before the row changes; row is a reference into the shared table, so the writes
        // below take effect for the whole process. Levels run from 0 to kLastLevel inclusive,
        // which is why saved_ has one slot more than kLastLevel.
        saved_[level] = row.hiddenObject;
        if (kind == Kind::Unplugged) {
            row.hiddenObject = nullptr;
        } else {
            // Levels 6 and 7 lead to the scene named HiddenObject and the others to
            // HiddenObjectViewPlay, the split the routing tests expect.
            row.hiddenObject =
                level == 6 || level == 7 ? &standInClassroomAndBus : &standInViewPlay;
        }
    }
}

// Guards in nested scopes end in reverse order, so the outer one still puts back the factories it
// found.
StandInHiddenObjectScenes::~StandInHiddenObjectScenes() {
    for (int level = 0; level <= level_table::kLastLevel; ++level) {
        level_table::row(level).hiddenObject = saved_[level];
    }
}

namespace {

// The picture file of a sprite or the text of a label, else empty.
std::string lookOf(const eng::Node* n) {
    if (auto* s = dynamic_cast<const eng::Sprite*>(n)) return s->getTexture();
    if (auto* l = dynamic_cast<const eng::Label*>(n)) return l->getString();
    return {};
}

// Walks depth first, each node before its own children, and leaves out the starting node. The
// order within each list is what expectLayout counts by. Nodes that are neither sprite nor label
// gather under the empty look.
void collectLooks(const eng::Node* n, std::map<std::string, std::vector<const eng::Node*>>& out) {
    for (const eng::Node* c : n->getChildren()) {
        out[lookOf(c)].push_back(c);
        collectLooks(c, out);
    }
}

// The node must have a parent. The nodes expectLayout passes come from child lists, so they do.
int indexAmongSiblings(const eng::Node* n) {
    const auto& siblings = n->getParent()->getChildren();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == n) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

void expectLayout(const eng::Node* layer, const std::vector<LayoutRow>& rows) {
    ASSERT_TRUE(layer);
    std::map<std::string, std::vector<const eng::Node*>> byLook;
    collectLooks(layer, byLook);
    std::map<std::string, std::size_t> named;
    for (const LayoutRow& r : rows) ++named[r.look];
    // Counts are compared only for looks that some row names; a node whose look is in no row is
    // not reported.
    for (const auto& [look, count] : named) {
        EXPECT_EQ(byLook[look].size(), count) << "nodes of " << look;
    }

    std::map<std::string, std::size_t> used;
    std::vector<const eng::Node*> placed;
    for (const LayoutRow& r : rows) {
        SCOPED_TRACE(r.look);
        // Counts the rows of this look seen so far: the second row of a look gets k = 1 and so the
        // second node in the walk.
        const std::size_t k = used[r.look]++;
        // The wrong count was already reported above; skipping keeps the index inside the list and
        // lets the other rows be checked.
        if (k >= byLook[r.look].size()) continue;
        const eng::Node* n = byLook[r.look][k];
        EXPECT_NEAR(n->getPositionX(), r.position.x, 1e-3f);
        EXPECT_NEAR(n->getPositionY(), r.position.y, 1e-3f);
        EXPECT_FLOAT_EQ(n->getScaleX(), r.scale);
        EXPECT_FLOAT_EQ(n->getScaleY(), r.scale);
        EXPECT_EQ(n->getLocalZOrder(), r.z);
        if (r.parent.empty()) {
            EXPECT_EQ(n->getParent(), layer);
        } else {
            EXPECT_EQ(lookOf(n->getParent()), r.parent);
        }
        // Only pairs with the same parent and z are compared, since the order of adding settles
        // the drawing order only there. Across different z values, the z checked above decides.
        for (const eng::Node* earlier : placed) {
            if (earlier->getParent() == n->getParent() &&
                earlier->getLocalZOrder() == n->getLocalZOrder()) {
                EXPECT_LT(indexAmongSiblings(earlier), indexAmongSiblings(n))
                    << lookOf(earlier) << " is added before";
            }
        }
        placed.push_back(n);
    }
}

// A null or childless scene gives null, which expectLayout reports as a failure instead of reading
// through it.
eng::Node* layerOf(const eng::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

}  // namespace app_testing
