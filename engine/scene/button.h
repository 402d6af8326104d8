// A push button: a picture with its own swallowing per-touch listener. A
// touch hits when it lies in the button's rect in its own space (the
// picture's alpha does not matter) and the button and all its ancestors are
// visible and enabled. There is no press zoom.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/sprite.h"

namespace eng {

class TouchOneByOneListener;

class Button : public Sprite {
  public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using Callback = std::function<void(Ref* sender, TouchEventType type)>;

    // The disabled picture may be empty.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    using Sprite::init;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
    const char* kindName() const override { return "Button"; }

    void addTouchEventListener(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // Whether a world point lies on the button as a touch would test it.
    bool hitTest(Vec2 world) const;

  private:
    bool reachable() const;
    Callback callback_;
    bool enabled_ = true;
    std::string pressed_, disabled_;
};

}  // namespace eng
