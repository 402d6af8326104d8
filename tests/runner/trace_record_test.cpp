// The trace lines a tester reads: each record type's exact form, and the
// state record of a scene built for the purpose.
#include <gtest/gtest.h>

#include <sstream>

#include "app/globals.h"
#include "engine/motion/basic_actions.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "host/headless/trace.h"
#include "tests/engine/support.h"

namespace {

using headless::Event;

// Checks the trace's JSON text at three levels: single event records, the state record of a whole
// scene, and the order in which the writer puts them out. Events are built by hand, with this
// helper setting the type, time and frame and each case filling in what its type needs. The
// expected lines are compared in full, so key order, number format and left-out fields are all
// part of what is fixed here.
Event event(Event::Type type, double t, std::uint64_t frame) {
    Event e{type};
    e.t = t;
    e.frame = frame;
    return e;
}

struct RecordCase {
    const char* what;
    Event event;
    const char* line;
};

std::vector<RecordCase> recordCases() {
    std::vector<RecordCase> cases;
    // Times are rounded to three decimals, so 1.23456 is written as 1.235.
    Event scene = event(Event::Type::Scene, 1.23456, 74);
    scene.name = "MainScreen";
    scene.fade = 0.5f;
    cases.push_back({"scene", scene,
                     R"({"t":1.235,"frame":74,"type":"scene","name":"MainScreen","fade":0.5})"});

    Event play = event(Event::Type::Effect, 0.5, 30);
    // The volume set here does not appear in an effect's record, while the id does. Music below is
    // the other way round: volume, but no id.
    play.sound = {eng::SoundCall::Player::Effect, "play", "woosh-03.mp3", true, 3, 1.f};
    cases.push_back(
        {"effect play", play,
         R"({"t":0.5,"frame":30,"type":"effect","op":"play","file":"woosh-03.mp3","loop":true,"id":3})"});

    Event stop = event(Event::Type::Effect, 2, 120);
    // With an empty file name both file and loop are left out, and the id alone tells which sound
    // is meant.
    stop.sound = {eng::SoundCall::Player::Effect, "stop", "", false, 3, 0.f};
    cases.push_back(
        {"effect by id", stop, R"({"t":2,"frame":120,"type":"effect","op":"stop","id":3})"});

    Event all = event(Event::Type::Effect, 2, 120);
    // An id of 0 is left out as well, so a call on all effects carries nothing but its op.
    all.sound = {eng::SoundCall::Player::Effect, "pauseAll", "", false, 0, 0.f};
    cases.push_back({"effect all", all, R"({"t":2,"frame":120,"type":"effect","op":"pauseAll"})"});

    Event music = event(Event::Type::Music, 0, 0);
    music.sound = {eng::SoundCall::Player::Music, "play", "mainbg.mp3", true, 1, 0.5f};
    cases.push_back(
        {"music play", music,
         R"({"t":0,"frame":0,"type":"music","op":"play","file":"mainbg.mp3","loop":true,"volume":0.5})"});

    Event icon = event(Event::Type::Host, 3, 180);
    icon.name = "showIconAd";
    // No answer value means no answer key, which sets a void call apart from a query. The class
    // path is not written in either case.
    icon.host = {"com/x/Ads", "showIconAd", "(IIII)V", {647, 298, 100, -100}, std::nullopt};
    cases.push_back(
        {"host void", icon,
         R"({"t":3,"frame":180,"type":"host","method":"showIconAd","sig":"(IIII)V","args":[647,298,100,-100]})"});

    Event query = event(Event::Type::Host, 3, 180);
    query.name = "isIconLoaded";
    // An empty argument list is still written, as [].
    query.host = {"com/x/Ads", "isIconLoaded", "()Ljava/lang/String;", {}, std::string("NO")};
    cases.push_back(
        {"host query", query,
         R"({"t":3,"frame":180,"type":"host","method":"isIconLoaded","sig":"()Ljava/lang/String;","args":[],"answer":"NO"})"});

    Event log = event(Event::Type::Log, 0, 0);
    log.name = "main";
    log.text = "say \"hi\"\\\n\t\x01 \xC3\xA9 \xFF";
    cases.push_back(
        {"log", log,
         "{\"t\":0,\"frame\":0,\"type\":\"log\",\"tag\":\"main\",\"text\":\"say \\\"hi\\\"\\\\\\n"
         "\\t\\u0001 \xC3\xA9 \xEF\xBF\xBD\"}"});

    Event missing = event(Event::Type::Missing, 0.017, 1);
    missing.name = "nothere.png";
    cases.push_back(
        {"missing", missing, R"({"t":0.017,"frame":1,"type":"missing","file":"nothere.png"})"});
    cases.push_back(
        {"pause", event(Event::Type::Pause, 4, 240), R"({"t":4,"frame":240,"type":"pause"})"});
    // 4.0004 rounds to 4.000 and is written as 4, without trailing zeros.
    cases.push_back({"resume", event(Event::Type::Resume, 4.0004, 241),
                     R"({"t":4,"frame":241,"type":"resume"})"});
    return cases;
}

TEST(TraceRecord, EachTypeHasItsFields) {
    // The checks are not fatal, so one run reports every record that differs, each named by its
    // label.
    for (const RecordCase& c : recordCases()) {
        EXPECT_EQ(trace::eventRecord(c.event), c.line) << c.what;
    }
}

TEST(TraceRecord, StateListsTheSceneInDrawOrderWithDepths) {
    auto stage = testing_support::launchStage(testing_support::pictures({"a.png", "bar.png"}));
    eng::Layer* layer = stage.layer;

    eng::Sprite* a = eng::Sprite::create("a.png");
    a->setPosition(100, 200);
    a->setScale(2);
    // The 1 is the z order and the 5 the tag, as the expected record shows.
    layer->addChild(a, 1, 5);
    eng::Sprite* child = eng::Sprite::create("a.png");
    // Being at the middle, the child keeps its parent's world point (100,200) even though the
    // parent is scaled by 2. Its sx and sy stay 1 because the record gives each node's own scale.
    child->setPosition(50, 50);  // the middle of its parent
    a->addChild(child);
    eng::Sprite* behind = eng::Sprite::create("a.png");
    // Hidden nodes are listed too. This one is added after `a`, but its z of -1 must bring it out
    // first.
    behind->setVisible(false);
    behind->setOpacity(254);
    layer->addChild(behind, -1);
    eng::ProgressBar* bar = eng::ProgressBar::create(eng::Sprite::create("bar.png"));
    bar->setPercentage(40);
    layer->addChild(bar, 2);
    // No frame runs between this and the record, so the action is counted while x is still 100.
    a->runAction(eng::MoveBy::create(5, {10, 0}));
    whichLevelSelected = 3;
    soundPlay = true;

    const std::string s = trace::stateRecord(stage.d());
    // The globals outlive this test, so they are put back once the record is taken and before any
    // check.
    resetGlobals();

    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The time is one frame of 1/60 s, 0.01667, rounded to 0.017.
    EXPECT_EQ(s.rfind(R"({"t":0.017,"frame":1,"type":"state","scene":"TestLayer","paused":false,)"
                      R"("globals":{"whichLevelSelected":3,"WhichLevel":0,"WhichLevelLoad":0,)"
                      R"("open_check":0,"soundPlay":true},"nodes":[)",
                      0),
              0u)
        << s;
    // A node comes before its children, and siblings go by z: the layer, then -1, then 1 followed
    // at once by its own child at depth 2, then 2. Only the progress bar has a percent.
    const std::vector<std::string> nodes = {
        R"({"depth":0,"kind":"Layer","image":"","x":0,"y":0,"wx":384,"wy":512,"sx":1,"sy":1,)"
        R"("rot":0,"opacity":255,"visible":true,"tag":0,"z":0,"actions":0})",
        R"({"depth":1,"kind":"Sprite","image":"a.png","x":0,"y":0,"wx":0,"wy":0,"sx":1,"sy":1,)"
        R"("rot":0,"opacity":254,"visible":false,"tag":0,"z":-1,"actions":0})",
        R"({"depth":1,"kind":"Sprite","image":"a.png","x":100,"y":200,"wx":100,"wy":200,"sx":2,)"
        R"("sy":2,"rot":0,"opacity":255,"visible":true,"tag":5,"z":1,"actions":1})",
        R"({"depth":2,"kind":"Sprite","image":"a.png","x":50,"y":50,"wx":100,"wy":200,"sx":1,)"
        R"("sy":1,"rot":0,"opacity":255,"visible":true,"tag":0,"z":0,"actions":0})",
        R"({"depth":1,"kind":"ProgressBar","image":"bar.png","x":0,"y":0,"wx":0,"wy":0,"sx":1,)"
        R"("sy":1,"rot":0,"opacity":255,"visible":true,"tag":0,"z":2,"actions":0,"percent":40})",
    };
    std::string joined;
    for (const std::string& n : nodes) joined += (joined.empty() ? "" : ",") + n;
    // The opening and closing brackets are part of the searched text, so an extra node at either
    // end would fail the test.
    EXPECT_NE(s.find(R"("nodes":[)" + joined + "]}"), std::string::npos) << s;
}

TEST(TraceRecord, LabelsShowTheirText) {
    auto stage = testing_support::launchStage();
    eng::Label* label = eng::Label::createWithTTF("100 %", "fonts/arial.ttf", 30);
    stage.layer->addChild(label);
    // A label has no picture, so its text takes the image field.
    const std::string s = trace::stateRecord(stage.d());
    EXPECT_NE(s.find(R"("kind":"Label","image":"100 %")"), std::string::npos) << s;
}

TEST(TraceWriter, WritesEachEventOnceInOrder) {
    auto stage = testing_support::launchStage();
    std::ostringstream out;
    trace::Writer w(out);
    w.flush(stage.d());
    // Keeps whatever launching the stage produced, so that the later checks can cut it off and
    // look at new output only.
    const std::string first = out.str();
    w.flush(stage.d());
    EXPECT_EQ(out.str(), first);  // nothing new, nothing written twice
    eng::Director::instance().pause();
    // No flush comes between the pause and this call, so state itself must write the waiting pause
    // event, on its own line, ahead of the state record.
    w.state(stage.d());
    const std::string text = out.str().substr(first.size());
    EXPECT_EQ(text.rfind(R"({"t":0.017,"frame":1,"type":"pause"})"
                         "\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(R"("type":"state","scene":"TestLayer","paused":true)"), std::string::npos);
    EXPECT_TRUE(w.ok());
}

}  // namespace
