// The stand-in assets as the game and the hosts read them: every catalogued
// file is generated, pictures are whole PNGs of the catalogued size and
// look, particle files emit, sounds are playable tones, the font is the
// packaged sans-serif; and the generator refuses a bad catalogue.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "engine/media/asset_source.h"
#include "engine/scene/particle_emitter.h"
#include "tests/engine/support.h"

namespace {

namespace fs = std::filesystem;

// Checks the generated assets against the catalogue that describes them, then runs the generator
// itself on small catalogues. The catalogue is parsed into rows, each test picks the rows of its
// kind, and the file of that name is read from the asset folder and compared with what the row's
// look words promise. The generator tests work the other way round: they write a catalogue into a
// fresh folder, start the generator as a separate process and judge its exit status, its output
// and the files it leaves. Tests that filter rows also count them, so a filter that matches
// nothing cannot pass.
struct Row {
    int line = 0;
    std::string name, kind, size;
    std::map<std::string, std::string> look;
    int width = 0, height = 0;
};

// Splits the catalogue at its tabs into name, kind, size and look. Comments, blank lines and the
// header are skipped but still counted, so a reported line number matches the file. A short row
// records a failure and is left out, and reading goes on with the next one.
std::vector<Row> catalogue() {
    std::vector<Row> rows;
    std::ifstream in(VELMORA_ASSET_CATALOG);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#' || line.rfind("name\t", 0) == 0) continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        // An empty cell between two tabs is kept, so a row without a size still has its look in
        // fourth place. An empty cell at the very end is not produced, so a row ending in a tab
        // after its size counts as three fields.
        for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
        if (f.size() < 4) {
            ADD_FAILURE() << "catalogue line " << n << " has " << f.size() << " fields";
            continue;
        }
        Row r;
        r.line = n;
        r.name = f[0], r.kind = f[1], r.size = f[2];
        std::istringstream words(f[3]);
        for (std::string w; words >> w;) {
            const auto eq = w.find('=');
            // A word with a value, such as colour=#102030, is stored under the part before the
            // sign; a bare word gets "1", so count() finds it as a flag.
            r.look[w.substr(0, eq)] = eq == std::string::npos ? "1" : w.substr(eq + 1);
        }
        // 40x30 gives 40 and 30. An empty size leaves both at 0.
        std::sscanf(r.size.c_str(), "%dx%d", &r.width, &r.height);
        rows.push_back(std::move(r));
    }
    return rows;
}

// A file that cannot be opened reads as no bytes, which the callers meet as a failed decode or a
// file that is too short.
eng::Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return eng::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path assetPath(const std::string& name) {
    return fs::path(VELMORA_TEST_ASSETS) / name;
}

struct Decoded {
    bool ok = false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // Rows lie one after another, four bytes a pixel: in a picture 40 wide, (3, 3) starts at byte
    // (3 * 40 + 3) * 4 = 492. There is no bounds check, so callers keep x and y inside the picture
    // and test ok first.
    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * w + x) * 4]; }
};

