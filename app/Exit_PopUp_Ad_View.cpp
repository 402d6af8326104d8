/*
 * Builds the quit question over a paused level and unwinds that pause again. openExitPopUp pauses
 * the effect player and the director, then the popup's init lays out the nodes, swaps the ads and
 * sets open_check to 1. That global links the two ends: while it is not 0 openExitPopUp does
 * nothing, and the yes and no handlers set it back to 0. Both handlers also resume what
 * openExitPopUp paused, so a pause added there needs its counterpart in each of them and in the
 * branch for a missing popup.
 */
#include "app/Exit_PopUp_Ad_View.h"

#include <initializer_list>

#include "app/SelectionScreen.h"
#include "app/ads/Quorvel.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/scene_of.h"
#include "app/screen_parts.h"
#include "engine/input/touch.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"

namespace {

// The popup's positions carry fractions; each is taken through double so the
// product lands where the board's artwork expects it.
float scaled(float factor, double value) {
    return static_cast<float>(static_cast<double>(factor) * value);
}

// The two axes have separate factors: with 0.5 across and 2 down, (382.999146, 300.0) comes out
// near (191.5, 600).
eng::Vec2 designPoint(double x, double y) {
    return {scaled(design::factorX(), x), scaled(design::factorY(), y)};
}

// Where "no" parks the popup's nodes, in raw points.
constexpr eng::Vec2 kParking{10000.f, 10000.f};

eng::Button* makeButton(const char* image) {
    return eng::Button::create(image, image, "");
}

}  // namespace

Exit_PopUp_Ad_View* Exit_PopUp_Ad_View::create() {
    return eng::makeNode<Exit_PopUp_Ad_View>();
}

eng::Scene* Exit_PopUp_Ad_View::scene() {
    return sceneOf<Exit_PopUp_Ad_View>();
}

bool Exit_PopUp_Ad_View::init() {
    if (!Layer::init()) return false;
    setName("Exit_PopUp_Ad_View");
    setKeyboardEnabled(true);
    setTouchEnabled(true);
    window_ = eng::Director::instance().getWinSize();

    // Set only after the base init has succeeded, so a layer that fails there leaves the popup
    // marked as closed.
    open_check = 1;
    Quorvel::hideIconAd();
    Quorvel::hideBannerAds();
    Quorvel::showRectangleBanner(Quorvel::kRectangleBannerPosition1);

    // All five nodes go in at order 0, so the sequence of addChild calls matters: the full-screen
    // button comes first and the others follow it.
    background_ = makeButton("exit_popup_tranperent_bg.png");
    background_->setPosition(design::point(384.f, 512.f));
    addChild(background_, 0);

    board_ = eng::Sprite::create("Pop-up-with-Text.png");
    board_->setPosition(designPoint(382.999146, 300.0));
    board_->setScale(window_.width / window_.width, window_.height / window_.height * 0.6f);
    addChild(board_, 0);

    yes_ = makeButton("exit_popup_yes_button.png");
    yes_->setPosition(designPoint(131.999313, 80.000183));
    addChild(yes_, 0);

    no_ = makeButton("exit_popup_no_button.png");
    no_->setPosition(designPoint(635.999023, 80.000183));
    addChild(no_, 0);

    more_ = makeButton("exit_more_game.png");
    // Placed with the portrait factors, while the board, yes and no go through designPoint.
    more_->setPosition(
        {scaled(design::portraitFactorX(), 386.999176), scaled(design::portraitFactorY(), 80.0)});
    addChild(more_, 0);

    background_->addTouchEventListener(
        [this](eng::Ref* s, eng::Button::TouchEventType t) { touchEvent(s, t); });
    yes_->addTouchEventListener(
        [this](eng::Ref* s, eng::Button::TouchEventType t) { Yes_touchEvent(s, t); });
    no_->addTouchEventListener(
        [this](eng::Ref* s, eng::Button::TouchEventType t) { No_touchEvent(s, t); });
    more_->addTouchEventListener(
        [this](eng::Ref* s, eng::Button::TouchEventType t) { More_touchEvent(s, t); });

    // These callbacks only record the touch point in lastTouch_; the answers come through the
    // buttons' own listeners.
    screen_parts::listenOneByOne(
        this, false, [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); },
        [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); },
        [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); });
    return true;
}

void Exit_PopUp_Ad_View::Yes_touchEvent(eng::Ref*, eng::Button::TouchEventType type) {
    if (type != eng::Button::TouchEventType::Began) return;
    eng::EffectPlayer& effects = eng::EffectPlayer::instance();
    open_check = 0;
    // Stopping comes before resumeAllEffects below, so the level's paused sounds are not carried
    // into the next scene.
    effects.stopAllEffects();
    // openExitPopUp paused the director, so it is set running again before the scene is replaced.
    eng::Director::instance().resume();
    Quorvel::showInterstitialAds();
    Quorvel::hideRectangleBanner();
    effects.resumeAllEffects();
    effects.resumeBackgroundMusic();
    eng::Director::instance().replaceScene(SelectionScreen::createScene());
}

void Exit_PopUp_Ad_View::No_touchEvent(eng::Ref*, eng::Button::TouchEventType type) {
    if (type != eng::Button::TouchEventType::Began) return;
    eng::EffectPlayer& effects = eng::EffectPlayer::instance();
    open_check = 0;
    effects.resumeAllEffects();
    effects.resumeBackgroundMusic();
    eng::Director::instance().resume();
    Quorvel::hideRectangleBanner();
    Quorvel::showBannerAdsTop();
    // The list names eng::Node* outright because it mixes Button and Sprite pointers, from which
    // no single type could be deduced.
    for (eng::Node* n : std::initializer_list<eng::Node*>{background_, yes_, no_, more_, board_}) {
        n->setPosition(kParking);
    }
}

void Exit_PopUp_Ad_View::More_touchEvent(eng::Ref*, eng::Button::TouchEventType type) {
    if (type != eng::Button::TouchEventType::Began) return;
    // The popup stays open: open_check keeps its value and the director stays paused until yes or
    // no is touched.
    Quorvel::showMoreApps();
}

void Exit_PopUp_Ad_View::touchEvent(eng::Ref*, eng::Button::TouchEventType) {}

void Exit_PopUp_Ad_View::menuCloseCallback(eng::Ref*) {
    eng::Director::instance().end();
}

void Exit_PopUp_Ad_View::storeTouch(eng::Touch* touch) {
    lastTouch_ = convertToNodeSpace(touch->getLocation());
}

bool Exit_PopUp_Ad_View::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    return true;
}

void Exit_PopUp_Ad_View::onTouchMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
}

void Exit_PopUp_Ad_View::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
}

Exit_PopUp_Ad_View* openExitPopUp(eng::Node* opener, ExitPopUpFactory factory) {
    if (open_check != 0 || !opener) return nullptr;
    eng::EffectPlayer& effects = eng::EffectPlayer::instance();
    eng::Director& director = eng::Director::instance();
    effects.pauseAllEffects();
    effects.pauseBackgroundMusic();
    director.pause();
    Exit_PopUp_Ad_View* popup = factory ? factory() : nullptr;
    if (!popup) {
        // No popup means nothing can ever resume the level: undo the pauses
        // so the child can go on playing.
        effects.resumeBackgroundMusic();
        effects.resumeAllEffects();
        director.resume();
        // A factory may have raised open_check through init before giving null; left at 1, it
        // would block every later opening.
        open_check = 0;
        return nullptr;
    }
    opener->addChild(popup, 100);
    return popup;
}
