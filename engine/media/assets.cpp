/*
 * Serves asset lookups by file name, keeping picture sizes, shared bytes, parsed particle files
 * and sound checks once obtained. File contents come through readBytes, which asks the one source
 * and reports a name it cannot give. Both report methods share one set of names, so a file warns
 * once whatever goes wrong with it. Generated pictures are consulted before the source, and reset
 * drops them together with the caches and the reported names.
 */
#include "engine/media/assets.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/media/png_check.h"

namespace eng {

Assets& Assets::instance() {
    static auto* assets = new Assets;  // never destroyed, see Director::instance
    return *assets;
}

void Assets::setSource(std::unique_ptr<AssetSource> source) {
    source_ = std::move(source);
    reset();
}

void Assets::reset() {
    sizes_.clear();
    generated_.clear();
    shared_.clear();
    particleFiles_.clear();
    sounds_.clear();
    reported_.clear();
}

// The name enters the set before the observer runs, so an observer that asks for the same file
// again does not set off a second warning.
bool Assets::reportMissing(const std::string& name) {
    if (!reported_.insert(name).second) return false;
    logWarning("assets", "missing or unreadable file: " + name);
    if (missingObserver_) missingObserver_(name, {});
    return true;
}

bool Assets::reportBroken(const std::string& name, const std::string& why) {
    if (!reported_.insert(name).second) return false;
    logWarning("assets", "unreadable file " + name + ": " + why);
    if (missingObserver_) missingObserver_(name, why);
    return true;
}

Size2 Assets::pictureSize(const std::string& name) {
    if (name.empty()) return {};
    auto it = sizes_.find(name);
    if (it != sizes_.end()) return it->second;
    std::optional<Size2> size;
    // Generated pixels win over a source file of the same name; their size is taken from the PNG
    // header.
    auto gen = generated_.find(name);
    if (gen != generated_.end()) {
        size = pngSize(gen->second.data(), gen->second.size());
    } else if (source_) {
        size = source_->pictureSize(name);
        std::optional<std::string> problem;
        // A readable header does not prove that the pixels decode, so the picture itself is
        // checked as well.
        if (size) {
            problem = source_->pictureProblem(name);
        } else if (source_->exists(name)) {
            problem = "not a PNG picture";
        }
        if (problem) {
            reportBroken(name, *problem);
            // The catalogued size wins over the header's: a broken picture whose header says 64x32
            // but is catalogued as 100x50 is placed at 100x50. With neither, the size stays empty
            // and no placeholder is made.
            const std::optional<Size2> catalogued = catalogue_ ? catalogue_(name) : std::nullopt;
            const Size2 placed = catalogued ? *catalogued : size ? *size : Size2{};
            if (placed.width > 0 && placed.height > 0) {
                generated_[name] = placeholderPng(placed);
            }
            sizes_[name] = placed;
            return placed;
        }
    }
    if (!size) {
        reportMissing(name);
        const std::optional<Size2> catalogued = catalogue_ ? catalogue_(name) : std::nullopt;
        size = catalogued ? *catalogued : Size2{};
    }
    // Sizes of missing pictures are cached too, so a file that turns up later goes unnoticed until
    // reset or addGeneratedPicture drops the entry.
    sizes_[name] = *size;
    return *size;
}

std::optional<Bytes> Assets::readBytes(const std::string& name) {
    std::optional<Bytes> data;
    if (source_) data = source_->readBytes(name);
    if (!data) reportMissing(name);
    return data;
}

std::shared_ptr<const Bytes> Assets::sharedBytes(const std::string& name) {
    if (auto it = shared_.find(name); it != shared_.end()) return it->second;
    std::optional<Bytes> data = readBytes(name);
    // A failure is not cached, so the next ask tries the source again.
    if (!data) return nullptr;
    auto bytes = std::make_shared<const Bytes>(std::move(*data));
    shared_.emplace(name, bytes);
    return bytes;
}

std::shared_ptr<const ParticleFile> Assets::particleFile(const std::string& name) {
    if (auto it = particleFiles_.find(name); it != particleFiles_.end()) return it->second;
    const std::optional<std::string> text = readText(name);
    if (!text) return nullptr;
    std::optional<ParticleFile> read = readParticleFile(*text);
    if (!read) {
        reportBroken(name, "not a particle property list");
        return nullptr;
    }
    auto file = std::make_shared<const ParticleFile>(std::move(*read));
    particleFiles_.emplace(name, file);
    return file;
}

std::optional<std::string> Assets::readText(const std::string& name) {
    auto data = readBytes(name);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool Assets::exists(const std::string& name) {
    if (generated_.count(name)) return true;
    const bool ok = source_ && source_->exists(name);
    if (!ok) reportMissing(name);
    return ok;
}

namespace {

// Judges by the leading bytes, not the file extension. The length is tested before comparing, so a
// short or empty file simply does not match. In the frame test FF FB passes, because FB & E0 is
// E0, while FF 1B fails.
bool looksLikeSound(const Bytes& b) {
    auto at = [&](std::size_t i, const char* tag) {
        const std::size_t n = std::char_traits<char>::length(tag);
        return b.size() >= i + n && std::equal(tag, tag + n, b.begin() + static_cast<long>(i));
    };
    if (at(0, "RIFF") && at(8, "WAVE")) return true;
    if (at(0, "ID3") || at(0, "OggS") || at(0, "fLaC")) return true;
    // A bare MPEG audio frame: eleven set bits of frame sync.
    return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
}

}  // namespace

bool Assets::playableSound(const std::string& name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) return it->second;
    bool ok = false;
    if (!exists(name)) {
        ok = false;  // already reported as missing
    } else if (const std::optional<Bytes> bytes = readBytes(name); !bytes) {
        ok = false;  // reported as missing by the read
    } else if (!looksLikeSound(*bytes)) {
        reportBroken(name, "not sound data (WAV, MP3, Ogg or FLAC)");
    } else {
        ok = true;
    }
    // Refusals are cached as well, so a rejected sound is not read again before a reset.
    sounds_[name] = ok;
    return ok;
}

void Assets::addGeneratedPicture(const std::string& name, Bytes png) {
    // The cached size belongs to the earlier pixels; dropping it makes the next pictureSize
    // measure the new ones.
    sizes_.erase(name);
    generated_[name] = std::move(png);
}

// The pointer refers to the map's own entry: adding other names leaves it valid, a reset does not.
const Bytes* Assets::generatedPicture(const std::string& name) const {
    auto it = generated_.find(name);
    return it == generated_.end() ? nullptr : &it->second;
}

void Assets::setMissingObserver(FileObserver observer) {
    missingObserver_ = std::move(observer);
}

}  // namespace eng
