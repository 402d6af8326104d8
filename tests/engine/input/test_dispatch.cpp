// Touches and keys as a child's fingers reach them: who is asked first, who
// keeps a touch, and when nothing is delivered at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/listeners.h"
#include "engine/scene/button.h"
#include "engine/scene/sprite.h"
#include "tests/engine/support.h"

namespace {

using eng::Director;
using eng::Node;
using eng::TouchPhase;
using testing_support::launchStage;
using testing_support::pictures;
using Log = std::vector<std::string>;

eng::EventDispatcher& dispatcher() {
    return Director::instance().getEventDispatcher();
}

// A per-touch listener on `node` that logs "<name> <phase> <id>".
eng::TouchOneByOneListener* logTouches(Node* node, const std::string& name, Log& log,
                                       bool claim = true, bool swallow = false,
                                       bool withCancel = true) {
    // The callbacks run long after this function has returned, so they copy the name but refer to
    // the caller's log, which must still exist whenever a touch is delivered.
    auto* l = eng::TouchOneByOneListener::create();
    l->setSwallowTouches(swallow);
    auto line = [&log, name](const char* phase, eng::Touch* t) {
        log.push_back(name + " " + phase + " " + std::to_string(t->getId()));
    };
    // The line is written before the answer is given, so a listener that refuses still shows a
    // "began" in the log, but no later phase.
    l->onTouchBegan = [line, claim](eng::Touch* t, eng::Event*) {
        line("began", t);
        return claim;
    };
    l->onTouchMoved = [line](eng::Touch* t, eng::Event*) { line("moved", t); };
    l->onTouchEnded = [line](eng::Touch* t, eng::Event*) { line("ended", t); };
    // With withCancel false the handler stays empty, which is the case the CancelledTouch test
    // needs.
    if (withCancel) {
        l->onTouchCancelled = [line](eng::Touch* t, eng::Event*) { line("cancelled", t); };
    }
    dispatcher().addEventListenerWithSceneGraphPriority(l, node);
    return l;
}

// A batch listener on `node` that logs "<name> <phase> <ids...>".
eng::TouchAllAtOnceListener* logBatch(Node* node, const std::string& name, Log& log) {
    auto* l = eng::TouchAllAtOnceListener::create();
    // Builds one callback for each phase. The phase is kept as a bare pointer, which is fine for
    // the string literals passed below.
    auto handler = [&log, name](const char* phase) {
        return [&log, name, phase](const std::vector<eng::Touch*>& ts, eng::Event*) {
            std::string s = name + " " + phase;
            // The ids are written in the order of the list, so the log also shows how the
            // dispatcher ordered the touches.
            for (eng::Touch* t : ts) s += " " + std::to_string(t->getId());
            log.push_back(s);
        };
    };
    l->onTouchesBegan = handler("began");
    l->onTouchesMoved = handler("moved");
    l->onTouchesEnded = handler("ended");
    l->onTouchesCancelled = handler("cancelled");
    dispatcher().addEventListenerWithSceneGraphPriority(l, node);
    return l;
}

// The button's callback is given no touch, so its lines carry no id: "b began", where a listener
// logs "layer began 0".
eng::Button* logButton(Node* parent, const std::string& name, Log& log, eng::Vec2 at) {
    eng::Button* b = eng::Button::create("button.png", "button.png");
    b->setPosition(at);
    b->addTouchEventListener([&log, name](eng::Ref*, eng::Button::TouchEventType type) {
        // Indexed by the number of the event type, so the order of the words must follow the order
        // of that enum.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        log.push_back(name + " " + names[static_cast<int>(type)]);
    });
    parent->addChild(b);
    return b;
}

// Nodes of equal z are drawn in the order they were added, so a later plain node is asked for
// touches before an earlier one.
Node* plainNode(Node* parent, int z = 0) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
}

