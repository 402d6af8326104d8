// Per-frame cost of a busy scene and per-event cost of touch dispatch.
// The goal: one frame of 500 moving sprites under 1 % of the 16.7 ms budget.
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

void BM_Frame500MovingSprites(benchmark::State& state) {
    Layer* layer = freshStage();
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::create("sprite.png");
        s->setPosition(float(i % 25) * 30.f, float(i / 25) * 50.f);
        const float d = 0.5f + float(i % 7) * 0.1f;
        s->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(d, {40, 10}), ScaleTo::create(d, 1.5f),
                              MoveBy::create(d, {-40, -10}), ScaleTo::create(d, 1.f)})));
        layer->addChild(s);
    }
    Director& dir = Director::instance();
    double micros = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dir.mainLoop(kFrame);  // input, actions, timers, draw list
        micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                      .count();
        benchmark::DoNotOptimize(dir.lastDrawList().commands.data());
    }
    const double n = double(state.iterations());
    reportPerUnit(state, micros, n, "us_per_frame");
    state.counters["budget_pct"] = micros / n / kBudgetMicros * 100.0;
    state.counters["draw_commands"] = double(dir.lastDrawList().commands.size());
    dir.reset();
}
BENCHMARK(BM_Frame500MovingSprites)->Unit(benchmark::kMicrosecond);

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
    state.SetItemsProcessed(static_cast<std::int64_t>(n));
    touch->release();
    dir.reset();
}
BENCHMARK(BM_TouchThrough20Listeners)->Unit(benchmark::kMicrosecond);

}  // namespace