// ok stays false if either the header or the pixel data cannot be read; w and h are filled in once
// the header is, so they do not prove a whole picture.
Decoded decode(const eng::Bytes& bytes) {
    Decoded d;
    // libpng's simplified reader needs this structure zeroed and its version set before the first
    // call.
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return d;
    // Asking for RGBA makes libpng convert whatever the file holds to four bytes a pixel. It must
    // be set after the header is read and before the buffer is sized, since PNG_IMAGE_SIZE depends
    // on it.
    img.format = PNG_FORMAT_RGBA;
    d.w = static_cast<int>(img.width);
    d.h = static_cast<int>(img.height);
    d.rgba.resize(PNG_IMAGE_SIZE(img));
    d.ok = png_image_finish_read(&img, nullptr, d.rgba.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return d;
}

// #102030 reads as 0x102030 and splits into 16, 32 and 48. A row without a colour throws from
// at(), so this is for rows that must have one.
std::array<int, 3> colourOf(const Row& r) {
    unsigned v = 0;
    std::sscanf(r.look.at("colour").c_str(), "#%6x", &v);
    return {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255};
}

TEST(AssetCatalogue, NamesAreUniqueAndEveryFileIsGenerated) {
    const auto rows = catalogue();
    ASSERT_GT(rows.size(), 1000u);
    std::map<std::string, int> seen;
    for (const Row& r : rows) {
        // A new name starts at 0 and is raised after the comparison, so the second row of the same
        // name compares 1 with 0 and fails.
        EXPECT_EQ(seen[r.name]++, 0) << r.name << " catalogued twice";
        EXPECT_TRUE(fs::is_regular_file(assetPath(r.name))) << r.name;
    }
}

TEST(AssetCatalogue, PicturesAreWholePngsOfTheirSizeAndLook) {
    int pictures = 0;
    for (const Row& r : catalogue()) {
        if (r.kind != "image") continue;
        ++pictures;
        const eng::Bytes bytes = readFile(assetPath(r.name));
        // Two readers look at the same bytes: the engine's own for the size, then libpng for the
        // whole picture, which also catches a file cut off after its header.
        const auto size = eng::pngSize(bytes.data(), bytes.size());
        ASSERT_TRUE(size) << r.name;
        EXPECT_EQ(*size, eng::Size2(float(r.width), float(r.height))) << r.name;
        const Decoded d = decode(bytes);
        ASSERT_TRUE(d.ok) << r.name << " does not decode";
        // Figures and drawn surfaces have looks of their own, checked below.
        if (r.look.count("figure") || r.look.count("draw")) continue;
        const std::string shape = r.look.count("shape") ? r.look.at("shape") : "rect";
        const auto c = colourOf(r);
        if (r.look.count("label") && r.look.at("label") == "none" && shape == "rect") {
            // No name on it: one colour inside the edge.
            for (int y = 2; y < r.height - 2; y += 5) {
                // Every fifth pixel is compared with the one at (2, 2), which is the first inside
                // the edge; the two outermost pixels on each side are left out.
                for (int x = 2; x < r.width - 2; x += 5) {
                    ASSERT_EQ(std::memcmp(d.at(x, y), d.at(2, 2), 4), 0)
                        << r.name << " at " << x << ", " << y;
                }
            }
        }
        if (shape == "none") {
            // Alpha is the fourth byte of a pixel, so the walk starts at 3 and steps by 4.
            for (std::size_t i = 3; i < d.rgba.size(); i += 4) ASSERT_EQ(d.rgba[i], 0) << r.name;
        } else if (shape == "rect" && r.width >= 12 && r.height >= 12) {
            // Inside the edge, away from the lettering in the middle.
            const std::uint8_t* p = d.at(3, 3);
            // The outer brackets keep the commas of the array type from being taken as separators
            // between the macro's arguments.
            EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), c) << r.name;
            // A row may name its own alpha; without one the fill must be opaque.
            EXPECT_EQ(p[3], r.look.count("alpha") ? std::stoi(r.look.at("alpha")) : 255) << r.name;
        } else if (shape == "frame") {
            // A thin line, then clear to the middle: what the game places
            // inside shows through.
            const int line = std::max(2, std::min(r.width, r.height) / 64);
            EXPECT_EQ(d.at(line - 1, r.height / 2)[3], 255) << r.name;
            for (int x = line; x < r.width / 2; x += 7) {
                EXPECT_EQ(d.at(x, r.height / 2)[3], 0) << r.name << " at " << x;
            }
        } else if (shape == "ellipse" && r.width >= 12 && r.height >= 12) {
            EXPECT_EQ(d.at(0, 0)[3], 0) << r.name << ": the corner of an ellipse is clear";
        }
    }
    EXPECT_GT(pictures, 1000);
}