// The rotated cases tell the button's own rect from its upright box. Turned by 45 degrees, the box
// reaches about 70.7 from the centre. A touch 45 to the right becomes about 31.8 along each of the
// button's axes, within 50, and hits. A touch 60 right and 60 up lies about 84.9 along a single
// axis, so it misses although it is inside the box.
TEST(ButtonHitTest, UsesTheButtonsOwnRectAndNeedsAReachableButton) {
    // The button is 100 x 100, centred on (200, 200) in a plain holder.
    struct Case {
        const char* what;
        // Runs once the button is in the tree and before the tap. Null leaves the button as built
        // and must be tested for, because calling an empty std::function throws.
        std::function<void(eng::Button*, Node* holder)> setUp;
        eng::Vec2 touch;
        bool hits;
    } cases[] = {
        {"centre", nullptr, {200, 200}, true},
        {"bottom-left corner, edges are closed", nullptr, {150, 150}, true},
        {"just outside", nullptr, {250.5f, 200}, false},
        {"rotated 45: inside its own rect",
         [](eng::Button* b, Node*) { b->setRotation(45); },
         {245, 200},
         true},
        {"rotated 45: inside the box but off the rect",
         [](eng::Button* b, Node*) { b->setRotation(45); },
         {200 + 60, 200 + 60},
         false},
        {"scaled 2", [](eng::Button* b, Node*) { b->setScale(2); }, {290, 290}, true},
        {"scale 0", [](eng::Button* b, Node*) { b->setScale(0); }, {200, 200}, false},
        {"scale x 0", [](eng::Button* b, Node*) { b->setScaleX(0); }, {200, 200}, false},
        {"transparent still hits",
         [](eng::Button* b, Node*) { b->setOpacity(0); },
         {200, 200},
         true},
        {"hidden", [](eng::Button* b, Node*) { b->setVisible(false); }, {200, 200}, false},
        {"hidden ancestor", [](eng::Button*, Node* h) { h->setVisible(false); }, {200, 200}, false},
        {"disabled", [](eng::Button* b, Node*) { b->setEnabled(false); }, {200, 200}, false},
        {"moved holder", [](eng::Button*, Node* h) { h->setPosition(100, 0); }, {300, 200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each case keeps a rotation, scale or switch from reaching the next one.
        auto st = launchStage(pictures({"button.png"}));
        Log log;
        Node* holder = plainNode(st.layer);
        eng::Button* b = logButton(holder, "b", log, {200, 200});
        if (c.setUp) c.setUp(b, holder);
        st.d().tap(c.touch.x, c.touch.y);
        EXPECT_EQ(log, c.hits ? (Log{"b began", "b ended"}) : Log{});
    }
}

TEST(ButtonHitTest, ADisabledButtonAncestorBlocksItsChildButton) {
    auto st = launchStage(pictures({"button.png"}));
    Log log;
    eng::Button* outer = logButton(st.layer, "outer", log, {200, 200});
    // The outer button covers 150 to 250 both ways and a child is placed from its parent's
    // bottom-left corner, so 150 + 50 puts the inner one at 200 too.
    eng::Button* inner = logButton(outer, "inner", log, {50, 50});  // same place on screen
    // The inner button is itself still enabled, so an empty log shows that the whole chain of
    // parents is looked at. Once the outer one is enabled again, the inner one is asked first and
    // keeps the touch.
    outer->setEnabled(false);
    st.d().tap(200, 200);
    EXPECT_EQ(log, Log{});
    outer->setEnabled(true);
    st.d().tap(200, 200);
    EXPECT_EQ(log, (Log{"inner began", "inner ended"}));
    (void)inner;
}

TEST(Swallowing, AButtonKeepsItsTouchesFromLowerPerTouchAndBatchListeners) {
    auto st = launchStage(pictures({"button.png"}));
    Log log;
    // The layer and its batch listener are added before the button, and the layer's own listener
    // claims without swallowing, so the silence of both below is the button's doing.
    logTouches(st.layer, "layer", log);
    logBatch(st.layer, "batch", log);
    logButton(st.layer, "button", log, {200, 200});

    // Down, move and up are each followed by a frame here, while the log is checked straight after
    // a tap.
    st.d().down(200, 200);
    st.d().frames(1);
    st.d().move(210, 205);
    st.d().frames(1);
    st.d().up(210, 205);
    st.d().frames(1);
    EXPECT_EQ(log, (Log{"button began", "button moved", "button ended"}));

    log.clear();
    st.d().tap(600, 600);  // off the button: everyone below hears it
    EXPECT_EQ(log, (Log{"layer began 0", "batch began 0", "layer ended 0", "batch ended 0"}));
}

// The nodes are asked from the last drawn to the first: top, mid, low. A refusal ends the matter
// for top, so it has no "ended" line. A claim without swallowing lets the touch go on to low, and
// the two then share its end.
TEST(Swallowing, ARefusedTouchGoesOnAndANonSwallowingClaimShares) {
    auto st = launchStage();
    Log log;
    Node* low = plainNode(st.layer);
    Node* mid = plainNode(st.layer);
    Node* top = plainNode(st.layer);
    logTouches(low, "low", log, true, true);
    logTouches(mid, "mid", log, true, false);  // claims, shares
    logTouches(top, "top", log, false, true);  // refuses
    // Missing from the expected log because low swallows the touch before any batch listener is
    // asked.
    logBatch(st.layer, "batch", log);
    st.d().tap(10, 10);
    EXPECT_EQ(log,
              (Log{"top began 0", "mid began 0", "low began 0", "mid ended 0", "low ended 0"}));
}

TEST(ListenerPriority, ReverseDrawOrderAndEveryPerTouchListenerBeforeAnyBatchListener) {
    // Layer children: a (z 0) with c (z -1) and e (z 1), then b (z 0).
    // Draw order: layer, c, a, e, b.
    struct Case {
        const char* what;
        // Applied after all listeners are added, so the order has to be worked out from the tree
        // at the touch. Giving a the z of 0 it already has still moves it behind b in the list of
        // equals; it is then drawn later, and its whole branch is asked before b.
        std::function<void(Node* a, Node* b)> change;
        // The nodes in the order they should be asked, the last drawn first.
        Log order;
    } cases[] = {
        {"as built", nullptr, {"b", "e", "a", "c", "layer"}},
        {"b behind its parent",
         [](Node*, Node* b) { b->setLocalZOrder(-1); },
         {"e", "a", "c", "layer", "b"}},
        {"a re-zoned goes last among equals",
         [](Node* a, Node*) { a->setLocalZOrder(0); },
         {"e", "a", "c", "b", "layer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage();
        Log log;
        Node* a = plainNode(st.layer);
        // Called cc because c is the case of the loop; its lines are still logged as "c".
        Node* cc = plainNode(a, -1);
        Node* e = plainNode(a, 1);
        Node* b = plainNode(st.layer);
        // The batch listeners are added first and still expected last, so the order of adding
        // cannot be what decides.
        logBatch(b, "batch-b", log);
        logBatch(st.layer, "batch-layer", log);
        logTouches(st.layer, "layer", log);
        logTouches(cc, "c", log);
        logTouches(a, "a", log);
        logTouches(e, "e", log);
        logTouches(b, "b", log);
        if (c.change) c.change(a, b);
        st.d().down(5, 5);
        st.d().frames(1);
        // For the tree as built this gives b, e, a, c, layer, then batch-b and batch-layer. No
        // listener swallows, so all of them hear the one touch.
        Log expected;
        for (const std::string& n : c.order) expected.push_back(n + " began 0");
        // Batch listeners follow the same node order, after all per-touch ones.
        for (const std::string& n : c.order) {
            if (n == "b" || n == "layer") expected.push_back("batch-" + n + " began 0");
        }
        EXPECT_EQ(log, expected);
    }
}

// The same listeners asked again after each change to the tree or to the
// listeners: every touch sees the tree as it stands at that touch.
TEST(ListenerPriority, EachTouchFollowsTheTreeAndTheListenersAsTheyAreThen) {
    auto st = launchStage();
    Log log;
    Node* a = plainNode(st.layer);
    Node* b = plainNode(st.layer);
    Node* c = plainNode(a);
    logTouches(a, "a", log);
    eng::TouchOneByOneListener* bl = logTouches(b, "b", log);
    logTouches(c, "c", log);
    // Answers who heard the start of a fresh tap, in order. It keeps the first letter of each
    // line, so the listeners in this test need names of one letter.
    auto began = [&] {
        log.clear();
        st.d().tap(5, 5);
        Log heard;
        for (const std::string& line : log) {
            if (line.find("began") != std::string::npos) heard.push_back(line.substr(0, 1));
        }
        return heard;
    };
    // c is a child of a with z 0, so it is drawn after its parent and asked before it.
    EXPECT_EQ(began(), (Log{"b", "c", "a"}));
    // Raising a above b carries its child along, so c and a both move ahead of b.
    a->setLocalZOrder(1);
    EXPECT_EQ(began(), (Log{"c", "a", "b"}));
    bl->setEnabled(false);
    EXPECT_EQ(began(), (Log{"c", "a"}));
    bl->setEnabled(true);
    // Removing c drops its parent's hold on it, so the test takes its own first. The release
    // further down comes only after b has taken c in; without the retain, c could be gone before
    // it is added again.
    c->retain();
    c->removeFromParent();
    EXPECT_EQ(began(), (Log{"a", "b"}));
    b->addChild(c);
    c->release();
    // a still has z 1 and comes first, and c now goes before its new parent b.
    EXPECT_EQ(began(), (Log{"a", "c", "b"}));
    Node* d = plainNode(st.layer, 2);
    logTouches(d, "d", log);
    EXPECT_EQ(began(), (Log{"d", "a", "c", "b"}));
    // Removing b's listener leaves b in the tree, and c beneath it is still asked.
    dispatcher().removeEventListener(bl);
    EXPECT_EQ(began(), (Log{"d", "a", "c"}));
}

TEST(BatchListener, ListsFollowTheHostsPointerOrderAndSkipSwallowedOnes) {
    auto st = launchStage(pictures({"button.png"}));
    Log log;
    logBatch(st.layer, "batch", log);
    logButton(st.layer, "button", log, {200, 200});
    Director& d = Director::instance();
    // Touches posted to the Director are in the host's pixels, while the button is placed in stage
    // units, so the points are converted first.
    const eng::Vec2 onButton = st.d().toPixels(200, 200), off = st.d().toPixels(600, 600),
                    off2 = st.d().toPixels(500, 100);
    // Pointer 1 goes to the button and drops out of the batch list. The other two keep the order
    // in which they were posted, 3 before 2, and are not sorted by id.
    d.postTouches(TouchPhase::Began, {{3, off}, {1, onButton}, {2, off2}});
    st.d().frames(1);
    // Pointer 3 is still down but not in this post, so the batch listener hears of 2 alone.
    d.postTouches(TouchPhase::Moved, {{2, off2}, {1, onButton}});
    st.d().frames(1);
    d.postTouches(TouchPhase::Ended, {{1, onButton}, {3, off}});
    st.d().frames(1);
    EXPECT_EQ(log, (Log{"button began", "batch began 3 2", "button moved", "batch moved 2",
                        "button ended", "batch ended 3"}));
}

TEST(CancelledTouch, WithNoCancelHandlerNothingHappens) {
    auto st = launchStage();
    Log log;
    logBatch(st.layer, "batch", log);
    // Sits on a child of the layer, so it is asked before the batch listener and swallows the
    // touch. The batch listener therefore hears neither the start nor the cancel.
    logTouches(plainNode(st.layer), "swallower", log, true, true, /*withCancel=*/false);
    st.d().down(10, 10);
    st.d().frames(1);
    st.d().cancel(10, 10);
    st.d().frames(1);
    EXPECT_EQ(log, Log{"swallower began 0"});
    // The cancelled touch is over: a new one starts afresh.
    st.d().tap(10, 10);
    // The log was not cleared, so its first line is still the start of the cancelled touch.
    EXPECT_EQ(log, (Log{"swallower began 0", "swallower began 0", "swallower ended 0"}));
}

TEST(GlobalDispatchSwitch, OffDeliversNothingOnDeliversAgain) {
    auto st = launchStage();
    Log log;
    logTouches(st.layer, "touch", log);
    logBatch(st.layer, "batch", log);
    auto* keys = eng::KeyboardListener::create();
    // Only the release has a handler, so one back key gives a single "key 6".
    keys->onKeyReleased = [&log](int code, eng::Event*) {
        log.push_back("key " + std::to_string(code));
    };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, st.layer);

    dispatcher().setEnabled(false);
    st.d().tap(10, 10);
    st.d().backKey();
    // The frame runs with dispatch still off, so the tap and the key have had their chance before
    // the log is checked. The later log has one set of lines, which shows that they were dropped
    // and not held back.
    st.d().frames(1);
    EXPECT_EQ(log, Log{});

    dispatcher().setEnabled(true);
    st.d().tap(10, 10);
    st.d().backKey();
    st.d().frames(1);
    EXPECT_EQ(log,
              (Log{"touch began 0", "batch began 0", "touch ended 0", "batch ended 0", "key 6"}));
}

TEST(GlobalDispatchSwitch, AClaimLostWhileOffDoesNotCatchTheNextTouchOfThatPointer) {
    auto st = launchStage();
    Log log;
    bool claim = true;
    auto* l = eng::TouchOneByOneListener::create();
    l->setSwallowTouches(true);
    // Refers to claim rather than copying it, so the test can change the answer between two
    // touches.
    l->onTouchBegan = [&](eng::Touch*, eng::Event*) { return claim; };
    l->onTouchEnded = [&](eng::Touch*, eng::Event*) { log.push_back("swallower ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(l, plainNode(st.layer));
    logBatch(st.layer, "batch", log);

    // The swallower claims pointer 0 and has no line for it, so the log is still empty when
    // dispatch is switched off.
    st.d().down(10, 10);
    st.d().frames(1);
    dispatcher().setEnabled(false);  // its end never arrives
    st.d().up(10, 10);
    st.d().frames(1);
    dispatcher().setEnabled(true);

    claim = false;  // the next touch of pointer 0 is refused
    st.d().tap(10, 10);
    // Were the old claim still standing, the end of this tap would add "swallower ended". A
    // refused touch is not swallowed, so the batch listener hears both its start and its end.
    EXPECT_EQ(log, (Log{"batch began 0", "batch ended 0"}));
}

TEST(Keys, EveryRunningKeyListenerGetsPressedAndReleasedBackKey) {
    auto st = launchStage();
    Log log;
    for (const char* name : {"room", "panel"}) {
        auto* k = eng::KeyboardListener::create();
        const std::string n = name;
        k->onKeyPressed = [&log, n](int c, eng::Event*) {
            log.push_back(n + " pressed " + std::to_string(c));
        };
        k->onKeyReleased = [&log, n](int c, eng::Event*) {
            log.push_back(n + " released " + std::to_string(c));
        };
        // Each listener has a node of its own. The panel's is added last, so it is asked first, as
        // with touches, but a key is not kept by the first that hears it.
        dispatcher().addEventListenerWithSceneGraphPriority(k, plainNode(st.layer));
    }
    // A listener of a node outside the running tree hears nothing.
    Node* loose = Node::create();
    auto* k = eng::KeyboardListener::create();
    k->onKeyReleased = [&log](int, eng::Event*) { log.push_back("loose"); };
    dispatcher().addEventListenerWithSceneGraphPriority(k, loose);
    // No parent holds this node, so the test holds it through the frame and lets go at the end.
    loose->retain();

    st.d().backKey();
    st.d().frames(1);
    // Both listeners hear the press before either hears the release.
    EXPECT_EQ(log,
              (Log{"panel pressed 6", "room pressed 6", "panel released 6", "room released 6"}));
    loose->release();
}

TEST(Paused, TouchesAndKeysAreStillDelivered) {
    auto st = launchStage(pictures({"button.png"}));
    Log log;
    logButton(st.layer, "button", log, {200, 200});
    auto* k = eng::KeyboardListener::create();
    k->onKeyReleased = [&log](int c, eng::Event*) { log.push_back("key " + std::to_string(c)); };
    dispatcher().addEventListenerWithSceneGraphPriority(k, st.layer);

    Director::instance().pause();
    // The button hears the tap although the Director is paused, and the last check makes sure that
    // input has not ended the pause.
    st.d().tap(200, 200);
    st.d().backKey();
    st.d().frames(1);
    EXPECT_EQ(log, (Log{"button began", "button ended", "key 6"}));
    EXPECT_TRUE(Director::instance().isPaused());
}

TEST(LayerSwitches, TouchAndKeySwitchesClaimNothing) {
    auto st = launchStage();
    Log log;
    // Drawn behind the layer and so asked after it: if switching touches on made the layer claim
    // or swallow, this listener would hear nothing.
    logTouches(plainNode(st.layer, -1), "below", log);
    st.layer->setTouchEnabled(true);
    st.layer->setKeyboardEnabled(true);
    st.d().tap(10, 10);
    st.d().backKey();
    st.d().frames(1);
    EXPECT_EQ(log, (Log{"below began 0", "below ended 0"}));
}

}  // namespace
