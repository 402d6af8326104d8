// The process's asset catalogue: one source, cached picture sizes, and the
// rule for files that cannot be used: one warning naming the file, once,
// then a missing file is an empty picture, a silent sound or an emitter that
// emits nothing, and a picture that is there but does not decode is drawn
// as a striped placeholder of its catalogued size, so that what a child must
// touch keeps its place and size.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/media/asset_source.h"
#include "engine/media/particle_file.h"

namespace eng {

class Assets {
  public:
    static Assets& instance();

    // Takes ownership of the source and forgets every cached answer.
    void setSource(std::unique_ptr<AssetSource> source);
    AssetSource* source() { return source_.get(); }

    // Size of a picture, checked whole the first time it is asked for. A
    // picture that does not decode answers its catalogued size (or its
    // header's) and is drawn as a placeholder; a missing one answers its
    // catalogued size when the catalogue knows it, else (0, 0).
    Size2 pictureSize(const std::string& name);
    std::optional<Bytes> readBytes(const std::string& name);
    std::optional<std::string> readText(const std::string& name);
    // The file's bytes, read once until the next reset and shared by every
    // caller (fonts, which many labels read); null when missing.
    std::shared_ptr<const Bytes> sharedBytes(const std::string& name);
    // A particle file read and parsed once until the next reset and shared
    // by every emitter made from it. Null when it is missing or is not a
    // particle property list: then it is read again at each ask, and
    // reported as any such file is, once.
    std::shared_ptr<const ParticleFile> particleFile(const std::string& name);
    bool exists(const std::string& name);

    // Whether a sound file is there and holds sound data the players know
    // (WAV, MP3, Ogg or FLAC); one that does not is warned once and plays
    // silently. Checked once a file.
    bool playableSound(const std::string& name);

    // Registers pixels that do not come from a file (a texture embedded in a
    // particle file); the renderer finds them by the name given.
    void addGeneratedPicture(const std::string& name, Bytes png);
    const Bytes* generatedPicture(const std::string& name) const;

    // Called once for each file that cannot be used, after the warning
    // line, with why (empty for a missing file).
    using FileObserver = std::function<void(const std::string& file, const std::string& why)>;
    void setMissingObserver(FileObserver observer);
    // Records and warns about a missing file once; true the first time.
    bool reportMissing(const std::string& name);
    // The same for a file that is there but cannot be used.
    bool reportBroken(const std::string& name, const std::string& why);

    // The sizes the game's catalogue gives its pictures, for placeholders.
    using CatalogueSizes = std::function<std::optional<Size2>(const std::string&)>;
    void setCatalogueSizes(CatalogueSizes sizes) { catalogue_ = std::move(sizes); }

    // Forgets cached sizes and the set of files already reported.
    void reset();

  private:
    std::unique_ptr<AssetSource> source_;
    std::unordered_map<std::string, Size2> sizes_;
    std::unordered_map<std::string, Bytes> generated_;
    std::unordered_map<std::string, std::shared_ptr<const Bytes>> shared_;
    std::unordered_map<std::string, std::shared_ptr<const ParticleFile>> particleFiles_;
    std::set<std::string> reported_;
    std::unordered_map<std::string, bool> sounds_;
    FileObserver missingObserver_;
    CatalogueSizes catalogue_;
};

}  // namespace eng
