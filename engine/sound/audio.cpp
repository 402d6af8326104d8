/*
 * Carries the game's sound requests to one shared backend while the players keep the playing and
 * paused state themselves, so that state holds even when nothing is audible. A player request is
 * first reported to the observer, then changes the state, then reaches the backend if there is
 * something to act on. Effect calls that look up an id first drop the effects that have finished.
 * The backend, the observer and both players are made on first use and are not destroyed at exit.
 */
#include "engine/sound/audio.h"

#include "engine/media/assets.h"

namespace eng {

namespace {
std::unique_ptr<SoundBackend>& backendSlot() {
    // Never destroyed: the game may still play or end sounds while the
    // process exits, after function-local statics have gone.
    static auto* b = new std::unique_ptr<SoundBackend>(std::make_unique<SilentSoundBackend>());
    return *b;
}
SoundObserver& observerSlot() {
    static auto* o = new SoundObserver;
    return *o;
}
void report(SoundCall c) {
    // An empty std::function throws when called, so with no observer set the report is skipped.
    if (observerSlot()) observerSlot()(c);
}
SoundCall effectCall(const char* op, unsigned id = 0) {
    SoundCall c{SoundCall::Player::Effect, op};
    c.id = id;
    return c;
}
}  // namespace

void setSoundBackend(std::unique_ptr<SoundBackend> backend) {
    // Null puts the silent backend back, so the slot is never empty and soundBackend() can
    // dereference it unchecked. The assignment destroys the old backend, which ends any reference
    // taken from soundBackend().
    backendSlot() = backend ? std::move(backend) : std::make_unique<SilentSoundBackend>();
}
SoundBackend& soundBackend() {
    return *backendSlot();
}
void setSoundObserver(SoundObserver observer) {
    observerSlot() = std::move(observer);
}

EffectPlayer& EffectPlayer::instance() {
    static auto* p = new EffectPlayer;
    return *p;
}

void EffectPlayer::reset() {
    // Voices stop before the ids start over at 1; otherwise a new effect 1 could meet an old voice
    // with the same number.
    for (auto& [id, e] : effects_) soundBackend().stopEffect(id);
    effects_.clear();
    nextId_ = 1;
}

void EffectPlayer::reap() {
    // Played headless, every effect ever started is still kept: asking
    // after each of them at every call would grow with the session.
    if (!soundBackend().endsEffects()) return;
    for (auto it = effects_.begin(); it != effects_.end();) {
        // A loop is not asked about and stays until it is stopped or the player is reset.
        if (!it->second.loop && soundBackend().effectFinished(it->first)) {
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned EffectPlayer::playEffect(const std::string& file, bool loop, float, float, float gain) {
    const unsigned id = nextId_++;
    // Unsigned counting wraps from the highest value to 0, which must stay free to mean no effect.
    if (nextId_ == 0) nextId_ = 1;
    SoundCall c = effectCall("play", id);
    c.file = file;
    c.loop = loop;
    report(c);
    reap();
    // Stored after reap(), so the backend is not asked whether an id it has yet to start has
    // finished.
    effects_[id] = Effect{State::Playing, loop, false};
    // A missing or broken file plays silently, but keeps its id and state.
    if (Assets::instance().playableSound(file)) soundBackend().startEffect(id, file, loop, gain);
    return id;
}

void EffectPlayer::pauseEffect(unsigned id) {
    report(effectCall("pause", id));
    reap();
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    if (it->second.state == State::Paused) {
        // Asked by the game itself while pause-all holds it: resume-all must
        // leave it alone (a tool loop whose finger lifted under a popup).
        it->second.pausedByAll = false;
        return;
    }
    it->second.state = State::Paused;
    it->second.pausedByAll = false;
    soundBackend().pauseEffect(id);
}

void EffectPlayer::resumeEffect(unsigned id) {
    report(effectCall("resume", id));
    reap();
    auto it = effects_.find(id);
    // Lifts either kind of pause, even while pause-all holds the others.
    if (it == effects_.end() || it->second.state == State::Playing) return;
    it->second.state = State::Playing;
    it->second.pausedByAll = false;
    soundBackend().resumeEffect(id);
}

void EffectPlayer::stopEffect(unsigned id) {
    report(effectCall("stop", id));
    reap();  // a finished effect is no longer there to stop
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    effects_.erase(it);
    soundBackend().stopEffect(id);
}

void EffectPlayer::pauseAllEffects() {
    report(effectCall("pauseAll"));
    reap();
    for (auto& [id, e] : effects_) {
        // Effects already paused keep their flag false. With 1 paused by id and 2 playing, only 2
        // is marked here, and resumeAllEffects wakes only 2.
        if (e.state != State::Playing) continue;
        e.state = State::Paused;
        e.pausedByAll = true;
        soundBackend().pauseEffect(id);
    }
}

void EffectPlayer::resumeAllEffects() {
    report(effectCall("resumeAll"));
    reap();
    for (auto& [id, e] : effects_) {
        if (e.state != State::Paused || !e.pausedByAll) continue;
        e.state = State::Playing;
        e.pausedByAll = false;
        soundBackend().resumeEffect(id);
    }
}

void EffectPlayer::stopAllEffects() {
    report(effectCall("stopAll"));
    // Nothing is reaped first, so the backend may be told to stop an effect that has already
    // ended.
    for (auto& [id, e] : effects_) soundBackend().stopEffect(id);
    effects_.clear();
}

void EffectPlayer::pauseBackgroundMusic() {
    report(effectCall("pauseMusic"));
}
void EffectPlayer::resumeBackgroundMusic() {
    report(effectCall("resumeMusic"));
}

bool EffectPlayer::isPlaying(unsigned id) {
    // Under a backend that ends no effects, a short sound counts as playing until it is paused or
    // stopped.
    reap();
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.state == State::Playing;
}

bool EffectPlayer::isPaused(unsigned id) {
    reap();
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.state == State::Paused;
}

MusicPlayer& MusicPlayer::instance() {
    static auto* p = new MusicPlayer;
    return *p;
}

void MusicPlayer::reset() {
    if (playing_) soundBackend().stopMusic();
    playing_ = paused_ = false;
    file_.clear();
    nextId_ = 1;
}

int MusicPlayer::play2d(const std::string& file, bool loop, float volume) {
    SoundCall c{SoundCall::Player::Music, "play"};
    c.file = file;
    c.loop = loop;
    c.volume = volume;
    report(c);
    file_ = file;
    playing_ = true;
    paused_ = false;
    if (Assets::instance().playableSound(file)) soundBackend().startMusic(file, loop, volume);
    // No method takes this number back: pauseAll, resumeAll and end act on the one stream.
    return nextId_++;
}

void MusicPlayer::pauseAll() {
    report(SoundCall{SoundCall::Player::Music, "pauseAll"});
    if (playing_ && !paused_) {
        paused_ = true;
        soundBackend().pauseMusic();
    }
}

void MusicPlayer::resumeAll() {
    report(SoundCall{SoundCall::Player::Music, "resumeAll"});
    if (playing_ && paused_) {
        paused_ = false;
        soundBackend().resumeMusic();
    }
}

void MusicPlayer::end() {
    report(SoundCall{SoundCall::Player::Music, "end"});
    if (playing_) soundBackend().stopMusic();
    // The file name is kept, so currentFile() still gives the last music after the end; reset()
    // clears it.
    playing_ = paused_ = false;
}

}  // namespace eng
