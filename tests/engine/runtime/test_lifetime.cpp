// Nodes removed while the engine is still working on them: the engine must
// not touch them after they are freed.
#include <gtest/gtest.h>
#include "engine/input/listeners.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/scene/button.h"
#include "tests/engine/support.h"
using namespace eng;
using testing_support::launchStage;
using testing_support::pictures;

TEST(Lifetime, ANodeRemovedByAnotherNodesActionIsNotTouchedAgain) {
    auto st = launchStage();
    Node* a = Node::create();
    st.layer->addChild(a);
    Node* b = Node::create();
    st.layer->addChild(b);
    st.d().frames(1);  // pool drained: a and b are held only by the layer
    a->runAction(CallFunc::create([b] { b->removeFromParent(); }));
    b->runAction(MoveBy::create(1.f, {100, 0}));
    st.d().frames(3);
    EXPECT_EQ(st.layer->getChildren().size(), 1u);
}

TEST(Lifetime, AButtonThatRemovesItsPanelFinishesItsCallback) {
    auto st = launchStage(pictures({"b.png"}));
    Node* panel = Node::create();
    st.layer->addChild(panel);
    Button* b = Button::create("b.png");
    b->setPosition(384, 512);
    panel->addChild(b);
    int calls = 0;
    std::string tail = "long enough to live on the heap, not in the small buffer";
    b->addTouchEventListener([panel, &calls, tail](Ref*, Button::TouchEventType t) {
        if (t != Button::TouchEventType::Ended) return;
        panel->removeFromParent();
        calls += static_cast<int>(tail.size() > 0);
    });
    st.d().frames(1);
    st.d().tap(384, 512);
    st.d().frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(st.layer->getChildren().empty());
}
