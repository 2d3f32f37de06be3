// A program selected on the main thread has the memory of its slots' new effects made
// before the selection reaches the render thread. With the reserve's helper thread held
// back and more instances loading such a program at once than the reserve keeps spares
// for, every slot's new effect sounds from the block the load lands in, and the offline
// render is the one made with the helper running. A program without such effects makes
// no effect memory at all.
#include <gtest/gtest.h>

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

    // Selects the program as the host does and renders the phrase offline; `afterFirstBlock`
    // looks at the instrument once the block the selection lands in is rendered.
    std::vector<float> render(SorvikAUv3& unit, const std::string& program,
                              const std::function<void()>& afterFirstBlock = {}) {
        host::Renderer renderer(unit.shared_from_this());
        std::string error;
        EXPECT_TRUE(renderer.allocate(48000, 512, error)) << error;
        unit.getKernel()->loadProgram(programNamed(unit, program));
        std::vector<float> out;
        EXPECT_TRUE(renderer.render(
            *midi, {}, 0.0,
            [&](std::span<const float* const> channels, uint32_t frames) {
                if (out.empty() && afterFirstBlock)
                    afterFirstBlock();
                for (uint32_t i = 0; i < frames; ++i)
                    out.insert(out.end(), {channels[0][i], channels[1][i]});
                return true;
            },
            {}, error))
            << error;
        return out;
    }

    TempDir home;
    std::optional<host::MidiFile> midi;
};

TEST_F(PalvioProgramLoad, EverySlotChangesInTheBlockTheLoadLandsInWhateverTheRefillsDo) {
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
            renders.push_back(render(*units[i], "Grain Drone", [&] {
                EXPECT_EQ(palvio.Effect(1).GetCurrentEffect(), palvio.Effect(1).GetEffect(kGrainShift));
                EXPECT_EQ(palvio.Effect(2).GetCurrentEffect(), palvio.Effect(2).GetEffect(kHallReverb));
            }));
        }
    }
    renders.push_back(render(*makeUnit(), "Grain Drone"));
    for (size_t i = 1; i < renders.size(); ++i)
        EXPECT_EQ(renders[i], renders.front()) << i;
}

TEST_F(PalvioProgramLoad, AProgramWithoutEffectsThatNeedMemoryMakesNone) {
    const RefillsHeld held;
    const std::shared_ptr<SorvikAUv3> unit = makeUnit();
    const uint64_t before = EffectMemoryReserve::samplesMade();
    render(*unit, "Pure Triangle");
    EXPECT_EQ(EffectMemoryReserve::samplesMade(), before);
    auto& palvio = instrument(*unit);
    EXPECT_FALSE(palvio.Effect(1).HasEffectMemory());
    EXPECT_FALSE(palvio.Effect(2).HasEffectMemory());
    // The same instance loading a program that needs memory makes it.
    render(*unit, "Grain Drone");
    EXPECT_GT(EffectMemoryReserve::samplesMade(), before);
    EXPECT_TRUE(palvio.Effect(1).HasEffectMemory());
}

} // namespace
