// The two engine frameworks as engines of the suite-cost benchmark: the Saltrim framework
// (SR4Core) as its plug-in object, and the workstation framework (ZoltryPlugin) over its
// generated factory set in the process's own container, each at the benchmark's rate and
// block: the Saltrim framework as it starts, the workstation on the held strings of its
// factory set.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "VoiceCost.h"
#include "ZoltryFixtures.h"
#include "app/CQ9Host.h"
#include "app/CQ9Vst.h"
#include "app/Q9Preset.h"
#include "engine/SR4Vst.h"

namespace framework_cost {

// An engine that also renders a call of any length with notes 36 to 41 at its start.
class TimedEngine : public voice_cost::Engine {
public:
    // status 0x90 or 0x80 starts or ends the six notes; 0 renders without events.
    virtual void blockWithNotes(uint32_t frames, uint8_t status) = 0;
    // Voices sounding now, as the engine counts them; 0 where it does not say.
    virtual int engineVoices() const { return 0; }
};

inline long long sr4Host(AEffect*, int opcode, int, long long, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

class SR4Engine : public TimedEngine {
public:
    SR4Engine() {
        AEffect* effect = CreateSR4Instance(&sr4Host);
        if (!effect)
            return;
        instrument_.reset(static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(effect->object)));
        instrument_->setSampleRate(float(voice_cost::kRate));
        instrument_->setBlockSize(4096);
        instrument_->resume();
        block();
    }
    bool ok() const override { return instrument_ != nullptr; }
    void block() override { render_(voice_cost::kBlock); }
    void notesOn(int count) override {
        for (int v = 0; v < count; ++v)
            instrument_->MidiProc(0x90, uint8_t(30 + v), 100, 0);
        block();
    }
    void blockWithNotes(uint32_t frames, uint8_t status) override {
        if (status != 0)
            for (uint8_t note = 36; note <= 41; ++note)
                instrument_->MidiProc(status, note, status == 0x90 ? 100 : 0, 0);
        render_(frames);
    }

private:
    void render_(uint32_t frames) {
        float* out[2] = {left_.data(), right_.data()};
        instrument_->processReplacing(nullptr, out, int32_t(frames));
        benchmark::DoNotOptimize(left_.data());
    }
    std::unique_ptr<SR4::CSR4Vst> instrument_;
    std::vector<float> left_ = std::vector<float>(4096), right_ = std::vector<float>(4096);
};

class ZoltryEngine : public TimedEngine {
public:
    ZoltryEngine() : vst_(nullptr) {
        zoltry_test::InstallFactoryFilesOnce();
        ok_ = vst_.Initialize();
        if (!ok_)
            return;
        vst_.setSampleRate(float(voice_cost::kRate));
        vst_.setBlockSize(4096);
        vst_.resume();
        host_().SetPreLoadData();
        ok_ = host_().GetPreset() && host_().GetPreset()->IsLoaded();
        // A held sound of the factory set, the one the framework's own benchmark plays.
        if (ok_)
            host_().LoadProgram(0, kFactorySlot, std::max(0, find_("Strings")), false);
        if (ok_)
            block();
    }
    bool ok() const override { return ok_; }
    // The render-active lanes: a double-oscillator program sounds two a note.
    int engineVoices() const override {
        const velmar::q9app::CQ9TG& tg = vst_.GetHost()->GetToneGenerator();
        int voices = 0;
        for (int v = 0; v < velmar::q9app::CQ9TG::kMaxVoices; ++v)
            voices += tg.LaneActive(v) ? 1 : 0;
        return voices;
    }
    void block() override { render_(voice_cost::kBlock); }
    void notesOn(int count) override {
        for (int v = 0; v < count; ++v)
            host_().MidiInProc(0x90, uint8_t(30 + v), 100, 0);
        block();
    }
    void blockWithNotes(uint32_t frames, uint8_t status) override {
        if (status != 0)
            for (uint8_t note = 36; note <= 41; ++note)
                host_().MidiInProc(status, note, status == 0x90 ? 100 : 0, 0);
        render_(frames);
    }

private:
    static constexpr int kFactorySlot = 21;
    velmar::q9app::CQ9Host& host_() { return *vst_.GetHost(); }
    // The number of the factory slot's program named `name`, or -1.
    int find_(const char* name) {
        const velmar::q9app::Q9Preset& preset = *host_().GetPreset();
        for (int n = 0; n < velmar::q9app::Q9Preset::GetProgramCount(kFactorySlot); ++n) {
            const auto* record = reinterpret_cast<const char*>(preset.GetProgramPointer(kFactorySlot, n));
            if (record && std::string(record, ::strnlen(record, 13)) == name)
                return n;
        }
        return -1;
    }
    void render_(uint32_t frames) {
        float* out[2] = {left_.data(), right_.data()};
        vst_.processReplacing(nullptr, out, int(frames));
        benchmark::DoNotOptimize(left_.data());
    }
    velmar::q9app::CQ9Vst vst_;
    bool ok_ = false;
    std::vector<float> left_ = std::vector<float>(4096), right_ = std::vector<float>(4096);
};

} // namespace framework_cost
