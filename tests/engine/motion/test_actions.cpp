// Actions as a child sees them move: where they start, where they end, how
// long frames are spent, and how two motions on one node add up.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/listeners.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/motion/easing.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "tests/engine/support.h"

namespace {

using namespace eng;
using testing_support::launchStage;
using testing_support::pictures;

// The parent's hold keeps the node alive, so the raw pointer stays usable until the node is
// removed from its parent or the stage goes. A test that takes a node out and goes on using it has
// to retain it first.
Node* addNode(Node* parent, Vec2 at = {}) {
    Node* n = Node::create();
    n->setPosition(at);
    parent->addChild(n);
    return n;
}

// Spends the whole of dt in a single pass of the main loop, where frames() goes in steps of 1/60
// s. This is how a test makes several cycles of one action fall into the same frame.
void longFrame(double dt) {
    Director::instance().mainLoop(dt);
}

TEST(ActionStart, StartValuesAreTakenWhenTheActionOrItsSequenceTurnBegins) {
    // Each case runs an action, then changes the node at once; the value is
    // read at 0.75 s and after the end.
    struct Case {
        const char* what;
        // Starts the action first and changes the node second. An action that read its start value
        // on creation, or as soon as its sequence was run, would miss the change and fail at the
        // middle value.
        std::function<void(Node*)> run;
        std::function<float(Node*)> read;
        // At 0.75 s the second action of 0.5 s is half way. The fade then stands at 1 + 254 / 2 =
        // 128, and the turn at 90 + 45 = 135.
        float mid, end;
    } cases[] = {
        {"a delayed fade-to starts from the opacity set meanwhile",
         [](Node* n) {
             n->runAction(Sequence::create({DelayTime::create(0.5f), FadeTo::create(0.5f, 255)}));
             n->setOpacity(1);
         },
         [](Node* n) { return float(n->getOpacity()); }, 128, 255},
        {"a delayed scale-to starts from the scale set meanwhile",
         [](Node* n) {
             n->runAction(Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.5f, 1)}));
             n->setScale(0);
         },
         [](Node* n) { return n->getScale(); }, 0.5f, 1},
        {"a move-to moves on from where the move before left the node",
         [](Node* n) {
             // The first move ends at (100, 0), so the second one covers only y. Half way through,
             // that is 50.
             n->runAction(Sequence::create(
                 {MoveBy::create(0.5f, {100, 0}), MoveTo::create(0.5f, {100, 100})}));
         },
         [](Node* n) { return n->getPositionY(); }, 50, 100},
        {"a delayed rotate-by turns from the angle set meanwhile",
         [](Node* n) {
             n->runAction(Sequence::create({DelayTime::create(0.5f), RotateBy::create(0.5f, 90)}));
             n->setRotation(90);
         },
         [](Node* n) { return n->getRotation(); }, 135, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage();
        Node* n = addNode(st.layer);
        c.run(n);
        st.d().frames(45);
        // Two percent of the middle value leaves room for whole opacity steps and float rounding.
        // The small constant keeps the tolerance from shrinking to nothing for values near zero.
        EXPECT_NEAR(c.read(n), c.mid, std::abs(c.mid) * 0.02f + 1e-3f);
        // 65 frames in all are about 1.08 s, a little past the full second, so the exact
        // comparison below doesn't depend on which frame closes the sequence.
        st.d().frames(20);
        EXPECT_EQ(c.read(n), c.end);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST(ActionEnd, EveryActionEndsExactlyOnItsEndValue) {
    struct Case {
        const char* what;
        // May be null, in which case the node keeps the values it was created with.
        std::function<void(Node*)> set;
        // A factory and not a finished action: the table is built before any stage is launched,
        // and each action has to be created on the stage of its own case.
        std::function<Action*()> action;
        std::function<float(Node*)> read;
        float end;
    } cases[] = {
        {"scale-to 1 with back-out", [](Node* n) { n->setScale(0); },
         [] { return EaseBackOut(ScaleTo::create(0.37f, 1)); },
         [](Node* n) { return n->getScaleX(); }, 1.f},
        {"scale-to 0 with back-in", nullptr, [] { return EaseBackIn(ScaleTo::create(0.37f, 0)); },
         [](Node* n) { return n->getScaleY(); }, 0.f},
        {"scale-to 1 with in-out back", [](Node* n) { n->setScale(0.2f); },
         [] { return EaseBackInOut(ScaleTo::create(0.61f, 1)); },
         [](Node* n) { return n->getScaleX(); }, 1.f},
        {"scale-to 1 with elastic out", [](Node* n) { n->setScale(0); },
         [] { return EaseElasticOut(ScaleTo::create(0.83f, 1)); },
         [](Node* n) { return n->getScaleX(); }, 1.f},
        {"move-to with back-in", nullptr,
         [] {
             return EaseBackIn(MoveTo::create(0.7f, {123.4f, 567.8f}));
         },
         [](Node* n) { return n->getPositionX(); }, 123.4f},
        {"move-by from an odd start", [](Node* n) { n->setPosition(0.1f, 0.2f); },
         [] {
             // The expected end is written as the same float sum, 0.1f + 0.7f, and not as 0.8f,
             // because the comparison is exact and the two may differ in the last bit.
             return MoveBy::create(0.45f, {0.7f, 0.3f});
         },
         [](Node* n) { return n->getPositionX(); }, 0.1f + 0.7f},
        {"jump-to with back-in", [](Node* n) { n->setPosition(17, 3); },
         [] {
             // Reads y, the axis the arcs act on: after three jumps of height 80 nothing of the
             // arc may be left over on top of 40.7.
             return EaseBackIn(JumpTo::create(0.55f, {300.3f, 40.7f}, 80, 3));
         },
         [](Node* n) { return n->getPositionY(); }, 40.7f},
        {"rotate-by", [](Node* n) { n->setRotation(10); },
         [] { return RotateBy::create(0.33f, 33.3f); }, [](Node* n) { return n->getRotation(); },
         10.f + 33.3f},
        {"rotate-to 720 with elastic in-out", nullptr,
         [] { return EaseElasticInOut(RotateTo::create(0.41f, 720)); },
         [](Node* n) { return n->getRotation(); }, 720.f},
        {"fade-to with elastic in-out", nullptr,
         [] { return EaseElasticInOut(FadeTo::create(0.29f, 180)); },
         [](Node* n) { return float(n->getOpacity()); }, 180.f},
        {"fade-out", nullptr, [] { return FadeOut::create(0.3f); },
         [](Node* n) { return float(n->getOpacity()); }, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage();
        Node* n = addNode(st.layer);
        if (c.set) c.set(n);
        n->runAction(c.action());
        // Longer than the slowest case, which takes 0.83 s.
        st.d().wait(1.0);
        // Compared without a tolerance on purpose. An eased curve that stopped just short of 1, or
        // steps that summed up with rounding errors, would show here.
        EXPECT_EQ(c.read(n), c.end);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST(ActionEnd, AProgressBarEndsExactlyOnItsPercentage) {
    auto st = launchStage(pictures({"bar.png"}));
    ProgressBar* bar = ProgressBar::create(Sprite::create("bar.png"));
    st.layer->addChild(bar);
    bar->setPercentage(12.5f);
    bar->runAction(EaseBackOut(ProgressTo::create(0.43f, 100)));
    // 13 frames are about 0.22 s, half way through the 0.43 s. The check asks only that the bar
    // has left its start value, which shows that the end isn't reached by a single jump from a bar
    // that stood still.
    st.d().frames(13);
    EXPECT_GT(bar->getPercentage(), 12.5f);
    st.d().wait(1.0);
    EXPECT_EQ(bar->getPercentage(), 100.f);
}

TEST(ActionCount, IncludesLeadingDelaysAndDropsAnActionInTheStepItEnds) {
    auto st = launchStage();
    Node* n = addNode(st.layer);
    Node* waiting = addNode(st.layer);
    n->runAction(MoveBy::create(0.5f, {10, 0}));
    // The whole sequence counts as one action, also while only its delay is running. The call
    // function takes no time, so it runs in the step that ends the delay and the sequence ends
    // there too.
    waiting->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([] {})}));
    Node* pause = addNode(st.layer);
    pause->runAction(DelayTime::create(0.5f));
    // 29 frames are about 0.483 s, the last frame in which all three are still due to run.
    st.d().frames(29);
    for (Node* x : {n, waiting, pause}) EXPECT_EQ(x->getNumberOfRunningActions(), 1u);
    st.d().frames(1);  // 30 frames of 1/60 s reach 0.5 s
    for (Node* x : {n, waiting, pause}) EXPECT_EQ(x->getNumberOfRunningActions(), 0u);
}

TEST(ActionTargets, AreTheNodesWithLiveActionsInTheOrderTheyGotThem) {
    auto st = launchStage();
    Node* later = addNode(st.layer);
    Node* first = addNode(st.layer);
    addNode(st.layer);  // one without actions
    Node* stopped = addNode(st.layer);
    // The nodes were added as later, first, but get their actions the other way round. The
    // expected list follows the actions and not the order among the children.
    first->runAction(MoveBy::create(0.5f, {10, 0}));
    later->runAction(DelayTime::create(1.f));
    stopped->runAction(DelayTime::create(1.f));
    // Takes the node off the list at once: the check below comes before any frame has run.
    stopped->stopAllActions();
    using Targets = std::vector<const Node*>;
    EXPECT_EQ(Director::instance().getActionManager().targets(), (Targets{first, later}));
    st.d().frames(30);  // the move ends at 0.5 s
    EXPECT_EQ(Director::instance().getActionManager().targets(), Targets{later});
}

TEST(ActionOrder, NodesStepInTheOrderTheyGotActionsAndOneWhoseActionsEndedComesLast) {
    auto st = launchStage();
    std::string steps;
    auto logEach = [&steps](char who) {
        // A repeated body without duration runs once a frame, so each letter in the log stands for
        // one step of its node.
        return RepeatForever::create(CallFunc::create([&steps, who] { steps += who; }));
    };
    Node* a = addNode(st.layer);
    Node* b = addNode(st.layer);
    Node* c = addNode(st.layer);
    a->runAction(logEach('a'));
    // A single call and no repeat, so b has no action left after the first frame and gives up its
    // place between a and c.
    b->runAction(CallFunc::create([&steps] { steps += 'b'; }));
    c->runAction(logEach('c'));
    st.d().frames(1);
    EXPECT_EQ(steps, "abc");
    // Joining again puts b behind c. Two frames then log "acb" twice, where a kept place would
    // have given "abcabc".
    b->runAction(logEach('b'));
    steps.clear();
    st.d().frames(2);
    EXPECT_EQ(steps, "acbacb");
}

// The runner lets go of an action in the frame it is stopped, whoever stops
// it and whether or not its node still runs.
TEST(StopOne, AnActionStoppedDuringAFrameIsLetGoInThatFrame) {
    auto st = launchStage();
    Node* first = addNode(st.layer);
    Node* away = addNode(st.layer);
    Node* stopper = addNode(st.layer);
    Action* early = first->runAction(RepeatForever::create(DelayTime::create(1.f)));
    Action* idle = away->runAction(RepeatForever::create(DelayTime::create(1.f)));
    // The test's own hold lets the counts be read after the runner has let go. Without it,
    // stopping could free the actions and the pointers would dangle.
    early->retain();
    idle->retain();
    // Needed before removeFromParent, which gives up the parent's hold. The call function below
    // still uses the node.
    away->retain();
    away->removeFromParent();
    st.d().frames(1);
    // Stopped by a later node's step, after the first node's actions ran.
    stopper->runAction(CallFunc::create([first, away, early, idle] {
        first->stopAction(early);
        away->stopAction(idle);
    }));
    // One hold is the test's, the other the runner's. The action of the node outside the scene is
    // held just the same.
    EXPECT_EQ(early->referenceCount(), 2u);
    EXPECT_EQ(idle->referenceCount(), 2u);
    // The stopper got its action last, so it steps after the first node. The counts have to fall
    // to 1 by the end of this same frame, without waiting for another one.
    st.d().frames(1);
    EXPECT_EQ(early->referenceCount(), 1u);
    EXPECT_EQ(idle->referenceCount(), 1u);
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    // The stopper's own call has ended as well, so none of the three nodes is left in the list.
    EXPECT_TRUE(Director::instance().getActionManager().targets().empty());
    early->release();
    idle->release();
    away->release();
}

TEST(ActionCount, ABackOutPopupCountsAsRunningWhileItOvershoots) {
    auto st = launchStage();
    Node* n = addNode(st.layer);
    n->setScale(0);
    n->runAction(EaseBackOut(ScaleTo::create(0.5f, 1)));
    float highest = 0;
    // The scale passes 1 before half time and then comes back to it. A count that fell to 0 on
    // first reaching the target would fail in one of these 29 frames.
    for (int i = 0; i < 29; ++i) {
        st.d().frames(1);
        highest = std::max(highest, n->getScale());
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    }
    // Back-out peaks at about 1.1. The limit lies a little lower because the scale is sampled only
    // once a frame and may miss the very top.
    EXPECT_GT(highest, 1.08f);
    st.d().frames(1);
    EXPECT_EQ(n->getScale(), 1.f);
}

TEST(LongFrames, EveryChildRunsOncePerCycleInOrder) {
    struct Case {
        const char* what;
        // Takes the log by reference, since the call functions write to it later, when the frame
        // runs.
        std::function<Action*(std::string&)> build;
        double frame;
        std::string log;
    } cases[] = {
        {"a repeat of three cycles inside one frame",
         [](std::string& log) {
             // Three cycles of 0.25 s need 0.75 s of the 10 s frame. The rest of the frame must
             // not add a fourth "ab".
             return Repeat::create(Sequence::create({CallFunc::create([&log] { log += 'a'; }),
                                                     DelayTime::create(0.25f),
                                                     CallFunc::create([&log] { log += 'b'; })}),
                                   3);
         },
         10.0, "ababab"},
        {"a call every second",
         [](std::string& log) {
             // 4.5 s hold four whole cycles. The half second left over belongs to the fifth, whose
             // call isn't due yet.
             return RepeatForever::create(Sequence::create(
                 {DelayTime::create(1.f), CallFunc::create([&log] { log += 'c'; })}));
         },
         4.5, "cccc"},
        {"hide and show both run",
         [](std::string& log) {
             // The hidden time of 0.2 s lies wholly inside the frame. Jumping to the end state
             // would leave the node visible too, so only the log proves that the step in between
             // was run.
             return Sequence::create({Hide::create(), CallFunc::create([&log] { log += 'h'; }),
                                      DelayTime::create(0.2f), Show::create(),
                                      CallFunc::create([&log] { log += 's'; })});
         },
         1.0, "hs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage();
        std::string log;
        Node* n = addNode(st.layer);
        n->runAction(c.build(log));
        longFrame(c.frame);
        EXPECT_EQ(log, c.log);
        // Matters for the hide and show case, where a skipped Show or a wrong order would leave
        // the node hidden. In the other cases it holds from the start.
        EXPECT_TRUE(n->isVisible());
    }
}

TEST(LongFrames, PlaceFirstAndAZeroMoveToLastEachRunOncePerCycle) {
    auto st = launchStage();
    Node* n = addNode(st.layer, {500, 500});
    int cycles = 0;
    n->runAction(RepeatForever::create(
        Sequence::create({Place::create({0, 0}), MoveBy::create(0.1f, {10, 0}),
                          MoveTo::create(0, {7, 7}), CallFunc::create([&cycles] { ++cycles; })})));
    // 0.35 s are three cycles and half of a fourth. If the fourth Place were skipped, the node
    // would go on from (7, 7) and stand at (12, 7) instead of (5, 0).
    longFrame(0.35);
    EXPECT_EQ(cycles, 3);
    // The fourth cycle placed the node and has moved it half way.
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-3);
}

TEST(LongFrames, ABodyOfZeroDurationRunsOneCycleAFrame) {
    auto st = launchStage();
    Node* n = addNode(st.layer);
    int calls = 0, placed = 0;
    n->runAction(RepeatForever::create(CallFunc::create([&calls] { ++calls; })));
    Node* m = addNode(st.layer);
    m->runAction(Repeat::create(
        Sequence::create({Place::create({1, 1}), CallFunc::create([&placed] { ++placed; })}), 3));
    // A body without duration never uses up the time of a frame, so catching up on 5 s would not
    // end for the endless repeat. One cycle a frame bounds it, however long the frame is.
    longFrame(5.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(placed, 1);
    // The endless repeat comes to 1 + 4 = 5 calls. The counted one reaches 3 after two of these
    // frames, and the other two must not add to it.
    st.d().frames(4);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(placed, 3);
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
}

TEST(StopAll, FromTheNodesOwnCallFunctionIsSafeAndKeepsValues) {
    auto st = launchStage();
    Node* n = addNode(st.layer);
    n->runAction(RepeatForever::create(RotateBy::create(1.f, 360)));
    // The call function stops the sequence it is itself a part of, while that sequence is being
    // stepped. The move after it must not start, hence y stays 0.
    n->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(0.1f, {10, 0}), CallFunc::create([n] { n->stopAllActions(); }),
         MoveBy::create(0.1f, {0, 10})})));
    st.d().wait(1.0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    EXPECT_FLOAT_EQ(n->getPositionY(), 0);
    const float rotation = n->getRotation();
    // The turn makes 6 degrees a frame and the stop comes at about 0.1 s, so the angle is near 36.
    // It is neither reset to 0 nor carried on to a full turn.
    EXPECT_GT(rotation, 30);
    st.d().frames(10);
    // Compared exactly, since one more step of the stopped action would add 6 degrees.
    EXPECT_EQ(n->getRotation(), rotation);
}

