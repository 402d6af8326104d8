// Each place at its start, drawn headless at the design size with the
// window's painter: what the child must act on first is seen, and the hint
// pointing at it does not hide it. Every target of the first stage shows at
// least 90 % of its picture, and no hint hand covers more than a quarter of
// a target. The frames are taken while the first pointers are up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/level_table.h"
#include "engine/render/draw_list.h"
#include "host/desktop/offscreen.h"
#include "tests/app/app_support.h"
#include "tests/desktop/desktop_support.h"

namespace {

using desktop_test::distance;
using desktop_test::Picture;
using desktop_test::Rgba;

constexpr int kWidth = 768;
constexpr int kHeight = 1024;
const std::set<std::string> kHints = {"hint_hand.png", "A_Hand_Indication.png"};

// A picture as one command draws it: the affine map from its texture
// coordinates to design points.
struct Quad {
    const eng::DrawCommand* command = nullptr;
    eng::Vec2 origin, du, dv;  // design point of (0, 0), and per unit of u, of v
    Rgba tint;

    eng::Vec2 at(float u, float v) const { return origin + du * u + dv * v; }
    // Texture coordinates of a design point; nothing when the map is flat.
    std::optional<eng::Vec2> uvOf(eng::Vec2 p) const {
        const float det = du.x * dv.y - du.y * dv.x;
        if (std::abs(det) < 1e-6f) return std::nullopt;
        const eng::Vec2 d = p - origin;
        return eng::Vec2{(d.x * dv.y - d.y * dv.x) / det, (du.x * d.y - du.y * d.x) / det};
    }
};

std::optional<Quad> quadOf(const eng::DrawCommand& c) {
    if (c.kind != eng::DrawCommand::Kind::Triangles || c.vertices.size() < 3 || c.texture.empty()) {
        return std::nullopt;
    }
    const eng::DrawVertex &a = c.vertices[0], &b = c.vertices[1], &e = c.vertices[2];
    // Solve p = origin + du * u + dv * v through the first triangle.
    const float du1 = b.u - a.u, dv1 = b.v - a.v, du2 = e.u - a.u, dv2 = e.v - a.v;
    const float det = du1 * dv2 - du2 * dv1;
    if (std::abs(det) < 1e-9f) return std::nullopt;
    const eng::Vec2 p1{b.x - a.x, b.y - a.y}, p2{e.x - a.x, e.y - a.y};
    Quad q;
    q.command = &c;
    q.du = (p1 * dv2 - p2 * dv1) * (1.f / det);
    q.dv = (p2 * du1 - p1 * du2) * (1.f / det);
    q.origin = eng::Vec2{a.x, a.y} - q.du * a.u - q.dv * a.v;
    q.tint = Rgba{a.r, a.g, a.b, a.a};
    return q;
}

class RoomsAtTheirStart : public ::testing::Test {
  protected:
    void SetUp() override {
        if (app_testing::assetDir().empty()) GTEST_SKIP() << "the stand-in assets are not built";
    }
    const Picture& art(const std::string& file) {
        auto found = art_.find(file);
        if (found == art_.end()) {
            auto p = desktop_test::readPng(app_testing::assetDir() + "/" + file);
            found = art_.emplace(file, p ? *p : Picture{}).first;
        }
        return found->second;
    }
    std::map<std::string, Picture> art_;
};

struct RoomStart {
    const char* room;
    int level;
    // The first stage's targets, by picture.
    std::vector<std::string> targets;
};

std::vector<std::string> numbered(const char* pattern, int count) {
    std::vector<std::string> out;
    char file[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(file, sizeof file, pattern, i);
        out.push_back(file);
    }
    return out;
}

// Samples of a picture's opaque pixels, every other pixel each way.
template <class Fn>
void eachOpaqueSample(const Picture& p, Fn fn) {
    for (int y = 1; y < p.h - 1; y += 2) {
        for (int x = 1; x < p.w - 1; x += 2) {
            if (p.at(x, y).a == 255) fn(x, y);
        }
    }
}

TEST_F(RoomsAtTheirStart, TheFirstTargetsAreSeenAndNoHintHandHidesThem) {
    const RoomStart rooms[] = {
        {"BedRoomCleaningViewPlay", 1, numbered("BedRoom_DustBin_Obj_%d.png", 10)},
        {"KitchenCleaningViewPlay", 2, {"fire_1.png"}},
        {"BathRoomCleaningViewPlay", 3, {"BathRoom_ant.png"}},
        {"LivingRoomCleaningViewPlay", 4, numbered("LivingRoom_DustBinObj_%d.png", 10)},
        {"BackyardCleaningViewPlay", 5, numbered("Fountain_dirt_%d.png", 10)},
        {"SchoolCleaning", 6, {"main_table_clean.png"}},
        {"BusCleaning", 7, {"bus_dirtSL7.png"}},
        {"ChemistryLabViewPlay", 8, {"Lab_glassbeaker_top.png"}},
        {"PlaygroundCleaningViewPlay", 9, numbered("PCView_Trash%d.png", 10)},
        {"LibraryCleaningViewPlay", 10, numbered("Library_Dirt_%d.png", 10)},
    };
    for (const RoomStart& r : rooms) {
        SCOPED_TRACE(r.room);
        auto d = app_testing::launchGame({.frame = {kWidth, kHeight}});
        *(r.level == 6 || r.level == 7 ? &WhichLevel : &whichLevelSelected) = r.level;
        const double setUp = app_testing::showScene(*d, level_table::row(r.level).cleaning);
        ASSERT_EQ(d->sceneName(), r.room);
        desktop::OffscreenCanvas canvas({kWidth, kHeight});
        ASSERT_TRUE(canvas.ok()) << canvas.error();

        int targetsSeen = 0;
        double worstSeen = 1.0, worstCover = 0.0;
        std::string worstSeenFile, worstCoverFile;
        // While the first pointers are up: they slide and pulse, so a few
        // moments are looked at.
        for (double at : {2.6, 3.2, 3.8, 4.4}) {
            app_testing::waitUntil(*d, setUp + at);
            const eng::DrawList& list = d->renderer().last;
            canvas.draw(list);
            std::vector<Quad> quads;
            for (const eng::DrawCommand& c : list.commands) {
                if (auto q = quadOf(c)) quads.push_back(*q);
            }
            for (std::size_t i = 0; i < quads.size(); ++i) {
                const Quad& target = quads[i];
                const std::string& file = target.command->texture;
                if (std::find(r.targets.begin(), r.targets.end(), file) == r.targets.end()) {
                    continue;
                }
                if (target.tint.a < 128) continue;
                ++targetsSeen;
                const Picture& picture = art(file);
                long opaque = 0, shown = 0, covered = 0;
                eachOpaqueSample(picture, [&](int x, int y) {
                    const float u = (x + 0.5f) / static_cast<float>(picture.w);
                    const float v = (y + 0.5f) / static_cast<float>(picture.h);
                    const eng::Vec2 p = target.at(u, v);
                    if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) {
                        ++opaque;  // off the screen counts as not seen
                        return;
                    }
                    ++opaque;
                    const Rgba want = picture.at(x, y);
                    const Rgba tinted{want.r * target.tint.r / 255, want.g * target.tint.g / 255,
                                      want.b * target.tint.b / 255};
                    const Rgba got = desktop_test::rgba(
                        canvas.pixel(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)));
                    if (distance(got, tinted) <= 40) ++shown;
                    // Under the opaque part of a hint hand drawn after it?
                    for (std::size_t k = i + 1; k < quads.size(); ++k) {
                        const Quad& hand = quads[k];
                        if (!kHints.count(hand.command->texture) || hand.tint.a < 128) continue;
                        const auto uv = hand.uvOf(p);
                        if (!uv || uv->x < 0 || uv->x >= 1 || uv->y < 0 || uv->y >= 1) continue;
                        const Picture& h = art(hand.command->texture);
                        const Rgba under = h.at(std::min(h.w - 1, static_cast<int>(uv->x * h.w)),
                                                std::min(h.h - 1, static_cast<int>(uv->y * h.h)));
                        if (under.a >= 128) {
                            ++covered;
                            break;
                        }
                    }
                });
                if (opaque == 0) continue;
                const double seen = static_cast<double>(shown) / static_cast<double>(opaque);
                const double cover = static_cast<double>(covered) / static_cast<double>(opaque);
                if (seen < worstSeen) worstSeen = seen, worstSeenFile = file;
                if (cover > worstCover) worstCover = cover, worstCoverFile = file;
            }
        }
        EXPECT_GT(targetsSeen, 0) << "no target of the first stage is drawn";
        EXPECT_GE(worstSeen, 0.9) << worstSeenFile << " is partly hidden";
        EXPECT_LE(worstCover, 0.25) << worstCoverFile << " is hidden by a hint hand";
        std::cout << r.room << ": targets " << worstSeen * 100 << " % seen at the least, "
                  << worstCover * 100 << " % under a hint at the most\n";
    }
}

}  // namespace
