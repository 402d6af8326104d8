// OpenGL asked about before the window opens, under a virtual X display,
// whose OpenGL (Mesa, with no graphics card behind the display) can only
// draw on the CPU: the answer comes from a child process, and a window told
// it draws with SDL's software renderer without the driver ever being
// loaded into its own process.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/desktop/gl_probe.h"
#include "host/desktop/window.h"
#include "tests/desktop/desktop_support.h"

namespace {

using desktop::OpenGl;
using desktop_test::describe;
using desktop_test::distance;
using desktop_test::Rgba;

// The mapped files of this process that belong to an OpenGL driver.
std::vector<std::string> glDriverFiles() {
    std::vector<std::string> found;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        for (const char* part : {"/dri/", "libLLVM", "libGLX", "libGL.so", "libEGL", "libglapi"}) {
            if (line.find(part) != std::string::npos) {
                found.push_back(line.substr(line.find('/')));
                break;
            }
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// SDL video for one test, ended with it, so that each test starts without.
struct Video {
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    ~Video() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

class OpenGlProbe : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "video left running by an earlier test";
    }
};

TEST(SoftwareRasteriser, MesasSoftwareDriversAreKnownByName) {
    struct Case {
        const char* name;
        bool software;
    };
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Software Rasterizer", true}, Case{"Mesa DRI swrast", true},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
          Case{"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6)", false},
          Case{"", false}, Case{nullptr, false}}) {
        EXPECT_EQ(desktop::softwareRasteriser(c.name), c.software) << (c.name ? c.name : "null");
    }
}

TEST_F(OpenGlProbe, AnswersFromAChildAndLeavesThisProcessWithoutTheDriver) {
    const OpenGl answer = desktop::probeOpenGl();
    if (answer == OpenGl::Unknown) GTEST_SKIP() << "no OpenGL on this display";
    EXPECT_EQ(answer, OpenGl::Cpu);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    const std::vector<std::string> driver = glDriverFiles();
    EXPECT_TRUE(driver.empty()) << joined(driver);
}

TEST_F(OpenGlProbe, IsNotAskedOnceVideoRunsInThisProcess) {
    // The child would talk to the display over this process's connection.
    Video video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    EXPECT_EQ(desktop::probeOpenGl(), OpenGl::Unknown);
}

// A frame of one colour over the design's left half, black beside it.
eng::DrawList halfIn(Rgba c) {
    eng::DrawList list;
    list.designSize = {768, 1024};
    eng::DrawCommand& quad = list.commands.next();
    for (auto [x, y] : {std::pair{0.f, 0.f},
                        {384.f, 0.f},
                        {384.f, 1024.f},
                        {0.f, 0.f},
                        {384.f, 1024.f},
                        {0.f, 1024.f}}) {
        eng::DrawVertex v;
        v.x = x, v.y = y;
        v.r = static_cast<std::uint8_t>(c.r);
        v.g = static_cast<std::uint8_t>(c.g);
        v.b = static_cast<std::uint8_t>(c.b);
        quad.vertices.push_back(v);
    }
    return list;
}

// A pixel of what the window shows, as the display server was given it.
Rgba shownAt(SDL_Window* window, int x, int y) {
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown) return Rgba{-1, -1, -1, 255};
    const auto* row = static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch;
    std::uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(reinterpret_cast<const std::uint32_t*>(row)[x], shown->format, &r, &g, &b);
    return Rgba{r, g, b, 255};
}

TEST_F(OpenGlProbe, AWindowToldItDrawsOnTheCpuShowsFramesWithoutLoadingIt) {
    Video video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    constexpr eng::Size2 kFrame{540, 720};
    desktop::Window window(kFrame, "velmora test", true, OpenGl::Cpu);
    ASSERT_TRUE(window.ok()) << window.error();
    EXPECT_EQ(window.rendererName(), "software");

    // Each frame as the window shows it; one that repeats the last is not
    // handed to the display again.
    const Rgba red{220, 30, 40, 255}, blue{20, 40, 200, 255}, black{0, 0, 0, 255};
    struct Step {
        Rgba colour;
        int presented;  // the window's presents so far
    };
    for (const Step& step :
         {Step{red, 1}, Step{red, 1}, Step{blue, 2}, Step{blue, 2}, Step{red, 3}}) {
        SCOPED_TRACE(describe(step.colour));
        window.render(halfIn(step.colour));
        EXPECT_EQ(window.framesPresented(), static_cast<std::uint64_t>(step.presented));
        const Rgba left = shownAt(window.sdl(), 100, 360), right = shownAt(window.sdl(), 440, 360);
        EXPECT_LE(distance(left, step.colour), 2) << describe(left);
        EXPECT_LE(distance(right, black), 2) << describe(right);
    }

    // And the screenshot, from the frame picture.
    const std::string file = (std::filesystem::path(::testing::TempDir()) /
                              ("velmora_gl_probe_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string why;
    ASSERT_TRUE(window.screenshot(file, why)) << why;
    auto picture = desktop_test::readPng(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(picture);
    EXPECT_LE(distance(picture->at(100, 360), red), 2);
    EXPECT_LE(distance(picture->at(440, 360), black), 2);

    const std::vector<std::string> driver = glDriverFiles();
    EXPECT_TRUE(driver.empty()) << joined(driver);
}

}  // namespace
