/*
 * Keeps the node tree and draws it depth first. Parents own their children through children_,
 * while parent_ only points back, so changes to the tree have to keep both in step. scene() climbs
 * the back pointers, and render() goes down the lists.
 */
#include "spritekit/Node.h"

#include <algorithm>

namespace sk {

Node::~Node() {
    // A child that is also held elsewhere outlives this node and must not keep a pointer to it.
    for (auto& child : children_)
        child->parent_ = nullptr;
}

void Node::addChild(const std::shared_ptr<Node>& node) {
    if (!node || node.get() == this)
        return;
    auto keep = node;
    node->removeFromParent();
    node->parent_ = this;
    children_.push_back(node);
}

void Node::removeFromParent() {
    Node* parent = parent_;
    if (!parent)
        return;
    auto& siblings = parent->children_;
    auto at =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
    // Cleared before the erase, because this node may no longer exist afterwards.
    parent_ = nullptr;
    if (at != siblings.end())
        siblings.erase(at); // may free this node: nothing may follow
}

void Node::removeAllChildren() {
    auto old = std::move(children_);
    children_.clear();
    for (auto& child : old)
        child->parent_ = nullptr;
}

Scene* Node::scene() {
    // The search starts at this node, so a scene finds itself.
    for (Node* n = this; n; n = n->parent_)
        if (Scene* s = n->asScene_())
            return s;
    return nullptr;
}

void Node::render(cg::Context& context) const {
    // A zero scale would leave the context without an inverse: such a node shows nothing.
    if (hidden_ || xScale_ == 0.0 || yScale_ == 0.0)
        return;
    context.saveGState();
    context.translateCTM(position_.x, position_.y);
    context.scaleCTM(xScale_, yScale_);
    drawSelf(context);
    renderChildren_(context);
    context.restoreGState();
}

void Node::renderChildren_(cg::Context& context) const {
    std::vector<const Node*> order;
    order.reserve(children_.size());
    for (const auto& child : children_)
        order.push_back(child.get());
    // Sorts a separate list of pointers, leaving children_ in the order of adding.
    std::stable_sort(order.begin(), order.end(),
                     [](const Node* a, const Node* b) { return a->zPosition_ < b->zPosition_; });
    for (const Node* child : order)
        child->render(context);
}

} // namespace sk
