#include "engine/media/asset_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/media/png_check.h"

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

std::optional<std::string> AssetSource::pictureProblem(const std::string& name) {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    return pngProblem(*bytes);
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

namespace {

// A file descriptor closed when it goes out of scope.
struct OpenFile {
    int fd = -1;
    std::size_t size = 0;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens the path only when it is a regular file of at most kMaxAssetBytes:
// a folder opens as a file and reports a nonsense size, a device or a pipe
// never ends, and either would be taken as the buffer to allocate. The
// check is made on the open descriptor, so a swap after it changes nothing.
bool openRegular(const std::string& path, OpenFile& file) {
    if (path.empty()) return false;
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file.fd < 0) return false;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) > kMaxAssetBytes) {
        return false;
    }
    file.size = static_cast<std::size_t>(st.st_size);
    return true;
}

// Reads up to `count` bytes; answers how many it read, or nothing on error.
std::optional<std::size_t> readUpTo(int fd, std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, data + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

std::optional<Bytes> FolderAssetSource::readBytes(const std::string& name) {
    OpenFile file;
    if (!openRegular(pathOf(name), file)) return std::nullopt;
    Bytes data(file.size);
    const std::optional<std::size_t> read = readUpTo(file.fd, data.data(), data.size());
    // A file that shrank while it was read is as unreadable as a missing one.
    if (!read || *read != data.size()) return std::nullopt;
    return data;
}

bool FolderAssetSource::exists(const std::string& name) {
    OpenFile file;
    return openRegular(pathOf(name), file);
}

std::optional<Size2> FolderAssetSource::pictureSize(const std::string& name) {
    OpenFile file;
    if (!openRegular(pathOf(name), file)) return std::nullopt;
    std::uint8_t head[24];
    const std::optional<std::size_t> read = readUpTo(file.fd, head, sizeof head);
    if (!read || *read != sizeof head) return std::nullopt;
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

std::optional<std::string> MemoryAssetSource::pictureProblem(const std::string& name) {
    if (pictures_.count(name)) return std::nullopt;
    return AssetSource::pictureProblem(name);
}

}  // namespace eng
