// A program selection, a state restore or an effect type set through the parameter tree
// on the main thread has the memory of the slots' new effects made before it reaches the
// render thread. With the reserve's helper thread held back and more instances loading
// such effects at once than the reserve keeps spares for, every slot's new effect sounds
// from the block the request lands in, and the offline render is the one made with the
// helper running. A program without such effects makes no effect memory at all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MidiBytes.h"
#include "PalvioAUv3/PalvioVst.h"
#include "PalvioDescriptor.h"
#include "TempDir.h"
#include "effects/EffectMemoryReserve.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "foundation/RunLoop.h"
#include "host/MidiFile.h"
#include "host/Renderer.h"
#include "plugin/CParameter.h"
#include "plugin/CSR4Synth.h"
#include "plugin/SorvikAUv3.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::palvio::PalvioVst>;
using velmar::pelk::MacroProgramIndex;
using velmar::sorvik::plugin::cadrix::effects::EffectMemoryReserve;

// Slot ids of the effects "Grain Drone" puts into its two slots: the grain shifter works
// in the slot's delay memory, the hall in a buffer of its own.
constexpr int32_t kGrainShift = 11, kHallReverb = 15;

class RefillsHeld {
public:
    RefillsHeld() { EffectMemoryReserve::holdRefills(true); }
    ~RefillsHeld() { EffectMemoryReserve::holdRefills(false); }
    RefillsHeld(const RefillsHeld&) = delete;
    RefillsHeld& operator=(const RefillsHeld&) = delete;
};

class PalvioProgramLoad : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::main().reset();
        fnd::Containers::setRoot(home.path());
        fnd::Bundle::setMain(PALVIO_BUNDLE_DIR);
        host::test::MidiTrack track;
        // One quarter a second, one tick a millisecond: a chord struck at once and held.
        track.tempo(0, 1000000).event(0, {0x90, 57, 100}).event(0, {0x90, 64, 100});
        track.event(400, {0x80, 57, 0}).event(0, {0x80, 64, 0}).end(100);
        std::string error;
        midi = host::MidiFile::parse(host::test::midiFile(0, 1000, {track}), error);
        ASSERT_TRUE(midi) << error;
    }

    void TearDown() override { fnd::RunLoop::main().reset(); }

    static std::shared_ptr<SorvikAUv3> makeUnit() {
        auto unit = std::make_shared<SorvikAUv3>(
            std::make_shared<const velmar::pelk::ExtensionDescriptor>(palvio_extension::makeDescriptor()));
        EXPECT_TRUE(unit->init({}, nullptr));
        return unit;
    }

    static velmar::sorvik::plugin::palvio::PalvioVst& instrument(SorvikAUv3& unit) {
        return dynamic_cast<Synth&>(*unit.getKernel()->getProcessor()->getGenerator()).getInstrument();
    }

    static MacroProgramIndex programNamed(SorvikAUv3& unit, const std::string& name) {
        const auto* controller = unit.getKernel()->getProcessor()->getController();
        for (unsigned long bank = 0; bank < controller->numBanks(); ++bank)
            for (unsigned long p = 0; p < controller->numPrograms(bank); ++p)
                if (controller->getProgramName({p, bank}) == name)
                    return {p, bank};
        ADD_FAILURE() << "no program " << name;
        return {};
    }

    // How the new effects arrive; `late` ones are asked for once the first block is rendered.
    struct Arrival {
        const char* name;
        bool late;
        std::function<void(SorvikAUv3&)> request;
    };

    // Renders the phrase offline, making the request as the host does; `landed` looks at
    // the instrument once the block the request lands in is rendered.
    std::vector<float> render(SorvikAUv3& unit, const Arrival& arrival,
                              const std::function<void()>& landed = {}) {
        host::Renderer renderer(unit.shared_from_this());
        std::string error;
        EXPECT_TRUE(renderer.allocate(48000, 512, error)) << error;
        if (!arrival.late)
            arrival.request(unit);
        std::vector<float> out;
        size_t block = 0;
        EXPECT_TRUE(renderer.render(
            *midi, {}, 0.0,
            [&](std::span<const float* const> channels, uint32_t frames) {
                if (block == (arrival.late ? 1 : 0) && landed)
                    landed();
                if (block++ == 0 && arrival.late)
                    arrival.request(unit);
                for (uint32_t i = 0; i < frames; ++i)
                    out.insert(out.end(), {channels[0][i], channels[1][i]});
                return true;
            },
            {}, error))
            << error;
        return out;
    }

    static Arrival selection(const std::string& program) {
        return {"program", false,
                [program](SorvikAUv3& unit) { unit.getKernel()->loadProgram(programNamed(unit, program)); }};
    }

    TempDir home;
    std::optional<host::MidiFile> midi;
};

