// The scene tree. A node has a transform relative to its parent, children
// that it owns (it retains them), actions, timers and event listeners.
//
// Positions are in the parent's content space, measured from the parent's
// bottom-left corner. Anchors are fractions of the content size. A node runs
// while it is in the running scene's tree; only running nodes step their
// actions, fire their timers and get events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace eng {

class Action;
class Node;
struct DrawList;

// A timer callback: a member function of a node taking the elapsed seconds.
using Selector = void (Node::*)(float);

// Everything a node needs while it is drawn.
struct DrawContext {
    DrawList* list = nullptr;
    Size2 screen;  // design size, for the perspective of 3D rotations
    // Maps a point of the tree's 3D space to the screen: z = 0 maps 1:1.
    Vec2 project(Vec3 p) const { return p.z == 0.f ? Vec2{p.x, p.y} : projectRaised(p); }

  private:
    Vec2 projectRaised(Vec3 p) const;
};

class Node : public Ref {
  public:
    Node() = default;
    static Node* create();
    virtual bool init();

    // A word naming what kind of node this is, for traces and dumps.
    virtual const char* kindName() const { return "Node"; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    // --- transform --------------------------------------------------------
    void setPosition(Vec2 p) {
        position_ = p;
        transformChanged();
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        transformChanged();
    }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size2 s) {
        contentSize_ = s;
        transformChanged();
    }
    Size2 getContentSize() const { return contentSize_; }
    // Layers and scenes place their origin at the position and keep the
    // anchor only as the pivot of scale and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore) {
        ignoreAnchor_ = ignore;
        transformChanged();
    }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        scaleX_ = sx, scaleY_ = sy;
        transformChanged();
    }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The x scale; meaningful when both are alike.
    float getScale() const { return scaleX_; }

    // Degrees about z, clockwise for positive values.
    void setRotation(float degrees) { setRotation3D({rotation3D_.x, rotation3D_.y, degrees}); }
    float getRotation() const { return rotation3D_.z; }
    // Degrees about x, y and z; the z part is the plain rotation.
    void setRotation3D(Vec3 r) {
        rotation3D_ = r;
        transformChanged();
    }
    Vec3 getRotation3D() const { return rotation3D_; }

    // --- look -------------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3 c) { color_ = c; }
    Color3 getColor() const { return color_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- children -----------------------------------------------------------
    // The parent retains the child. Adding to a running parent starts the
    // child at once. A child that already has a parent is refused.
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    const std::vector<Node*>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }
    Node* getChildByTag(int tag) const;
    // Detaches from the parent, which drops its reference.
    void removeFromParent();

    // A node whose z order changes goes last among its siblings of equal z.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }

    // --- geometry -----------------------------------------------------------
    Mat4 nodeToParentTransform() const;
    Mat4 nodeToWorldTransform() const;
    // Box in the parent's space of the node's own rect, children ignored,
    // hidden or transparent nodes included; a point at scale 0.
    Rect2 getBoundingBox() const;
    // World means the design screen, origin bottom-left. A node whose
    // transform is singular answers NaN, a point that no rect contains.
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;

    // --- actions ------------------------------------------------------------
    // Retains the action and starts it on this node; it takes its first step
    // in the next frame. Answers the action.
    Action* runAction(Action* action);
    // Stops every action; values stay where they are.
    void stopAllActions();
    void stopAction(Action* action);
    // Running actions, including those still in a leading delay.
    std::size_t getNumberOfRunningActions() const;

    // --- timers ---------------------------------------------------------------
    // Repeats every interval, the first call after one interval.
    template <class T>
    void schedule(void (T::*fn)(float), float interval) {
        scheduleSelector(static_cast<Selector>(fn), interval, kRepeatForever, interval);
    }
    template <class T>
    void schedule(void (T::*fn)(float), float interval, unsigned repeat, float delay) {
        scheduleSelector(static_cast<Selector>(fn), interval, repeat, delay);
    }
    // One call after delay. Asking again while it waits re-times it.
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        scheduleSelector(static_cast<Selector>(fn), 0.f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unscheduleSelector(static_cast<Selector>(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isSelectorScheduled(static_cast<Selector>(fn));
    }
    // Per-frame update() while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    // Drops this node's timers and update; its actions go on.
    void unscheduleAllCallbacks();
    virtual void update(float dt);

    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void scheduleSelector(Selector fn, float interval, unsigned repeat, float delay);
    void unscheduleSelector(Selector fn);
    bool isSelectorScheduled(Selector fn) const;

    // --- life -------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // --- drawing ----------------------------------------------------------
    // Children with z < 0, then the node, then the rest; hidden nodes draw
    // nothing, their children neither.
    // `parentVersion` names the parent's transform (0 for the screen's
    // identity); a node recomputes its own only when that or the node
    // itself changed since it was last drawn.
    void visit(DrawContext& ctx, const Transform& parentWorld, std::uint64_t parentVersion);
    virtual void draw(DrawContext& ctx, const Transform& world);

    // Bumped by every change that can reorder listeners: a node joining or
    // leaving a tree, a new z order, a node starting or stopping.
    static std::uint64_t treeChanges() { return treeChanges_; }

  protected:
    ~Node() override;

    Vec2 position_;
    Vec2 anchor_;
    Size2 contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    Vec3 rotation3D_;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3 color_;
    int tag_ = 0;
    int localZ_ = 0;
    bool running_ = false;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::string name_;

  private:
    // Into t: its full matrix is left alone while the result is flat.
    void localTransform(Transform& t) const;
    Affine2 planeTransform() const;
    void transformChanged() {
        transformDirty_ = true;
        stamp_ = ++transformChanges_;
    }
    // The newest change to the transform of this node or of any node above it.
    std::uint64_t newestChangeUpward() const;

    // What visit last drew with: the node's own transform, its world
    // transform, and the versions that say whether they still hold.
    Transform local_;
    Transform world_;
    std::uint64_t worldVersion_ = 0;
    std::uint64_t parentVersion_ = 0;
    // Set from the start, so the first visit computes both transforms.
    bool transformDirty_ = true;

    // Queries (convertToNodeSpace and the like) keep the matrices they last
    // computed, for as long as nothing on the way up the tree changes. Each
    // change to a node's transform, or to its parent, takes a stamp newer
    // than any before it, so the newest stamp on the way up says whether
    // they still hold.
    struct QueryCache {
        std::uint64_t localStamp = 0;  // this node's stamp for local and box
        Mat4 local;
        Rect2 box;
        std::uint64_t worldStamp = 0;  // the newest stamp upward for the rest
        Mat4 world;
        bool inverseMade = false;
        bool invertible = false;
        Mat4 inverse;
    };
    QueryCache& queryCache() const;
    // The cache with this node's local matrix and box up to date, and the
    // same with its world matrix up to date.
    const QueryCache& withLocal() const;
    QueryCache& withWorld() const;
    Mat4 computeNodeToParent() const;
    static inline std::uint64_t transformChanges_ = 0;
    static inline std::uint64_t treeChanges_ = 0;
    std::uint64_t stamp_ = ++transformChanges_;
    mutable std::unique_ptr<QueryCache> query_;

    // Enters, or exits, each child that is still ours and not yet so.
    void walkChildren(bool entering);

    friend class Director;
};

}  // namespace eng
