// With the same seed and the same fingers, a run repeats exactly: every frame
// draws the same and the record of sounds and scene changes is the same.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/listeners.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/line_canvas.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "tests/engine/support.h"

namespace {

using namespace eng;

// Both randomInt(0, 2) and random32() % 3 index this array, and play() registers the same three
// names as pictures, so the array, those ranges and that list must change together.
const char* const kPictures[] = {"a.png", "b.png", "c.png"};

// A busy little room: sprites placed and moved at random, a random sound on
// every touch, a line drawn along the finger, and a scene change by timer.
class Room : public Layer {
  public:
    static Room* create() { return makeNode<Room>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setName("Room");
        // Every draw below comes from the shared generator, so adding, dropping or moving one
        // shifts all later draws of the run. Two runs of one build still agree after such a
        // change.
        for (int i = 0; i < 12; ++i) {
            Sprite* s = Sprite::create(kPictures[randomInt(0, 2)]);
            // The compiler picks which of the two arguments is evaluated first, so one seed may
            // give different places under different compilers. The tests compare runs of the same
            // build, where the order is fixed.
            s->setPosition(float(randomInt(0, 768)), float(randomInt(0, 1024)));
            s->setRotation(float(randomInt(1, 360)));
            // One round lasts 0.1 to 0.9 s of moving, 0.5 s of jumping and 0.3 s of fading, at
            // most 1.7 s, so it has time to repeat before the room leaves at 2.5 s.
            s->runAction(RepeatForever::create(Sequence::create(
                {EaseBackInOut(MoveBy::create(0.1f * randomInt(1, 9), {float(randomInt(-50, 50)),
                                                                       float(randomInt(-50, 50))})),
                 JumpBy::create(0.5f, {0, 0}, float(randomInt(5, 8)), 2),
                 FadeTo::create(0.3f, static_cast<std::uint8_t>(randomInt(1, 255)))})));
            addChild(s, randomInt(-2, 2));
        }
        lines_ = LineCanvas::create();
        addChild(lines_, 5);
        auto* l = TouchOneByOneListener::create();
        l->onTouchBegan = [this](Touch* t, Event*) {
            // The remainder gives s0.mp3 to s12.mp3, the thirteen names play() registers.
            EffectPlayer::instance().playEffect("s" + std::to_string(random32() % 13) + ".mp3");
            Sprite* s = Sprite::create(kPictures[random32() % 3]);
            s->setPosition(t->getLocation());
            s->runAction(JumpBy::create(0.4f, {float(randomInt(-30, 30)), 0}, 20, 1));
            addChild(s);
            return true;
        };
        l->onTouchMoved = [this](Touch* t, Event*) {
            // The previous location is in view points with y down, while getLocation() is already
            // in the design with y up. Without the conversion the two ends of the segment would be
            // mirrored against each other.
            lines_->segment(Director::instance().convertToGL(t->getPreviousLocationInView()),
                            t->getLocation(), 5,
                            Color4{randomInt(1, 255) / 255.f, randomInt(1, 255) / 255.f, 1, 1});
        };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, this);
        // At 60 frames a second this falls near frame 150 of the 240 that play() runs. The next
        // room's own timer would need 2.5 s more, past the end of the recording.
        scheduleOnce(&Room::leave, 2.5f);
        return true;
    }
    void leave(float) {
        Scene* next = Scene::create();
        // The new room's init() runs here and goes on drawing from the same generator, so its
        // layout depends on how many draws the touches before it made.
        next->addChild(Room::create());
        Director::instance().replaceScene(next, 0.5f);
    }

  private:
    LineCanvas* lines_ = nullptr;
};

