/*
 * Drives SorvikAUv3 the way a host does: build and initialise a unit, allocate render resources,
 * set values through the parameter tree, call the render block, and save or restore state.
 * Parameter changes and restored states often become visible only after another render call, so
 * many tests render between an action and its check, with sample times that move forward. The
 * state tests compare the kernel's JSON before and after, to show that a good state is taken over
 * and a refused one leaves everything as it was. The engine behind the kernel is a test generator
 * that records chunks, MIDI and blocks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "KernelTestSupport.h"
#include "audiounit/AudioFormat.h"
#include "audiounit/ComponentDescription.h"
#include "audiounit/RenderEventList.h"
#include "foundation/Data.h"
#include "plugin/SorvikAUv3.h"

namespace {

using namespace kernel_test;

// Uses an empty component description; tests that depend on the identity saved in the state call
// init themselves. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
// returns a value.
std::shared_ptr<SorvikAUv3> makeAudioUnit(const InstrumentSetup& spec) {
    sandbox();
    auto unit = std::make_shared<SorvikAUv3>(makeDescriptor(spec));
    EXPECT_TRUE(unit->init(au::ComponentDescription{}));
    return unit;
}

// Parameter 0 is the one the tests move; it starts at 0.5, so a restored or refused state is easy
// to tell from a changed one.
InstrumentSetup twoParameters() {
    InstrumentSetup spec;
    spec.parameters = {{"Cutoff", 0.0f, 1.0f, 0.0f}, {"Mode", 0.0f, 1.0f, 5.0f}};
    spec.values = {0.5f, 0.25f};
    return spec;
}

// One render call at sample time `at` into a host list whose buffers may have no memory.
au::AUAudioUnitStatus render(SorvikAUv3& unit, au::AudioBufferList* list, uint32_t frames, int64_t at,
                             const au::AURenderEvent* events = nullptr) {
    // Only the sample time is filled in and flagged valid. Scheduled event times are measured
    // against it, so successive calls pass increasing values of at.
    au::AudioTimeStamp stamp;
    stamp.mSampleTime = double(at);
    stamp.mFlags = au::kAudioTimeStampSampleTimeValid;
    return unit.renderBlock()(nullptr, &stamp, frames, 0, list, events, nullptr);
}

// Parses the bytes so that states are compared by content and not by text. Missing or malformed
// data throws or fails here, so callers use it only on states that should hold kernel data.
nlohmann::json kernelJson(const fnd::Value& state) {
    const std::vector<uint8_t>& bytes = state["kernelData"].asData().bytes();
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

TEST(SorvikAUv3, PublishesOneStereoBusAndTheKernelsPublicParameters) {
    InstrumentSetup spec;
    spec.parameters = plainParameters(26);
    spec.parameters[24] = {"Depth", -1.0f, 2.0f, 4.0f};
    // Hiding index 23 leaves 25 of the 26 parameters and shifts the later ones by one place in the
    // list.
    spec.blacklist = {23};
    spec.values.assign(26, 0.0f);
    spec.values[25] = 0.75f;
    const auto unit = makeAudioUnit(spec);

    ASSERT_EQ(unit->outputBusses()->count(), 1u);
    EXPECT_EQ(unit->outputBus()->format(), au::AudioFormat(44100.0, 2));
    EXPECT_EQ(unit->maximumFramesToRender(), 2048u);

    const auto& parameters = unit->parameterTree()->allParameters();
    ASSERT_EQ(parameters.size(), 25u);
    std::vector<std::string> lastFive;
    for (size_t i = 20; i < 25; ++i)
        lastFive.push_back(parameters[i]->identifier());
    EXPECT_EQ(lastFive, (std::vector<std::string>{"param20", "param21", "param22", "param24", "param25"}));
    // Position and address part ways after the hidden parameter: position 23 holds address 24.
    // Hosts must therefore go by address, which stays equal to the kernel's index.
    const au::Parameter& depth = *parameters[23];
    EXPECT_EQ(depth.address(), 24u);
    EXPECT_EQ(depth.name(), "Depth");
    EXPECT_EQ(depth.minValue(), -1.0f);
    EXPECT_EQ(depth.maxValue(), 2.0f);
    EXPECT_EQ(depth.flags(),
              uint32_t(au::kAudioUnitParameterFlag_IsReadable | au::kAudioUnitParameterFlag_IsWritable));
    EXPECT_FLOAT_EQ(parameters[24]->value(), 0.75f);
    EXPECT_FALSE(parameters[0]->stringFromValue().empty());
}

// Two units are used to show that the route is chosen per instance: rendering the first must not
// switch the second.
TEST(SorvikAUv3, TreeChangesReachTheKernelDirectlyUntilTheFirstRenderThenAsEvents) {
    const auto first = makeAudioUnit(twoParameters());
    const auto second = makeAudioUnit(twoParameters());
    for (const auto& unit : {first, second})
        ASSERT_TRUE(unit->allocateRenderResources());
    // Two buffers of one channel each with room for 256 frames, which is stereo with separate
    // channels.
    au::OwnedAudioBufferList list(2, 1, 256);
    // Values on the continuous parameter's 128 steps pass unchanged.
    const auto step = [](int k) { return float(k) / 127.0f; };
    // Reads the value the kernel has accepted for parameter 0, which shows whether a change has
    // arrived without asking the tree.
    const auto futureOf = [](SorvikAUv3& unit) {
        return unit.getKernel()->getProcessor()->getController()->getControl(0)->getFutureParameter();
    };

    first->parameterTree()->parameterWithAddress(0)->setValue(step(96));
    EXPECT_FLOAT_EQ(futureOf(*first), step(96)) << "before the first render the kernel takes it at once";

    // This call ends the direct route for the first unit; from here on a change is scheduled and
    // taken by a later render.
    ASSERT_EQ(render(*first, list.list(), 256, 0), 0);
    first->parameterTree()->parameterWithAddress(0)->setValue(step(16));
    EXPECT_FLOAT_EQ(futureOf(*first), step(96))
        << "after the first render the change waits for a render call";
    ASSERT_EQ(render(*first, list.list(), 256, 256), 0);
    EXPECT_FLOAT_EQ(futureOf(*first), step(16));
    // The tree must agree with the kernel once the event has been taken.
    EXPECT_FLOAT_EQ(first->parameterTree()->parameterWithAddress(0)->value(), step(16));

    // The other audio unit has not rendered yet, so it still takes changes directly.
    second->parameterTree()->parameterWithAddress(0)->setValue(step(80));
    EXPECT_FLOAT_EQ(futureOf(*second), step(80));
}

// The first render call switches the route on the render thread while the host or an
// editor may be setting values on another thread: every change arrives one way or the other.
TEST(SorvikAUv3, FirstRenderSwitchesTheRouteWhileAnotherThreadSetsValues) {
    const auto unit = makeAudioUnit(twoParameters());
    ASSERT_TRUE(unit->allocateRenderResources());
    au::OwnedAudioBufferList list(2, 1, 256);
    const auto parameter = unit->parameterTree()->parameterWithAddress(0);
    const auto step = [](int k) { return float(k) / 127.0f; };
    std::atomic<bool> rendered = false;
    // The flag is raised only after render() has returned, so the loop below keeps setting values
    // for the whole length of the first call.
    std::thread renderThread([&] {
        EXPECT_EQ(render(*unit, list.list(), 256, 0), 0);
        rendered = true;
    });
    // The loop never sets the value asked for below, so its last change cannot pass for it.
    for (int k = 0; !rendered; k = (k + 1) % 64)
        parameter->setValue(step(k));
    // Joining first keeps the two render calls from overlapping.
    renderThread.join();
    // Empties the schedule, so that the change made next is the only one pending.
    ASSERT_EQ(render(*unit, list.list(), 256, 256), 0); // takes what was scheduled meanwhile

    // The loop stays within steps 0 to 63, so finding step 100 in the kernel can only come from
    // this call.
    parameter->setValue(step(100));
    EXPECT_NE(unit->getKernel()->getProcessor()->getController()->getControl(0)->getFutureParameter(),
              step(100))
        << "scheduled once the first render call has begun";
    ASSERT_EQ(render(*unit, list.list(), 256, 512), 0);
    EXPECT_FLOAT_EQ(unit->getKernel()->getProcessor()->getController()->getControl(0)->getFutureParameter(),
                    step(100));
}

TEST(SorvikAUv3, RendersIntoItsOwnMemoryWhenTheHostGivesNone) {
    const auto unit = makeAudioUnit(twoParameters());
    ASSERT_TRUE(unit->allocateRenderResources());
    // A capacity of zero frames stands for a host that passes buffers without memory and expects
    // the unit to supply it.
    au::OwnedAudioBufferList empty(2, 1, 0);
    // A stale size that must be overwritten: 300 frames of 4-byte floats make 1200 bytes for each
    // channel.
    empty.list()->mBuffers[0].mDataByteSize = 7;
    ASSERT_EQ(render(*unit, empty.list(), 300, 0), 0);
    for (uint32_t c = 0; c < 2; ++c) {
        const au::AudioBuffer& buffer = empty.list()->mBuffers[c];
        ASSERT_NE(buffer.mData, nullptr);
        EXPECT_EQ(buffer.mDataByteSize, 300u * 4u);
        // The last frame is checked, since a buffer filled only in part would still be right at
        // the start.
        EXPECT_FLOAT_EQ(static_cast<const float*>(buffer.mData)[299], 0.25f)
            << "the engine's level, converted";
    }
    // Memory of our own serves only while render resources are allocated.
    unit->deallocateRenderResources();
    ASSERT_TRUE(unit->allocateRenderResources());
    au::OwnedAudioBufferList again(2, 1, 0);
    EXPECT_EQ(render(*unit, again.list(), 64, 300), 0);
}

TEST(SorvikAUv3, AllocationPassesTheHostRateToTheKernelOnlyWhenTheBaseAccepts) {
    const auto unit = makeAudioUnit(twoParameters());
    ASSERT_TRUE(unit->outputBus()->setFormat(au::AudioFormat(48000.0, 2)));
    ASSERT_TRUE(unit->allocateRenderResources());
    EXPECT_EQ(unit->getKernel()->hostSampleRate(), 48000.0f);
    unit->deallocateRenderResources();

    ASSERT_TRUE(unit->outputBus()->setFormat(au::AudioFormat(96000.0, 2)));
    // A maximum of zero frames makes the base class refuse. The bus already says 96000 by then, so
    // the kernel's rate staying at 48000 shows that it is passed on only after the base has
    // accepted.
    unit->setMaximumFramesToRender(0);
    std::string error;
    EXPECT_FALSE(unit->allocateRenderResources(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(unit->getKernel()->hostSampleRate(), 48000.0f);
}

TEST(SorvikAUv3, StateCarriesTheKernelDataAndTheBaseEntries) {
    const auto unit = makeAudioUnit(twoParameters());
    const fnd::Value state = unit->fullState();
    ASSERT_TRUE(state.contains("kernelData"));
    EXPECT_TRUE(state.contains("type")) << "base-class entries are merged in";
    // Parameter values are keyed by their index written as text.
    EXPECT_FLOAT_EQ(kernelJson(state)["param"]["0"].get<float>(), 0.5f);
    const fnd::Value document = unit->fullStateForDocument();
    EXPECT_FALSE(document.contains("globalData"));
    EXPECT_EQ(kernelJson(document), kernelJson(state));

    // A unit without parameters has no program state to save, so the entry is absent and not
    // empty, and restoring such a state must not create one.
    const auto silent = makeAudioUnit(InstrumentSetup{});
    const fnd::Value empty = silent->fullState();
    EXPECT_FALSE(empty.contains("kernelData"));
    silent->setFullState(empty);
    EXPECT_FALSE(silent->fullState().contains("kernelData"));
}

TEST(SorvikAUv3, RestoresSavedStateAndRefusesDamagedState) {
    const auto unit = makeAudioUnit(twoParameters());
    ASSERT_TRUE(unit->allocateRenderResources());
    au::OwnedAudioBufferList list(2, 1, 512);
    int64_t at = 0;
    // Moves the clock by one block per call. An ASSERT inside a lambda leaves only the lambda, so
    // the test itself goes on after a failure.
    const auto renderOnce = [&] {
        ASSERT_EQ(render(*unit, list.list(), 512, at), 0);
        at += 512;
    };
    // From this render on, tree changes are scheduled, which is why the change to 0.9 below needs
    // a render before it can appear in the state.
    renderOnce();
    const fnd::Value saved = unit->fullState();
    unit->parameterTree()->parameterWithAddress(0)->setValue(0.9f);
    renderOnce();
    ASSERT_NE(kernelJson(unit->fullState()), kernelJson(saved));

    const auto dataOf = [](const std::string& text) { return fnd::Value(fnd::Data::fromString(text)); };
    const auto withKernelData = [](fnd::Value data) {
        fnd::Value::Dictionary state;
        state["kernelData"] = std::move(data);
        return fnd::Value(std::move(state));
    };
    // The reference for the refusals is the changed state, not the saved one; a damaged state that
    // was partly applied, or that reset the unit, would differ from it.
    const nlohmann::json changed = kernelJson(unit->fullState());
    const std::string text = changed.dump();
    // From the outside in: not a dictionary, a good state wrapped in an array, empty data, good
    // JSON held as a string and not as data, JSON without its last character, bytes that are no
    // JSON, and valid JSON that is not an object.
    const std::vector<fnd::Value> damaged = {
        fnd::Value(3),
        fnd::Value(fnd::Value::Array{saved}),
        withKernelData(fnd::Value(fnd::Data())),
        withKernelData(fnd::Value(text)),
        withKernelData(dataOf(text.substr(0, text.size() - 1))),
        withKernelData(dataOf("\x01\x02garbage")),
        withKernelData(dataOf("[0.5]")),
    };
    for (const fnd::Value& state : damaged) {
        unit->setFullState(state);
        unit->setFullStateForDocument(state);
        // Restored values reach the kernel with a render call, so without this one a wrongly
        // accepted state could go unnoticed.
        renderOnce();
        EXPECT_EQ(kernelJson(unit->fullState()), changed) << state.toJson().dump();
    }

    // After all the refusals a good state must still load, and the tree has to follow the kernel
    // back to 0.5.
    unit->setFullState(saved);
    renderOnce();
    EXPECT_EQ(kernelJson(unit->fullState()), kernelJson(saved));
    EXPECT_FLOAT_EQ(unit->parameterTree()->parameterWithAddress(0)->value(), 0.5f);
}

// The reference points into the unit's kernel and is valid only as long as the unit lives.
KernelTestGenerator& engineOf(SorvikAUv3& unit) {
    return generatorOf(*unit.getKernel());
}

// Has a zero byte in the middle and bytes above 0x7F, so handling it as text anywhere on the way
// would change or cut it.
const std::vector<uint8_t> kChunk = {0x43, 0x68, 0x6B, 0x00, 0xFF, 0x7F, 0x01};

// The processor's own chunk travels in the host state beside the program state: a fresh
// instance gets it back before the restored parameter values reach the engine.
TEST(SorvikAUv3, StateCarriesTheProcessorChunkToAFreshInstance) {
    const auto unit = makeAudioUnit(twoParameters());
    // Written straight into the engine, so it does not count as a chunk set through the plugin.
    engineOf(*unit).chunk = kChunk;
    ASSERT_TRUE(unit->allocateRenderResources());
    au::OwnedAudioBufferList played(2, 1, 64);
    unit->parameterTree()->parameterWithAddress(0)->setValue(0.75f);
    ASSERT_EQ(render(*unit, played.list(), 64, 0), 0);
    // Both kinds of state must carry the chunk, and each is restored into its own fresh unit so
    // that the counters start from zero.
    for (const fnd::Value& state : {unit->fullState(), unit->fullStateForDocument()}) {
        ASSERT_TRUE(state.contains("processorChunk"));
        ASSERT_TRUE(state["processorChunk"].isData());
        EXPECT_EQ(state["processorChunk"].asData().bytes(), kChunk);

        const auto fresh = makeAudioUnit(twoParameters());
        ASSERT_TRUE(fresh->allocateRenderResources());
        std::string error;
        ASSERT_TRUE(fresh->restoreFullState(state, error)) << error;
        KernelTestGenerator& engine = engineOf(*fresh);
        EXPECT_EQ(engine.chunk, kChunk);
        // One set and one restore show that the chunk is applied once. No parameter change may
        // come before it, because a chunk loaded later could overwrite the restored values.
        EXPECT_EQ(engine.chunksSet, 1);
        EXPECT_EQ(engine.chunksRestored, 1);
        EXPECT_EQ(engine.changesBeforeChunk, 0u);
        au::OwnedAudioBufferList list(2, 1, 64);
        ASSERT_EQ(render(*fresh, list.list(), 64, 0), 0);
        // 0.75 times 127 is 95.25, which falls to step 95, so the engine sees about 0.748.
        EXPECT_FLOAT_EQ(engine.values[0], 95.0f / 127.0f); // 0.75 on the 128-step grid
        EXPECT_EQ(fresh->fullState()["processorChunk"].asData().bytes(), kChunk);
    }

    // An engine that keeps no chunk adds nothing to the state.
    const auto plain = makeAudioUnit(twoParameters());
    EXPECT_FALSE(plain->fullState().contains("processorChunk"));
    EXPECT_FALSE(plain->fullStateForDocument().contains("processorChunk"));
}

// A state saved before the chunk travelled restores its program state and leaves the
// engine's chunk alone; a state whose chunk or program state is damaged changes nothing.
TEST(SorvikAUv3, OlderStatesLoadAndADamagedChunkChangesNothing) {
    const auto source = makeAudioUnit(twoParameters());
    ASSERT_TRUE(source->allocateRenderResources());
    au::OwnedAudioBufferList played(2, 1, 64);
    source->parameterTree()->parameterWithAddress(0)->setValue(0.75f);
    ASSERT_EQ(render(*source, played.list(), 64, 0), 0);
    // The source engine keeps no chunk, so its state has the same shape as one saved without that
    // entry.
    fnd::Value older = source->fullState();
    ASSERT_FALSE(older.contains("processorChunk"));

    const auto unit = makeAudioUnit(twoParameters());
    ASSERT_TRUE(unit->allocateRenderResources());
    KernelTestGenerator& engine = engineOf(*unit);
    // Set directly, so chunksSet stays at 0 unless a restore calls the engine.
    engine.chunk = kChunk;
    std::string error;
    ASSERT_TRUE(unit->restoreFullState(older, error)) << error;
    au::OwnedAudioBufferList list(2, 1, 64);
    ASSERT_EQ(render(*unit, list.list(), 64, 0), 0);
    EXPECT_FLOAT_EQ(engine.values[0], 95.0f / 127.0f);
    EXPECT_EQ(engine.chunksSet, 0);
    EXPECT_EQ(engine.chunk, kChunk);

    fnd::Value notData = older;
    // Pairs a good program state with a chunk of the wrong kind; the next state has a good chunk
    // with a bad program state. Together they show that both parts are checked before either is
    // applied: with the second, a chunk applied first would raise chunksSet to 1.
    notData["processorChunk"] = fnd::Value(std::string("\x01\x02"));
    fnd::Value badProgram = older;
    badProgram["processorChunk"] = fnd::Value(fnd::Data(std::vector<uint8_t>{9, 9}));
    badProgram["kernelData"] = fnd::Value(fnd::Data::fromString("[1]"));
    for (const fnd::Value& damaged : {notData, badProgram}) {
        error.clear();
        EXPECT_FALSE(unit->restoreFullState(damaged, error));
        EXPECT_FALSE(error.empty());
        // This setter returns nothing, so the engine's counters are the only sign that it refused
        // too.
        unit->setFullStateForDocument(damaged);
        EXPECT_EQ(engine.chunksSet, 0);
        EXPECT_EQ(engine.chunk, kChunk);
    }
}

// Rendering keeps out of the engine while its chunk is replaced: a render call that comes
// meanwhile is silent and its MIDI reaches the engine with the next call.
TEST(SorvikAUv3, ARenderCallDuringAChunkRestoreIsSilentAndKeepsItsEvents) {
    const auto unit = makeAudioUnit(twoParameters());
    ASSERT_TRUE(unit->allocateRenderResources());
    au::OwnedAudioBufferList list(2, 1, 64);
    ASSERT_EQ(render(*unit, list.list(), 64, 0), 0);
    KernelTestGenerator& engine = engineOf(*unit);
    const int blocksBefore = engine.blocks;

    au::RenderEventList events;
    // The event lies at sample 74, ten frames into the block that starts at 64: a note-on for key
    // 60 with velocity 100.
    ASSERT_TRUE(events.addMIDI(64 + 10, {0x90, 60, 100}));
    // Starts below any real peak, so the check for 0 fails if the hook never runs.
    float peak = -1.0f;
    // Runs inside the engine's chunk setter on the main thread and joins the render thread there.
    // Rendering must therefore return without waiting for the engine; if it waited, neither thread
    // could go on.
    engine.whileSettingChunk = [&] {
        // The render thread, while the main thread holds the engine.
        std::thread([&] {
            EXPECT_EQ(render(*unit, list.list(), 64, 64, events.head()), 0);
            peak = 0.0f;
            for (uint32_t c = 0; c < 2; ++c)
                for (uint32_t i = 0; i < 64; ++i)
                    peak = std::max(peak,
                                    std::fabs(static_cast<const float*>(list.list()->mBuffers[c].mData)[i]));
        }).join();
    };
    fnd::Value::Dictionary state;
    state["processorChunk"] = fnd::Value(fnd::Data(kChunk));
    std::string error;
    ASSERT_TRUE(unit->restoreFullState(fnd::Value(std::move(state)), error)) << error;
    // The hook captures locals by reference, so it is removed before they go out of scope.
    engine.whileSettingChunk = nullptr;
    EXPECT_EQ(peak, 0.0f);
    EXPECT_EQ(engine.blocks, blocksBefore);
    EXPECT_TRUE(engine.midi.empty());

    // No events are passed to this call, so the note found afterwards is the one kept from the
    // silent call.
    ASSERT_EQ(render(*unit, list.list(), 64, 128), 0);
    EXPECT_GT(engine.blocks, blocksBefore);
    ASSERT_EQ(engine.midi.size(), 1u);
    EXPECT_EQ(engine.midi[0].bytes(), (std::vector<uint8_t>{0x90, 60, 100}));
}

// The base entries name the component a state was saved from: a state of another one is
// refused whole, and a state without them is read as before.
TEST(SorvikAUv3, RefusesTheStateOfAnotherComponentAndKeepsItsOwn) {
    // Real codes are needed here, since the saved type, subtype and manufacturer are what a
    // restore compares.
    const au::ComponentDescription own{au::kAudioUnitType_MusicDevice, au::fourCharCode("Dall"),
                                       au::fourCharCode("Srvk")};
    sandbox();
    const auto unit = std::make_shared<SorvikAUv3>(makeDescriptor(twoParameters()));
    ASSERT_TRUE(unit->init(own));
    ASSERT_TRUE(unit->allocateRenderResources());
    // A restored state reaches the kernel with the next render call.
    au::OwnedAudioBufferList list(2, 1, 64);
    int64_t at = 0;
    const auto renderOnce = [&] {
        ASSERT_EQ(render(*unit, list.list(), 64, at), 0);
        at += 64;
    };
    // Puts the unit on its running route before the reference state is taken.
    renderOnce();
    const fnd::Value before = unit->fullState();

    // Kernel data with another value, as this component and others would save it.
    nlohmann::json changed = kernelJson(before);
    // The kernel data is valid and differs in one value, so a refusal can only come from the base
    // entries, and a wrong acceptance would show as 0.75.
    changed["param"]["0"] = 0.75;
    fnd::Value saved = before;
    saved["kernelData"] = fnd::Value(fnd::Data::fromString(changed.dump()));

    struct Case {
        const char* key;
        fnd::Value value;
    };
    // Each case spoils one entry. In the last one the subtype has the right letters but is text
    // and not a number, which is refused as well.
    const Case cases[] = {
        {"subtype", fnd::Value(au::fourCharCode("Fisk"))},
        {"type", fnd::Value(au::fourCharCode("aufx"))},
        {"manufacturer", fnd::Value(au::fourCharCode("Othr"))},
        {"subtype", fnd::Value(std::string("Dall"))},
    };
    for (const Case& c : cases) {
        fnd::Value foreign = saved;
        foreign[c.key] = c.value;
        std::string error;
        EXPECT_FALSE(unit->restoreFullState(foreign, error)) << c.key;
        EXPECT_NE(error.find("another component"), std::string::npos) << error;
        unit->setFullStateForDocument(foreign);
        renderOnce();
        EXPECT_EQ(kernelJson(unit->fullState()), kernelJson(before)) << c.key;
    }

    std::string error;
    // Holds nothing but kernel data: with no entries to compare, the identity check lets it pass.
    fnd::Value::Dictionary bare;
    bare["kernelData"] = saved["kernelData"];
    EXPECT_TRUE(unit->restoreFullState(fnd::Value(std::move(bare)), error)) << error;
    renderOnce();
    EXPECT_EQ(kernelJson(unit->fullState()), kernelJson(saved));
    // Goes back to the first state, so that the restore that follows has something to change. The
    // base entries in saved are the unit's own, so it is accepted.
    unit->setFullState(before);
    renderOnce();
    EXPECT_TRUE(unit->restoreFullState(saved, error)) << error;
    renderOnce();
    EXPECT_EQ(kernelJson(unit->fullState()), kernelJson(saved));
}

} // namespace

namespace {

// Program state of another instrument inside this one's own wrapper (its own base entries)
// holds another number of parameter values, or a member of another kind: it is refused naming
// the member, and nothing changes.
TEST(SorvikAUv3, RefusesAnotherInstrumentsProgramState) {
    const au::ComponentDescription own{au::kAudioUnitType_MusicDevice, au::fourCharCode("Dall"),
                                       au::fourCharCode("Srvk")};
    sandbox();
    const auto unit = std::make_shared<SorvikAUv3>(makeDescriptor(twoParameters()));
    ASSERT_TRUE(unit->init(own));
    ASSERT_TRUE(unit->allocateRenderResources());
    au::OwnedAudioBufferList list(2, 1, 64);
    int64_t at = 0;
    const auto renderOnce = [&] {
        ASSERT_EQ(render(*unit, list.list(), 64, at), 0);
        at += 64;
    };
    renderOnce();
    const fnd::Value before = unit->fullState();
    // Keeps the unit's own base entries and swaps only the kernel data, so the identity check
    // passes and the program state itself is judged.
    const auto withKernel = [&](const nlohmann::json& kernel) {
        fnd::Value state = before;
        state["kernelData"] = fnd::Value(fnd::Data::fromString(kernel.dump()));
        return state;
    };

    // One value too few and one too many for an instrument with two parameters. Each value is
    // valid by itself, so only the count gives the state away.
    for (const int count : {1, 3}) {
        nlohmann::json other = kernelJson(before);
        other["param"] = nlohmann::json::object();
        for (int i = 0; i < count; ++i)
            other["param"][std::to_string(i)] = 0.75;
        std::string error;
        EXPECT_FALSE(unit->restoreFullState(withKernel(other), error)) << count;
        EXPECT_NE(error.find("\"param\""), std::string::npos) << error;
        EXPECT_NE(error.find("another instrument's data"), std::string::npos) << error;
        renderOnce();
        EXPECT_EQ(kernelJson(unit->fullState()), kernelJson(before)) << count;
    }

    // A member of a kind this version never writes is refused naming it, and nothing changes.
    const struct {
        // The name expected in the error message joins the levels with dots, while the pointer
        // addresses the same member with slashes.
        const char* field;
        nlohmann::json::json_pointer at;
        nlohmann::json value;
    } wrongKinds[] = {
        {"param.1", nlohmann::json::json_pointer("/param/1"), "loud"},
        {"program_param.number", nlohmann::json::json_pointer("/program_param/number"), "x"},
        {"cc_map.x", nlohmann::json::json_pointer("/cc_map/x"), 1},
    };
    for (const auto& c : wrongKinds) {
        nlohmann::json odd = kernelJson(before);
        // A valid change made beside the wrong member: if values were applied while the state was
        // still being checked, parameter 0 would move to 0.75.
        odd["param"]["0"] = 0.75;
        // Indexing with a JSON pointer creates the member when it is absent, so cc_map.x can be
        // added without existing first.
        odd[c.at] = c.value;
        std::string error;
        EXPECT_FALSE(unit->restoreFullState(withKernel(odd), error)) << c.field;
        EXPECT_NE(error.find(std::string("\"") + c.field + "\""), std::string::npos) << error;
        renderOnce();
        EXPECT_EQ(kernelJson(unit->fullState()), kernelJson(before)) << c.field;
    }
}

} // namespace
