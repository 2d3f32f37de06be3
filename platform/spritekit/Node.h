// A node of a scene: position in its parent (y grows upward), scale, z position, hidden flag
// and children. Nodes are held by std::shared_ptr; the parent is a back pointer that the
// parent clears.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Context.h"
#include "graphics/Geometry.h"

namespace sk {

class Scene;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node() = default;
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> node() { return std::make_shared<Node>(); }

    cg::Point position() const { return position_; }
    void setPosition(cg::Point position) { position_ = position; }
    // Siblings draw in order of their z positions, equal ones in the order they were added.
    double zPosition() const { return zPosition_; }
    void setZPosition(double z) { zPosition_ = z; }
    double xScale() const { return xScale_; }
    void setXScale(double scale) { xScale_ = scale; }
    double yScale() const { return yScale_; }
    void setYScale(double scale) { yScale_ = scale; }
    void setScale(double scale) { xScale_ = yScale_ = scale; }
    // A hidden node draws neither itself nor its children.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Node* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    // A node that has a parent leaves it first.
    void addChild(const std::shared_ptr<Node>& node);
    void removeFromParent();
    void removeAllChildren();
    // The scene this node belongs to, if any.
    Scene* scene();

    // Draws this node and its children; the context is in the parent's coordinates.
    void render(cg::Context& context) const;

protected:
    // This node's own content, in its coordinates.
    virtual void drawSelf(cg::Context&) const {}
    void renderChildren_(cg::Context& context) const;
    virtual Scene* asScene_() { return nullptr; }

private:
    cg::Point position_;
    double zPosition_ = 0.0;
    double xScale_ = 1.0;
    double yScale_ = 1.0;
    bool hidden_ = false;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
};

} // namespace sk
