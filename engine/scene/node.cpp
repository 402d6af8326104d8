#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/motion/action.h"
#include "engine/runtime/director.h"

namespace eng {

namespace {
// Children stay sorted by z; a newcomer goes after the siblings of equal z.
void insertByZ(std::vector<Node*>& siblings, Node* child) {
    auto pos = std::upper_bound(siblings.begin(), siblings.end(), child->getLocalZOrder(),
                                [](int z, const Node* n) { return z < n->getLocalZOrder(); });
    siblings.insert(pos, child);
}
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

Vec2 DrawContext::projectRaised(Vec3 p) const {
    // Eye above the screen centre with a 60 degree field of view, so the
    // plane z = 0 maps one to one.
    const float eye = screen.height / 1.1547005f;  // h / (2 tan 30)
    const float k = eye / (eye - p.z);
    const float cx = screen.width / 2.f, cy = screen.height / 2.f;
    return {cx + (p.x - cx) * k, cy + (p.y - cy) * k};
}

Node* Node::create() {
    return makeNode<Node>();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    Director& d = Director::instance();
    d.getActionManager().removeAllFor(this);
    d.getScheduler().unscheduleAllFor(this);
    d.getEventDispatcher().removeEventListenersForTarget(this);
    if (!children_.empty()) ++treeChanges_;
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->stamp_ = ++transformChanges_;
        c->release();
    }
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZ) {
    addChild(child, localZ, child ? child->tag_ : 0);
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) {
        logWarning("scene", "addChild with no child ignored");
        return;
    }
    if (child->parent_ || child == this) {
        logWarning("scene", "addChild of a node that already has a parent ignored");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->tag_ = tag;
    child->localZ_ = localZ;
    child->stamp_ = ++transformChanges_;
    insertByZ(children_, child);
    ++treeChanges_;
    if (running_) child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

void Node::removeFromParent() {
    Node* p = parent_;
    if (!p) return;
    auto it = std::find(p->children_.begin(), p->children_.end(), this);
    if (it == p->children_.end()) return;
    p->children_.erase(it);
    ++treeChanges_;
    if (running_) onExit();
    parent_ = nullptr;
    stamp_ = ++transformChanges_;
    release();
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it == sib.end()) return;
    sib.erase(it);
    insertByZ(sib, this);
    ++treeChanges_;
}

// nodeToParentTransform's products in plane arithmetic, for a node that
// turns about z only.
inline Affine2 Node::planeTransform() const {
    const Vec2 a{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    const Vec2 p = ignoreAnchor_ ? position_ + a : position_;
    Affine2 m = Affine2::translation(p.x, p.y);
    if (rotation3D_.z != 0.f) m = m * Affine2::rotationZClockwise(rotation3D_.z);
    if (scaleX_ != 1.f || scaleY_ != 1.f) m = m * Affine2::scale(scaleX_, scaleY_);
    if (a.x != 0.f || a.y != 0.f) m = m * Affine2::translation(-a.x, -a.y);
    return m;
}

Node::QueryCache& Node::queryCache() const {
    if (!query_) query_ = std::make_unique<QueryCache>();
    return *query_;
}

Mat4 Node::nodeToParentTransform() const {
    return withLocal().local;
}

const Node::QueryCache& Node::withLocal() const {
    QueryCache& q = queryCache();
    if (q.localStamp != stamp_) {
        q.local = computeNodeToParent();
        const Mat4& m = q.local;
        const Vec2 c[4] = {m.apply(Vec2{0, 0}), m.apply(Vec2{contentSize_.width, 0}),
                           m.apply(Vec2{0, contentSize_.height}),
                           m.apply(Vec2{contentSize_.width, contentSize_.height})};
        float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (const Vec2& v : c) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        q.box = Rect2(minX, minY, maxX - minX, maxY - minY);
        q.localStamp = stamp_;
    }
    return q;
}

Mat4 Node::computeNodeToParent() const {
    // While nothing turns about x or y and every term is finite, the plane
    // products are the full ones to the bit and the z and w parts stay the
    // identity's: a tenth of the work, for the boxes of nodes that pulse.
    if (rotation3D_.x == 0.f && rotation3D_.y == 0.f) {
        const Affine2 m = planeTransform();
        if (std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
            std::isfinite(m.tx) && std::isfinite(m.ty)) {
            return m.toMat4();
        }
    }
    const Vec2 a{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    const Vec2 p = ignoreAnchor_ ? position_ + a : position_;
    Mat4 m = Mat4::translation(p.x, p.y);
    if (rotation3D_.z != 0.f) m = m * Mat4::rotationZClockwise(rotation3D_.z);
    if (rotation3D_.x != 0.f) m = m * Mat4::rotationX(rotation3D_.x);
    if (rotation3D_.y != 0.f) m = m * Mat4::rotationY(rotation3D_.y);
    if (scaleX_ != 1.f || scaleY_ != 1.f) m = m * Mat4::scale(scaleX_, scaleY_);
    if (a.x != 0.f || a.y != 0.f) m = m * Mat4::translation(-a.x, -a.y);
    return m;
}

std::uint64_t Node::newestChangeUpward() const {
    std::uint64_t newest = stamp_;
    for (const Node* p = parent_; p; p = p->parent_) newest = std::max(newest, p->stamp_);
    return newest;
}

Mat4 Node::nodeToWorldTransform() const {
    return withWorld().world;
}

Node::QueryCache& Node::withWorld() const {
    const std::uint64_t newest = newestChangeUpward();
    QueryCache& q = queryCache();
    if (q.worldStamp == newest) return q;
    // Multiplied from this node up, as the products have always been
    // rounded: a cached matrix must be the very one a fresh walk gives.
    Mat4 m = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    q.worldStamp = newest;
    q.world = m;
    q.inverseMade = false;
    return q;
}

// Made with the local matrix, which it changes with.
Rect2 Node::getBoundingBox() const {
    return withLocal().box;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    QueryCache& q = withWorld();
    if (!q.inverseMade) {
        q.invertible = q.world.inverse(q.inverse);
        q.inverseMade = true;
    }
    if (!q.invertible) return {kNaN, kNaN};
    return q.inverse.apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return withWorld().world.apply(local);
}

Action* Node::runAction(Action* action) {
    if (!action) {
        logWarning("scene", "runAction with no action ignored");
        return nullptr;
    }
    Director& d = Director::instance();
    d.getActionManager().add(action, this, d.frameCount());
    return action;
}

void Node::stopAllActions() {
    Director::instance().getActionManager().removeAllFor(this);
}

void Node::stopAction(Action* action) {
    Director::instance().getActionManager().remove(action);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::instance().getActionManager().count(this);
}

void Node::scheduleSelector(Selector fn, float interval, unsigned repeat, float delay) {
    Director::instance().getScheduler().schedule(this, fn, interval, repeat, delay);
}

void Node::unscheduleSelector(Selector fn) {
    Director::instance().getScheduler().unschedule(this, fn);
}

bool Node::isSelectorScheduled(Selector fn) const {
    return Director::instance().getScheduler().isScheduled(this, fn);
}

void Node::scheduleUpdate() {
    Director::instance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::instance().getScheduler().unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().getScheduler().unscheduleAllFor(this);
}

void Node::update(float) {}

// A child's onEnter or onExit may remove itself or a sibling, or add one,
// which shifts children_ under the walk. The walk goes over a retained copy,
// so a child that leaves is not freed under its own callback, and skips
// every child that is no longer ours. A newcomer is left out: addChild has
// already entered it if this node runs, and it never ran if not. The walk
// stops when this node itself changes state under it.
void Node::walkChildren(bool entering) {
    const std::vector<Node*> snapshot = children_;
    retain();
    for (Node* c : snapshot) c->retain();
    for (Node* c : snapshot) {
        if (running_ != entering) break;
        if (c->parent_ != this || c->running_ == entering) continue;
        if (entering) {
            c->onEnter();
        } else {
            c->onExit();
        }
    }
    for (Node* c : snapshot) c->release();
    release();
}

void Node::onEnter() {
    running_ = true;
    ++treeChanges_;
    walkChildren(true);
}

void Node::onExit() {
    running_ = false;
    ++treeChanges_;
    walkChildren(false);
}

// The products in nodeToParentTransform's order, in plane arithmetic while
// nothing turns about x or y, so the bits match the full matrices'. Inline
// in visit, so the world product takes the values from registers rather
// than reading back what was just stored.
inline void Node::localTransform(Transform& t) const {
    if (rotation3D_.x != 0.f || rotation3D_.y != 0.f) {
        t.flat = false;
        t.full = nodeToParentTransform();
        return;
    }
    t.flat = true;
    t.plane = planeTransform();
}

void Node::visit(DrawContext& ctx, const Transform& parentWorld, std::uint64_t parentVersion) {
    if (!visible_) return;
    if (transformDirty_ || parentVersion != parentVersion_) {
        // Unique across the process, so a node moved to another parent
        // never mistakes the new parent's transform for the old one's.
        static std::uint64_t lastVersion = 0;
        if (transformDirty_) localTransform(local_);
        transformDirty_ = false;
        parentWorld.multiply(local_, world_);
        parentVersion_ = parentVersion;
        worldVersion_ = ++lastVersion;
    }
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        children_[i]->visit(ctx, world_, worldVersion_);
    draw(ctx, world_);
    for (; i < children_.size(); ++i) children_[i]->visit(ctx, world_, worldVersion_);
}

void Node::draw(DrawContext&, const Transform&) {}

}  // namespace eng
