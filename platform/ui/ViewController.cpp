/*
 * Gives a controller its view on first request, steps it through a four-state appearance cycle,
 * links it to parents and children, and presents or dismisses another controller over it. Owning
 * links run downwards as shared pointers (children_, presented_) and raw pointers run back up
 * (parent_, presenting_), so code that drops an owning link also clears the raw one. Presentation
 * sets both links first, then loads and places the view; dismissal works from the deepest
 * presented controller outwards.
 */
#include "ui/ViewController.h"

#include <algorithm>
#include <cstdio>

#include "foundation/RunLoop.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

namespace ui {

ViewController::~ViewController()
{
    // The view and the controllers below may outlive this object through other owners, so their
    // raw pointers back to it are cleared. A view since taken over by another controller is left
    // alone.
    if (view_ && view_->viewController() == this)
        view_->setViewController_(nullptr);
    for (auto& child : children_)
        child->parent_ = nullptr;
    if (presented_)
        presented_->presenting_ = nullptr;
}

const std::shared_ptr<View>& ViewController::view()
{
    if (!view_) {
        // An override must call setView before it calls view(): while view_ is still null, view()
        // would come back here without end.
        loadView();
        if (!view_)
            setView(std::make_shared<View>());
        // Runs once view_ is set, so an override may call view() itself and gets the stored view
        // without loading again.
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (view_ && view_->viewController() == this)
        view_->setViewController_(nullptr);
    view_ = std::move(view);
    if (view_)
        view_->setViewController_(this);
}

void ViewController::loadView() { setView(std::make_shared<View>()); }
void ViewController::viewDidLoad() {}
void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}
void ViewController::viewWillLayoutSubviews() {}
void ViewController::viewDidLayoutSubviews() {}
void ViewController::willMoveToParentViewController(ViewController*) {}
void ViewController::didMoveToParentViewController(ViewController*) {}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    if (!child || child.get() == this || child->parent_ == this)
        return;
    // A child has one parent at a time, so the old one lets go first and the child hears
    // didMoveToParentViewController(nullptr) before the new parent is announced.
    if (child->parent_)
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = parent_;
    if (!parent)
        return;
    // The parent's list may hold the last reference; without this one the erase could destroy the
    // object before the lines after it run.
    auto keep = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [this](const auto& c) { return c.get() == this; }),
                   siblings.end());
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    transitionAnimated_ = animated;
    // A transition may turn round halfway: Appearing followed by a call with false goes to
    // Disappearing, and viewDidAppear is left out.
    if (appearing && (appearance_ == AppearanceState::Disappeared || appearance_ == AppearanceState::Disappearing)) {
        // The state changes before the callback, so a nested call in the same direction finds
        // nothing to do.
        appearance_ = AppearanceState::Appearing;
        viewWillAppear(animated);
    } else if (!appearing && (appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing)) {
        appearance_ = AppearanceState::Disappearing;
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearanceTransition()
{
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(transitionAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(transitionAnimated_);
    }
}

// Bar items -------------------------------------------------------------------------------

NavigationItem& ViewController::navigationItem()
{
    if (!navigationItem_)
        navigationItem_ = std::make_shared<NavigationItem>(title_);
    return *navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem()
{
    if (!tabBarItem_)
        tabBarItem_ = std::make_shared<TabBarItem>(title_, nullptr);
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

NavigationController* ViewController::navigationController() const
{
    // The walk starts at the parent, so a navigation controller gets the one around it, not
    // itself.
    for (ViewController* c = parent_; c; c = c->parent_)
        if (auto* nav = dynamic_cast<NavigationController*>(c))
            return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* c = parent_; c; c = c->parent_)
        if (auto* tabs = dynamic_cast<TabBarController*>(c))
            return tabs;
    return nullptr;
}

// Presentation ------------------------------------------------------------------------------

cg::Rect ViewController::presentationFrame_(const View& container)
{
    const cg::Rect area = container.bounds();
    if (presentationStyle_ != ModalPresentationStyle::Popover && presentationStyle_ != ModalPresentationStyle::FormSheet)
        return area;
    cg::Size size = preferredContentSize();
    // The negated test also catches NaN. One bad side replaces both: 0 by 200 becomes 320 by 480.
    if (!(size.width > 0 && size.height > 0))
        size = {320, 480};
    size = {std::min(size.width, area.width()), std::min(size.height, area.height())};
    // Centred by default: 200 by 100 in a 400 by 400 area at the origin lands at (100, 150). A
    // form sheet, and a popover whose source view is gone, keep this frame.
    cg::Rect frame{area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height};
    auto source = popover_.sourceView.lock();
    if (presentationStyle_ == ModalPresentationStyle::Popover && source) {
        // The permitted arrow directions in order of preference (below, above the source; to
        // its right, left only when neither up nor down is permitted); the first whose side
        // has room wins. Without room the popover takes the first permitted side, centred
        // across the area, kept inside it.
        const cg::Rect anchor = source->convertRectToView(popover_.sourceRect, &container);
        // The gap between source and popover: with the source ending at y 60 and a height of 200,
        // Up runs from 73 to 273.
        constexpr double kArrow = 13.0;
        const double w = size.width, h = size.height;
        struct Placement {
            PopoverArrowDirection arrow;
            cg::Rect frame;
            bool fits;
            bool vertical;
        };
        // Both loops below take the first match, so the order here is the order of preference. The
        // fits test covers only the arrow's own axis; the clamp handles the other.
        const Placement placements[] = {
            {PopoverArrowDirection::Up, {anchor.midX() - w / 2, anchor.maxY() + kArrow, w, h},
             anchor.maxY() + kArrow + h <= area.maxY(), true},
            {PopoverArrowDirection::Down, {anchor.midX() - w / 2, anchor.minY() - kArrow - h, w, h},
             anchor.minY() - kArrow - h >= area.minY(), true},
            {PopoverArrowDirection::Left, {anchor.maxX() + kArrow, anchor.midY() - h / 2, w, h},
             anchor.maxX() + kArrow + w <= area.maxX(), false},
            {PopoverArrowDirection::Right, {anchor.minX() - kArrow - w, anchor.midY() - h / 2, w, h},
             anchor.minX() - kArrow - w >= area.minX(), false},
        };
        uint32_t permitted = uint32_t(popover_.permittedArrowDirections) & uint32_t(PopoverArrowDirection::Any);
        // At least one direction bit is set after this, so the second loop finds a placement and
        // chosen is not null there.
        if (permitted == 0)
            permitted = uint32_t(PopoverArrowDirection::Any);
        const uint32_t vertical = uint32_t(PopoverArrowDirection::Up) | uint32_t(PopoverArrowDirection::Down);
        if (permitted & vertical)
            permitted &= vertical;
        const Placement* chosen = nullptr;
        for (const auto& placement : placements) {
            if (!(permitted & uint32_t(placement.arrow)) || !placement.fits)
                continue;
            chosen = &placement;
            break;
        }
        if (chosen) {
            frame = chosen->frame;
        } else {
            for (const auto& placement : placements) {
                if (!(permitted & uint32_t(placement.arrow)))
                    continue;
                chosen = &placement;
                break;
            }
            // Only the coordinate across the arrow follows the source; the other stays centred, so
            // the popover may cover its source.
            if (chosen->vertical)
                frame.origin.x = chosen->frame.minX();
            else
                frame.origin.y = chosen->frame.minY();
        }
        // std::clamp needs a lower bound not above the upper one, which the size limit ensures. In
        // an area 400 wide, a 300-wide popover at x 200 moves to 100.
        frame.origin.x = std::clamp(frame.origin.x, area.minX(), area.maxX() - size.width);
        frame.origin.y = std::clamp(frame.origin.y, area.minY(), area.maxY() - size.height);
        popover_.arrowDirection = chosen->arrow;
    }
    return frame;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller || controller.get() == this)
        return;
    // A refused request is dropped, not queued, and its completion does not run.
    if (presented_ || controller->presenting_) {
        std::fprintf(stderr, "ViewController: already presenting a controller; the new one is not presented\n");
        return;
    }
    // Linked before view() is called, so a viewDidLoad override can already ask for its presenter.
    presented_ = controller;
    controller->presenting_ = this;
    Window* window = isViewLoaded() ? view_->window() : nullptr;
    const auto& shown = controller->view();
    if (window) {
        shown->setFrame(controller->presentationFrame_(*window));
        window->addSubview(shown);
        window->layoutIfNeeded();
    } else {
        // Off screen: the controller still goes through its appearance.
        shown->setFrame(controller->presentationFrame_(isViewLoaded() ? *view_ : *shown));
        controller->beginAppearanceTransition(true, animated);
        controller->endAppearanceTransition();
    }
    if (completion)
        fnd::RunLoop::main().perform(std::move(completion));
}

void ViewController::dismissPresented_(bool animated)
{
    // The local pointer keeps the controller alive to the end, and the member is empty before any
    // callback, so a nested dismissal finds nothing left to take.
    auto presented = std::move(presented_);
    presented_.reset();
    if (!presented)
        return;
    // With A presenting B and B presenting C, C's view goes before B's.
    presented->dismissPresented_(animated);
    presented->presenting_ = nullptr;
    const auto& shown = presented->view();
    if (shown->window()) {
        shown->removeFromSuperview();
    } else {
        presented->beginAppearanceTransition(false, animated);
        presented->endAppearanceTransition();
        shown->removeFromSuperview();
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // Asked of the presented controller, the presenter does the work.
    ViewController* owner = presented_ ? this : presenting_;
    if (!owner)
        return;
    // When this is the presented controller, the owner may drop the last reference to it during
    // the call.
    auto keep = weak_from_this().lock(); // null for a controller not held by a shared_ptr
    owner->dismissPresented_(animated);
    if (completion)
        fnd::RunLoop::main().perform(std::move(completion));
}

} // namespace ui
