/*
 * Tests how effects are created by slot and how the host-side interface reaches the kernels behind
 * it. The slot table supplies names, captions and a creation order, and the factory functions
 * return effects that the caller deletes. EffectAdapter passes edit values, tempo, triggers and
 * events on to a kernel, and two small recording kernels make those calls visible. Events are
 * queued first and take effect during the next Process call. Effects that need delay memory must
 * end up attached to a memory manager.
 */
#include "effects/CadrixFxBypass.h"
#include "effects/CadrixFxFactory.h"
#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxMemoryUser.h"
#include "effects/CadrixFxSlotTable.h"
#include "effects/CadrixMultiEffector.h"
#include "effects/EffectAdapter.h"
#include "effects/Fx16Kernel.h"
#include "effects/Q52600Tremolo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace velmar::sorvik::plugin::cadrix::effects;
using velmar::pelk::SorvikDspEvent;
using Kind = CadrixFx::ETriggerType;

namespace {

// Minimal kernels recording what the adapter hands them.
template <class Self> struct RecordingKernel : Fx16Kernel<Self> {
    // Three parameters with distinct start values, so a test can tell which one was written and
    // that the others kept their value.
    RecordingKernel() : Fx16Kernel<Self>({10, 20, 30}) {}
    int setParameter(unsigned long index, int value) noexcept {
        // Returns the value when the store succeeds and 0 when the index is refused. The this-> is
        // needed because the base class depends on the template parameter.
        return this->storeParameter_(index, value) ? value : 0;
    }
    void reset() noexcept { ++resets; }
    void process(short** io, unsigned int frames) noexcept {
        for (unsigned i = 0; i < frames; ++i) {
            // Events are decoded before the sample of the same frame is touched. Halving the left
            // channel is just a visible sign that process ran: 100 becomes 50.
            this->decodeEvents(i);
            io[0][i] = static_cast<short>(io[0][i] / 2);
        }
    }
    int resets = 0;
};

struct PlainKernel : RecordingKernel<PlainKernel> {};

// Adds the two optional features that PlainKernel lacks: a tempo, and a reset when the sequence
// restarts. Sending both kernels the same calls shows that the adapter respects the difference.
struct CyclingKernel : RecordingKernel<CyclingKernel> {
    static constexpr bool kResetsOnRestart = true;
    void setTempo(float bpm) noexcept { tempo = bpm; }
    float tempo = 120.0f;
};

} // namespace

TEST(CadrixFxSlotTable, NamesCaptionsAndCreationOrder) {
    struct Row {
        int32_t slot;
        const char* name;
        const char* edit1;
        const char* edit2;
    };
    const Row rows[] = {
        {0, "Bypass", "", ""},           {4, "Chorus/Flanger", "Speed", "Depth"}, {13, "BPM Delay", "Time", "Depth"},
        {18, "Master Compressor", "Sens", "Attack"}, {21, "Vellox Drive", "Tube Gain", ""},
        {24, "Peaking EQ", "Fc", "Gain"}, {29, "Talking Mod", "Formant", "Offset"},
    };
    for (const auto& row : rows) {
        const CadrixFxSlot* slot = CadrixFxSlotTable::slot(row.slot);
        // The assertion ends the test on a null slot, as the lines below dereference it.
        ASSERT_NE(slot, nullptr);
        EXPECT_STREQ(slot->name, row.name);
        EXPECT_STREQ(slot->edit1Caption, row.edit1);
        EXPECT_STREQ(slot->edit2Caption, row.edit2);
    }
    EXPECT_EQ(CadrixFxSlotTable::slot(30), nullptr);
    EXPECT_EQ(CadrixFxSlotTable::slot(-1), nullptr);
    EXPECT_EQ(CadrixFxSlotTable::createEffect(30, nullptr), nullptr);

    // A set of strings compares text, not pointers, so a size of 30 proves that no two slots share
    // a name.
    std::set<std::string> names;
    for (int32_t s = 0; s < CadrixFxSlotTable::kSlotCount; ++s)
        names.insert(CadrixFxSlotTable::slot(s)->name);
    EXPECT_EQ(names.size(), 30u);
    // Thirty distinct values with a largest of 29 cover each slot from 0 to 29, provided none is
    // negative.
    const std::set<int32_t> order(CadrixFxSlotTable::kCreationOrder.begin(), CadrixFxSlotTable::kCreationOrder.end());
    EXPECT_EQ(order.size(), 30u);
    EXPECT_EQ(*order.rbegin(), 29);
}

