// Where the engine finds the files the game names: pictures, property lists,
// sounds and fonts, all looked up by their file name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {

using Bytes = std::vector<std::uint8_t>;

// The largest asset file read whole; a larger one counts as unreadable.
inline constexpr std::uint64_t kMaxAssetBytes = 256ull << 20;

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // The whole file, or nothing when it is missing or unreadable.
    virtual std::optional<Bytes> readBytes(const std::string& name) = 0;
    virtual bool exists(const std::string& name) = 0;
    // Pixel size of a PNG picture; nothing when missing or not a PNG.
    virtual std::optional<Size2> pictureSize(const std::string& name);
    // Why a picture that is there cannot be drawn (its pixels do not
    // decode); nothing when it can, or when it is not there.
    virtual std::optional<std::string> pictureProblem(const std::string& name);
};

// Files under one folder. Names may hold sub-folders ("fonts/arial.ttf") but
// never leave the folder: absolute names and ".." parts are refused. Only
// regular files of at most kMaxAssetBytes are read; a folder, a device, a
// pipe or a larger file under a name counts as missing.
class FolderAssetSource : public AssetSource {
  public:
    explicit FolderAssetSource(std::string root);
    const std::string& root() const { return root_; }
    // The full path of a name, or an empty string for a refused name.
    std::string pathOf(const std::string& name) const;

    std::optional<Bytes> readBytes(const std::string& name) override;
    bool exists(const std::string& name) override;
    // Reads only the PNG header.
    std::optional<Size2> pictureSize(const std::string& name) override;

  private:
    std::string root_;
};

// Files held in memory, for tests: a picture may be given by its size alone.
class MemoryAssetSource : public AssetSource {
  public:
    void addPicture(const std::string& name, Size2 size);
    void addText(const std::string& name, const std::string& text);
    void addBytes(const std::string& name, Bytes bytes);

    std::optional<Bytes> readBytes(const std::string& name) override;
    bool exists(const std::string& name) override;
    std::optional<Size2> pictureSize(const std::string& name) override;
    // A picture given by its size alone has nothing to decode.
    std::optional<std::string> pictureProblem(const std::string& name) override;

  private:
    std::map<std::string, Size2> pictures_;
    std::map<std::string, Bytes> files_;
};

// Width and height from the IHDR chunk of PNG bytes.
std::optional<Size2> pngSize(const std::uint8_t* data, std::size_t length);

}  // namespace eng
