// Manages one view: loads it on first use, tells of its life cycle (load, appear,
// disappear, layout) and holds child controllers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Geometry.h"
#include "ui/View.h"

namespace ui {

enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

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

    // Appearance, driven by the view entering or leaving a window; a call that would
    // repeat the current state is ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    AppearanceState appearanceState() const { return appearance_; }

private:
    std::shared_ptr<View> view_;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    cg::Size preferredContentSize_;
    std::string title_;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool transitionAnimated_ = false;
};

} // namespace ui
