// A tiny application for engine tests: it launches the way the game does
// (exact-fit 768 x 1024, 1/60 s frames) and runs the scene a test builds.
#pragma once

#include <functional>
#include <memory>

#include "engine/media/asset_source.h"
#include "engine/runtime/application.h"
#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "host/headless/driver.h"

namespace testing_support {

using SceneBuilder = std::function<eng::Scene*()>;

class TestApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

// The scene that the next launch runs, and the assets it may use.
void setSceneBuilder(SceneBuilder builder);
void testInitEntry(void* env);
void testShutdown();

// A driver over a memory asset source holding the given pictures.
std::unique_ptr<headless::Driver> launch(SceneBuilder builder,
                                         std::unique_ptr<eng::MemoryAssetSource> assets = nullptr,
                                         eng::Size2 frame = {768, 1024});

// A scene holding one plain layer named `name`, returned through `layer`.
eng::Scene* sceneWithLayer(eng::Layer** layer, const char* name = "TestLayer");

}  // namespace testing_support
