// Per-frame cost of a busy scene, how it grows with sprites and actions, and
// per-event cost of touch dispatch. Each goal's benchmark reports goal_ratio:
// the figure over its goal, at most 1 when the goal is met. The goals: one
// frame of 500 moving sprites (step and draw list) under 42 us, the cost per
// sprite flat up to 10,000, the action step flat per action, a touch through
// 20 listeners under 1 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/media/assets.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace {

using namespace eng;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMicros = 1e6 / 60.0;

// A fresh engine with an exact-fit 768 x 1024 view and one running scene.
Layer* freshStage() {
    Director& d = Director::instance();
    d.reset();
    auto assets = std::make_unique<MemoryAssetSource>();
    assets->addPicture("sprite.png", {64, 64});
    Assets::instance().setSource(std::move(assets));
    d.setOpenGLView(std::make_unique<RenderView>("Velmora", Size2{768, 1024}));
    d.getOpenGLView()->setDesignResolutionSize(768, 1024);
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    d.runWithScene(scene);
    d.mainLoop(kFrame);
    return layer;
}

void reportPerUnit(benchmark::State& state, double micros, double units, const char* name) {
    state.counters[name] = micros / units;
}

// Takes every frame's list, as a window does, and does nothing with it.
struct ListSink : Renderer {
    void render(const DrawList& list) override { benchmark::DoNotOptimize(list.commands.data()); }
};

void addMovingSprites(Layer* layer, int count) {
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::create("sprite.png");
        s->setPosition(float(i % 25) * 30.f, float(i / 25) * 50.f);
        const float d = 0.5f + float(i % 7) * 0.1f;
        s->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(d, {40, 10}), ScaleTo::create(d, 1.5f),
                              MoveBy::create(d, {-40, -10}), ScaleTo::create(d, 1.f)})));
        layer->addChild(s);
    }
}

// Whole frames (input, actions, timers, draw list) of `sprites` moving
// sprites; answers the mean microseconds.
double timeMovingSprites(benchmark::State& state, int sprites) {
    Layer* layer = freshStage();
    addMovingSprites(layer, sprites);
    Director& dir = Director::instance();
    ListSink sink;
    dir.setRenderer(&sink);
    double micros = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dir.mainLoop(kFrame);
        micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                      .count();
    }
    const double n = double(state.iterations());
    state.counters["draw_commands"] = double(dir.lastDrawList().commands.size());
    dir.reset();
    return micros / n;
}

constexpr double kFrameGoalMicros = 42.0;

void BM_Frame500MovingSprites(benchmark::State& state) {
    const double us = timeMovingSprites(state, 500);
    state.counters["us_per_frame"] = us;
    state.counters["budget_pct"] = us / kBudgetMicros * 100.0;
    state.counters["goal_ratio"] = us / kFrameGoalMicros;
}
BENCHMARK(BM_Frame500MovingSprites)->Unit(benchmark::kMicrosecond);

// The goal is a flat cost per sprite: goal_ratio is this size's cost per
// sprite over the 500-sprite goal's (42 us / 500), at most 1 when flat.
void BM_FrameMovingSpritesBySize(benchmark::State& state) {
    const auto sprites = static_cast<int>(state.range(0));
    const double us = timeMovingSprites(state, sprites);
    const double ns = us * 1000.0 / double(sprites);
    state.counters["ns_per_sprite"] = ns;
    state.counters["goal_ratio"] = ns / (kFrameGoalMicros * 1000.0 / 500.0);
}
BENCHMARK(BM_FrameMovingSpritesBySize)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// One step of the action manager over nodes with one endless action each;
// goal_ratio is the cost per action over the 500-node size's, at most about
// 1 when flat.
double actionStepNanos(int nodes, int frames) {
    Layer* layer = freshStage();
    for (int i = 0; i < nodes; ++i) {
        Node* n = Node::create();
        n->runAction(RepeatForever::create(MoveBy::create(1.f, {1, 1})));
        layer->addChild(n);
    }
    Director& dir = Director::instance();
    ActionManager& actions = dir.getActionManager();
    std::uint64_t frame = dir.frameCount() + 1;
    double nanos = 0;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        actions.tick(kFrame, ++frame);
        nanos +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    dir.reset();
    return nanos / frames / nodes;
}

void BM_ActionStepBySize(benchmark::State& state) {
    const auto nodes = static_cast<int>(state.range(0));
    double ns = 0;
    double reference = 0;
    for (auto _ : state) {
        ns = actionStepNanos(nodes, 50);
        state.PauseTiming();
        reference = actionStepNanos(500, 50);
        state.ResumeTiming();
    }
    state.counters["ns_per_action"] = ns;
    state.counters["goal_ratio"] = ns / reference;
}
BENCHMARK(BM_ActionStepBySize)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_DrawList500Sprites(benchmark::State& state) {
    Layer* layer = freshStage();
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::create("sprite.png");
        s->setPosition(float(i % 25) * 30.f, float(i / 25) * 50.f);
        s->setRotation(float(i));
        layer->addChild(s);
    }
    Director& dir = Director::instance();
    DrawList list;
    for (auto _ : state) {
        dir.buildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    dir.reset();
}
BENCHMARK(BM_DrawList500Sprites)->Unit(benchmark::kMicrosecond);

void BM_TouchThrough20Listeners(benchmark::State& state) {
    Layer* layer = freshStage();
    Director& dir = Director::instance();
    EventDispatcher& events = dir.getEventDispatcher();
    int heard = 0;
    for (int i = 0; i < 20; ++i) {
        Node* n = Node::create();
        layer->addChild(n, i % 3 - 1);
        auto* l = TouchOneByOneListener::create();
        l->onTouchBegan = [&heard](Touch*, Event*) {
            ++heard;
            return true;  // claims, shares: every listener hears every phase
        };
        l->onTouchMoved = [&heard](Touch*, Event*) { ++heard; };
        l->onTouchEnded = [&heard](Touch*, Event*) { ++heard; };
        events.addEventListenerWithSceneGraphPriority(l, n);
    }
    Scene* scene = dir.getRunningScene();
    Touch* touch = Touch::create(0, {100, 100});
    touch->retain();
    const std::vector<Touch*> touches{touch};
    double micros = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        events.dispatchTouches(scene, TouchPhase::Began, touches);
        events.dispatchTouches(scene, TouchPhase::Moved, touches);
        events.dispatchTouches(scene, TouchPhase::Ended, touches);
        micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                      .count();
    }
    benchmark::DoNotOptimize(heard);
    const double n = 3.0 * double(state.iterations());
    reportPerUnit(state, micros, n, "us_per_event");
    state.counters["goal_ratio"] = micros / n / 1.0;  // goal: 1 us an event
    state.SetItemsProcessed(static_cast<std::int64_t>(n));
    touch->release();
    dir.reset();
}
BENCHMARK(BM_TouchThrough20Listeners)->Unit(benchmark::kMicrosecond);

}  // namespace
