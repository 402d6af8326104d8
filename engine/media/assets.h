// The process's asset catalogue: one source, cached picture sizes, and the
// rule for missing files (an empty picture, a silent sound, an emitter that
// emits nothing, and one warning line naming the file, once).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/media/asset_source.h"

namespace eng {

class Assets {
  public:
    static Assets& instance();

    // Takes ownership of the source and forgets every cached answer.
    void setSource(std::unique_ptr<AssetSource> source);
    AssetSource* source() { return source_.get(); }

    // Size of a picture; (0, 0) when the file is missing or unreadable.
    Size2 pictureSize(const std::string& name);
    std::optional<Bytes> readBytes(const std::string& name);
    std::optional<std::string> readText(const std::string& name);
    // The file's bytes, read once until the next reset and shared by every
    // caller (fonts, which many labels read); null when missing.
    std::shared_ptr<const Bytes> sharedBytes(const std::string& name);
    bool exists(const std::string& name);

    // Registers pixels that do not come from a file (a texture embedded in a
    // particle file); the renderer finds them by the name given.
    void addGeneratedPicture(const std::string& name, Bytes png);
    const Bytes* generatedPicture(const std::string& name) const;

    // Called once for each missing file, after the warning line.
    void setMissingObserver(std::function<void(const std::string&)> observer);
    // Records and warns about a missing file once; true the first time.
    bool reportMissing(const std::string& name);

    // Forgets cached sizes and the set of files already reported.
    void reset();

  private:
    std::unique_ptr<AssetSource> source_;
    std::unordered_map<std::string, Size2> sizes_;
    std::unordered_map<std::string, Bytes> generated_;
    std::unordered_map<std::string, std::shared_ptr<const Bytes>> shared_;
    std::set<std::string> reported_;
    std::function<void(const std::string&)> missingObserver_;
};

}  // namespace eng
