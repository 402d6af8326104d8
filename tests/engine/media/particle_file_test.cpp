// The particle file reader on its own: what a file sets, what it leaves at
// the defaults, the embedded texture, and hostile files (garbage, numbers
// that are no numbers, a texture that would inflate without end) read
// without harm, in the tests below and in a seeded mutation loop.
#include "engine/media/particle_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fuzz_support.h"

namespace {

using eng::Bytes;

// Wraps the pairs in body as one whole file. The body is put in as it stands, with no escaping, so
// it has to be valid XML already.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// Gathers bits in acc and writes a letter for every six. A lone 'M' (01001101) gives 010011, 'T',
// and leaves 01, which is filled up to 010000, 'Q', so the text is "TQ==". Old bits may run off
// the top of acc, since no more than the lowest twelve are still needed.
std::string base64(const Bytes& in) {
    static const char* const kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::uint8_t b : in) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 63];
        }
    }
    // One or two bytes over leave 2 or 4 bits, which are moved up and filled with zeros to make a
    // last letter.
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
    while (out.size() % 4) out += '=';
    return out;
}

Bytes packed(const Bytes& raw) {
    // The worst case for this length, so compress has room even when the data does not shrink.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    // compress has put the true length into size; without this cut the spare bytes would go along
    // as part of the stream.
    out.resize(size);
    return out;
}

const std::string kBurst = plist(
    "<key>duration</key><real>0.5</real>\n<key>maxParticles</key><integer>40</integer>\n"
    "<key>particleLifespan</key><real>0.8</real>\n<key>angle</key><real>90</real>\n"
    "<key>startColorRed</key><real>0.2</real>\n<key>blendFuncDestination</key>"
    "<integer>1</integer>\n<key>positionType</key><integer>1</integer>\n"
    "<key>textureFileName</key><string>star.png</string>\n");

TEST(ParticleFile, ReadsItsSettingsAndLeavesTheRestAtTheirDefaults) {
    const auto f = eng::readParticleFile(kBurst);
    // Stops the test here on failure, because the next line reads through f.
    ASSERT_TRUE(f);
    const eng::ParticleSettings& s = f->settings;
    EXPECT_FLOAT_EQ(s.duration, 0.5f);
    EXPECT_EQ(s.maxParticles, 40);
    EXPECT_FLOAT_EQ(s.life, 0.8f);
    EXPECT_FLOAT_EQ(s.angle, 90.f);
    EXPECT_FLOAT_EQ(s.startColor.r, 0.2f);
    EXPECT_FLOAT_EQ(s.startColor.g, 1.f) << "a colour channel not given stays white";
    EXPECT_FLOAT_EQ(s.endColor.a, 0.f);
    EXPECT_FLOAT_EQ(s.endSize, -1.f);
    // kBurst gives blendFuncDestination 1 and positionType 1, which must come out as additive and
    // as positions that are not free.
    EXPECT_TRUE(s.additive);
    EXPECT_FALSE(s.freePositions);
    EXPECT_EQ(f->textureFile, "star.png");
    EXPECT_FALSE(f->embeddedTexture);
    EXPECT_FALSE(f->badEmbeddedTexture);
    // A bare dictionary is a particle file too; one without any is not.
    EXPECT_TRUE(eng::readParticleFile("<dict><key>angle</key><real>3</real></dict>"));
    for (const char* notOne : {"", "garbage", "<plist></plist>", "<?xml version=\"1.0\"?><a/>"}) {
        EXPECT_FALSE(eng::readParticleFile(notOne)) << notOne;
    }
}

TEST(ParticleFile, NumbersThatAreNoNumbersReadAsTheirDefaults) {
    const auto f = eng::readParticleFile(
        plist("<key>duration</key><real>nan</real>\n<key>speed</key><real>inf</real>\n"
              "<key>angle</key><string>north</string>\n<key>maxParticles</key><real>1e39</real>\n"
              "<key>emitterType</key><real>-1e30</real>\n"));
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->settings.duration, -1.f);
    EXPECT_FLOAT_EQ(f->settings.speed, 0.f);
    EXPECT_FLOAT_EQ(f->settings.angle, 0.f);
    // Beyond any int: the default, not an undefined conversion.
    EXPECT_EQ(f->settings.maxParticles, 0);
    // -1e30 is a proper float but far below any int, so it is held at -2147483520, which is -(2^31
    // - 128), the last float before -2^31. 1e39 is beyond the largest float, about 3.4e38, and so
    // counts as no number.
    EXPECT_EQ(f->settings.emitterMode, -2147483520);
}

