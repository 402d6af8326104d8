// The game's application object: answers the host's life-cycle calls and
// owns GetBannerHeight, which squeezes a play scene to leave room for the
// top banner.
#pragma once

#include "engine/runtime/application.h"

namespace eng {
class Node;
}

class AppDelegate : public eng::Application {
  public:
    AppDelegate() = default;
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // When the node's vertical scale is exactly 1: anchor (0.5, 0) and a
    // vertical scale of 1 - banner height / device height. A height that is
    // not inside the screen (0 < h < device height) counts as no banner yet.
    static void GetBannerHeight(eng::Node* node);
};
