// What actually makes the sound. The players keep all state (ids, paused,
// stopped); a backend only starts and stops voices. The default backend is
// silent; the desktop host installs one that plays.
#pragma once

#include <string>

namespace eng {

class SoundBackend {
  public:
    virtual ~SoundBackend() = default;
    // Effects, by the player's id.
    virtual void startEffect(unsigned id, const std::string& file, bool loop, float gain) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    // True once a non-looping effect has played to its end.
    virtual bool effectFinished(unsigned id) = 0;
    // False for a backend whose effects never end by themselves: the player
    // need not ask after each one it keeps.
    virtual bool endsEffects() const { return true; }
    // The one music stream.
    virtual void startMusic(const std::string& file, bool loop, float volume) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    // The host went to the background or came back: silence all output
    // without changing what the players report.
    virtual void setMuted(bool muted) = 0;
};

class SilentSoundBackend : public SoundBackend {
  public:
    void startEffect(unsigned, const std::string&, bool, float) override {}
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopEffect(unsigned) override {}
    bool effectFinished(unsigned) override { return false; }
    bool endsEffects() const override { return false; }
    void startMusic(const std::string&, bool, float) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMuted(bool) override {}
};

}  // namespace eng
