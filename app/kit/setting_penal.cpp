/*
 * Builds the button and progress-bar panel that sits over a room, turns touches into button
 * presses and plays the room's sounds. init makes the nodes, switches the global soundPlay on and
 * binds one touch listener, whose began handler tests the buttons in a fixed order. Two ids
 * remember what can be stopped later: keptEffect_ for looping and timed sounds, animationEffect_
 * for crying, laughing and sleeping. timedSound_ lets one timed sound run at a time. init must
 * have succeeded before the touch, bar and button members run, since they use the nodes unchecked.
 */
#include "app/kit/setting_penal.h"

#include "app/Exit_PopUp_Ad_View.h"
#include "app/Loading_AD.h"
#include "app/SelectionScreen.h"
#include "app/ads/Quorvel.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/level_table.h"
#include "app/scene_of.h"
#include "app/screen_parts.h"
#include "engine/core/random.h"
#include "engine/input/touch.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/runtime/director.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"

namespace {

constexpr const char* kPressSound = "put.mp3";

// Pitch 1, pan 0 and gain 1, the player's defaults; once unless looping.
unsigned play(const std::string& file, bool loop = false) {
    return eng::EffectPlayer::instance().playEffect(file, loop);
}

// Draws a number and builds the file name round it: 3 drawn for "appreciation_" gives
// "appreciation_3.mp3". A file has to exist for each number in the range.
std::string numbered(const char* prefix, int low, int high) {
    return prefix + std::to_string(eng::randomInt(low, high)) + ".mp3";
}

}  // namespace

setting_penal* setting_penal::create() {
    return eng::makeNode<setting_penal>();
}

eng::Scene* setting_penal::createScene() {
    return sceneOf<setting_penal>();
}

bool setting_penal::init() {
    if (!Layer::init()) return false;
    setName("setting_penal");

    window_ = eng::Director::instance().getWinSize();
    scaleX_ = window_.width / window_.width;
    scaleY_ = window_.height / window_.height;
    scale_ = (scaleX_ + scaleY_) * 0.5f;

    levelButton_ = eng::Sprite::create("UI_level.png");
    levelButton_->setPosition(design::point(53.f, 965.f));
    addChild(levelButton_, 0);

    UI_next_top = eng::Sprite::create("UI_next.png");
    UI_next_top->setPosition(window_.width - levelButton_->getContentSize().width / 2,
                             window_.height - UI_next_top->getContentSize().width / 2);
    addChild(UI_next_top, 0);

    UI_next_bottom = eng::Sprite::create("UI_next.png");
    UI_next_bottom->setPosition(window_.width - UI_next_bottom->getContentSize().width / 2,
                                UI_next_bottom->getContentSize().width / 2);
    // Scale 0 hides it while it stays in the tree; ShowNextButton's first step scales it up from
    // here.
    UI_next_bottom->setScale(0.f);
    addChild(UI_next_bottom, 0);

    moreGames_ = eng::Sprite::create("more_games.png");
    moreGames_->setPosition(design::point(153.f, 965.f));
    addChild(moreGames_, 0);

    // Parked below the screen until a room brings it in.
    progressFrame_ = eng::Sprite::create("Progress-bar-back.png");
    progressFrame_->setPosition(window_.width * 0.5f, -100.f);
    addChild(progressFrame_, 0);

    progressBar_ = screen_parts::leftToRightBar("Progress-bar-front.png", 100.f);
    const eng::Size2 frame = progressFrame_->getContentSize();
    // The bar is a child of the frame, so this is the frame's own centre and one move of the frame
    // carries both.
    progressBar_->setPosition(frame.width / 2, frame.height / 2);
    progressFrame_->addChild(progressBar_, 0);

    // A panel replacing an earlier one silences what that scene left playing.
    if (soundPlay) {
        eng::EffectPlayer::instance().stopAllEffects();
        timedSound_ = false;
    }
    soundPlay = true;

    screen_parts::listenAllAtOnce(
        this, [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesBegan(t, e); },
        [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesMoved(t, e); },
        [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesEnded(t, e); }, true);
    return true;
}

// --- touches ------------------------------------------------------------------

void setting_penal::bounce(eng::Sprite* button) {
    // Takes one second in all, 0.5 s down and 0.5 s up. The level button and the top next button
    // refuse presses while an action runs on them, so this bounce also blocks a double press.
    button->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.5f, 0.9f), eng::ScaleTo::create(0.5f, 1.f)}));
}

void setting_penal::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty()) return;
    // The buttons are direct children of this layer and their bounding boxes are in its space, so
    // the location has to be converted before the tests.
    touchPoint_ = convertToNodeSpace(touches.front()->getLocation());

    if (levelButton_->getBoundingBox().containsPoint(touchPoint_) &&
        levelButton_->getNumberOfRunningActions() == 0) {
        PlaySound(kPressSound);
        bounce(levelButton_);
        openExitPopUp(this);
        return;
    }
    // A hidden node still has its bounding box, so visibility needs its own test; without it a
    // room's hidden next button would open Loading_AD.
    if (UI_next_top->isVisible() && UI_next_top->getBoundingBox().containsPoint(touchPoint_) &&
        UI_next_top->getNumberOfRunningActions() == 0) {
        PlaySound(kPressSound);
        bounce(UI_next_top);
        eng::Director::instance().replaceScene(Loading_AD::createScene());
        return;
    }
    if (UI_next_bottom->getBoundingBox().containsPoint(touchPoint_)) {
        PlaySound(kPressSound);
        bounce(UI_next_bottom);
        return;
    }
    if (moreGames_->getBoundingBox().containsPoint(touchPoint_)) {
        PlaySound(kPressSound);
        Quorvel::showMoreApps();
    }
}

void setting_penal::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (!touches.empty()) touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
}

