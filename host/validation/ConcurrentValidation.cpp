#include "ConcurrentValidation.h"

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ValidationHost.h"
#include "audiounit/ParameterTree.h"
#include "audiounit/RenderEventList.h"
#include "foundation/Data.h"
#include "foundation/Value.h"
#include "host/EditorRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
// Drawing the editor loads fontconfig, which keeps its configuration until the process
// ends; programs running the suite are told so instead of failing at exit.
extern "C" const char* __lsan_default_suppressions() {
    // The media libraries, loaded on the first decode of a file the plain reader does not
    // take, bring a transport library that allocates once when loaded and keeps it.
    return "leak:libfontconfig\nleak:libsrt\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace validation {

namespace {

constexpr uint32_t kBlock = 256;
constexpr int kDrawEvery = 8;
// Sweeps over every parameter per main-thread round. Each change also reaches the editor
// through the main thread, so unbounded automation would outrun the main thread's work.
constexpr uint64_t kSweepsPerRound = 4;

// The program state inside a host state; null when there is none.
nlohmann::json programState(const fnd::Value& state) {
    if (!state.isDictionary() || !state.contains("kernelData") || !state["kernelData"].isData())
        return nullptr;
    const std::vector<uint8_t>& bytes = state["kernelData"].asData().bytes();
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

} // namespace

::testing::AssertionResult renderWhileOtherThreadsChangeEverything(host::Extension& extension, int rounds) {
    au::AudioUnit& unit = *extension.audioUnit();
    const std::shared_ptr<au::ParameterTree> tree = unit.parameterTree();
    const auto parameters = tree ? tree->allParameters() : std::vector<std::shared_ptr<au::Parameter>>{};
    ValidationHost host(extension.audioUnit());
    std::string error;
    if (!host.allocate(48000, kBlock, error))
        return ::testing::AssertionFailure() << "cannot allocate: " << error;
    const fnd::Value saved = unit.fullState();
    nlohmann::json program = programState(saved);

    std::atomic<bool> stop = false;
    std::atomic<int> currentRound = 0;
    std::atomic<uint64_t> renders = 0, badRenders = 0, parameterChanges = 0;
    std::thread renderThread([&] {
        au::RenderEventList events;
        for (uint64_t call = 0; !stop.load(std::memory_order_relaxed); ++call) {
            events.clear();
            const uint8_t key = uint8_t(48 + call / 32 % 24);
            if (call % 32 == 0)
                events.addMIDI(host.sampleTime(), {0x90, key, 100});
            else if (call % 32 == 24)
                events.addMIDI(host.sampleTime(), {0x80, key, 0});
            const au::AUAudioUnitStatus status =
                host.render(kBlock, events.empty() ? nullptr : events.head());
            if (status != 0 || !host.canariesIntact() || !host.lastOutputFinite())
                badRenders.fetch_add(1);
            renders.fetch_add(1);
        }
    });
    std::thread automationThread([&] {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> fraction(0.0f, 1.0f);
        for (uint64_t sweeps = 0; !stop.load(std::memory_order_relaxed);) {
            if (sweeps >= uint64_t(currentRound.load() + 1) * kSweepsPerRound) {
                std::this_thread::yield();
                continue;
            }
            ++sweeps;
            for (const auto& parameter : parameters)
                parameter->setValue(parameter->minValue() +
                                    fraction(random) * (parameter->maxValue() - parameter->minValue()));
            parameterChanges.fetch_add(1);
        }
    });

    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (int round = 0; round < rounds && result; ++round) {
        currentRound.store(round);
        extension.selectProgram(1, uint64_t(round % 4));
        if (program.is_object()) {
            program["scale_param"] = {{"type", round % 10}, {"key", round % 12}};
            fnd::Value state = saved;
            state["kernelData"] = fnd::Value(fnd::Data::fromString(program.dump()));
            std::string reason;
            if (!unit.restoreFullState(state, reason))
                result = ::testing::AssertionFailure()
                         << "round " << round << ": the state was refused: " << reason;
        }
        if (!programState(unit.fullState()).is_object() && program.is_object())
            result = ::testing::AssertionFailure()
                     << "round " << round << ": the saved state holds no program state";
        if (round % kDrawEvery == 0)
            host::EditorRenderer::render(extension, 480, 320, error);
    }
    // The other threads run at least as long as it takes them to do some work.
    while (renders.load() < 8 || parameterChanges.load() < 2) {
    }
    stop = true;
    renderThread.join();
    automationThread.join();
    if (!result)
        return result;

    if (badRenders.load() != 0)
        return ::testing::AssertionFailure() << badRenders.load() << " of " << renders.load()
                                             << " render calls failed, wrote outside their buffer or left "
                                                "NaN, infinity or unwritten frames";
    for (const auto& parameter : parameters) {
        const float value = parameter->value();
        if (!std::isfinite(value) || value < parameter->minValue() || value > parameter->maxValue())
            return ::testing::AssertionFailure() << parameter->identifier() << " ended at " << value;
    }
    // Once the changes have reached the engine, what is saved restores and saves again the same.
    if (!host.renderFor(4 * kBlock, kBlock))
        return ::testing::AssertionFailure() << "rendering after the stress failed";
    const fnd::Value now = unit.fullState();
    std::string reason;
    if (!unit.restoreFullState(now, reason))
        return ::testing::AssertionFailure() << "the final state was refused: " << reason;
    if (!host.renderFor(4 * kBlock, kBlock))
        return ::testing::AssertionFailure() << "rendering after the stress failed";
    if (programState(unit.fullState()) != programState(now))
        return ::testing::AssertionFailure() << "the final state did not round-trip";
    return ::testing::AssertionSuccess();
}

} // namespace validation