// Grain Drone's effects chosen by a program selection, a state restore and the two effect
// type parameters set through the host's parameter tree.
TEST_F(PalvioProgramLoad, EverySlotChangesInTheBlockTheLoadLandsInWhateverTheRefillsDo) {
    std::vector<uint8_t> state;
    {
        const std::shared_ptr<SorvikAUv3> source = makeUnit();
        render(*source, selection("Grain Drone"));
        source->getKernel()->getProgramState(state);
    }
    const auto setType = [](SorvikAUv3& unit, int flat, int32_t type) {
        const auto* controller = unit.getKernel()->getProcessor()->getController();
        for (unsigned long i = 0; i < controller->numParameters(); ++i) {
            const auto* curve = controller->getControl(i)->getConnection(0);
            if (curve != nullptr && curve->getIndex() == flat) {
                const float engine = CParameter::RegulateFromInt(type, 30, 0);
                unit.parameterTree()->parameterWithAddress(i)->setValue(curve->getInverse(engine));
                return;
            }
        }
        ADD_FAILURE() << "no macro parameter drives " << flat;
    };
    using velmar::sorvik::plugin::palvio::PalvioVst;
    const auto grainAndHall = [&](SorvikAUv3& unit) {
        setType(unit, PalvioVst::kFlatFx1, kGrainShift);
        setType(unit, PalvioVst::kFlatFx2, kHallReverb);
    };
    // The tree hands a value to the kernel at once until the first render call, then as a
    // render event.
    const Arrival arrivals[] = {
        selection("Grain Drone"),
        {"state", false, [&](SorvikAUv3& unit) { unit.getKernel()->setProgramState(state); }},
        {"parameters before rendering", false, grainAndHall},
        {"parameters while rendering", true, grainAndHall},
    };
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.name);
        std::vector<std::vector<float>> renders;
        {
            const RefillsHeld held;
            // More instances than the reserve has spares for take their memory in one go.
            std::vector<std::shared_ptr<SorvikAUv3>> units;
            for (int i = 0; i <= EffectMemoryReserve::kSpares; ++i)
                units.push_back(makeUnit());
            for (size_t i = 0; i < units.size(); ++i) {
                SCOPED_TRACE(i);
                auto& palvio = instrument(*units[i]);
                renders.push_back(render(*units[i], arrival, [&] {
                    EXPECT_EQ(palvio.Effect(1).GetCurrentEffect(), palvio.Effect(1).GetEffect(kGrainShift));
                    EXPECT_EQ(palvio.Effect(2).GetCurrentEffect(), palvio.Effect(2).GetEffect(kHallReverb));
                }));
            }
        }
        renders.push_back(render(*makeUnit(), arrival));
        for (size_t i = 1; i < renders.size(); ++i)
            EXPECT_EQ(renders[i], renders.front()) << i;
    }
}

TEST_F(PalvioProgramLoad, AProgramWithoutEffectsThatNeedMemoryMakesNone) {
    const RefillsHeld held;
    const std::shared_ptr<SorvikAUv3> unit = makeUnit();
    const uint64_t before = EffectMemoryReserve::samplesMade();
    render(*unit, selection("Pure Triangle"));
    EXPECT_EQ(EffectMemoryReserve::samplesMade(), before);
    auto& palvio = instrument(*unit);
    EXPECT_FALSE(palvio.Effect(1).HasEffectMemory());
    EXPECT_FALSE(palvio.Effect(2).HasEffectMemory());
    // The same instance loading a program that needs memory makes it.
    render(*unit, selection("Grain Drone"));
    EXPECT_GT(EffectMemoryReserve::samplesMade(), before);
    EXPECT_TRUE(palvio.Effect(1).HasEffectMemory());
}

} // namespace