// One command becomes one line of text. The stream prints six significant digits, so smaller
// differences do not show: 0.1234567 and 0.1234568 both come out as 0.123457. Node addresses stay
// out because they can differ between runs.
std::string describe(const DrawList& list) {
    std::ostringstream o;
    for (const DrawCommand& c : list.commands) {
        o << int(c.kind) << ' ' << c.texture << ' ' << c.fade << ' ' << c.from.x << ',' << c.from.y
          << ' ' << c.to.x << ',' << c.to.y << ' ' << c.radius << ' ' << c.color.r << ';';
        for (const DrawVertex& v : c.vertices) {
            o << v.x << ',' << v.y << ',' << v.u << ',' << v.v << ',' << int(v.r) << ',' << int(v.g)
              << ',' << int(v.b) << ',' << int(v.a) << ' ';
        }
        o << '\n';
    }
    return o.str();
}

std::string describe(const headless::Event& e) {
    std::ostringstream o;
    // The type comes first and is followed by a space, which the counting in the test below relies
    // on. With the frame number in the text, an event that comes one frame late counts as a
    // difference.
    o << int(e.type) << ' ' << e.frame << ' ' << e.name << ' ' << e.fade << ' ' << e.sound.op << ' '
      << e.sound.file << ' ' << e.sound.id << ' ' << e.text;
    return o.str();
}

struct Recording {
    std::vector<std::string> frames;
    std::vector<std::string> events;
};

Recording play(std::uint32_t seed) {
    auto assets = testing_support::pictures({"a.png", "b.png", "c.png"}, 64);
    for (int i = 0; i < 13; ++i) assets->addBytes("s" + std::to_string(i) + ".mp3", {1});
    auto d = testing_support::launch(
        [] {
            Scene* s = Scene::create();
            s->addChild(Room::create());
            return s;
        },
        std::move(assets), {1080, 1920}, seed);
    Recording run;
    auto frame = [&] {
        d->frames(1);
        // The renderer holds just the latest draw list, so it is turned into text before the next
        // frame replaces it.
        run.frames.push_back(describe(d->renderer().last));
    };
    // The run lasts 4 s. Fingers go down at frames 5, 42, 79, 116, 153, 190 and 227, move four
    // frames later and lift five after that. At i = 42 the finger lands on (126, 294).
    for (int i = 0; i < 240; ++i) {
        if (i % 37 == 5) d->down(float(i * 3 % 768), float(i * 7 % 1024));
        if (i % 37 == 9) d->move(float(i * 5 % 768), float(i * 2 % 1024));
        if (i % 37 == 14) d->up(float(i * 5 % 768), float(i * 2 % 1024));
        if (i == 100) d->backKey();
        frame();
    }
    for (const headless::Event& e : d->events()) run.events.push_back(describe(e));
    return run;
}

TEST(Determinism, SameSeedAndInputsGiveTheSameFramesAndRecord) {
    const Recording first = play(42);
    const Recording second = play(42);
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i) {
        // Stops at the first frame that differs, since the frames after it would most likely
        // differ too and bury the cause.
        ASSERT_EQ(first.frames[i], second.frames[i]) << "frame " << i;
    }
    EXPECT_EQ(first.events, second.events);
    // The run did something worth repeating: sounds, a scene change, lines.
    int effects = 0, scenes = 0;
    for (const std::string& e : first.events) {
        // rfind with position 0 is a prefix test. The added space keeps type 1 from matching a
        // type such as 12.
        if (e.rfind(std::to_string(int(headless::Event::Type::Effect)) + " ", 0) == 0) ++effects;
        if (e.rfind(std::to_string(int(headless::Event::Type::Scene)) + " ", 0) == 0) ++scenes;
    }
    // Seven touches are made, but the one at frame 153 falls into the fade that starts near frame
    // 150 and blocks input, so the bound leaves some room.
    EXPECT_GE(effects, 5);
    // The launch scene counts as one and the timed change to the next room as the other.
    EXPECT_GE(scenes, 2);
}

TEST(Determinism, AnotherSeedGivesAnotherRun) {
    // Guards the test above, which would also pass if the seed were ignored or the frames held
    // nothing random.
    EXPECT_NE(play(42).frames, play(43).frames);
}

}  // namespace