// Whole percent of fully clear pixels, rounded down: 420 clear of 1200 gives 35. The factor 100 is
// applied before the division, which would otherwise give 0. Callers check ok first, because an
// undecoded picture has no pixels to divide by.
int clearShare(const Decoded& d) {
    int clear = 0;
    for (std::size_t i = 3; i < d.rgba.size(); i += 4) clear += d.rgba[i] == 0;
    return static_cast<int>(100L * clear / (static_cast<long>(d.w) * d.h));
}

// Things are figures on a clear ground: what they lie on shows around them,
// and they are pictures of many colours, not flat boxes.
TEST(AssetCatalogue, ThingsAreFiguresOnAClearGround) {
    int figures = 0;
    for (const Row& r : catalogue()) {
        if (r.kind != "image" || !r.look.count("figure")) continue;
        ++figures;
        const Decoded d = decode(readFile(assetPath(r.name)));
        ASSERT_TRUE(d.ok) << r.name;
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < d.rgba.size(); i += 4) {
            // Half-clear pixels at smoothed edges are left out, so blending alone cannot make up
            // the four colours. The three channels are packed into one number for the set.
            if (d.rgba[i + 3] == 255) {
                colours.insert(d.rgba[i] << 16 | d.rgba[i + 1] << 8 | d.rgba[i + 2]);
            }
        }
        EXPECT_GE(colours.size(), 4u) << r.name << " is not a figure";
        // A figure with a ground has something drawn behind it, so its corner need not be clear.
        if (!r.look.count("ground")) {
            EXPECT_EQ(d.at(0, 0)[3], 0) << r.name << ": its corner hides what is below";
            EXPECT_GE(clearShare(d), 10) << r.name;
        }
    }
    EXPECT_GT(figures, 400);
}

// Stains, puddles, dust and haze let what is under them show through; foam,
// cracks and webs leave most of their picture clear.
TEST(AssetCatalogue, SurfacesLetWhatIsBelowShow) {
    int surfaces = 0;
    for (const Row& r : catalogue()) {
        if (r.kind != "image" || !r.look.count("draw")) continue;
        const std::string kind = r.look.at("draw");
        const Decoded d = decode(readFile(assetPath(r.name)));
        ASSERT_TRUE(d.ok) << r.name;
        int opaque = 0, seen = 0;
        for (std::size_t i = 3; i < d.rgba.size(); i += 4) {
            opaque += d.rgba[i] == 255;
            seen += d.rgba[i] > 0;
        }
        // Holds for any drawn surface, including kinds neither group below names: a fully clear
        // picture would pass the see-through checks while showing nothing.
        EXPECT_GT(seen, 0) << r.name << " is empty";
        if (kind == "dirt" || kind == "water" || kind == "dust") {
            ++surfaces;
            // Not one pixel may be fully opaque, however little of the picture is clear.
            EXPECT_EQ(opaque, 0) << r.name << " hides what it lies on";
        } else if (kind == "crack" || kind == "web" || kind == "stitch" || kind == "cream") {
            ++surfaces;
            // These may have opaque strokes, so the clear share is measured instead: at least half
            // of the picture.
            EXPECT_GE(clearShare(d), 50) << r.name;
        }
    }
    EXPECT_GT(surfaces, 100);
}

