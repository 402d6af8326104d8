/*
 * Runs the find-the-object round of the rooms in kRooms, with the found state kept in the nodes'
 * tags. init picks the level's row, builds the panel, pairs thumbnails and objects by index and
 * lets CheckHiddenObject make the first offers. A touch on a findable object goes to find, which
 * tags the pair, starts their exits and calls CheckHiddenObject again. That call now offers the
 * next thumbnail in the freed slot and, once all are tagged, ends the level. lastFound steers it:
 * 0 means the opening, so find must set it first.
 */
#include "rooms/hidden/HiddenObjectViewPlay.h"

#include <algorithm>
#include <cstdio>

#include "app/design.h"
#include "app/globals.h"
#include "app/kit/Particle.h"
#include "app/kit/setting_penal.h"
#include "engine/core/ref.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/scene/sprite.h"

using namespace eng;
using viewplay::at;

namespace {

// A constant pattern: init copies it and fills in the background before handing the copy to
// beginSetUp.
constexpr viewplay::Frame kFrame{
    .name = "HiddenObjectViewPlay",
    .background = nullptr,  // the level's room, chosen at set-up
    .firstPlayDelay = -1.f,
    .nextAtSetUp = viewplay::NextButton::ParkedAway,
    .hintClearing = viewplay::HintClearing::HandAndArrows,
    .dropSound = false,
    .backKey = viewplay::BackKey::Leaves,
};

// The tables have one entry more than this, so that a level is its own index and entry 0 stays
// empty.
constexpr int kLastLevel = 10;
constexpr int kBackyard = 5;
constexpr int kPlayground = 9;

// Objects per level; the school's classroom and bus have scenes of their own.
constexpr int kObjectCount[kLastLevel + 1] = {0, 10, 10, 10, 10, 10, 0, 0, 10, 10, 10};

// Design points of objects 1..10.
constexpr Vec2 kBedroomAt[HiddenObjectViewPlay::kObjects] = {
    {37, 715},  {526, 224}, {260, 468}, {40, 472}, {95, 302},
    {179, 558}, {516, 598}, {717, 851}, {41, 639}, {688, 321}};
constexpr Vec2 kKitchenAt[HiddenObjectViewPlay::kObjects] = {
    {545, 383}, {722, 739}, {728, 602}, {298, 414}, {490, 634},
    {131, 632}, {106, 421}, {628, 478}, {246, 642}, {726, 346}};
constexpr Vec2 kBathroomAt[HiddenObjectViewPlay::kObjects] = {
    {295, 715}, {327, 646}, {648, 782}, {497, 808}, {644, 704},
    {55, 556},  {86, 355},  {698, 252}, {234, 278}, {246, 649}};
constexpr Vec2 kLivingRoomAt[HiddenObjectViewPlay::kObjects] = {
    {213, 429}, {604, 228}, {115, 560}, {42, 563},  {375, 316},
    {519, 428}, {377, 457}, {45, 368},  {113, 258}, {392, 625}};
constexpr Vec2 kBackyardAt[HiddenObjectViewPlay::kObjects] = {
    {217, 264}, {703, 180}, {667, 415}, {300, 735}, {668, 632},
    {61, 309},  {105, 620}, {634, 746}, {383, 672}, {95, 190}};
constexpr Vec2 kChemistryLabAt[HiddenObjectViewPlay::kObjects] = {
    {497, 943}, {43, 579},  {330, 427}, {699, 430}, {375, 558},
    {527, 476}, {662, 194}, {198, 543}, {45, 354},  {156, 227}};
constexpr Vec2 kPlaygroundAt[HiddenObjectViewPlay::kObjects] = {
    {77, 507},  {264, 562}, {644, 396}, {217, 274}, {308, 449},
    {145, 694}, {336, 718}, {504, 283}, {507, 583}, {54, 269}};
constexpr Vec2 kLibraryAt[HiddenObjectViewPlay::kObjects] = {
    {509, 730}, {716, 385}, {79, 268},  {621, 279}, {304, 300},
    {290, 680}, {632, 915}, {296, 395}, {450, 378}, {75, 923}};

// The file names are a prefix, a number from 1 and ".png": "Kitchen_HiddenObj_" and 3 give
// "Kitchen_HiddenObj_3.png". objectAt points into the constant tables above, so nothing here is
// owned.
struct Room {
    const char* background;
    const char* thumbnailPrefix;
    const char* objectPrefix;
    const Vec2* objectAt;
};

// The empty rows 0, 6 and 7 must match the zeros in kObjectCount. roomOf looks only at the count,
// so a level with objects but an empty row would pass null names on to init.
constexpr Room kRooms[kLastLevel + 1] = {
    {nullptr, nullptr, nullptr, nullptr},
    {"bedroom_bg.png", "BedRoom_HiddenObj_Thumb_", "BedRoom_HiddenObj_", kBedroomAt},
    {"kitchen_view_bg.png", "Kitchen_HiddenObj_Thumb_", "Kitchen_HiddenObj_", kKitchenAt},
    {"bathroom_bg.png", "BathRoom_HiddenObj_Thumb_", "BathRoom_HiddenObj_", kBathroomAt},
    {"living_room_bg.png", "LivingRoom_HiddenObj_Thumb_", "LivingRoom_HiddenObj_", kLivingRoomAt},
    {"backyard_bg.png", "Backyard_HiddenObj_Thumb_", "Backyard_HiddenObj_", kBackyardAt},
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {"ChemistryLab_bg.png", "ChemLab_HiddenObj_Thumb_", "ChemLab_HiddenObj_", kChemistryLabAt},
    {"PlayGroun_hidden_object_bg.png", "PlayGround_HiddenObj_Thumb_", "PlayGround_hidden_object_",
     kPlaygroundAt},
    {"library_bg.png", "Library_HiddenObj_Thumb_", "Library_hidden_object_", kLibraryAt},
};

// The backyard's scenery, drawn under its objects.
constexpr Vec2 kBenchAt{383, 753};
constexpr Vec2 kFountainAt{384, 473};

constexpr const char* kPanelPicture = "hidden_object_panel.png";
// Raw offsets from the window's middle; the fourth slot is the rightmost.
constexpr float kSlotDx[HiddenObjectViewPlay::kSlots] = {-240, -120, 0, 240, 120};
constexpr float kSlotY = 56;

constexpr float kGrowDelay = 0.5f;
constexpr float kGrowSeconds = 0.5f;
// As long as kGrowDelay, so in a freed slot the new thumbnail starts to grow just as the old one
// has shrunk away.
constexpr float kShrinkSeconds = 0.5f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalf = 0.25f;
constexpr int kPulses = 3;
// Three pulses of 0.25 s up and 0.25 s down also take 1.5 s, so pulsing and fading end together.
// The hand-over at 2 s comes after both.
constexpr float kFadeSeconds = 1.5f;
constexpr float kHandOverDelay = 2.f;

// The room of a level, or null for one without objects (the school's own
// scenes, anything outside 1 to 10).
const Room* roomOf(int level) {
    // The range is tested first, since the count is an array read: 11 stops there, while 6 gets
    // through to its count of 0.
    if (level < 0 || level > kLastLevel || kObjectCount[level] == 0) return nullptr;
    return &kRooms[level];
}

}  // namespace