TEST(CadrixFxBypass, LeavesTheBlockAndMasksEditValues) {
    CadrixFxBypass bypass;
    // The value is cut to seven bits: 200 - 128 = 72. Index 0 is not an edit value and yields 0.
    EXPECT_EQ(bypass.SetParameter(2, 200), 72);
    EXPECT_EQ(bypass.SetParameter(3, 5), 5);
    EXPECT_EQ(bypass.SetParameter(0, 5), 0);
    short left[3] = {1, -2, 3}, right[3] = {4, 5, -6};
    short* io[2] = {left, right};
    bypass.Process(io, 3);
    EXPECT_EQ(left[1], -2);
    EXPECT_EQ(right[2], -6);
}

TEST(EffectAdapter, MapsEditValuesTempoTriggersAndTimeConstantsOntoTheKernel) {
    EffectAdapter<PlainKernel> plain;
    EffectAdapter<CyclingKernel> cycling;

    // Index 1 is answered with the value but never reaches the kernel. From index 2 on, the kernel
    // index is two lower, so 2 writes parameter 0 and 4 writes parameter 2. Index 5 would be
    // parameter 3, which this kernel doesn't have.
    EXPECT_EQ(plain.SetParameter(1, 99), 99);
    EXPECT_EQ(plain.kernel().getParameter(0), 10); // unchanged
    EXPECT_EQ(plain.SetParameter(2, 64), 64);
    EXPECT_EQ(plain.SetParameter(4, 7), 7);
    EXPECT_EQ(plain.SetParameter(5, 7), 0); // beyond the kernel's parameters
    EXPECT_EQ(plain.kernel().getParameter(0), 64);
    EXPECT_EQ(plain.kernel().getParameter(2), 7);

    // The host's tempo counts tenths of a beat per minute, so 1400 arrives as 140.0.
    cycling.SetTempo(1400);
    EXPECT_FLOAT_EQ(cycling.kernel().tempo, 140.0f);
    plain.SetTempo(1400); // a kernel without tempo ignores it

    plain.Trigger(Kind::kSequenceRestart);
    cycling.Trigger(Kind::kSequenceRestart);
    EXPECT_EQ(plain.kernel().resets, 0);
    EXPECT_EQ(cycling.kernel().resets, 1);
    // The count is 1 after both triggers, so just one of the two resets the kernel.
    plain.Trigger(Kind::kReset);
    plain.Trigger(Kind::kLfoRestart);
    EXPECT_EQ(plain.kernel().resets, 1);

    plain.UpdateTimeConstants(true);
    EXPECT_TRUE(plain.kernel().isFast());
    plain.UpdateTimeConstants(false);
    EXPECT_FALSE(plain.kernel().isFast());

    // Events go to the kernel's own queue, not the base's slots.
    SorvikDspEvent reset{nullptr, SorvikDspEvent::kTypeReset, 2};
    // Queuing alone must not reset anything. The second reset is counted after Process has run
    // past the event.
    plain.ProcessEvents(&reset);
    EXPECT_EQ(plain.kernel().eventQueue().size(), 1u);
    EXPECT_FALSE(plain.HasPendingEvents());
    short left[4] = {100, 100, 100, 100}, right[4] = {};
    short* io[2] = {left, right};
    plain.Process(io, 4);
    EXPECT_EQ(left[3], 50);
    EXPECT_EQ(plain.kernel().resets, 2);
}

TEST(EffectAdapter, TremoloFollowsTheTempoInBeatsPerMinute) {
    CadrixFx* tremolo = createTremolo();
    tremolo->SetTempo(1400);
    // The cast is unchecked and relies on createTremolo building exactly this adapter type.
    EXPECT_FLOAT_EQ(static_cast<EffectAdapter<Q52600Tremolo>*>(tremolo)->kernel().getTempo(), 140.0f);
    delete tremolo;
}

TEST(EffectFactory, GateReverbRegistersItsMemoryOnce) {
    // Declared before the effect is made and still alive when it is deleted, because the effect
    // holds a pointer to it.
    CadrixFxMemoryManager memory;
    CadrixFx* gate = createGateReverb(&memory);
    auto* user = dynamic_cast<CadrixFxMemoryUser*>(gate);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetMemoryAssigner(), &memory);
    EXPECT_EQ(memory.GetBlockSize(), user->GetMemorySize());
    delete gate;

    CadrixMultiEffector host;
    for (int32_t slot : {11, 12, 13, 14, 16}) {
        // A null from the cast means that the effect in this slot is not a memory user. The host
        // must have attached the assigner itself, as the test passes none.
        auto* memoryUser = dynamic_cast<CadrixFxMemoryUser*>(host.GetEffect(slot));
        ASSERT_NE(memoryUser, nullptr) << "slot " << slot;
        EXPECT_NE(memoryUser->GetMemoryAssigner(), nullptr) << "slot " << slot;
    }
}
