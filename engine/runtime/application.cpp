/*
 * Keeps the process-wide application pointer and surface attributes, and passes the frame interval
 * on to the director.
 */
#include "engine/runtime/application.h"

#include "engine/runtime/director.h"

namespace eng {

namespace {
// Being function-local, it is ready even for an application constructed during static
// initialisation.
Application*& shared() {
    static Application* app = nullptr;
    return app;
}
SurfaceAttributes& attributes() {
    static SurfaceAttributes a;
    return a;
}
}  // namespace

Application::Application() {
    shared() = this;
}

Application::~Application() {
    if (shared() == this) shared() = nullptr;
}

Application* Application::getInstance() {
    return shared();
}

// An application that does not override this leaves the attributes as last set, or at the struct's
// defaults.
void Application::initGLContextAttrs() {}

void Application::setAnimationInterval(float seconds) {
    Director::instance().setAnimationInterval(seconds);
}

void Application::setSurfaceAttributes(const SurfaceAttributes& a) {
    attributes() = a;
}
SurfaceAttributes Application::getSurfaceAttributes() {
    return attributes();
}

}  // namespace eng
