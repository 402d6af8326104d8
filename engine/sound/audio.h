// The game's two audio players: the effect player (many short sounds, by
// id) and the music player (the start music). Every call is reported to an
// observer, so hosts and tests can see exactly what the game asked for.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/sound/sound_backend.h"

namespace eng {

struct SoundCall {
    enum class Player { Effect, Music };
    Player player;
    std::string op;  // play, pause, resume, stop, pauseAll, ...
    std::string file;
    bool loop = false;
    unsigned id = 0;
    float volume = 0.f;
};

using SoundObserver = std::function<void(const SoundCall&)>;

// Ids are never 0 and never reused. Calls with 0, an unknown id or a
// finished effect do nothing. A pause right after play holds.
class EffectPlayer {
  public:
    static EffectPlayer& instance();

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f,
                        float pan = 0.f, float gain = 1.f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    // Wakes only what pauseAllEffects paused.
    void resumeAllEffects();
    void stopAllEffects();
    // The player's own music channel, on which nothing plays.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    bool isPlaying(unsigned id);
    bool isPaused(unsigned id);

    void reset();

  private:
    enum class State { Playing, Paused };
    struct Effect {
        State state;
        bool loop;
        bool pausedByAll;
    };
    void reap();
    std::map<unsigned, Effect> effects_;
    unsigned nextId_ = 1;
};

class MusicPlayer {
  public:
    static MusicPlayer& instance();

    int play2d(const std::string& file, bool loop, float volume);
    void pauseAll();
    void resumeAll();
    // Releases everything; a later play starts it again.
    void end();
    bool isPlaying() const { return playing_ && !paused_; }
    const std::string& currentFile() const { return file_; }

    void reset();

  private:
    bool playing_ = false;
    bool paused_ = false;
    std::string file_;
    int nextId_ = 1;
};

// Both players share the backend and the observer.
void setSoundBackend(std::unique_ptr<SoundBackend> backend);
SoundBackend& soundBackend();
void setSoundObserver(SoundObserver observer);

}  // namespace eng
