// An editor shown as a host shows it on a tablet: at the bottom of a taller window, the
// host's own space above it, where the popovers the editor opens find their room.
#pragma once

#include <memory>

#include "ui/ViewController.h"
#include "ui/Window.h"

namespace sorvik::testing {

// A new window holding `editor` (taken out of any window it was in) at its bottom,
// `hostHeight` points below the window's top.
inline std::shared_ptr<ui::Window> showEditorBelowHost(const std::shared_ptr<ui::ViewController>& editor,
                                                       cg::Size editorSize, double hostHeight) {
    if (auto* old = editor->isViewLoaded() ? editor->view()->window() : nullptr)
        old->setRootViewController(nullptr);
    auto host = std::make_shared<ui::ViewController>();
    auto window =
        std::make_shared<ui::Window>(cg::Rect(0, 0, editorSize.width, hostHeight + editorSize.height));
    window->setRootViewController(host);
    host->addChildViewController(editor);
    editor->view()->setFrame({0, hostHeight, editorSize.width, editorSize.height});
    host->view()->addSubview(editor->view());
    editor->didMoveToParentViewController(host.get());
    window->layoutIfNeeded();
    return window;
}

} // namespace sorvik::testing
