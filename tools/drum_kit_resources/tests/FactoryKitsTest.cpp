// The factory kits of the lane drum machines, as their generators plan them.
#include <gtest/gtest.h>

#include "DrumKitResources.h"

namespace {

using namespace velmar::sorvik::tools;

// The two lane drum machines: their settings and the sounds their kits are planned from.
struct Machine {
    const velmar::sorvik::plugin::cadrix::LaneDrumSettings& settings;
    std::vector<drum_rom_gen::DrumSound> sounds;
};

std::vector<Machine> factoryMachines() {
    return {{velmar::sorvik::plugin::cadrix::kCadrixSettings, drum_rom_gen::cadrixSounds()},
            {velmar::sorvik::plugin::cadrix::kEltrumSettings, drum_rom_gen::eltrumSounds()}};
}

// A kit whose lanes pass a low-pass or a slicer keeps them heard: the low-pass open to
// 1.8 kHz at least (edit 1 from 96) and the slicer cutting sixteenths or shorter (edit 1
// from 92), closed for at most half of each (edit 2 up to 64).
TEST(DrumFactoryKits, EffectsLeaveEveryLaneHeard) {
    const std::vector<Machine> machines = factoryMachines();
    for (const auto& machine : machines) {
        int filtered = 0, sliced = 0;
        for (const drumkit::KitPlan& kit : drumkit::factoryKits(machine.settings, machine.sounds)) {
            SCOPED_TRACE(kit.name);
            if (kit.effectSlot == pad::kLpf) {
                ++filtered;
                EXPECT_GE(kit.edit1, 96);
            }
            if (kit.effectSlot == pad::kSlicer) {
                ++sliced;
                EXPECT_GE(kit.edit1, 92);
                EXPECT_LE(kit.edit2, 64);
            }
        }
        EXPECT_GT(filtered, 0);
        EXPECT_GT(sliced, 0);
    }
}

// A lane played backwards starts with its sound's tail: its sound lasts half a second at most,
// so the swell arrives within the beat it is struck on.
TEST(DrumFactoryKits, ReversedLanesPlayShortSounds) {
    const std::vector<Machine> machines = factoryMachines();
    for (const auto& machine : machines) {
        int reversed = 0;
        for (const drumkit::KitPlan& kit : drumkit::factoryKits(machine.settings, machine.sounds))
            for (const drumkit::LanePlan& lane : kit.lanes) {
                if (!lane.reverse)
                    continue;
                ++reversed;
                const drum_rom_gen::DrumSound& sound = machine.sounds[size_t(lane.wave)];
                EXPECT_LE(double(sound.left.size()) / sound.sampleRate, 0.5)
                    << kit.name << ": " << sound.name;
            }
        EXPECT_GT(reversed, 0);
    }
}

} // namespace
