// The application object a game derives from, and the surface attributes it
// asks the host for. The newest application registers itself as the shared
// one; a destructor clears the shared pointer only if it still points at
// itself, so the game may build the new object before destroying the old.
#pragma once

#include <string>

namespace eng {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
    bool operator==(const SurfaceAttributes&) const = default;
};

class Application {
  public:
    Application();
    virtual ~Application();

    static Application* getInstance();

    // Runs once, when the host's surface is first made. True on success.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Asked before any view exists; answer with setSurfaceAttributes.
    virtual void initGLContextAttrs();

    // Inherited as they are by the game.
    virtual void setAnimationInterval(float seconds);
    virtual std::string getCurrentLanguage() const { return "en"; }
    virtual std::string getPlatform() const { return "linux"; }
    virtual std::string getVersion() const { return ""; }
    virtual bool openURL(const std::string&) { return false; }
    virtual void applicationScreenSizeChanged(int, int) {}

    static void setSurfaceAttributes(const SurfaceAttributes& a);
    static SurfaceAttributes getSurfaceAttributes();
};

}  // namespace eng
