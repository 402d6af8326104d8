// The engine's sound backend on SDL2_mixer: effects on mixer channels, the
// music on the mixer's music stream, sounds read through the engine's assets
// by name. Without an audio device it stays silent and, like the silent
// backend, never reports an effect finished.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/asset_source.h"
#include "engine/sound/sound_backend.h"

namespace desktop {

class MixerSoundBackend : public eng::SoundBackend {
  public:
    MixerSoundBackend();
    ~MixerSoundBackend() override;
    MixerSoundBackend(const MixerSoundBackend&) = delete;
    MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;

    // True when an audio device was opened.
    bool audible() const { return open_; }

    void startEffect(unsigned id, const std::string& file, bool loop, float gain) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    bool effectFinished(unsigned id) override;
    void startMusic(const std::string& file, bool loop, float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMuted(bool muted) override;

  private:
    struct Chunk;
    struct Music;
    Mix_Chunk* chunk(const std::string& file);
    // The channel playing `id`, or -1.
    int channelOf(unsigned id) const;

    bool open_ = false;
    bool muted_ = false;
    int musicVolume_ = MIX_MAX_VOLUME;
    std::map<std::string, std::unique_ptr<Chunk>> chunks_;
    std::unique_ptr<Music> music_;
    struct Voice {
        int channel = -1;  // -1: it could not start (no such sound, no free channel)
        bool loop = false;
    };
    std::map<unsigned, Voice> voices_;  // by effect id
    std::vector<unsigned> owners_;      // channel -> the effect id it plays
};

}  // namespace desktop
