// What the lane drum extensions' resource generators share: the macro rows in the index
// layout the editors address (Cadrix: twelve per lane and the effect section at 96; Eltrum:
// eight per lane and the effect from 32), then every other reachable lane, effect and master
// value; the factory kits; and the writing of the drum data folder, manifest, chunks and bank.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "DrumKitSounds.h"
#include "PadMacroTable.h"
#include "plugin/synth/vstxsynth/LaneDrumDescriptor.h"

namespace velmar::sorvik::tools::drumkit {

using pad::MacroRow;

// What a macro row drives in a lane.
enum class LaneControl {
    Wave,
    Level,
    Pan,
    Mute,
    Pitch,
    Group,
    Send,
    EnvelopeMode,
    EnvelopeTime,
    Punch,
    Reverse,
    LowBoost,
    PitchFine,
    MotionSeq,
    Accent,
    ModDepth
};

struct Layout {
    std::vector<LaneControl> lane;  // the editor's offsets within a lane
    std::vector<LaneControl> extra; // the rest of every lane, after the effect section
    int effectBase = 0;             // effect type, edit 1, edit 2, master level
};

const Layout& layoutFor(const plugin::cadrix::LaneDrumSettings& settings);

// Engine ids of the instrument's flat parameter space.
inline constexpr int laneId(int lane, int index) {
    return 16 * lane + index;
}
inline constexpr int kEffectTypeId = 256, kEffectSwitchId = 257, kEdit1Id = 258, kEdit2Id = 259,
                     kMasterId = 272;

struct LanePlan {
    int wave = 0;
    int level = 100, pan = 64, pitch = 24, fine = 100;
    int group = 0; // 0 the lane's own, 1 A, 2 B
    bool gate = false, reverse = false, send = false, mute = false, accent = true;
    int envelopeTime = 127, punch = 0, lowBoost = 0, motion = 0, modDepth = 64;
};

struct KitPlan {
    std::string name;
    std::vector<LanePlan> lanes;
    int effectSlot = 0; // slot type
    bool effectOn = true;
    int edit1 = 100, edit2 = 100, master = 100;
};

struct MacroTable {
    std::vector<MacroRow> rows;
    int master = 0, edit1 = 0; // rows the controllers drive
};

MacroTable drumMacroTable(const plugin::cadrix::LaneDrumSettings& settings,
                          const std::vector<drum_rom_gen::DrumSound>& sounds);
// The macro values of a kit.
std::vector<float> macroValues(const plugin::cadrix::LaneDrumSettings& settings, const MacroTable& table,
                               const std::vector<drum_rom_gen::DrumSound>& sounds, const KitPlan& kit);

// Init (the folder's first sounds, as the instrument starts) and the factory kits.
KitPlan initKit(const plugin::cadrix::LaneDrumSettings& settings);
std::vector<KitPlan> factoryKits(const plugin::cadrix::LaneDrumSettings& settings,
                                 const std::vector<drum_rom_gen::DrumSound>& sounds);

// The generator's main: writes everything into the Resources folder; 0 on success.
int drumResourcesMain(int argc, char** argv, const plugin::cadrix::LaneDrumSettings& settings,
                      const std::vector<drum_rom_gen::DrumSound>& sounds);

} // namespace velmar::sorvik::tools::drumkit
