// Which way OpenGL draws on this display, asked before the window opens.
// OpenGL on a software rasteriser (llvmpipe under a virtual display, or a
// machine without a GPU) costs more CPU than SDL's own software renderer
// for the same picture, and merely starting it maps some 75 MB of driver
// and compiler into the process, which stay there as long as it runs. The
// question is therefore put to a short-lived child process, so that the
// window's own process never loads the driver only to learn that it
// should not use it.
#pragma once

namespace desktop {

enum class OpenGl {
    Unknown,  // not asked, or it could not tell (no OpenGL at all, say)
    Gpu,      // a driver that draws on a graphics card
    Cpu,      // a software rasteriser
};

// Asks a child process, which opens a hidden OpenGL window, reads the
// driver's name and ends. Must be called before SDL's video starts in this
// process (the child would share its display connection): it answers
// Unknown when video is already running, when the child cannot be started,
// and when it has not answered within a few seconds.
OpenGl probeOpenGl();

// The driver's name (GL_RENDERER) of this thread's current OpenGL context;
// null when it cannot be asked.
const char* currentGlRenderer();

// Whether the driver's name (GL_RENDERER) is one of Mesa's software
// rasterisers.
bool softwareRasteriser(const char* glRenderer);

}  // namespace desktop
