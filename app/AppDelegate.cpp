#include "app/AppDelegate.h"

#include <memory>

#include "app/Loading_Screen.h"
#include "app/ads/Quorvel.h"
#include "app/app_entry.h"
#include "app/globals.h"
#include "engine/core/log.h"
#include "engine/runtime/director.h"
#include "engine/scene/node.h"
#include "engine/sound/audio.h"

namespace {
// Empty at load; the init entry fills it, process exit empties it.
std::unique_ptr<AppDelegate>& holder() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}
}  // namespace

extern "C" void velmora_app_init(void*) {
    eng::logDebug("main", "velmora_app_init: creating the application");
    // The new object is built before the old one goes, so the shared
    // application pointer ends on the new one.
    holder() = std::make_unique<AppDelegate>();
}

extern "C" void velmora_app_shutdown() {
    holder().reset();
}

AppDelegate::~AppDelegate() {
    eng::MusicPlayer::instance().end();
}

void AppDelegate::initGLContextAttrs() {
    setSurfaceAttributes({8, 8, 8, 8, 24, 8, 0});
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::instance();
    if (!director.getOpenGLView()) {
        director.setOpenGLView(std::make_unique<eng::RenderView>("Velmora", eng::Size2{768, 1024}));
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60);
    ResolutionSize = director.getWinSize();
    Device_Resosultion_Height = ResolutionSize.height;
    director.getOpenGLView()->setDesignResolutionSize(768, 1024);
    eng::MusicPlayer::instance().play2d("mainbg.mp3", true, 0.5f);
    director.runWithScene(Loading_Screen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    eng::MusicPlayer::instance().pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    eng::MusicPlayer::instance().resumeAll();
}

void AppDelegate::GetBannerHeight(eng::Node* node) {
    if (!node || node->getScaleY() != 1.0f) return;
    node->setAnchorPoint({0.5f, 0.f});
    const int h = Quorvel::getBannerHeight();
    // Only a height inside the screen squeezes; anything else counts as no
    // banner yet, and the next second asks again.
    if (!(Device_Resosultion_Height > 0.f) || h <= 0 ||
        static_cast<float>(h) >= Device_Resosultion_Height) {
        return;
    }
    node->setScaleY(node->getScaleY() - static_cast<float>(h) / Device_Resosultion_Height);
}