void setting_penal::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (!touches.empty()) touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
}

// --- hand-over and progress bar ---------------------------------------------------

void setting_penal::level_btn_effect(float) {
    // A hand-over still pending when its scene has been left (the back key's
    // fade, the exit popup's yes) must not start a second change of scene.
    if (!isRunning() || !eng::Director::instance().isSettled(this)) return;
    // Null for a level without a panel cleaning scene; then nothing is replaced and the current
    // scene goes on.
    if (eng::Scene* next = level_table::makePanelCleaningScene(whichLevelSelected)) {
        eng::Director::instance().replaceScene(next, 0.5f);
    }
}

void setting_penal::Moveprogressbar(eng::Vec2 position, float delay) {
    // Stopping first drops an earlier move still waiting or under way, so two requests do not pull
    // the frame to different points.
    progressFrame_->stopAllActions();
    progressFrame_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::MoveTo::create(0.5f, position)}));
}

void setting_penal::setprogressbar(float percent) {
    progressBar_->setPercentage(percent);
}

// --- sounds -------------------------------------------------------------------

void setting_penal::PlaySound(const std::string& file) {
    if (!soundPlay) return;
    play(file);
}

void setting_penal::PlaySound(const std::string& file, bool loop) {
    if (!soundPlay) return;
    keptEffect_ = play(file, loop);
}

// Pass a real float such as 0.5f: a double or an int converts equally well to bool and to float,
// so the call would be ambiguous with the looping overload.
void setting_penal::PlaySound(const std::string& file, float seconds) {
    PlaySound(file, false, seconds);
}

// The flag is raised before playing and lowered by stopSound. With 0.8 s, a call at 0 s plays, one
// at 0.3 s returns at once, and after the stop at 0.8 s the next call plays again.
void setting_penal::PlaySound(const std::string& file, bool loop, float seconds) {
    if (!soundPlay || timedSound_) return;
    timedSound_ = true;
    keptEffect_ = play(file, loop);
    scheduleOnce(&setting_penal::stopSound, seconds);
}

void setting_penal::stopSound(float) {
    if (!soundPlay) return;
    eng::EffectPlayer::instance().stopEffect(keptEffect_);
    timedSound_ = false;
}

void setting_penal::stopAllSound() {
    if (!soundPlay) return;
    eng::EffectPlayer::instance().stopAllEffects();
    timedSound_ = false;
}

void setting_penal::TapSound() {
    PlaySound("button_tap_new.mp3");
}

void setting_penal::ToolPickSound() {
    PlaySound("tool_pick_up.mp3");
}

void setting_penal::ToolDropSound() {
    PlaySound("tool_back_to_place.mp3");
}

void setting_penal::popupOpenClose(bool open) {
    PlaySound(open ? "pop_up_open.mp3" : "pop_up_close.mp3");
}

// The id is not stored, so neither stopSound nor stopAnimEffectSound reaches this sound;
// stopAllSound does.
void setting_penal::appreciationSound() {
    if (!soundPlay) return;
    play(numbered("appreciation_", 1, 6));
}

// Crying, laughing and sleeping share animationEffect_, so stopAnimEffectSound reaches only the
// one started last.
void setting_penal::CrySound(bool loop) {
    if (!soundPlay) return;
    animationEffect_ = play(numbered("crying", 1, 2), loop);
}

void setting_penal::LaughSound(bool loop) {
    if (!soundPlay) return;
    animationEffect_ = play(numbered("LaughSound_", 1, 5), loop);
}

void setting_penal::SleepingSound(bool loop) {
    if (!soundPlay) return;
    animationEffect_ = play(numbered("sleeping", 1, 3), loop);
}

void setting_penal::stopAnimEffectSound() {
    eng::EffectPlayer::instance().stopEffect(animationEffect_);
    timedSound_ = false;
}

// --- members that nothing in the game calls ---------------------------------------

void setting_penal::hideUibuttons() {
    levelButton_->setScale(0.f);
    levelButton_->setPosition(5000.f, 5000.f);
    for (eng::Sprite* next : {UI_next_top, UI_next_bottom}) {
        next->setScale(0.f);
        next->setPosition(4000.f, 4000.f);
    }
}

void setting_penal::ShowNextButton() {
    UI_next_bottom->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(0.5f, 0.9f), eng::ScaleTo::create(0.5f, 1.f)})));
}

void setting_penal::progressbarAction(eng::Vec2 position, float delay) {
    progressFrame_->stopAllActions();
    progressBar_->setPercentage(0.f);
    // Read after the actions are stopped, so the way back ends where the frame stood at the call.
    const eng::Vec2 home = progressFrame_->getPosition();
    // With delay 2 the frame arrives at 0.5 s, the bar fills from 0.5 to 2.5 s, and the frame
    // leaves at 3 s and is home at 3.5 s. The extra 0.5 s shows the full bar before it goes.
    progressFrame_->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, position),
                                                     eng::DelayTime::create(delay + 0.5f),
                                                     eng::MoveTo::create(0.5f, home)}));
    progressBar_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::ProgressTo::create(delay, 100.f)}));
}

void setting_penal::Home_page() {
    eng::EffectPlayer::instance().stopAllEffects();
    stopAllActions();
    unscheduleUpdate();
    // Also drops whatever is still scheduled on this panel, such as a pending stopSound,
    // level_btn_effect or Level_page.
    unscheduleAllCallbacks();
}

void setting_penal::Level_page(float) {
    eng::Director::instance().replaceScene(SelectionScreen::createScene());
}

void setting_penal::onBackKey() {
    scheduleOnce(&setting_penal::Level_page, 0.5f);
}

void setting_penal::menuCloseCallback(eng::Ref*) {
    eng::Director::instance().end();
}
