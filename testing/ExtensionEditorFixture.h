// An instrument's editor driven headless on its built extension: the audio unit made from
// the extension's descriptor with the bundle's resources, the editor in a window (768 x 468
// unless the fixture asks for another size), blocks of 512 frames rendered by the test (the
// MIDI it sends collected) and timers on the run loop's virtual clock. An instrument's
// fixture derives from it, naming its descriptor and bundle folder and, where its tests
// need it, the knob mode the shared preference starts in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "audiounit/AudioBufferList.h"
#include "audiounit/ParameterTree.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "plugin/ExtensionDescriptor.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "ui/SMKnobPreference.h"
#include "ui/View.h"
#include "ui/Window.h"

template <class Editor> class ExtensionEditorFixture : public ::testing::Test {
protected:
    using MakeDescriptor = velmar::pelk::ExtensionDescriptor (*)();

    // `knobMode` other than UIKnobModeUnset is set as the knobs' shared default before the
    // unit is made.
    ExtensionEditorFixture(MakeDescriptor makeDescriptor, std::string bundle, int knobMode = UIKnobModeUnset,
                           cg::Size windowSize = {768, 468})
        : makeDescriptor_(makeDescriptor), bundle_(std::move(bundle)), knobMode_(knobMode),
          windowSize_(windowSize) {}

    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().setClock(clock);
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::Containers::setRoot(home.path());
        fnd::Bundle::setMain(bundle_);
        if (knobMode_ != UIKnobModeUnset)
            SMKnobPreference::sharedInstance().setDefaultKnobMode(knobMode_);
        unit = std::make_shared<SorvikAUv3>(
            std::make_shared<const velmar::pelk::ExtensionDescriptor>(makeDescriptor_()));
        ASSERT_TRUE(unit->init({}, nullptr));
        ASSERT_TRUE(unit->allocateRenderResources());
        buffers = std::make_unique<au::OwnedAudioBufferList>(2, 1, 512);
        fnd::RunLoop::main().runUntilIdle();
        editor = std::make_shared<Editor>(unit);
        window = std::make_shared<ui::Window>(cg::Rect({0, 0}, windowSize_));
        window->setRootViewController(editor);
        window->layoutIfNeeded();
        settle();
        if constexpr (requires(Editor & e) { e.finishWaveformRendering(); })
            editor->finishWaveformRendering();
    }

    void TearDown() override {
        window.reset();
        editor.reset();
        SVEventNotifier::sharedInstance().resetForTesting();
        fnd::RunLoop::main().reset();
    }

    SorvikAUv3DSPKernel& kernel() { return *unit->getKernel(); }

    // A unit of the test's own, made from the same descriptor; null when it does not start.
    std::shared_ptr<SorvikAUv3> makeUnit() const {
        auto made = std::make_shared<SorvikAUv3>(
            std::make_shared<const velmar::pelk::ExtensionDescriptor>(makeDescriptor_()));
        if (!made->init({}, nullptr) || !made->allocateRenderResources())
            return nullptr;
        return made;
    }

    void render(int blocks = 1) {
        for (int i = 0; i < blocks; ++i) {
            buffers->reset(512);
            kernel().setBuffers(buffers->list());
            au::AudioTimeStamp stamp;
            stamp.mSampleTime = sampleTime;
            stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
            kernel().processWithEvents(
                &stamp, 512, nullptr,
                [this](au::AUEventSampleTime, uint8_t, int64_t length, const uint8_t* bytes) {
                    midiOut.emplace_back(bytes, bytes + length);
                    return au::OSStatus(0);
                });
            sampleTime += 512;
        }
    }
    // Renders a block (the engine applies queued changes) and lets the editor catch up.
    void settle() {
        render();
        fnd::RunLoop::main().runFor(0.2);
    }
    cg::Point centreOf(const ui::View& view) {
        return view.convertPointToView(view.bounds().center(), nullptr);
    }
    // A finger lifted where it touched the view's centre, then the engine and editor settle.
    void tap(const ui::View& view) {
        const cg::Point p = centreOf(view);
        window->touchUp(window->touchDown(p, clock->now()), p, clock->now() + 0.05);
        settle();
    }
    // A finger dragged from the view's centre by `dy` points (up when negative) four times.
    void drag(const ui::View& view, double dy) {
        const double t = clock->now();
        cg::Point at = centreOf(view);
        auto touch = window->touchDown(at, t);
        window->touchMove(touch, at, t + 0.2);
        for (int i = 1; i <= 4; ++i) {
            at.y += dy;
            window->touchMove(touch, at, t + 0.2 + 0.05 * i);
        }
        window->touchUp(touch, at, t + 0.45);
        settle();
    }
    int stepOf(int index, int steps) {
        return CParameter::QuantizeToInt(editor->getMacroParameter(index), steps, 0);
    }
    void setStep(int index, int step, int steps) {
        editor->setMacroParameter(index, CParameter::RegulateFromInt(step, steps, 0));
        settle();
    }
    // Sets a parameter as the host would, on its macro scale 0..1.
    void setFromHost(int index, float value) {
        auto parameter = unit->parameterTree()->parameterWithAddress(uint64_t(index));
        ASSERT_NE(parameter, nullptr) << index;
        parameter->setValue(parameter->minValue() + value * (parameter->maxValue() - parameter->minValue()));
        settle();
    }

    TempDir home;
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    std::shared_ptr<SorvikAUv3> unit;
    std::unique_ptr<au::OwnedAudioBufferList> buffers;
    std::shared_ptr<Editor> editor;
    std::shared_ptr<ui::Window> window;
    double sampleTime = 0;
    std::vector<std::vector<uint8_t>> midiOut;

private:
    MakeDescriptor makeDescriptor_;
    std::string bundle_;
    int knobMode_;
    cg::Size windowSize_;
};
