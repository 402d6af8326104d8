/*
 * Launches a one-scene room under a headless driver and turns what the driver recorded into
 * strings and counts that tests can compare. A launch resets the globals, registers a scene
 * builder, then creates the driver and runs one frame, by which time the builder has written the
 * room's address to the caller. KitTest does this before each test, clears the record and notes
 * the time, so events and elapsed time both count from there.
 */
#include "tests/kit/kit_support.h"

#include "app/globals.h"
#include "engine/input/listeners.h"
#include "engine/runtime/director.h"
#include "tests/engine/support.h"
#include "tests/stand_in_assets.h"

namespace kit_testing {

KitRoom* KitRoom::create() {
    return eng::makeNode<KitRoom>();
}

bool KitRoom::init() {
    if (!Layer::init()) return false;
    setName("KitRoom");
    panel = setting_penal::create();
    addChild(panel, 100);
    particle = Particle::create();
    addChild(particle, 100);
    hint = Hint::create();
    addChild(hint, 90);

    auto* listener = eng::TouchAllAtOnceListener::create();
    // Counts calls, not fingers: touches that arrive together in one vector add one.
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>&, eng::Event*) {
        ++touchesBegan;
    };
    eng::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    return true;
}

#ifndef VELMORA_TEST_ASSETS
namespace {

// The text must begin right after the opening parenthesis, since an XML declaration may stand only
// at the very start. Its duration is -1 while the burst test expects 0.5, so that figure has to
// come from the layer's code.
std::string particleFile() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>duration</key><real>-1</real>
<key>maxParticles</key><integer>30</integer>
<key>particleLifespan</key><real>1</real>
<key>speed</key><real>120</real>
<key>angleVariance</key><real>360</real>
<key>startParticleSize</key><real>12</real>
</dict></plist>
)";
}

}  // namespace
#endif

std::unique_ptr<eng::AssetSource> kitAssets() {
#ifdef VELMORA_TEST_ASSETS
    return std::make_unique<eng::FolderAssetSource>(VELMORA_TEST_ASSETS);
#else
    auto a = std::make_unique<eng::MemoryAssetSource>();
    for (const auto& p : stand_in_assets::kKitPictures) a->addPicture(p.name, {p.width, p.height});
    a->addText(Particle::kLevelCompleteFile, particleFile());
    a->addText(Particle::kEventCompleteFile, particleFile());
    std::vector<std::string> sounds = {
        "put.mp3",         "button_tap_new.mp3", "tool_pick_up.mp3", "tool_back_to_place.mp3",
        "pop_up_open.mp3", "pop_up_close.mp3",   "crying1.mp3",      "crying2.mp3"};
    for (int i = 1; i <= 6; ++i) {
        sounds.push_back("CompleteParticle_" + std::to_string(i) + ".mp3");
        sounds.push_back("appreciation_" + std::to_string(i) + ".mp3");
    }
    for (int i = 1; i <= 5; ++i) sounds.push_back("LaughSound_" + std::to_string(i) + ".mp3");
    for (int i = 1; i <= 3; ++i) sounds.push_back("sleeping" + std::to_string(i) + ".mp3");
    for (const std::string& s : sounds) a->addBytes(s, eng::Bytes{0xff, 0xfb});
    return a;
#endif
}

std::unique_ptr<headless::Driver> launchRoom(KitRoom** room) {
    return launchRoomWith(room, kitAssets());
}

std::vector<std::string> played(const headless::Driver& d) {
    return d.effectFiles();
}

namespace {
std::string effectOp(const eng::SoundCall& c) {
    // Any op other than play stands alone, and ids are dropped; a test that must know which sound
    // was stopped compares the ids in d.sounds().
    return c.op == "play" ? "play " + c.file : c.op;
}
}  // namespace

std::vector<std::string> effectOps(const headless::Driver& d) {
    std::vector<std::string> out;
    for (const headless::Event& e : d.events()) {
        if (e.type == headless::Event::Type::Effect) out.push_back(effectOp(e.sound));
    }
    return out;
}

std::vector<std::string> timeline(const headless::Driver& d) {
    std::vector<std::string> out;
    for (const headless::Event& e : d.events()) {
        switch (e.type) {
            case headless::Event::Type::Effect:
                out.push_back(effectOp(e.sound));
                break;
            case headless::Event::Type::Music:
                out.push_back("music " + e.sound.op);
                break;
            case headless::Event::Type::Host:
                out.push_back(e.name);
                break;
            case headless::Event::Type::Pause:
                out.push_back("Pause");
                break;
            case headless::Event::Type::Resume:
                out.push_back("Resume");
                break;
            case headless::Event::Type::Scene:
                out.push_back("scene " + e.name);
                break;
            // Other event types leave no entry, so an empty timeline speaks only for the six kinds
            // above.
            default:
                break;
        }
    }
    return out;
}

int hostCount(const headless::Driver& d, const std::string& method) {
    int n = 0;
    for (const std::string& m : d.hostMethods()) n += m == method;
    return n;
}

std::vector<Exit_PopUp_Ad_View*> popupsOf(setting_penal* panel) {
    std::vector<Exit_PopUp_Ad_View*> out;
    for (eng::Node* c : panel->getChildren()) {
        // The cast skips the buttons. A closed popup still counts while it remains a child, so a
        // test can find one popup after closing it.
        if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(c)) out.push_back(p);
    }
    return out;
}

void KitTest::SetUp() {
    d = launchRoom(&room);
    ASSERT_TRUE(d->launched());
    ASSERT_EQ(d->sceneName(), "KitRoom");
    // Creating a panel sends a stopAll, which would otherwise head each test's record.
    d->clearEvents();
    start_ = d->time();
}

void KitTest::TearDown() {
    d.reset();
}

double KitTest::elapsed() const {
    return d->time() - start_;
}

// The mark counts from start_, so a relative wait needs runTo(elapsed() + 1.0). The 1e-9 keeps a
// rounding shortfall, such as 0.4999999999 against 0.5, from costing one more frame.
void KitTest::runTo(double seconds) {
    while (elapsed() + 1e-9 < seconds) d->frames(1);
}

}  // namespace kit_testing

namespace kit_testing {

std::unique_ptr<eng::AssetSource> kitPicturesResized(
    const std::vector<std::pair<std::string, eng::Size2>>& resized) {
    auto a = std::make_unique<eng::MemoryAssetSource>();
    for (const auto& p : stand_in_assets::kKitPictures) a->addPicture(p.name, {p.width, p.height});
    // Added last so that a resized picture takes the place of the listed one with the same name.
    for (const auto& [name, size] : resized) a->addPicture(name, size);
    return a;
}

std::unique_ptr<headless::Driver> launchRoomWith(KitRoom** room,
                                                 std::unique_ptr<eng::AssetSource> assets) {
    // Tests leave soundPlay off or whichLevelSelected changed; without this the next launch would
    // start with those values.
    resetGlobals();
    // The lambda keeps the caller's pointer-to-pointer, so that variable must outlive any later
    // call of the builder.
    testing_support::setSceneBuilder([room]() -> eng::Scene* {
        eng::Scene* s = eng::Scene::create();
        KitRoom* r = KitRoom::create();
        s->addChild(r);
        *room = r;
        return s;
    });
    headless::Options o;
    o.framePixels = {1080, 1920};
    o.assets = std::move(assets);
    o.seed = 3;
    o.shutdown = &testing_support::testShutdown;
    auto d = std::make_unique<headless::Driver>(&testing_support::testInitEntry, std::move(o));
    d->frames(1);
    return d;
}

}  // namespace kit_testing