// The hint hand points without hiding what it points at; the world screen's
// sign leaves its middle open for the place's picture, and the house's and
// the school's pictures are not alike.
TEST(AssetCatalogue, TheHintHandAndTheSignsShowWhatTheyMean) {
    for (const char* hand : {"hint_hand.png", "A_Hand_Indication.png"}) {
        const Decoded d = decode(readFile(assetPath(hand)));
        ASSERT_TRUE(d.ok) << hand;
        EXPECT_GE(clearShare(d), 30) << hand;
        EXPECT_EQ(d.at(d.w - 1, d.h - 1)[3], 0) << hand;
    }
    const Decoded sign = decode(readFile(assetPath("TopSS.png")));
    ASSERT_TRUE(sign.ok);
    // The picture hangs behind the sign, so it can be seen only through a clear middle.
    EXPECT_EQ(sign.at(sign.w / 2, sign.h / 2)[3], 0) << "the sign hides the place's picture";
    const Decoded house = decode(readFile(assetPath("house_cleaningSS.png")));
    const Decoded school = decode(readFile(assetPath("school_cleaningSS.png")));
    ASSERT_TRUE(house.ok && school.ok);
    // The loop below walks both pictures with one index, so they must be equally large.
    ASSERT_EQ(house.rgba.size(), school.rgba.size());
    long differ = 0;
    for (std::size_t i = 0; i < house.rgba.size(); i += 4) {
        // Three bytes are compared, so a difference in alpha alone does not count.
        differ += std::memcmp(&house.rgba[i], &school.rgba[i], 3) != 0;
    }
    // A quarter of the bytes is the number of pixels, and more than a fifth of those must differ:
    // over 24000 for a picture of 400 by 300.
    EXPECT_GT(differ, static_cast<long>(house.rgba.size() / 4 / 5));
}

TEST(AssetCatalogue, ParticleFilesEmitWithTheirEmbeddedTexture) {
    auto source = std::make_unique<eng::MemoryAssetSource>();
    std::vector<std::string> names;
    for (const Row& r : catalogue()) {
        if (r.kind != "particles") continue;
        names.push_back(r.name);
        // The source holds the particle files and no pictures, so a texture has to come from
        // inside the file itself.
        source->addBytes(r.name, readFile(assetPath(r.name)));
    }
    ASSERT_FALSE(names.empty());
    // The source is moved into the stage, so it has to be filled before this.
    auto stage = testing_support::launchStage(std::move(source));
    std::vector<eng::ParticleEmitter*> emitters;
    for (const std::string& n : names) {
        eng::ParticleEmitter* e = eng::ParticleEmitter::create(n);
        stage.layer->addChild(e);
        emitters.push_back(e);
    }
    // Particles appear as frames pass, so a few are run before counting.
    stage.d().frames(6);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_GT(emitters[i]->particleCount(), 0u) << names[i];
        EXPECT_EQ(emitters[i]->getTextureName(), names[i] + "#texture") << names[i];
    }
    // A log line during loading or emitting fails the test, with its text as the message.
    for (const headless::Event& e : stage.d().events()) {
        EXPECT_NE(e.type, headless::Event::Type::Log) << e.text;
    }
}

