#include "engine/media/assets.h"

#include "engine/core/log.h"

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
    reported_.clear();
}

bool Assets::reportMissing(const std::string& name) {
    if (!reported_.insert(name).second) return false;
    logWarning("assets", "missing or unreadable file: " + name);
    if (missingObserver_) missingObserver_(name);
    return true;
}

Size2 Assets::pictureSize(const std::string& name) {
    if (name.empty()) return {};
    auto it = sizes_.find(name);
    if (it != sizes_.end()) return it->second;
    std::optional<Size2> size;
    auto gen = generated_.find(name);
    if (gen != generated_.end()) {
        size = pngSize(gen->second.data(), gen->second.size());
    } else if (source_) {
        size = source_->pictureSize(name);
    }
    if (!size) {
        reportMissing(name);
        size = Size2{};
    }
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
    if (!data) return nullptr;
    auto bytes = std::make_shared<const Bytes>(std::move(*data));
    shared_.emplace(name, bytes);
    return bytes;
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

void Assets::addGeneratedPicture(const std::string& name, Bytes png) {
    sizes_.erase(name);
    generated_[name] = std::move(png);
}

const Bytes* Assets::generatedPicture(const std::string& name) const {
    auto it = generated_.find(name);
    return it == generated_.end() ? nullptr : &it->second;
}

void Assets::setMissingObserver(std::function<void(const std::string&)> observer) {
    missingObserver_ = std::move(observer);
}

}  // namespace eng
