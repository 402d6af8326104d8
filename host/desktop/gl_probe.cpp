/*
 * Finds out whether OpenGL draws on the CPU or on graphics hardware by trying it in a forked
 * child, which sends one letter back through a pipe. The parent waits only for a limited time, so
 * a crash or hang in the display's drivers stays in the child and comes out as Unknown.
 */
#include "host/desktop/gl_probe.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace desktop {

namespace {

constexpr int kAnswerMilliseconds = 5000;

// Runs in the child: nothing is cleaned up, the process ends right after.
char askInThisProcess() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return '?';
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1,
                                          1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window || !SDL_GL_CreateContext(window)) return '?';
    const char* name = currentGlRenderer();
    if (!name) return '?';
    return softwareRasteriser(name) ? 'c' : 'g';
}

void reap(pid_t child) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

// Needs a current OpenGL context, which SDL_GL_CreateContext leaves behind in the child.
const char* currentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return nullptr;
    constexpr unsigned kGlRenderer = 0x1F01;
    return reinterpret_cast<const char*>(getString(kGlRenderer));
}

// Matches parts of the name, so added details do not matter. A name not listed counts as hardware
// in the probe.
bool softwareRasteriser(const char* glRenderer) {
    if (!glRenderer) return false;
    const std::string_view name = glRenderer;
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (name.find(software) != std::string_view::npos) return true;
    }
    return false;
}

OpenGl probeOpenGl() {
    // Once video is running, a forked child would share the parent's display connection.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return OpenGl::Unknown;
    int fds[2];
    if (::pipe(fds) != 0) return OpenGl::Unknown;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return OpenGl::Unknown;
    }
    if (child == 0) {
        ::close(fds[0]);
        const char answer = askInThisProcess();
        [[maybe_unused]] const ssize_t written = ::write(fds[1], &answer, 1);
        // No exit handlers: they belong to the parent.
        ::_exit(0);
    }
    ::close(fds[1]);
    char answer = '?';
    // The parent's write end is closed by now, so a child that dies silently ends the pipe: poll
    // wakes early and read returns 0.
    pollfd ready{fds[0], POLLIN, 0};
    int polled = 0;
    while ((polled = ::poll(&ready, 1, kAnswerMilliseconds)) < 0 && errno == EINTR) {
    }
    ssize_t got = 0;
    if (polled > 0) {
        while ((got = ::read(fds[0], &answer, 1)) < 0 && errno == EINTR) {
        }
    }
    ::close(fds[0]);
    if (got != 1) {
        // Silent, crashed or hung on the display: it is not asked again.
        ::kill(child, SIGKILL);
        answer = '?';
    }
    // This wait blocks, but the child has either answered and is exiting or has just been killed.
    reap(child);
    return answer == 'c' ? OpenGl::Cpu : answer == 'g' ? OpenGl::Gpu : OpenGl::Unknown;
}

}  // namespace desktop