Scene* HiddenObjectViewPlay::createScene() {
    Scene* scene = Scene::create();
    if (auto* layer = makeNode<HiddenObjectViewPlay>()) scene->addChild(layer);
    return scene;
}

bool HiddenObjectViewPlay::init() {
    const int level = whichLevelSelected;
    const Room* room = roomOf(level);
    // Without objects the panel would stay empty and the level never end;
    // checked before the frame asks the host anything.
    if (!room) return false;
    // Never more than the arrays of thumbnails and objects can hold, whatever the table says.
    count_ = std::min(kObjectCount[level], kObjects);

    viewplay::Frame frame = kFrame;
    frame.background = room->background;
    if (!beginSetUp(frame)) return false;

    if (level == kBackyard) {
        bench = addPicture("BackYard_Bench_2.png", at(kBenchAt));
        fountain = addPicture("Backyard_Fountaion_1.png", at(kFountainAt));
        fountainWater = addPicture("fountain_water1.png", at(kFountainAt));
    }
    if (level == kPlayground) panel_->UI_next_top->setVisible(false);

    // Has to run before CheckHiddenObject, which reads the slots it fills.
    buildPanel();
    char file[64];
    for (int i = 0; i < count_; ++i) {
        // The longest name, "LivingRoom_HiddenObj_Thumb_10.png", has 33 characters and fits well
        // within the buffer.
        std::snprintf(file, sizeof file, "%s%d.png", room->thumbnailPrefix, i + 1);
        Sprite* thumbnail = Sprite::create(file);
        // Scale 0 keeps the thumbnail out of sight and marks it as not offered, which findable
        // relies on. It gets its place only in offer.
        thumbnail->setScale(0.f);
        thumbnail->setTag(i + 1);
        addChild(thumbnail);
        thumbnails[i] = thumbnail;
        std::snprintf(file, sizeof file, "%s%d.png", room->objectPrefix, i + 1);
        objects[i] = addPicture(file, at(room->objectAt[i]));
    }
    CheckHiddenObject();
    return endSetUp();
}

