#pragma once

// Groups what the kernel holds of one instrument: the processor, an edit interface
// (empty in every extension), the performance-surface controller model and a text.
// The component owns all of them.

#include <memory>
#include <string>
#include <utility>

namespace velmar::pelk {

template <typename Processor, typename Edit, typename Controller> class PluginComponent {
public:
    PluginComponent(std::unique_ptr<Processor> processor, std::unique_ptr<Edit> edit,
                    std::unique_ptr<Controller> controller, std::string text = {})
        : processor_(std::move(processor)), edit_(std::move(edit)), controller_(std::move(controller)),
          text_(std::move(text)) {}

    PluginComponent(const PluginComponent&) = delete;
    PluginComponent& operator=(const PluginComponent&) = delete;

    // The engine goes first, so nothing it reports can reach a controller model already gone.
    ~PluginComponent() {
        processor_.reset();
        edit_.reset();
        controller_.reset();
    }

    Processor* getProcessor() const noexcept { return processor_.get(); }
    Edit* getEditInterface() const noexcept { return edit_.get(); }
    Controller* getController() const noexcept { return controller_.get(); }
    const std::string& getText() const noexcept { return text_; }

private:
    std::unique_ptr<Processor> processor_;
    std::unique_ptr<Edit> edit_;
    std::unique_ptr<Controller> controller_;
    std::string text_;
};

} // namespace velmar::pelk
