#pragma once

// Shared by the scaled-surface tests: a kernel rendered by a test host whose MIDI output
// is captured, host time driven by the run loop's virtual clock, and a stand-in for the
// instrument editor that forwards the surfaces' notes to the kernel once per held note and
// rebuilds the surfaces when the scale host's notifications arrive.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "../../plugin/tests/KernelTestSupport.h"
#include "foundation/Clock.h"
#include "foundation/HostClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "scale/ScaleHost.h"
#include "scale/ScaleHostEventListener.h"
#include "ui/Image.h"
#include "ui/SVScaledChordPad.h"
#include "ui/SVScaledKeyboardPad.h"
#include "ui/Window.h"

namespace surface_test {

using Bytes = std::vector<uint8_t>;

inline Bytes on(int note, int velocity = 100) {
    return {0x90, uint8_t(note), uint8_t(velocity)};
}
inline Bytes off(int note) {
    return {0x80, uint8_t(note), 0};
}

struct Note {
    bool on = true;
    int note = 0;
    uint64_t time = 0;
    bool operator==(const Note&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Note& n) {
    return out << (n.on ? "on " : "off ") << n.note << " @" << n.time;
}

class EditorStandIn : public SVScaledKeyboardPadDelegate, public SVScaledChordPadDelegate {
public:
    explicit EditorStandIn(SorvikAUv3DSPKernel& kernel) : kernel_(kernel) {}
    ~EditorStandIn() override { fnd::NotificationCenter::defaultCenter().removeObserversOf(this); }

    void scaledKeyboardNoteOn(SVScaledKeyboardPad&, int32_t note, int32_t velocity, uint64_t t) override {
        noteOnLead(note, velocity, t);
    }
    void scaledKeyboardNoteOff(SVScaledKeyboardPad&, int32_t note, uint64_t t) override {
        noteOffLead(note, t);
    }
    void scaledKeyboardControlY(SVScaledKeyboardPad&, double y, uint64_t) override { controlY.push_back(y); }
    void scaledChordPadNoteOn(SVScaledChordPad&, int32_t note, int32_t velocity, uint64_t t) override {
        noteOnLead(note, velocity, t);
    }
    void scaledChordPadNoteOff(SVScaledChordPad&, int32_t note, uint64_t t) override { noteOffLead(note, t); }

    // Octave moves slide the surface; every other scale change rebuilds it.
    void follow(SVScaledPad& surface) {
        auto& center = fnd::NotificationCenter::defaultCenter();
        SVScaledPad* s = &surface;
        center.addObserver(
            scale::ScaleOctPositionChangedNotification, nullptr,
            [s](const fnd::Notification&) { s->updateDisplayAnimated(true); }, this);
        for (const char* name :
             {scale::ScaleScaleChangedNotification, scale::ScaleKeyChangedNotification,
              scale::ScaleOctRangeChangedNotification, scale::ScaleScaleStepChangedNotification})
            center.addObserver(
                name, nullptr, [s](const fnd::Notification&) { s->reloadKeyboardAnimated(true); }, this);
    }

    std::vector<Note> notes; // as the surface reported them
    std::vector<double> controlY;

private:
    void noteOnLead(int note, int velocity, uint64_t t) {
        notes.push_back({true, note, t});
        if (note < 0 || note > 127 || held_[size_t(note)] != 0)
            return;
        held_[size_t(note)] = 1;
        kernel_.pushMidiEvent({0x90, uint8_t(note & 0x7F), uint8_t(std::clamp(velocity, 1, 127))});
    }
    void noteOffLead(int note, uint64_t t) {
        notes.push_back({false, note, t});
        if (note < 0 || note > 127 || held_[size_t(note)] < 1)
            return;
        held_[size_t(note)] = 0;
        kernel_.pushMidiEvent({0x80, uint8_t(note & 0x7F), 0});
    }

    SorvikAUv3DSPKernel& kernel_;
    std::array<int, 128> held_{};
};

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
        // One host tick per microsecond of the virtual clock.
        auto c = clock;
        fnd::setHostTimeSource([c] { return uint64_t(c->now() * 1e6 + 0.5); });
        kernel_test::InstrumentSetup spec;
        spec.parameters = kernel_test::plainParameters(2);
        kernel = kernel_test::makeKernel(spec);
        host = std::make_unique<kernel_test::TestHost>(*kernel);
        host->midiOut = [this](au::AUEventSampleTime, uint8_t, int64_t length, const uint8_t* bytes) {
            sent.emplace_back(bytes, bytes + length);
            return au::noErr;
        };
        scale = kernel->getScaleHost().get();
        editor = std::make_unique<EditorStandIn>(*kernel);
        fnd::RunLoop::main().runUntilIdle();
        for (int i = 0; i < 4; ++i)
            images.push_back(ui::Image::imageWithSize({10, 10}, 1, true, [](cg::Context&) {}));
    }

    void TearDown() override {
        editor.reset();
        fnd::setHostTimeSource({});
        fnd::RunLoop::main().reset();
    }

    // The surface in a window of `width` x 100 points, laid out.
    template <class Pad> std::shared_ptr<Pad> place(double width) {
        window = std::make_shared<ui::Window>(cg::Rect(0, 0, width, 100));
        auto pad = std::make_shared<Pad>(cg::Rect(0, 0, width, 100));
        window->addSubview(pad);
        pad->setKeyImages(images);
        pad->setDelegate(editor.get());
        pad->setScale(scale);
        window->layoutIfNeeded();
        return pad;
    }

    // A width that makes every key 10 points wide for the host's steps and range.
    double exactWidth() const { return 10.0 * double(scale->scaleSteps * scale->octaveRange + 1); }

    // What reached the host's MIDI output at the next render call.
    std::vector<Bytes> render() {
        sent.clear();
        host->render(64);
        return sent;
    }

    uint64_t now() const { return fnd::hostTime(); }
    void tick() { clock->advance(0.001); }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>(1.0);
    std::unique_ptr<SorvikAUv3DSPKernel> kernel;
    std::unique_ptr<kernel_test::TestHost> host;
    std::vector<Bytes> sent;
    scale::ScaleHost* scale = nullptr;
    std::unique_ptr<EditorStandIn> editor;
    std::vector<std::shared_ptr<ui::Image>> images;
    std::shared_ptr<ui::Window> window;
};

// Key views inside the visible window, left to right (rounding slivers at the edges aside).
inline std::vector<std::shared_ptr<SVScaledKeyView>> visibleKeys(const SVScaledPad& pad) {
    std::vector<std::shared_ptr<SVScaledKeyView>> keys;
    for (const auto& view : pad.keyViews())
        if (view && !view->isHidden() &&
            view->convertRectToView(view->bounds(), pad.rootView().get())
                    .intersection(pad.rootView()->bounds())
                    .width() > 0.5)
            keys.push_back(view);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        return a->convertPointToView({0, 0}, nullptr).x < b->convertPointToView({0, 0}, nullptr).x;
    });
    return keys;
}

// The window point at the middle of the visible key standing for `note` (a root on the chord pad).
inline cg::Point keyPoint(const SVScaledPad& pad, int64_t note, double y = 50.0) {
    for (const auto& view : visibleKeys(pad))
        if (view->noteNumber() == note)
            return view->convertPointToView({view->bounds().midX(), y}, nullptr);
    ADD_FAILURE() << "no visible key for " << note;
    return {};
}

} // namespace surface_test
