/*
 * Plays effects and music through SDL2_mixer. startEffect gets a decoded sound from chunk(), lets
 * the mixer pick a channel and records the pairing twice: voices_ leads from effect id to channel,
 * owners_ from channel back to id. Later calls on an effect go through channelOf, which accepts a
 * channel when both agree. Music runs apart from the channels, one track at a time, held in
 * music_. If the constructor opens no device, the start calls do nothing.
 */
#include "host/desktop/mixer_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/media/assets.h"

namespace desktop {

namespace {
constexpr int kChannels = 32;

// Whether any sound output may be there. Asking for a device where there is
// none makes the audio libraries print errors; silence needs no words.
bool outputMayExist() {
    std::error_code ec;
    auto has = [&ec](const char* variable) {
        const char* v = std::getenv(variable);
        return v && *v;
    };
    if (has("SDL_AUDIODRIVER") || has("PULSE_SERVER")) return true;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::filesystem::path dir(run);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec)) {
            return true;
        }
    }
    return false;
}

// Maps a gain of 0 to 1 onto the mixer's whole numbers from 0 to 128, clamping first: 0.5 gives 64
// and 1.7 gives 128.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

struct MixerSoundBackend::Chunk {
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

struct MixerSoundBackend::Music {
    eng::Bytes data;  // the mixer streams from it while the music plays
    Mix_Music* music = nullptr;
    // A destructor's body runs before the members go, so the music is freed while the bytes it
    // reads still exist.
    ~Music() {
        if (music) Mix_FreeMusic(music);
    }
};

MixerSoundBackend::MixerSoundBackend() {
    if (!outputMayExist() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    // An owner of 0 marks a channel that belongs to no effect.
    owners_.assign(kChannels, 0);
}

MixerSoundBackend::~MixerSoundBackend() {
    if (!open_) return;
    // Playback stops first, then sounds and music are freed, which has to happen before the mixer
    // closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    music_.reset();
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerSoundBackend::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second->chunk;
    auto c = std::make_unique<Chunk>();
    if (auto data = eng::Assets::instance().readBytes(file); data && !data->empty()) {
        // The mixer decodes the whole sound, so the bytes may go.
        SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        c->chunk = Mix_LoadWAV_RW(rw, 1);
    }
    Mix_Chunk* out = c->chunk;
    // A failed load is kept too, as null, so a missing file is looked for once and not at each
    // play.
    chunks_[file] = std::move(c);
    return out;
}

int MixerSoundBackend::channelOf(unsigned id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return -1;
    const int ch = it->second.channel;
    // A channel that went on to play another effect no longer plays this one.
    if (ch < 0 || ch >= static_cast<int>(owners_.size()) || owners_[ch] != id) return -1;
    return ch;
}

void MixerSoundBackend::startEffect(unsigned id, const std::string& file, bool loop, float gain) {
    if (!open_) return;
    Voice voice{-1, loop};
    if (Mix_Chunk* c = chunk(file)) {
        const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (ch >= 0 && ch < static_cast<int>(owners_.size())) {
            // A channel keeps the volume of its previous effect, so it is set at each start.
            Mix_Volume(ch, mixerVolume(gain));
            // The mixer picked a free channel, so its former owner has ended; with that voice
            // erased, effectFinished answers true for it.
            if (unsigned old = owners_[ch]) voices_.erase(old);
            owners_[ch] = id;
            voice.channel = ch;
        }
    }
    // Recorded even without a channel, so that effectFinished can tell a silent loop from a
    // one-shot, which then counts as finished.
    voices_[id] = voice;
}

void MixerSoundBackend::pauseEffect(unsigned id) {
    if (int ch = channelOf(id); ch >= 0) Mix_Pause(ch);
}

void MixerSoundBackend::resumeEffect(unsigned id) {
    if (int ch = channelOf(id); ch >= 0) Mix_Resume(ch);
}

void MixerSoundBackend::stopEffect(unsigned id) {
    if (int ch = channelOf(id); ch >= 0) {
        Mix_HaltChannel(ch);
        owners_[ch] = 0;
    }
    voices_.erase(id);
}

bool MixerSoundBackend::effectFinished(unsigned id) {
    if (!open_) return false;
    auto it = voices_.find(id);
    if (it == voices_.end()) return true;
    const int ch = channelOf(id);
    // Paused channels still count as playing.
    if (ch >= 0 && Mix_Playing(ch)) return false;
    // A loop that could not start goes on "playing" in silence, as it would
    // without a device.
    if (ch < 0 && it->second.loop) return false;
    if (ch >= 0) owners_[ch] = 0;
    voices_.erase(it);
    return true;
}

void MixerSoundBackend::startMusic(const std::string& file, bool loop, float volume) {
    if (!open_) return;
    Mix_HaltMusic();
    music_.reset();
    auto m = std::make_unique<Music>();
    auto data = eng::Assets::instance().readBytes(file);
    if (!data || data->empty()) return;
    m->data = std::move(*data);
    SDL_RWops* rw = SDL_RWFromConstMem(m->data.data(), static_cast<int>(m->data.size()));
    m->music = Mix_LoadMUS_RW(rw, 1);
    if (!m->music) return;
    musicVolume_ = mixerVolume(volume);
    Mix_VolumeMusic(muted_ ? 0 : musicVolume_);
    // This number counts plays, while Mix_PlayChannel counts repeats: once is 1 here and 0 there.
    if (Mix_PlayMusic(m->music, loop ? -1 : 1) != 0) return;
    music_ = std::move(m);
}

void MixerSoundBackend::pauseMusic() {
    if (open_ && music_) Mix_PauseMusic();
}

void MixerSoundBackend::resumeMusic() {
    if (open_ && music_) Mix_ResumeMusic();
}

void MixerSoundBackend::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    music_.reset();
}

// The setting is remembered without a device too. Master volume governs the effect channels and
// music has its own; musicVolume_ stays untouched, so unmuting restores the level startMusic set.
void MixerSoundBackend::setMuted(bool muted) {
    muted_ = muted;
    if (!open_) return;
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    Mix_VolumeMusic(muted ? 0 : musicVolume_);
}

}  // namespace desktop