TEST(StopAll, AnActionStartedFromAStoppingCallFunctionStepsFromTheNextFrame) {
    auto st = launchStage();
    Node* n = addNode(st.layer);
    n->runAction(CallFunc::create([n] {
        // Ends the running call function along with everything else on the node. The move started
        // after it is new and must survive, which makes the count below 1.
        n->stopAllActions();
        n->runAction(MoveBy::create(0.1f, {60, 0}));
    }));
    st.d().frames(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(n->getPositionX(), 0);
    st.d().frames(1);
    // 60 over 0.1 s is 10 a frame. The move has made one step here, not two.
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
}

// Letting go of a stopped action can free a node that holds actions of its
// own (here through what a call function keeps); that node's end removes
// its entry and may close the manager's gaps, moving the entries along. The
// other nodes' actions must come through untouched.
TEST(StopAll, ANodeFreedByTheActionsLetGoLeavesTheOthersRunning) {
    auto st = launchStage();
    std::vector<Node*> gone;
    for (int i = 0; i < 3; ++i) {
        gone.push_back(addNode(st.layer));
        // Started first, so these entries lie ahead of the mover's. Stopping them later leaves the
        // gaps.
        gone.back()->runAction(MoveBy::create(5.f, {10, 0}));
    }
    Node* holder = addNode(st.layer);
    Node* kept = Node::create();
    kept->retain();
    // This node is never added to the tree, yet it has an entry with the manager from here on.
    kept->runAction(MoveBy::create(5.f, {10, 0}));
    // Turns the retain above into a shared hold: the last copy of the pointer to go releases the
    // node.
    std::shared_ptr<Node> lastHold(kept, [](Node* n) { n->release(); });
    holder->runAction(Sequence::create(
        {DelayTime::create(5.f), CallFunc::create([lastHold] { (void)lastHold; })}));
    // Leaves the copy inside the holder's call function as the only one, so the node lives exactly
    // as long as that action.
    lastHold.reset();
    Node* mover = addNode(st.layer);
    mover->runAction(MoveBy::create(1.f, {60, 0}));
    st.d().frames(1);
    for (Node* n : gone) n->stopAllActions();
    // One call sets off the chain: the sequence goes, with it the call function and its captured
    // pointer, and so the kept node, whose entry is removed while the manager is still busy with
    // the holder.
    holder->stopAllActions();
    EXPECT_EQ(holder->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
    // Nothing of the freed node or the holder may stay behind to be stepped.
    holder->removeFromParent();
    // The mover has 59 of its 60 frames left, and 1.1 s cover them. An entry lost or mixed up when
    // the others moved along would leave it short of 60.
    st.d().wait(1.1);
    EXPECT_NEAR(mover->getPositionX(), 60, 1e-3);
}

TEST(NewActions, TakeTheirFirstStepInTheNextFrame) {
    using testing_support::Stage;
    struct Case {
        const char* where;
        std::function<void(Stage&, Node*)> start;
        // The check steps this many frames and expects x still at 0, then one more frame and
        // expects the first step of 10.
        int framesBeforeFirstStep;  // frames in which it has not moved yet
    } cases[] = {
        {"between frames",
         [](Stage&, Node* n) {
             n->runAction(MoveBy::create(0.1f, {60, 0}));
         },
         0},
        {"from a touch",
         [](Stage& st, Node* n) {
             auto* l = TouchOneByOneListener::create();
             l->onTouchBegan = [n](Touch*, Event*) {
                 n->runAction(MoveBy::create(0.1f, {60, 0}));
                 return false;
             };
             Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
                 l, st.layer);
             st.d().down(1, 1);
         },
         1},
        {"from an action of an earlier node",
         [](Stage& st, Node* n) {
             Node* other = addNode(st.layer);
             // The delay is shorter than any frame here, so the call comes in the first frame,
             // from inside the runner's own pass.
             other->runAction(Sequence::create({DelayTime::create(0.001f), CallFunc::create([n] {
                                                    n->runAction(MoveBy::create(0.1f, {60, 0}));
                                                })}));
             // Keeps n in the list behind the other node, so its turn is still to come when the
             // move is added in mid-frame. That is the case in which a new action could wrongly
             // get a step at once.
             n->runAction(DelayTime::create(100));  // stepped after `other`
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto st = launchStage();
        Node* n = addNode(st.layer);
        c.start(st, n);
        st.d().frames(c.framesBeforeFirstStep);
        EXPECT_EQ(n->getPositionX(), 0);
        st.d().frames(1);
        EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    }
}

TEST(Jump, FollowsStartPlusDeltaAndArcsOfFourHFOneMinusF) {
    auto st = launchStage();
    Node* n = addNode(st.layer, {20, 30});
    // The two arcs share the second, so f is the fraction of 2t. At frame 6, t is 0.1 and f is
    // 0.2, and the height is 4 * 50 * 0.2 * 0.8 = 32.
    n->runAction(JumpBy::create(1.f, {100, 0}, 50, 2));
    struct Sample {
        int frame;
        Vec2 at;
    } samples[] = {
        {6, {20 + 10, 30 + 32}},   // t 0.1, f 0.2
        {15, {20 + 25, 30 + 50}},  // t 0.25, f 0.5: the top of the first arc
        {36, {20 + 60, 30 + 32}},  // t 0.6, f 0.2 of the second arc
        {45, {20 + 75, 30 + 50}}, {60, {20 + 100, 30}},
    };
    int done = 0;
    for (const Sample& s : samples) {
        // Steps only the frames since the last sample, so the samples have to stand in rising
        // order.
        st.d().frames(s.frame - done);
        done = s.frame;
        EXPECT_NEAR(n->getPositionX(), s.at.x, 0.02f) << "frame " << s.frame;
        EXPECT_NEAR(n->getPositionY(), s.at.y, 0.05f) << "frame " << s.frame;
    }
    // Exact at the end, where the samples above allow for rounding.
    EXPECT_EQ(n->getPosition(), (Vec2{120, 30}));
}

TEST(Stacking, PositionActionsOnOneNodeAddUp) {
    struct Case {
        const char* what;
        std::function<void(Node*)> run;
        Vec2 half, end;
    } cases[] = {
        {"two moves side by side",
         [](Node* n) {
             n->runAction(MoveBy::create(1.f, {100, 0}));
             n->runAction(MoveBy::create(1.f, {0, 50}));
         },
         {50, 25},
         {100, 50}},
        {"a move and a jump without displacement roll in bouncing",
         [](Node* n) {
             n->runAction(MoveTo::create(1.f, {200, 0}));
             // The jump moves the node nowhere by itself and adds only its arc, 40 at half time.
             // Were each action to write start plus its own share, the later one would wipe out
             // the other's x.
             n->runAction(JumpBy::create(1.f, {0, 0}, 40, 1));
             n->runAction(RotateTo::create(1.f, 720));
         },
         {100, 40},
         {200, 0}},
        {"a jump to the same point and a move-to arc into the bin",
         [](Node* n) {
             n->runAction(JumpTo::create(1.f, {0, 0}, 60, 1));
             n->runAction(MoveTo::create(1.f, {300, 100}));
             // Scale and rotation are not read in this test. They run along to show that they
             // leave the position alone.
             n->runAction(ScaleTo::create(1.f, 0.5f));
         },
         {150, 50 + 60},
         {300, 100}},
        {"a place by the game shifts a running move",
         [](Node* n) {
             n->runAction(MoveBy::create(1.f, {100, 0}));
             // The y set at 0.25 s has to last to the end, so the move may only add what it gained
             // since its last step and not write back a position worked out from its start.
             n->runAction(Sequence::create(
                 {DelayTime::create(0.25f), CallFunc::create([n] { n->setPositionY(500); })}));
         },
         {50, 500},
         {100, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage();
        Node* n = addNode(st.layer);
        c.run(n);
        st.d().frames(30);
        EXPECT_NEAR(n->getPositionX(), c.half.x, 0.05f);
        EXPECT_NEAR(n->getPositionY(), c.half.y, 0.05f);
        // One frame more than the second needs, so the end is read after every action is through.
        st.d().frames(31);
        EXPECT_NEAR(n->getPositionX(), c.end.x, 1e-3f);
        EXPECT_NEAR(n->getPositionY(), c.end.y, 1e-3f);
    }
}

TEST(Stacking, OtherPropertiesTakeTheLastWriteInStartOrder) {
    auto st = launchStage();
    Node* n = addNode(st.layer);
    n->runAction(ScaleTo::create(1.f, 3));
    // Both start from scale 1. After 15 frames the first has come to 1.5 and the second to 0.75;
    // the second started later, so it steps later and its value stays.
    n->runAction(ScaleTo::create(0.5f, 0.5f));
    st.d().frames(15);
    EXPECT_NEAR(n->getScale(), 0.75f, 1e-3);  // the second one wrote last
    st.d().frames(15);
    EXPECT_NEAR(n->getScale(), 0.5f, 1e-6);
    st.d().frames(1);  // only the first one is left, and it still runs from 1
    // 1 + 2 * 31 / 60 is about 2.03. Had the first one gone on from the 0.5 that the other left,
    // the value would be far lower.
    EXPECT_NEAR(n->getScale(), 1 + 2 * 31 / 60.f, 1e-3);
    st.d().frames(30);
    EXPECT_EQ(n->getScale(), 3.f);
}

TEST(RotateTo, StartsFromTheAngleModulo360AndNeverFolds) {
    struct Case {
        float from, to, half;
    } cases[] = {
        {0, 720, 360}, {725, 720, 362.5f}, {350, 10, 180},
        {-370, 0, -5}, {10, -90, -40},     {-725, 0, -2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        auto st = launchStage();
        Node* n = addNode(st.layer);
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1.f, c.to));
        st.d().frames(30);
        EXPECT_NEAR(n->getRotation(), c.half, 0.05f);
        st.d().frames(30);
        EXPECT_EQ(n->getRotation(), c.to);
    }
}

TEST(RotateTo, ARepeatForeverOfRotateTo720KeepsSpinning) {
    auto st = launchStage();
    Node* ring = addNode(st.layer);
    // Each cycle begins at 720, which counts as 0 modulo 360, and so makes two full turns again.
    // Without that the second cycle would go from 720 to 720 and the ring would stand still.
    ring->runAction(RepeatForever::create(RotateTo::create(2.f, 720)));
    struct Sample {
        double at;
        float angle;
    } samples[] = {{1.0, 360}, {1.5, 540}, {2.5, 180}, {3.0, 360}, {4.5, 180}, {9.0, 360}};
    double done = 0;
    for (const Sample& s : samples) {
        st.d().wait(s.at - done);
        done = s.at;
        EXPECT_NEAR(ring->getRotation(), s.angle, 0.2f) << "at " << s.at << " s";
    }
    EXPECT_EQ(ring->getNumberOfRunningActions(), 1u);
}

TEST(RotateTo, ThreeDimensionalTargetsTurnTwiceAndFlip) {
    auto st = launchStage();
    Node* a = addNode(st.layer);
    Node* b = addNode(st.layer);
    a->runAction(RotateTo::create(1.f, Vec3{720, 0, 0}));
    // The flip there and back takes two halves of 0.5 s. At 15 frames the first half is half done,
    // at 90 degrees, while the other node has made a quarter of its 720.
    b->runAction(Sequence::create(
        {RotateTo::create(0.5f, Vec3{0, 180, 0}), RotateTo::create(0.5f, Vec3{0, 0, 0})}));
    st.d().frames(15);
    EXPECT_NEAR(a->getRotation3D().x, 180, 0.1f);
    EXPECT_NEAR(b->getRotation3D().y, 90, 0.1f);
    st.d().frames(45);
    EXPECT_EQ(a->getRotation3D(), (Vec3{720, 0, 0}));
    EXPECT_EQ(b->getRotation3D(), (Vec3{0, 0, 0}));
}

TEST(Repeat, TheLargestCountRunsOnPracticallyForEver) {
    auto st = launchStage();
    Node* n = addNode(st.layer);
    auto* r = Repeat::create(
        Sequence::create({MoveBy::create(0.1f, {1, 0}), MoveBy::create(0.1f, {-1, 0})}),
        4294967295u);
    n->runAction(r);
    longFrame(20000.0);  // a hundred thousand cycles in one frame
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // 20000 s at 0.2 s a cycle are 100000 cycles. One fewer is allowed, as rounding may leave the
    // last one just short of its end.
    EXPECT_GE(r->cyclesDone(), 99999u);
    const float x = n->getPositionX();
    // Three frames are 0.05 s, a quarter of a cycle, so the node can't have come back to the same
    // x.
    st.d().frames(3);
    EXPECT_NE(n->getPositionX(), x);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST(Repeat, SmallCountsEndAfterExactlyThatManyCycles) {
    struct Case {
        std::uint32_t times;
        // Six frames of 1/60 s make one cycle of 0.1 s, so three cycles take 18.
        int frames;
    } cases[] = {{1, 6}, {2, 12}, {3, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        auto st = launchStage();
        Node* n = addNode(st.layer);
        int calls = 0;
        n->runAction(Repeat::create(
            Sequence::create({MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] { ++calls; })}),
            c.times));
        st.d().frames(c.frames - 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        st.d().frames(1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(calls, static_cast<int>(c.times));
        // Every cycle adds its own 1 to where the last one ended, so x also counts the cycles.
        EXPECT_NEAR(n->getPositionX(), c.times, 1e-4);
    }
}

TEST(Spawn, LastsAsLongAsItsLongestChildWhileShorterOnesHold) {
    auto st = launchStage();
    Node* n = addNode(st.layer);
    n->runAction(Spawn::create({MoveBy::create(0.5f, {50, 0}), ScaleTo::create(1.f, 2)}));
    // At 0.75 s the move has been over for a quarter of a second and must hold at 50, neither
    // running on nor falling back, while the scale is at 1 + 0.75.
    st.d().frames(45);
    EXPECT_EQ(n->getPositionX(), 50);
    EXPECT_NEAR(n->getScale(), 1.75f, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    st.d().frames(15);
    EXPECT_EQ(n->getScale(), 2.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(Paused, ActionsStandStillWhilePaused) {
    auto st = launchStage();
    Node* n = addNode(st.layer);
    n->runAction(MoveBy::create(1.f, {60, 0}));
    st.d().frames(30);
    Director::instance().pause();
    const float x = n->getPositionX();
    st.d().wait(5.0);
    EXPECT_EQ(n->getPositionX(), x);
    Director::instance().resume();
    // 30 frames before and 30 after the pause make up the full second. The move ends right on
    // time, so the 5 s in between were neither counted nor held against it.
    st.d().frames(30);
    EXPECT_EQ(n->getPositionX(), 60);
}

}  // namespace
