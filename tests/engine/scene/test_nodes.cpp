// The node tree as the game reads it back: boxes, conversions, draw order,
// picture swaps and frame animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/assets.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "tests/engine/support.h"

namespace {

using namespace eng;
using testing_support::launchStage;
using testing_support::pictures;

// The tolerance is absolute, a thousandth of a unit, so it suits boxes near the window. Far out,
// where neighbouring floats are many units apart, a test needs a relative comparison instead.
void expectRect(const Rect2& r, Rect2 want) {
    EXPECT_NEAR(r.origin.x, want.origin.x, 1e-3);
    EXPECT_NEAR(r.origin.y, want.origin.y, 1e-3);
    EXPECT_NEAR(r.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, want.size.height, 1e-3);
}

// The picture is 100 x 100 and its anchor is the centre, so at (200, 200) the plain box starts at
// 150. Scale 2 makes it 200 wide and moves the start to 200 - 100 = 100. Visibility, opacity and a
// 500 x 500 child must leave it alone.
TEST(BoundingBox, FollowsTheTransformAndIgnoresLookAndChildren) {
    struct Case {
        const char* what;
        std::function<void(Node*)> set;
        Rect2 box;
    } cases[] = {
        {"plain", nullptr, {150, 150, 100, 100}},
        {"scaled 2", [](Node* n) { n->setScale(2); }, {100, 100, 200, 200}},
        {"rotated 90", [](Node* n) { n->setRotation(90); }, {150, 150, 100, 100}},
        {"hidden", [](Node* n) { n->setVisible(false); }, {150, 150, 100, 100}},
        {"transparent", [](Node* n) { n->setOpacity(0); }, {150, 150, 100, 100}},
        {"with a big child",
         [](Node* n) { n->addChild(Sprite::create("big.png")); },
         {150, 150, 100, 100}},
        {"scale 0 is a point", [](Node* n) { n->setScale(0); }, {200, 200, 0, 0}},
        {"parked far away",
         [](Node* n) { n->setPosition(1.2e10f, 1.2e10f); },
         {1.2e10f - 50, 1.2e10f - 50, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage(pictures({"p.png"}));
        // The cast is unchecked: it holds only while launchStage is given a MemoryAssetSource. The
        // pointer is borrowed, since the source was handed over at launch.
        MemoryAssetSource* src = static_cast<MemoryAssetSource*>(Assets::instance().source());
        // Registered before the case's change runs, because the big child case creates its sprite
        // from this picture.
        src->addPicture("big.png", {500, 500});
        Sprite* s = Sprite::create("p.png");
        s->setPosition(200, 200);
        st.layer->addChild(s);
        // The plain case carries no function, and calling an empty std::function throws.
        if (c.set) c.set(s);
        const Rect2 box = s->getBoundingBox();
        // Near 1.2e10 neighbouring floats are 1024 apart, so taking off 50 is lost in rounding.
        // Only x is compared here, by units in the last place.
        if (box.origin.x > 1e9f) {
            EXPECT_FLOAT_EQ(box.origin.x, c.box.origin.x);
        } else {
            expectRect(box, c.box);
        }
    }
}

// At scale 0 the box shrinks to the point (300, 300) with no size. It still overlaps a sponge
// spanning 250 to 350, asked from either side, yet it contains no point, not even its own origin.
// Code that wipes spots relies on the first answer and code that taps them on the second.
TEST(BoundingBox, AFoamSpotAtScaleZeroIsFoundByIntersectionButNeverTapped) {
    auto st = launchStage(pictures({"foam.png"}));
    Sprite* spot = Sprite::create("foam.png");
    spot->setPosition(300, 300);
    spot->setScale(0);
    st.layer->addChild(spot);
    const Rect2 sponge(250, 250, 100, 100);
    EXPECT_TRUE(spot->getBoundingBox().intersectsRect(sponge));
    EXPECT_TRUE(sponge.intersectsRect(spot->getBoundingBox()));
    EXPECT_FALSE(spot->getBoundingBox().containsPoint({300, 300}));
}

// The anchor of a layer is only the fixed point of its scaling. With the anchor at (384, 512) and
// scale 0.5, the left edge lands at 384 - 192 = 192 and the bottom at 512 - 256 = 256. With the
// anchor at the bottom, a 0.9 squeeze keeps y at 0 and leaves 1024 * 0.9 = 921.6 of height.
TEST(Layers, IgnoreTheirAnchorForPositionAndScaleAboutIt) {
    struct Case {
        const char* what;
        bool layer;
        Vec2 anchor;
        float sx, sy;
        Rect2 box;
    } cases[] = {
        {"banner squeeze towards the bottom", true, {0.5f, 0}, 1, 0.9f, {0, 0, 768, 921.6f}},
        {"layer popup about the window centre",
         true,
         {0.5f, 0.5f},
         0.5f,
         0.5f,
         {192, 256, 384, 512}},
        {"plain-node popup about the origin", false, {0, 0}, 0.5f, 0.5f, {0, 0, 384, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage();
        Node* n = c.layer ? static_cast<Node*>(Layer::create()) : Node::create();
        // A layer comes with the window's size, while a plain node has to be given it before its
        // box can match.
        if (!c.layer) n->setContentSize({768, 1024});
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        st.layer->addChild(n);
        EXPECT_EQ(n->getPosition(), (Vec2{0, 0}));
        expectRect(n->getBoundingBox(), c.box);
    }
}

// The parent is 100 x 100 and centred on (200, 200), so its own origin is at (150, 150) in the
// world. The child's (10, 20) therefore becomes (160, 170), and the way back must undo exactly
// that.
TEST(Conversions, ChildrenSitInTheParentsSpaceFromItsBottomLeft) {
    auto st = launchStage(pictures({"p.png"}));
    Sprite* parent = Sprite::create("p.png");
    parent->setPosition(200, 200);
    st.layer->addChild(parent);
    Node* child = Node::create();
    child->setPosition(10, 20);
    parent->addChild(child);
    const Vec2 w = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(w.x, 160, 1e-3);
    EXPECT_NEAR(w.y, 170, 1e-3);
    const Vec2 back = parent->convertToNodeSpace({160, 170});
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 20, 1e-3);
}

// A matrix at scale 0 has no inverse, so the answer is NaN in at least one coordinate. Comparisons
// with NaN are false, which is what keeps a closed popup from claiming a touch even when the rect
// covers the whole window.
TEST(Conversions, AClosedPopupAtScaleZeroAnswersAPointNoRectHolds) {
    auto st = launchStage();
    Layer* popup = Layer::create();
    popup->setScale(0);
    st.layer->addChild(popup);
    const Vec2 p = popup->convertToNodeSpace({384, 512});
    EXPECT_TRUE(std::isnan(p.x) || std::isnan(p.y));
    EXPECT_FALSE(Rect2(0, 0, 768, 1024).containsPoint(p));
}

// Boxes and conversions come from a node's matrix, which is the product of
// its parts in full matrices, to the bit, however the node is placed.
TEST(Conversions, ANodesMatrixIsTheProductOfItsPartsToTheBit) {
    auto st = launchStage();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec2 at;
        Vec2 anchor;
        float sx, sy;
        Vec3 turn;
        // Makes a plain node treat its position the way a layer does, so both placements run
        // through the same check.
        bool layerLike;
    } cases[] = {
        {"plain", {10, 20}, {0, 0}, 1, 1, {}, false},
        {"anchored, turned, mirrored",
         {300.5f, -12.25f},
         {0.5f, 0.3f},
         -1.5f,
         0.25f,
         {0, 0, 33},
         false},
        {"a layer scaled about its anchor", {7, 9}, {0.5f, 0.5f}, 0.8f, 1.2f, {0, 0, -71}, true},
        {"parked far away", {1.2e10f, -3e9f}, {0.5f, 0.5f}, 1e-30f, 3, {0, 0, 1e-3f}, false},
        {"swung about x", {40, 60}, {0.5f, 0.5f}, 2, 2, {20, 0, 10}, false},
        {"scaled without end", {40, 60}, {0.5f, 0.5f}, kInf, 1, {}, false},
        {"at scale 0", {40, 60}, {0.5f, 0.5f}, 0, 0, {0, 0, 45}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize({120, 80});
        n->setAnchorPoint(c.anchor);
        n->setIgnoreAnchorPointForPosition(c.layerLike);
        n->setPosition(c.at);
        n->setScale(c.sx, c.sy);
        n->setRotation3D(c.turn);
        st.layer->addChild(n);
        // The anchor in the node's own units: {0.5, 0.3} of 120 x 80 is (60, 24).
        const Vec2 a{c.anchor.x * 120, c.anchor.y * 80};
        // A layer-like node has its bottom left corner at the position, so the anchor point lies
        // further in: (7, 9) plus (60, 40) gives (67, 49).
        const Vec2 p = c.layerLike ? c.at + a : c.at;
        // The order is fixed: move to the anchor point, turn about z, then x, then y, scale, and
        // last shift the anchor to the origin. Matrix products don't commute, and even a
        // regrouping can change the last bits.
        Mat4 expected = Mat4::translation(p.x, p.y);
        // Parts that change nothing are left out rather than multiplied in as identities. In
        // floats that is not the same thing: infinity times an identity's zero is NaN, and a
        // negative zero can lose its sign.
        if (c.turn.z != 0) expected = expected * Mat4::rotationZClockwise(c.turn.z);
        if (c.turn.x != 0) expected = expected * Mat4::rotationX(c.turn.x);
        if (c.turn.y != 0) expected = expected * Mat4::rotationY(c.turn.y);
        if (c.sx != 1 || c.sy != 1) expected = expected * Mat4::scale(c.sx, c.sy);
        if (a.x != 0 || a.y != 0) expected = expected * Mat4::translation(-a.x, -a.y);
        const Mat4 m = n->nodeToParentTransform();
        for (int i = 0; i < 16; ++i) {
            // Compared as bits because the infinite scale yields NaN entries, which never equal
            // themselves as floats, and because 0 and -0 would pass as equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(m.m[i]),
                      std::bit_cast<std::uint32_t>(expected.m[i]))
                << "entry " << i << ": " << m.m[i] << " against " << expected.m[i];
        }
    }
}

// Conversions asked again after each change anywhere on the way up answer
// what the same tree built afresh answers, to the bit.
TEST(Conversions, FollowEveryChangeOnTheWayUpAndAMoveToAnotherParent) {
    auto st = launchStage();
    struct Chain {
        Node* top;
        Node* mid;
        Node* leaf;
    };
    // Builds a whole new tree under the same layer. Earlier trees stay there, which does no harm,
    // as siblings have no part in each other's conversions.
    auto chain = [&](Vec2 topAt, float midScale, float midTurn) {
        Chain c{Node::create(), Node::create(), Node::create()};
        c.top->setPosition(topAt);
        c.mid->setContentSize({100, 60});
        c.mid->setAnchorPoint({0.5f, 0.5f});
        c.mid->setPosition(30, 40);
        c.mid->setScale(midScale);
        c.mid->setRotation(midTurn);
        c.leaf->setPosition(7, 9);
        st.layer->addChild(c.top);
        c.top->addChild(c.mid);
        c.mid->addChild(c.leaf);
        return c;
    };
    const Vec2 touch{300, 410};
    // Checks both directions, since going into node space needs the inverse of the chain and going
    // out to the world does not.
    auto expectSame = [&](const Chain& kept, const Chain& fresh) {
        EXPECT_EQ(kept.leaf->convertToNodeSpace(touch), fresh.leaf->convertToNodeSpace(touch));
        EXPECT_EQ(kept.leaf->convertToWorldSpace({3, 4}), fresh.leaf->convertToWorldSpace({3, 4}));
    };
    Chain kept = chain({100, 200}, 1.5f, 0.f);
    // The leaf is asked before anything changes, so that an answer wrongly kept from this moment
    // would show up in the checks that follow.
    const Vec2 before = kept.leaf->convertToNodeSpace(touch);
    expectSame(kept, chain({100, 200}, 1.5f, 0.f));

    kept.top->setPosition(140, 180);
    EXPECT_NE(kept.leaf->convertToNodeSpace(touch), before);
    expectSame(kept, chain({140, 180}, 1.5f, 0.f));

    kept.mid->setRotation(33.f);
    expectSame(kept, chain({140, 180}, 1.5f, 33.f));

    // Passing through scale 0 leaves the chain without an inverse for a while. The leaf must
    // answer NaN then, and must recover fully once the scale is 0.7 again.
    kept.mid->setScale(0.f);
    const Vec2 closed = kept.leaf->convertToNodeSpace(touch);
    EXPECT_TRUE(std::isnan(closed.x) || std::isnan(closed.y));
    kept.mid->setScale(0.7f);
    expectSame(kept, chain({140, 180}, 0.7f, 33.f));

    // The leaf under another parent placed like the old one's parent.
    Chain other = chain({140, 180}, 0.7f, 33.f);
    kept.leaf->setPosition(7, 9);
    EXPECT_EQ(kept.leaf->convertToWorldSpace({0, 0}), other.leaf->convertToWorldSpace({0, 0}));
    // Leaving the parent gives up the parent's hold, so the test holds the leaf itself until
    // other.mid has taken it.
    kept.leaf->retain();
    kept.leaf->removeFromParent();
    // Without a parent the leaf's own position is all that is left of the chain, so its origin
    // maps to (7, 9).
    EXPECT_EQ(kept.leaf->convertToWorldSpace({0, 0}), (Vec2{7, 9}));
    // The old top moves while the leaf is away. If the leaf still followed its former ancestors,
    // the last comparison would differ.
    kept.top->setPosition(0, 0);
    other.mid->addChild(kept.leaf);
    kept.leaf->release();
    EXPECT_EQ(kept.leaf->convertToNodeSpace(touch), other.leaf->convertToNodeSpace(touch));
}

// Gives the sources in the order they were drawn, back to front. They are compared by address, so
// sprites sharing one picture can still be told apart.
std::vector<const void*> drawnSources(const DrawList& list) {
    std::vector<const void*> out;
    for (const DrawCommand& c : list.commands) out.push_back(c.source);
    return out;
}

// Children below zero are drawn before the parent, lowest first, the others after it, and equals
// in the order they were added. Setting front to 0 again counts as a fresh arrival although its
// value doesn't change, so it moves behind later in the list, and back2 goes from first to last at
// 5.
TEST(DrawOrder, NegativeZBehindTheParentThenAddingOrderAndReZoning) {
    auto st = launchStage(pictures({"p.png"}));
    Sprite* parent = Sprite::create("p.png");
    st.layer->addChild(parent);
    Sprite* front = Sprite::create("p.png");
    Sprite* back2 = Sprite::create("p.png");
    Sprite* back1 = Sprite::create("p.png");
    Sprite* later = Sprite::create("p.png");
    parent->addChild(front, 0);
    parent->addChild(back2, -2);
    parent->addChild(back1, -1);
    parent->addChild(later, 0);
    st.d().frames(1);
    EXPECT_EQ(drawnSources(st.d().renderer().last),
              (std::vector<const void*>{back2, back1, parent, front, later}));
    front->setLocalZOrder(0);  // goes last among equals
    back2->setLocalZOrder(5);
    st.d().frames(1);
    EXPECT_EQ(drawnSources(st.d().renderer().last),
              (std::vector<const void*>{back1, parent, later, front, back2}));
}

// The kid is visible in its own right and is left out only because its parent is hidden. The wait
// is twice the length of the move, so the full 50 must have been covered.
TEST(Hidden, NotDrawnWithItsChildrenButItKeepsTicking) {
    auto st = launchStage(pictures({"p.png"}));
    Sprite* s = Sprite::create("p.png");
    Sprite* kid = Sprite::create("p.png");
    s->addChild(kid);
    st.layer->addChild(s);
    s->setVisible(false);
    s->runAction(MoveBy::create(0.5f, {50, 0}));
    st.d().wait(1.0);
    EXPECT_TRUE(st.d().renderer().last.commands.empty());
    EXPECT_EQ(s->getPositionX(), 50);
}

TEST(Sprite, APictureSwapTakesTheNewSizeAndAnEmptySpriteShowsItsPictureLater) {
    auto src = pictures({"small.png"}, 10);
    src->addPicture("wide.png", {300, 40});
    // Both pictures are added first, because the move hands the source over to the stage.
    auto st = launchStage(std::move(src));
    Sprite* empty = Sprite::create();
    empty->setPosition(100, 100);
    st.layer->addChild(empty);
    EXPECT_EQ(empty->getContentSize(), (Size2{0, 0}));
    st.d().frames(1);
    EXPECT_TRUE(st.d().renderer().last.commands.empty());
    // The sprite stays centred on (100, 100) as its size changes: 300 x 40 starts at (100 - 150,
    // 100 - 20) = (-50, 80), and 10 x 10 at (95, 95).
    empty->setTexture("wide.png");
    EXPECT_EQ(empty->getContentSize(), (Size2{300, 40}));
    expectRect(empty->getBoundingBox(), {-50, 80, 300, 40});
    empty->setTexture("small.png");
    expectRect(empty->getBoundingBox(), {95, 95, 10, 10});
    st.d().frames(1);
    // Asserted rather than expected, so the test stops here instead of indexing into an empty
    // list.
    ASSERT_EQ(st.d().renderer().last.commands.size(), 1u);
    EXPECT_EQ(st.d().renderer().last.commands[0].texture, "small.png");
}

TEST(FrameAnimation, FrameKShowsFromKMinusOneDelaysAndTheLastFrameStays) {
    auto st = launchStage(pictures({"orig.png", "f1.png", "f2.png", "f3.png"}));
    Sprite* s = Sprite::create("orig.png");
    st.layer->addChild(s);
    // Two rounds of three frames at 0.25 s last 1.5 s. At 0.8 s the second round has just begun,
    // so f1 is back, and after the end f3 stays instead of the original picture.
    s->runAction(Animate::create({"f1.png", "f2.png", "f3.png"}, 0.25f, 2));
    struct Sample {
        double at;
        const char* shows;
    } samples[] = {{0.1, "f1.png"}, {0.3, "f2.png"}, {0.6, "f3.png"},
                   {0.8, "f1.png"}, {1.4, "f3.png"}, {3.0, "f3.png"}};
    // Launching has already moved the clock, so the samples are counted from here.
    const double start = st.d().time();
    // Time only steps forward, so the samples must be listed in rising order. Each lies a little
    // after a change of picture and well before the next, so running over by part of a frame
    // doesn't matter.
    for (const Sample& smp : samples) {
        while (st.d().time() - start < smp.at) st.d().frames(1);
        EXPECT_EQ(s->getTexture(), smp.shows) << "at " << smp.at;
    }
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

// The 80 x 80 picture is centred on (100, 100), so the box is 60 to 140 both ways, even at 0
// percent when nothing is filled. Values outside 0 to 100 are pulled to the nearer end.
TEST(ProgressBar, ItsBoxIsTheWholePictureAtAnyPercentageAndThePercentageClamps) {
    auto st = launchStage(pictures({"bar.png"}, 80));
    ProgressBar* bar = ProgressBar::create(Sprite::create("bar.png"));
    bar->setType(ProgressBar::Type::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(100, 100);
    st.layer->addChild(bar);
    for (float p : {0.f, 37.f, 100.f}) {
        bar->setPercentage(p);
        expectRect(bar->getBoundingBox(), {60, 60, 80, 80});
    }
    bar->setPercentage(140);
    EXPECT_EQ(bar->getPercentage(), 100.f);
    bar->setPercentage(-3);
    EXPECT_EQ(bar->getPercentage(), 0.f);
}

TEST(Running, AChildAddedToARunningParentStartsAtOnceAndOneOutsideWaits) {
    auto st = launchStage();
    Node* loose = Node::create();
    // No parent holds the node yet, so the test must keep it alive through the frames that follow.
    // It lets go once the layer has it.
    loose->retain();
    loose->runAction(MoveBy::create(0.5f, {30, 0}));
    st.d().wait(1.0);
    EXPECT_EQ(loose->getPositionX(), 0);
    // The waiting action is still counted, although it hasn't advanced. It loses none of its time
    // either: after joining, 0.5 s carries the node the full 30.
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    st.layer->addChild(loose);
    loose->release();
    EXPECT_TRUE(loose->isRunning());
    st.d().wait(0.5);
    EXPECT_EQ(loose->getPositionX(), 30);
}

// A child that notes in a shared log when it enters, exits and is freed,
// and that may change the tree once from inside its own onEnter or onExit.
// It drifts and ticks from the start, so a test sees whether it runs.
class Watched : public Node {
  public:
    struct Log {
        std::vector<std::string> lines;
        std::set<std::string> alive;
    };
    // The log is borrowed and must outlive the node, whose destructor still writes to it. The
    // drift covers 60 in one second and the timer fires every 0.1 s, which are the figures the
    // tests count on.
    static Watched* create(const std::string& name, Log* log) {
        Watched* w = makeNode<Watched>();
        w->setName(name);
        w->log_ = log;
        log->alive.insert(name);
        w->runAction(MoveBy::create(1, {60, 0}));
        w->schedule(&Watched::tick, 0.1f);
        return w;
    }
    std::function<void(Watched*)> whenEntering, whenExiting;
    int ticks = 0;
    void tick(float) { ++ticks; }
    // The base class goes first, so the node is already running when the line is written and the
    // hook changes the tree.
    void onEnter() override {
        Node::onEnter();
        log_->lines.push_back("enter " + getName());
        // The hook is taken out of the member before it runs, so it fires once even if the node
        // enters again. It also runs last, from the stack, so nothing here touches the node after
        // the tree has changed.
        if (auto hook = std::exchange(whenEntering, nullptr)) hook(this);
    }
    void onExit() override {
        Node::onExit();
        log_->lines.push_back("exit " + getName());
        if (auto hook = std::exchange(whenExiting, nullptr)) hook(this);
    }

  protected:
    // The name can still be read here, since the base part of the object is destroyed only after
    // this body. Names in the set must be unique for the record to mean anything.
    ~Watched() override { log_->alive.erase(getName()); }

  private:
    Log* log_ = nullptr;
};

// What the first child of three, a, does to the tree while the walk is at it.
enum class Meddle { LeavesItself, TakesOutB, TakesOutC, AddsD };

struct WalkCase {
    const char* what;
    Meddle meddle;
    std::vector<std::string> log;       // of the enter, or exit, walk
    std::vector<std::string> children;  // the parent's, after the walk
    std::set<std::string> alive;        // once the walk is over
};

// A parent holding a, b and c, each held by the parent alone, and d, made
// for a to add. Only the parent is kept by the test.
struct Family {
    // The children keep this address and a hook may capture the Family itself, so a Family must
    // stay where it was built.
    Watched::Log log;
    Node* parent = nullptr;
    // Borrowed pointers: a child taken out during a walk may be freed, after which its entry here
    // must not be used.
    Watched* kids[3] = {};
    Watched* d = nullptr;

    explicit Family(testing_support::Stage& st) {
        parent = Node::create();
        parent->retain();
        for (int i = 0; i < 3; ++i) {
            kids[i] = Watched::create(std::string(1, char('a' + i)), &log);
            parent->addChild(kids[i]);
        }
        d = Watched::create("d", &log);
        // No parent holds d, so the test does, which is why d is expected alive in each case,
        // whether or not it was added.
        d->retain();
        // Until the pool lets go, a child that was taken out would stay alive and the alive set
        // would prove nothing.
        st.d().frames(1);  // the pending pool lets go of them
    }
    ~Family() {
        // Out of the scene while the log is still there to be written.
        parent->removeFromParent();
        d->release();
        parent->release();
    }
    // The lambdas take the pointers as they are now, so a hook has to be built while the children
    // are still alive.
    std::function<void(Watched*)> hook(Meddle m) {
        switch (m) {
            case Meddle::LeavesItself:
                return [](Watched* a) { a->removeFromParent(); };
            case Meddle::TakesOutB:
                return [b = kids[1]](Watched*) { b->removeFromParent(); };
            case Meddle::TakesOutC:
                return [c = kids[2]](Watched*) { c->removeFromParent(); };
            case Meddle::AddsD:
                return [this](Watched* a) { a->getParent()->addChild(d); };
        }
        return nullptr;
    }
    std::vector<std::string> children() const {
        std::vector<std::string> names;
        for (Node* c : parent->getChildren()) names.push_back(c->getName());
        return names;
    }
};

// A child taken out before its turn neither enters nor exits, as it never ran. A child that leaves
// after entering exits at once, before b enters. When a adds d, d enters inside the call, ahead of
// b, and the walk must not enter it a second time.
TEST(Running, EveryChildEntersOnceWhateverASiblingDoesToTheTreeWhileEntering) {
    const WalkCase cases[] = {
        {"a leaves",
         Meddle::LeavesItself,
         {"enter a", "exit a", "enter b", "enter c"},
         {"b", "c"},
         {"b", "c", "d"}},
        {"a takes b out", Meddle::TakesOutB, {"enter a", "enter c"}, {"a", "c"}, {"a", "c", "d"}},
        {"a takes c out", Meddle::TakesOutC, {"enter a", "enter b"}, {"a", "b"}, {"a", "b", "d"}},
        {"a adds d",
         Meddle::AddsD,
         {"enter a", "enter d", "enter b", "enter c"},
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage();
        // Declared after the stage, so it is destroyed first and can still leave a living scene.
        Family f(st);
        // Set before the parent joins the running layer, since that call performs the whole walk.
        f.kids[0]->whenEntering = f.hook(c.meddle);
        st.layer->addChild(f.parent);
        EXPECT_EQ(f.log.lines, c.log);
        EXPECT_EQ(f.children(), c.children);
        EXPECT_EQ(f.log.alive, c.alive);
        // Whoever stayed runs: it drifts and its timer fires.
        st.d().wait(1.0);
        for (Node* n : f.parent->getChildren()) {
            SCOPED_TRACE(n->getName());
            EXPECT_TRUE(n->isRunning());
            EXPECT_EQ(n->getPositionX(), 60);
            // A 0.1 s timer fires about ten times in a second. Asking for nine leaves room for how
            // the frames fall.
            EXPECT_GE(static_cast<Watched*>(n)->ticks, 9);
        }
    }
}

// A running child taken out by a exits right there, so removing c puts its line ahead of b's, and
// removing b leaves the usual order. When a removes itself it has already exited, so no second
// line appears.
TEST(Running, EveryRunningChildExitsOnceWhateverASiblingDoesToTheTreeWhileExiting) {
    const WalkCase cases[] = {
        {"a leaves",
         Meddle::LeavesItself,
         {"exit a", "exit b", "exit c"},
         {"b", "c"},
         {"b", "c", "d"}},
        {"a takes b out",
         Meddle::TakesOutB,
         {"exit a", "exit b", "exit c"},
         {"a", "c"},
         {"a", "c", "d"}},
        {"a takes c out",
         Meddle::TakesOutC,
         {"exit a", "exit c", "exit b"},
         {"a", "b"},
         {"a", "b", "d"}},
        // d joins a parent that no longer runs: it neither enters nor exits.
        {"a adds d",
         Meddle::AddsD,
         {"exit a", "exit b", "exit c"},
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = launchStage();
        Family f(st);
        st.layer->addChild(f.parent);
        st.d().wait(0.5);
        // Drops the lines written on entering, so that only the exit walk is compared.
        f.log.lines.clear();
        f.kids[0]->whenExiting = f.hook(c.meddle);
        f.parent->removeFromParent();
        EXPECT_EQ(f.log.lines, c.log);
        EXPECT_EQ(f.children(), c.children);
        EXPECT_EQ(f.log.alive, c.alive);
        // Whoever stayed is stopped where it was: no drift, no timer.
        std::vector<std::pair<float, int>> before;
        // The values are noted rather than fixed in advance: a child that ran has drifted partway,
        // while an added d hasn't moved at all. Neither may change in the second that follows.
        for (Node* n : f.parent->getChildren()) {
            before.emplace_back(n->getPositionX(), static_cast<Watched*>(n)->ticks);
        }
        st.d().wait(1.0);
        for (std::size_t i = 0; i < before.size(); ++i) {
            Node* n = f.parent->getChildren()[i];
            SCOPED_TRACE(n->getName());
            EXPECT_FALSE(n->isRunning());
            EXPECT_EQ(n->getPositionX(), before[i].first);
            EXPECT_EQ(static_cast<Watched*>(n)->ticks, before[i].second);
        }
    }
}

// The drawn extent of a bar's quad, in its own pixels.
Rect2 drawnExtent(const DrawList& list) {
    // The limits start inside out so that the first vertex replaces them. With nothing drawn the
    // size comes out hugely negative, so callers need at least one quad, and no other picture in
    // the scene.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const DrawCommand& c : list.commands) {
        for (const DrawVertex& v : c.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// A change rate of (1, 0) shrinks only the width. At 25 percent of 100 the strip is 25 wide and
// lies at 0 for a left midpoint, or at 100 - 25 = 75 for a right one. Along y, 50 percent of 20
// gives 10.
TEST(ProgressBar, ABarFillsFromItsMidpointAlongItsChangeRate) {
    struct Case {
        const char* what;
        Vec2 midpoint, rate;
        float percent;
        Rect2 drawn;  // of a 100 x 20 picture at the origin
    } cases[] = {
        {"from the left", {0, 0.5f}, {1, 0}, 25, {0, 0, 25, 20}},
        {"from the right", {1, 0}, {1, 0}, 25, {75, 0, 25, 20}},
        {"from the bottom", {0, 0}, {0, 1}, 50, {0, 0, 100, 10}},
        {"full", {0, 0}, {1, 0}, 100, {0, 0, 100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto src = std::make_unique<MemoryAssetSource>();
        src->addPicture("bar.png", {100, 20});
        auto st = launchStage(std::move(src));
        ProgressBar* bar = ProgressBar::create(Sprite::create("bar.png"));
        // A new bar is radial, so a straight one has to ask for it.
        bar->setType(ProgressBar::Type::Bar);
        bar->setAnchorPoint({0, 0});
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        st.layer->addChild(bar);
        st.d().frames(1);
        expectRect(drawnExtent(st.d().renderer().last), c.drawn);
    }
}

// With y pointing up, the first quarter is x and y from 50 to 100. At 50 percent the sweep has
// reached the bottom, so the extent is the whole right half.
TEST(ProgressBar, ARadialBarSweepsClockwiseFromTwelveOClock) {
    auto src = std::make_unique<MemoryAssetSource>();
    src->addPicture("ring.png", {100, 100});
    auto st = launchStage(std::move(src));
    ProgressBar* bar = ProgressBar::create(Sprite::create("ring.png"));
    bar->setAnchorPoint({0, 0});
    bar->setPercentage(25);
    st.layer->addChild(bar);
    st.d().frames(1);
    // A quarter: the top-right quadrant only.
    expectRect(drawnExtent(st.d().renderer().last), {50, 50, 50, 50});
    bar->setPercentage(50);
    st.d().frames(1);
    expectRect(drawnExtent(st.d().renderer().last), {50, 0, 50, 100});
}

TEST(Rotation3D, ASmallSwingAboutXShowsOnScreenWhileTheBoxStaysFlat) {
    auto src = std::make_unique<MemoryAssetSource>();
    src->addPicture("sign.png", {200, 100});
    auto st = launchStage(std::move(src));
    Sprite* sign = Sprite::create("sign.png");
    sign->setAnchorPoint({0.5f, 1});
    sign->setPosition(150, 900);
    st.layer->addChild(sign);
    st.d().frames(1);
    const Rect2 flat = drawnExtent(st.d().renderer().last);
    sign->setRotation3D({3, 0, 0});
    st.d().frames(1);
    const Rect2 swung = drawnExtent(st.d().renderer().last);
    // Perspective may show as a changed width or a shifted left edge, so the two are added. The
    // box has no perspective: its width stays 200 and its height is 100 * cos(3 degrees), about
    // 99.86.
    EXPECT_GT(
        std::abs(swung.size.width - flat.size.width) + std::abs(swung.origin.x - flat.origin.x),
        0.5f);
    const Rect2 box = sign->getBoundingBox();
    EXPECT_NEAR(box.size.width, 200, 1e-3);
    EXPECT_NEAR(box.size.height, 100 * std::cos(3 * 3.14159265f / 180), 1e-2);
}

}  // namespace
