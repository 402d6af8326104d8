// Layers and scenes: full-window nodes whose origin stands at their position
// and whose anchor serves only as the pivot of scale and rotation.
#pragma once

#include "engine/scene/node.h"

namespace eng {

class EventListener;

class Layer : public Node {
  public:
    Layer() = default;
    static Layer* create();
    bool init() override;
    const char* kindName() const override { return "Layer"; }

    // These register listeners whose handlers do nothing and claim nothing;
    // a layer that wants input installs its own listener.
    void setTouchEnabled(bool enabled);
    void setKeyboardEnabled(bool enabled);

  protected:
    EventListener* touchSwitch_ = nullptr;
    EventListener* keySwitch_ = nullptr;
};

class Scene : public Node {
  public:
    Scene() = default;
    static Scene* create();
    bool init() override;
    const char* kindName() const override { return "Scene"; }

    // The name of the first child that has one: the layer the game built,
    // named after its class.
    std::string layerName() const;
};

}  // namespace eng
