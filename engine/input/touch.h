// One pointer on the screen, and the events handed to listeners.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace eng {

class Touch : public Ref {
  public:
    static Touch* create(int id, Vec2 viewPoint);
    int getId() const { return id_; }
    // Design units measured from the top-left, y down (the host's view).
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return previousView_; }
    Vec2 getStartLocationInView() const { return startView_; }
    // The same point in world coordinates (origin bottom-left, y up).
    Vec2 getLocation() const;
    void moveTo(Vec2 viewPoint);

  private:
    Touch() = default;
    int id_ = 0;
    Vec2 view_, previousView_, startView_;
};

// Carried alongside every touch and key callback; listeners do not read it
// beyond asking what it is.
class Event {
  public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }

  private:
    Type type_;
};

// The back key of the host.
constexpr int kKeyBack = 6;

}  // namespace eng