TEST(ParticleFile, AnEmbeddedTextureIsInflatedAndABadOneIsSaid) {
    // Only the first bytes look like a picture. That is enough, because the reader is asked for
    // the inflated bytes and not for a picture.
    const Bytes picture = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
    const auto good = eng::readParticleFile(
        plist("<key>textureImageData</key><string>" + base64(packed(picture)) + "</string>\n"));
    ASSERT_TRUE(good);
    ASSERT_TRUE(good->embeddedTexture);
    EXPECT_EQ(*good->embeddedTexture, picture);
    // A bad texture does not cost the rest of the file: f is still there, its texture is empty and
    // the flag is set. The flag is what tells this from a file with no embedded texture, such as
    // kBurst, where both are unset.
    for (const char* bad : {"!!!!", "AAAA", "eJw="}) {
        const auto f = eng::readParticleFile(
            plist(std::string("<key>textureImageData</key><string>") + bad + "</string>\n"));
        ASSERT_TRUE(f) << bad;
        EXPECT_FALSE(f->embeddedTexture) << bad;
        EXPECT_TRUE(f->badEmbeddedTexture) << bad;
    }
}

TEST(ParticleFile, ATextureThatWouldInflateWithoutEndIsRefused) {
    // 1048576 zeros pack into very little. The same stream inflates under the default bound and is
    // refused under one of 65536, so it is the bound and not the data that decides.
    const Bytes zeros(1u << 20, 0);
    const Bytes bomb = packed(zeros);
    EXPECT_TRUE(eng::inflateAny(bomb));
    EXPECT_FALSE(eng::inflateAny(bomb, 1u << 16));
    EXPECT_FALSE(eng::inflateAny({}));
    // Half a stream has no proper end, and what was inflated so far must not be handed out as a
    // result.
    EXPECT_FALSE(eng::inflateAny(Bytes(bomb.begin(), bomb.begin() + bomb.size() / 2)))
        << "cut short";
}

// Whatever the file holds: no crash (the sanitizers watch), every setting
// finite, a count of particles that is not negative and a texture within
// bounds.
TEST(ParticleFile, MutatedFilesReadWithoutHarm) {
    const Bytes picture(300, 7);
    const std::vector<std::string> corpus = {
        kBurst,
        plist("<key>textureImageData</key><string>" + base64(packed(picture)) + "</string>\n" +
              "<key>emitterType</key><integer>1</integer>\n<key>maxRadius</key><real>40</real>\n"),
        "<dict><key>speed</key><real>3</real><key>particleLifespan</key><true/></dict>",
    };
    // play returns a description of what went wrong, and the lambda answers each case with a
    // reason or with an empty string for a pass.
    const std::string failure =
        fuzz::play(corpus, fuzz::casesToPlay(3000), [](const std::string& in) {
            const auto f = eng::readParticleFile(in);
            // Most damage may well make a file unreadable, and refusing it is a good answer; the
            // checks below are for files that were accepted.
            if (!f) return std::string();
            const eng::ParticleSettings& s = f->settings;
            for (float v : {s.duration, s.life, s.lifeVar, s.angle, s.speed, s.startSize, s.endSize,
                            s.startColor.r, s.endColor.a, s.maxRadius, s.rotatePerSecond}) {
                if (!std::isfinite(v)) return std::string("a setting that is not finite");
            }
            if (s.maxParticles < 0) return std::string("a negative count");
            // The texture's size is held against the reader's own default bound, so a change to
            // that constant is followed here.
            if (f->embeddedTexture && f->embeddedTexture->size() > eng::kMaxInflatedBytes) {
                return std::string("a texture beyond the bound");
            }
            return std::string();
        });
    EXPECT_EQ(failure, "");
}

}  // namespace
