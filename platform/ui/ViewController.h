// Manages one view: loads it on first use, tells of its life cycle (load, appear,
// disappear, layout) and holds child controllers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Geometry.h"
#include "ui/View.h"

namespace ui {

enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

class NavigationItem;
class TabBarItem;
class NavigationController;
class TabBarController;

// Where a presented controller's view goes: the whole window, or a popover of its
// preferred size next to a rectangle of a source view.
enum class ModalPresentationStyle { FullScreen, OverFullScreen, FormSheet, Popover };

// The way a popover's arrow points, towards its source: Up places the popover below the
// source, Down above it, Left to its right, Right to its left.
enum class PopoverArrowDirection : uint32_t {
    Unknown = 0,
    Up = 1u << 0,
    Down = 1u << 1,
    Left = 1u << 2,
    Right = 1u << 3,
    Any = 0xFu
};

struct PopoverPresentation {
    std::weak_ptr<View> sourceView;
    cg::Rect sourceRect;
    PopoverArrowDirection permittedArrowDirections = PopoverArrowDirection::Any;
    // Views that stay touchable while the popover shows; a touch anywhere else outside the
    // popover closes it and goes no further.
    std::vector<std::weak_ptr<View>> passthroughViews;
    // The direction the arrow took when the popover was placed; Unknown before.
    PopoverArrowDirection arrowDirection = PopoverArrowDirection::Unknown;
};

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, made by loadView and followed by viewDidLoad on first use.
    const std::shared_ptr<View>& view();
    void setView(std::shared_ptr<View> view);
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { view(); }

    virtual void loadView();
    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    virtual void viewWillLayoutSubviews();
    virtual void viewDidLayoutSubviews();

    // Containment. addChildViewController tells the child willMoveToParentViewController;
    // the caller adds the child's view and then tells it didMoveToParentViewController.
    // removeFromParentViewController tells it didMoveToParentViewController(nullptr).
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    ViewController* parentViewController() const { return parent_; }
    virtual void willMoveToParentViewController(ViewController* parent);
    virtual void didMoveToParentViewController(ViewController* parent);

    virtual cg::Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(cg::Size size) { preferredContentSize_ = size; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // The items that a navigation bar and a tab bar show for this controller, made on
    // first use (the tab item takes the controller's title).
    NavigationItem& navigationItem();
    const std::shared_ptr<TabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    // The nearest container of that kind among the parents, or null.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // Presentation. The presented controller's view goes on top of the presenter's
    // window (or stays off-screen, appearing all the same, when the presenter has no
    // window); the completion runs on the main run loop. A controller presents one
    // controller at a time. Dismissing, on the presenter or on the presented one,
    // takes away the presented controller and everything it presents in turn.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    PopoverPresentation& popoverPresentation() { return popover_; }

    // Appearance, driven by the view entering or leaving a window; a call that would
    // repeat the current state is ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    AppearanceState appearanceState() const { return appearance_; }

private:
    void dismissPresented_(bool animated);
    // Places the presented view; a popover also records the arrow direction it took.
    cg::Rect presentationFrame_(const View& container);

    std::shared_ptr<View> view_;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    cg::Size preferredContentSize_;
    std::string title_;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool transitionAnimated_ = false;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    PopoverPresentation popover_;
};

} // namespace ui