// Puts four bytes together, lowest first: 44 AC 00 00 in hex gives 44100. The last byte is made
// unsigned before its shift, since 24 places could push a bit into the sign of an int. The caller
// makes sure that four bytes are there.
std::uint32_t le32(const eng::Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

TEST(AssetCatalogue, SoundsArePcmTonesOfTheirLength) {
    int sounds = 0;
    for (const Row& r : catalogue()) {
        if (r.kind != "sound" && r.kind != "music") continue;
        ++sounds;
        const eng::Bytes b = readFile(assetPath(r.name));
        // 44 bytes of header and one sample of 16 bits; this also keeps the fixed offsets read
        // below inside the file.
        ASSERT_GE(b.size(), 46u) << r.name;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << r.name;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << r.name;
        // The RIFF length leaves out the first eight bytes, the tag and the length field itself;
        // the data length at 40 likewise counts only what follows the header.
        EXPECT_EQ(le32(b, 4), b.size() - 8) << r.name;
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << r.name;
        const std::uint32_t data = le32(b, 40);
        EXPECT_EQ(data, b.size() - 44) << r.name;
        const std::uint32_t rate = le32(b, 24);
        const double seconds = std::atof(r.look.at("seconds").c_str());
        // Two bytes a sample in one channel: 88200 bytes at a rate of 44100 make 1 second.
        EXPECT_NEAR(data / 2.0 / rate, seconds, 0.01) << r.name;
        bool sound = false;
        // Stops at the first sample that is not zero, so one is enough to count as sound.
        for (std::size_t i = 44; i + 1 < b.size() && !sound; i += 2) sound = b[i] || b[i + 1];
        EXPECT_TRUE(sound) << r.name << " is silent";
    }
    EXPECT_GT(sounds, 100);
}

TEST(AssetCatalogue, TheFontIsThePackagedSansSerif) {
    int fonts = 0;
    for (const Row& r : catalogue()) {
        if (r.kind != "font") continue;
        ++fonts;
        // Compared byte for byte with the file that the row's copy word names in the font folder.
        EXPECT_EQ(readFile(assetPath(r.name)),
                  readFile(fs::path(VELMORA_FONT_DIR) / r.look.at("copy")))
            << r.name;
    }
    EXPECT_EQ(fonts, 1);
}

// --- the generator on catalogues of its own ---------------------------------

struct GenRun {
    int status;
    std::string output;
};

// The process number keeps test runs going on side by side out of each other's folders, and wiping
// first means that whatever is found in the folder later came from this test.
std::string tempDir(const std::string& name) {
    const fs::path p = fs::path(::testing::TempDir()) /
                       ("velmora_assetgen_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

// Goes through the shell and waits for the generator to end. Paths are quoted so that spaces hold;
// extra is not, so it can carry several arguments and must bring its own quotes. Both output
// streams end up in one log, which comes back as text.
GenRun run(const std::string& catalogue, const std::string& dir, const std::string& extra) {
    const std::string log = dir + "/log.txt";
    const std::string cmd = std::string("'") + VELMORA_ASSETGEN + "' --catalog '" + catalogue +
                            "' --out '" + dir + "/out' --art '" + dir + "/art' --fonts '" +
                            VELMORA_FONT_DIR + "' " + extra + " > '" + log + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(log);
    // The exit status can be read only if the process ended by itself; otherwise -1 stands in,
    // which matches neither the 0 nor the 1 that the tests expect.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1,
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
}

GenRun generate(const std::string& dir, const std::string& catalogueText,
                const std::string& extra = "") {
    const std::string cat = dir + "/catalog.tsv";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the generator opens it.
    std::ofstream(cat) << catalogueText;
    return run(cat, dir, extra);
}

TEST(AssetGenerator, RefusesABadCatalogueNamingTheLine) {
    struct Case {
        const char* row;
        const char* message;
    };
    // One row for each reason to refuse: a size without a height, a width of zero, a name that
    // climbs out of the output folder, an absolute name, an unknown kind and missing fields.
    for (const Case& c :
         {Case{"a.png\timage\t10\tcolour=#ffffff", ":3: bad size '10' for a.png"},
          Case{"a.png\timage\t0x5\tcolour=#ffffff", ":3: bad size '0x5' for a.png"},
          Case{"../up.png\timage\t4x4\tcolour=#ffffff", ":3: bad file name '../up.png'"},
          Case{"/abs.png\timage\t4x4\tcolour=#ffffff", ":3: bad file name '/abs.png'"},
          Case{"a.xyz\tvideo\t\tx", ":3: unknown kind 'video'"},
          Case{"a.png\timage", ":3: expected name, kind, size, look"}}) {
        const std::string dir = tempDir("bad");
        const GenRun r =
            generate(dir, std::string("# comment\nname\tkind\tsize\tlook\n") + c.row + "\n");
        EXPECT_EQ(r.status, 1) << c.row;
        EXPECT_NE(r.output.find(dir + "/catalog.tsv" + c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir + "/out/a.png"));
    }
}

TEST(AssetGenerator, RealArtReplacesAStandInFileByFile) {
    const std::string dir = tempDir("art");
    fs::create_directories(dir + "/art/sub");
    // These bytes are no PNG, so finding them unchanged in the output shows that art is copied as
    // it is and not decoded or drawn again.
    std::ofstream(dir + "/art/sub/real.png", std::ios::binary) << "real art bytes";
    // A figure and a drawn surface are replaced like any other stand-in.
    std::ofstream(dir + "/art/sponge.png", std::ios::binary) << "a real sponge";
    const GenRun r = generate(dir,
                              "name\tkind\tsize\tlook\nsub/real.png\timage\t8x8\tcolour=#102030\n"
                              "stand_in.png\timage\t6x4\tcolour=#102030 shape=rounded\n"
                              "sponge.png\timage\t40x30\tfigure=U+1F9FD colour=#102030\n"
                              "dirt.png\timage\t40x30\tdraw=dirt colour=#8b5a2b alpha=150\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readFile(dir + "/out/sub/real.png"), readFile(dir + "/art/sub/real.png"));
    EXPECT_EQ(readFile(dir + "/out/sponge.png"), readFile(dir + "/art/sponge.png"));
    // The two rows without art must still be made, at their catalogued sizes, in the same run as
    // the copied ones.
    const eng::Bytes dirt = readFile(dir + "/out/dirt.png");
    EXPECT_EQ(eng::pngSize(dirt.data(), dirt.size()), eng::Size2(40, 30));
    const eng::Bytes made = readFile(dir + "/out/stand_in.png");
    EXPECT_EQ(eng::pngSize(made.data(), made.size()), eng::Size2(6, 4));
}

// The same catalogue gives the same bytes every time.
TEST(AssetGenerator, WritesTheSameFilesEveryRun) {
    // Separate folders, so the second run can neither see nor reuse what the first one wrote.
    const std::string a = tempDir("run_a"), b = tempDir("run_b");
    for (const std::string& dir : {a, b}) {
        const GenRun r = run(VELMORA_ASSET_CATALOG, dir, "");
        ASSERT_EQ(r.status, 0) << r.output;
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a + "/out")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // The path below the first output folder is looked up under the second, so files in
        // subfolders are matched as well.
        const fs::path rel = fs::relative(entry.path(), a + "/out");
        EXPECT_EQ(readFile(entry.path()), readFile(fs::path(b) / "out" / rel)) << rel;
    }
    // As many files as rows; without this, a run that wrote nothing would pass the loop above.
    EXPECT_EQ(files, static_cast<int>(catalogue().size()));
}

// Without the emoji font a thing is drawn as its catalogued shape with its
// name, and the generator says so once.
TEST(AssetGenerator, WithoutTheEmojiFontThingsAreNamedShapes) {
    const std::string dir = tempDir("no_emoji");
    // The folder has just been emptied, so the font path given here leads to no file.
    const GenRun r = generate(dir,
                              "name\tkind\tsize\tlook\n"
                              "sponge.png\timage\t40x30\tfigure=U+1F9FD colour=#102030\n"
                              "broom.png\timage\t40x30\tfigure=U+1F9F9 colour=#102030\n",
                              "--emoji '" + dir + "/none.ttf'");
    ASSERT_EQ(r.status, 0) << r.output;
    // Two figures go without the font, yet the log is two lines in all; a note for each figure
    // would make it longer.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 2) << r.output;
    EXPECT_NE(r.output.find("no colour emoji font"), std::string::npos) << r.output;
    const Decoded d = decode(readFile(dir + "/out/sponge.png"));
    ASSERT_TRUE(d.ok);
    // (3, 3) is inside the edge and away from the lettering, and must have the row's colour, 10 20
    // 30 in hex, fully opaque: with no shape named, the figure falls back to a filled rectangle.
    EXPECT_EQ((std::array<int, 4>{d.at(3, 3)[0], d.at(3, 3)[1], d.at(3, 3)[2], d.at(3, 3)[3]}),
              (std::array<int, 4>{0x10, 0x20, 0x30, 255}));
}

}  // namespace