void HiddenObjectViewPlay::buildPanel() {
    const Size2 window = design::window();
    objectPanel = addPicture(kPanelPicture, {});
    // Standing on the window's bottom edge whatever the picture's height.
    objectPanel->setPosition(
        at({window.width * 0.5f, objectPanel->getContentSize().height * 0.5f}));
    // In a window 768 wide the slots stand at x 144, 264, 384, 624 and 504.
    for (int s = 0; s < kSlots; ++s) slots[s] = {window.width * 0.5f + kSlotDx[s], kSlotY};
}

// --- the panel ----------------------------------------------------------------------

void HiddenObjectViewPlay::offer(int index, Vec2 position) {
    Sprite* thumbnail = thumbnails[index];
    thumbnail->setPosition(position);
    thumbnail->runAction(
        Sequence::create({DelayTime::create(kGrowDelay), ScaleTo::create(kGrowSeconds, 1.f)}));
    // Thumbnails are offered in order of index, so this count is also the index of the next one.
    // An offer out of order would skip or repeat some.
    offered_ = index + 1;
}

void HiddenObjectViewPlay::CheckHiddenObject() {
    if (lastFound == 0) {
        for (int i = 0; i < std::min(kSlots, count_); ++i) offer(i, slots[i]);
        return;
    }
    // When none is left the freed slot stays empty.
    if (offered_ < count_) offer(offered_, thumbnails[lastFound - 1]->getPosition());
    // Having offered everything is not the end, as the last thumbnails on the panel are still to
    // be found.
    if (!allFound()) return;
    particle_->showParticle(background_->getPosition(), true, 0.f);
    panel_->scheduleOnce(&setting_penal::level_btn_effect, kHandOverDelay);
}

bool HiddenObjectViewPlay::allFound() const {
    // Stops at count_, because init sets no sprites beyond it and the test reads through each
    // pointer.
    return std::all_of(thumbnails.begin(), thumbnails.begin() + count_,
                       [](const Sprite* t) { return t->getTag() == kFound; });
}

// --- touches ------------------------------------------------------------------------

bool HiddenObjectViewPlay::findable(int index, Vec2 point) const {
    // A thumbnail not yet offered runs no action, so its scale of 0 is what bars it. One just
    // offered is barred by its running action for 1 s: 0.5 s of waiting and 0.5 s of growing.
    const Sprite* object = objects[index];
    const Sprite* thumbnail = thumbnails[index];
    if (object->getTag() == kFound || !object->getBoundingBox().containsPoint(point)) return false;
    // Only what the panel shows, fully grown, can be found.
    return thumbnail->getNumberOfRunningActions() == 0 && thumbnail->getTag() != kFound &&
           thumbnail->getScale() != 0.f;
}

void HiddenObjectViewPlay::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    const auto p = touchIn(touches);
    if (!p) return;
    for (int i = 0; i < count_; ++i) {
        if (findable(i, *p)) {
            find(i);
            // One touch finds one object at most; where boxes overlap, the lowest findable index
            // wins.
            return;
        }
    }
}

void HiddenObjectViewPlay::find(int index) {
    Sprite* object = objects[index];
    Sprite* thumbnail = thumbnails[index];
    // Both tags are set before CheckHiddenObject runs, since allFound reads the thumbnail's; they
    // also stop a second find while the pair is still fading and shrinking.
    thumbnail->setTag(kFound);
    object->setTag(kFound);
    Action* pulse = Sequence::create(
        {ScaleTo::create(kPulseHalf, kPulseScale), ScaleTo::create(kPulseHalf, 1.f)});
    // It stays in the room, invisible and of no size.
    object->runAction(Sequence::create(
        {Spawn::create({Repeat::create(pulse, kPulses), FadeTo::create(kFadeSeconds, 0)}),
         ScaleTo::create(0.f, 0.f)}));
    burstAt(object->getPosition(), 0.f);
    // findable let the thumbnail through only with no action running, so nothing competes with
    // this shrinking. It changes the scale alone, and the position stays readable as the freed
    // slot.
    thumbnail->runAction(ScaleTo::create(kShrinkSeconds, 0.f));
    lastFound = index + 1;
    CheckHiddenObject();
}
