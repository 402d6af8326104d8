#include "engine/media/asset_source.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

std::optional<Size2> pngSize(const std::uint8_t* d, std::size_t n) {
    static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 24 || std::memcmp(d, kSig, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    auto be32 = [](const std::uint8_t* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
               (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
    };
    return Size2(static_cast<float>(be32(d + 16)), static_cast<float>(be32(d + 20)));
}

std::optional<Size2> AssetSource::pictureSize(const std::string& name) {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    return pngSize(bytes->data(), bytes->size());
}

FolderAssetSource::FolderAssetSource(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string FolderAssetSource::pathOf(const std::string& name) const {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return {};
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return {};
        start = end + 1;
    }
    return root_ + "/" + name;
}

std::optional<Bytes> FolderAssetSource::readBytes(const std::string& name) {
    const std::string path = pathOf(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0);
    Bytes data(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}

bool FolderAssetSource::exists(const std::string& name) {
    const std::string path = pathOf(name);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

std::optional<Size2> FolderAssetSource::pictureSize(const std::string& name) {
    const std::string path = pathOf(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::uint8_t head[24];
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() != sizeof head) return std::nullopt;
    return pngSize(head, sizeof head);
}

void MemoryAssetSource::addPicture(const std::string& name, Size2 size) {
    pictures_[name] = size;
}

void MemoryAssetSource::addText(const std::string& name, const std::string& text) {
    files_[name] = Bytes(text.begin(), text.end());
}

void MemoryAssetSource::addBytes(const std::string& name, Bytes bytes) {
    files_[name] = std::move(bytes);
}

std::optional<Bytes> MemoryAssetSource::readBytes(const std::string& name) {
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

bool MemoryAssetSource::exists(const std::string& name) {
    return pictures_.count(name) != 0 || files_.count(name) != 0;
}

std::optional<Size2> MemoryAssetSource::pictureSize(const std::string& name) {
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second;
    return AssetSource::pictureSize(name);
}

}  // namespace eng
