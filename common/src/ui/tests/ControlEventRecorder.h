// Records the control events a control sends, by short name, for the toolkit's tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/Window.h"

class ControlEventRecorder {
public:
    explicit ControlEventRecorder(ui::Control& control)
    {
        control.addTarget([this](ui::Control& c) { events.push_back(nameOf(c.currentEvent())); },
                          ui::ControlEvents::AllEvents);
    }

    static std::string nameOf(ui::ControlEvents e)
    {
        switch (e) {
        case ui::ControlEvents::TouchDown: return "down";
        case ui::ControlEvents::TouchDragInside: return "dragIn";
        case ui::ControlEvents::TouchDragOutside: return "dragOut";
        case ui::ControlEvents::TouchDragEnter: return "enter";
        case ui::ControlEvents::TouchDragExit: return "exit";
        case ui::ControlEvents::TouchUpInside: return "upIn";
        case ui::ControlEvents::TouchUpOutside: return "upOut";
        case ui::ControlEvents::TouchCancel: return "cancel";
        case ui::ControlEvents::ValueChanged: return "value";
        default: return "other";
        }
    }

    // The recorded events without the drag notices, which no toolkit control sends itself.
    std::vector<std::string> withoutDrags() const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e != "dragIn" && e != "dragOut" && e != "enter" && e != "exit")
                out.push_back(e);
        return out;
    }

    std::vector<std::string> events;
};

// A window holding one control at `frame`, for driving it with time-stamped touches.
template <typename C>
struct ControlInWindow {
    explicit ControlInWindow(std::shared_ptr<C> c) : control(std::move(c)) { window->addSubview(control); }
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(cg::Rect(0, 0, 1000, 1000));
    std::shared_ptr<C> control;
};
