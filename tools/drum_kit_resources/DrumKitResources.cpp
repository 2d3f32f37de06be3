#include "DrumKitResources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "ExtensionResources.h"
#include "PadHeadroom.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "foundation/JsonWriter.h"
#include "plugin/ParameterDescription.h"
#include "plugin/PluginMacroControllable.h"
#include "plugin/synth/vstxsynth/CadrixPlugin.h"
#include "plugin/synth/vstxsynth/Q53710DrumParameterInfo.h"
#include "plugin/synth/vstxsynth/VstXSynth.h"

namespace velmar::sorvik::tools::drumkit {

namespace {

using drum_rom_gen::DrumSound;
using plugin::cadrix::LaneDrumSettings;
using P = plugin::cadrix::Q53710DrumParameterInfo;
using LC = LaneControl;
namespace fs = std::filesystem;

const Layout kCadrixLayout{{LC::Wave, LC::Level, LC::Pan, LC::Mute, LC::Pitch, LC::Group, LC::Send,
                            LC::EnvelopeMode, LC::EnvelopeTime, LC::Punch, LC::Reverse, LC::LowBoost},
                           {LC::PitchFine, LC::MotionSeq, LC::Accent, LC::ModDepth},
                           96};
const Layout kEltrumLayout{
    {LC::Wave, LC::Level, LC::Pan, LC::Pitch, LC::EnvelopeMode, LC::EnvelopeTime, LC::Reverse, LC::Send},
    {LC::Mute, LC::Group, LC::Punch, LC::LowBoost, LC::PitchFine, LC::MotionSeq, LC::Accent, LC::ModDepth},
    32};

MacroRow selector(std::string name, int engine, std::vector<std::string> texts, std::vector<float> table) {
    MacroRow row{std::move(name), int(table.size()), std::move(texts), {}};
    row.targets.push_back(pad::quantized(engine, std::move(table)));
    return row;
}

MacroRow range(std::string name, int engine, int maximum) {
    return {std::move(name), maximum + 1, {}, {pad::linear(engine)}};
}

std::vector<float> steps(int count) {
    std::vector<float> table;
    for (int i = 0; i < count; ++i)
        table.push_back(count > 1 ? float(i) / float(count - 1) : 0.0f);
    return table;
}

// A lane's exclusive group: its own (so a new hit cuts the last), A (14) or B (15).
std::vector<float> groupTable(int lane) {
    return {float(lane) / 15.0f, 14.0f / 15.0f, 1.0f};
}

MacroRow laneRow(LC control, int lane, const std::vector<DrumSound>& sounds) {
    const std::string n = std::to_string(lane + 1) + " ";
    switch (control) {
    case LC::Wave: {
        std::vector<std::string> names;
        for (const DrumSound& s : sounds)
            names.push_back(s.name.substr(0, 12));
        return selector(n + "Wave", laneId(lane, P::kWave), names, steps(int(sounds.size())));
    }
    case LC::Level:
        return range(n + "Level", laneId(lane, P::kLevel), 127);
    case LC::Pan:
        return range(n + "Pan", laneId(lane, P::kPan), 127);
    case LC::Mute:
        return selector(n + "Mute", laneId(lane, P::kMute), pad::kOffOn, steps(2));
    case LC::Pitch:
        return range(n + "Pitch", laneId(lane, P::kPitch), 48);
    case LC::Group:
        return selector(n + "Group", laneId(lane, P::kExAssign), {"Off", "A", "B"}, groupTable(lane));
    case LC::Send:
        return selector(n + "FX Send", laneId(lane, P::kFXSend), pad::kOffOn, steps(2));
    case LC::EnvelopeMode:
        return selector(n + "EG Mode", laneId(lane, P::kEGMode), {"Oneshot", "Gate"}, steps(2));
    case LC::EnvelopeTime:
        return range(n + "EG Time", laneId(lane, P::kEGTime), 127);
    case LC::Punch:
        return range(n + "Punch", laneId(lane, P::kPunch), 127);
    case LC::Reverse:
        return selector(n + "Reverse", laneId(lane, P::kReverse), pad::kOffOn, steps(2));
    case LC::LowBoost:
        return range(n + "Low Boost", laneId(lane, P::kLowBoost), 127);
    case LC::PitchFine:
        return range(n + "Fine", laneId(lane, P::kPitchFine), 200);
    case LC::MotionSeq:
        return selector(n + "Motion", laneId(lane, P::kMotionSeq), {"Off", "Smooth", "Trig Hold"}, steps(3));
    case LC::Accent:
        return selector(n + "Accent", laneId(lane, P::kAccent), pad::kOffOn, steps(2));
    case LC::ModDepth:
        return range(n + "Mod Depth", laneId(lane, P::kModDepth), 127);
    }
    return {};
}

float laneValue(LC control, int lane, const LanePlan& p, int soundCount) {
    switch (control) {
    case LC::Wave:
        return soundCount > 1 ? float(p.wave) / float(soundCount - 1) : 0.0f;
    case LC::Level:
        return float(p.level) / 127.0f;
    case LC::Pan:
        return float(p.pan) / 127.0f;
    case LC::Mute:
        return p.mute ? 1.0f : 0.0f;
    case LC::Pitch:
        return float(p.pitch) / 48.0f;
    case LC::Group:
        return float(p.group) / 2.0f;
    case LC::Send:
        return p.send ? 1.0f : 0.0f;
    case LC::EnvelopeMode:
        return p.gate ? 1.0f : 0.0f;
    case LC::EnvelopeTime:
        return float(p.envelopeTime) / 127.0f;
    case LC::Punch:
        return float(p.punch) / 127.0f;
    case LC::Reverse:
        return p.reverse ? 1.0f : 0.0f;
    case LC::LowBoost:
        return float(p.lowBoost) / 127.0f;
    case LC::PitchFine:
        return float(p.fine) / 200.0f;
    case LC::MotionSeq:
        return float(p.motion) / 2.0f;
    case LC::Accent:
        return p.accent ? 1.0f : 0.0f;
    case LC::ModDepth:
        return float(p.modDepth) / 127.0f;
    }
    (void)lane;
    return 0.0f;
}

// Where each row of a kit's values sits: a lane control or an effect-section value.
template <typename LaneVisit, typename EffectVisit>
void forEachRow(const LaneDrumSettings& settings, LaneVisit lane, EffectVisit effect) {
    const Layout& layout = layoutFor(settings);
    const int stride = int(layout.lane.size());
    for (int l = 0; l < settings.lanes; ++l)
        for (int o = 0; o < stride; ++o)
            lane(stride * l + o, layout.lane[size_t(o)], l);
    for (int e = 0; e < 4; ++e)
        effect(layout.effectBase + e, e);
    const int extras = int(layout.extra.size());
    const int after = layout.effectBase + 4;
    for (int l = 0; l < settings.lanes; ++l)
        for (int o = 0; o < extras; ++o)
            lane(after + extras * l + o, layout.extra[size_t(o)], l);
    effect(after + extras * settings.lanes, 4);
}

} // namespace

const Layout& layoutFor(const LaneDrumSettings& settings) {
    return settings.lanes > 4 ? kCadrixLayout : kEltrumLayout;
}

MacroTable drumMacroTable(const LaneDrumSettings& settings, const std::vector<DrumSound>& sounds) {
    MacroTable table;
    forEachRow(
        settings,
        [&](int index, LC control, int lane) {
            if (table.rows.size() <= size_t(index))
                table.rows.resize(size_t(index) + 1);
            table.rows[size_t(index)] = laneRow(control, lane, sounds);
        },
        [&](int index, int e) {
            if (table.rows.size() <= size_t(index))
                table.rows.resize(size_t(index) + 1);
            MacroRow row;
            switch (e) {
            case 0:
                row = pad::effectTypeRow("FX Type");
                row.targets[0].engine = kEffectTypeId;
                break;
            case 1:
                row = range("FX Edit 1", kEdit1Id, 127), table.edit1 = index;
                break;
            case 2:
                row = range("FX Edit 2", kEdit2Id, 127);
                break;
            case 3:
                row = range("Master OUT", kMasterId, 127), table.master = index;
                break;
            default:
                row = selector("FX Switch", kEffectSwitchId, pad::kOffOn, steps(2));
                break;
            }
            table.rows[size_t(index)] = std::move(row);
        });
    return table;
}

std::vector<float> macroValues(const LaneDrumSettings& settings, const MacroTable& table,
                               const std::vector<DrumSound>& sounds, const KitPlan& kit) {
    std::vector<float> values(table.rows.size(), 0.0f);
    forEachRow(
        settings,
        [&](int index, LC control, int lane) {
            values[size_t(index)] = laneValue(control, lane, kit.lanes[size_t(lane)], int(sounds.size()));
        },
        [&](int index, int e) {
            const float v[5] = {pad::effectValue(kit.effectSlot), float(kit.edit1) / 127.0f,
                                float(kit.edit2) / 127.0f, float(kit.master) / 127.0f,
                                kit.effectOn ? 1.0f : 0.0f};
            values[size_t(index)] = v[e];
        });
    return values;
}

KitPlan initKit(const LaneDrumSettings& settings) {
    KitPlan kit;
    kit.name = "Init";
    for (int l = 0; l < settings.lanes; ++l) {
        LanePlan lane;
        lane.wave = l;
        lane.send = true;
        kit.lanes.push_back(lane);
    }
    kit.edit1 = kit.edit2 = 100;
    return kit;
}

namespace {

using namespace drum_rom_gen;

struct Style {
    const char* name;
    std::array<int, 8> roles; // categories of the lanes in the order of notes 36-43
    std::array<int, 5> effects;
    std::array<const char*, 5> kits;
};

const Style kStyles[] = {
    {"Acoustic",
     {kKick, kSideStick, kSnare, kClap, kSnare, kTom, kClosedHat, kTom},
     {pad::kRoomReverb, pad::kHallReverb, pad::kShortDelay, pad::kChorusFlanger, pad::kTubeDrive},
     {"Studio Kit", "Jazz Brushes", "Wood Room", "Ballad Kit", "Dry Session"}},
    {"Rock",
     {kKick, kSnare, kSnare, kClap, kCymbal, kTom, kClosedHat, kTom},
     {pad::kGateReverb, pad::kTubeDrive, pad::kRoomReverb, pad::kDistortion, pad::kHallReverb},
     {"Big Room", "Garage", "Arena", "Punk Crunch", "Power Ballad"}},
    {"Dance",
     {kKick, kClap, kSnare, kClap, kOpenHat, kBass, kClosedHat, kShaker},
     {pad::kBpmDelay, pad::kPhaser, pad::kHpf, pad::kRoomReverb, pad::kSlicer},
     {"House Floor", "Disco Phase", "Filter Rise", "Club Room", "Sliced Groove"}},
    {"Hip-Hop",
     {kKick, kSnare, kSnare, kClap, kOpenHat, kWoodPercussion, kClosedHat, kBass},
     {pad::kDecimator, pad::kTubeDrive, pad::kLpf, pad::kShortDelay, pad::kRoomReverb},
     {"Dusty Crate", "Boom Bap", "Low Cut Lo-Fi", "Slap Back", "Basement"}},
    {"Electronic",
     {kKick, kSnare, kClap, kEffect, kOpenHat, kTonal, kClosedHat, kStab},
     {pad::kLpf, pad::kChorusFlanger, pad::kBpmDelay, pad::kRingMod, pad::kDecimator},
     {"Filter Machine", "Flanged Wire", "Echo Grid", "Ring Circuit", "Bit Crush"}},
    {"Percussion",
     {kHandDrum, kWoodPercussion, kHandDrum, kShaker, kMetalPercussion, kTom, kShaker, kHandDrum},
     {pad::kRoomReverb, pad::kAutoPan, pad::kHallReverb, pad::kShortDelay, pad::kChorusFlanger},
     {"Hand Drums", "Circling Shakers", "Temple Hall", "Wood Echo", "Metal Shimmer"}},
    {"Effects",
     {kEffect, kStab, kEffect, kTonal, kCymbal, kBass, kEffect, kMetalPercussion},
     {pad::kRingMod, pad::kHpf, pad::kSlicer, pad::kDistortion, pad::kPhaser},
     {"Ring Zone", "Thin Space", "Chopped FX", "Noise Riot", "Phase Drift"}},
};

// The k-th sound of a category (wrapping), or sound k when the folder has none of it. With
// `shortest` > 0, the first from the k-th on that lasts no longer than `shortest` seconds.
int pick(const std::vector<DrumSound>& sounds, int category, int k, double shortest = 0.0) {
    std::vector<int> found;
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].category == category)
            found.push_back(int(i));
    if (found.empty())
        return k % int(sounds.size());
    for (size_t j = 0; shortest > 0.0 && j < found.size(); ++j) {
        const DrumSound& sound = sounds[size_t(found[(size_t(k) + j) % found.size()])];
        if (double(sound.left.size()) <= shortest * double(sound.sampleRate))
            return found[(size_t(k) + j) % found.size()];
    }
    return found[size_t(k) % found.size()];
}

} // namespace

std::vector<KitPlan> factoryKits(const LaneDrumSettings& settings, const std::vector<DrumSound>& sounds) {
    // Eltrum's four lanes are kick, snare, closed hat and clap.
    const std::array<int, 8> roleOfLane = settings.lanes > 4 ? std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7}
                                                             : std::array<int, 8>{0, 2, 6, 3, 0, 0, 0, 0};
    std::vector<KitPlan> kits;
    int s = 0;
    for (const Style& style : kStyles) {
        for (int v = 0; v < 5; ++v) {
            KitPlan kit;
            kit.name = std::string(style.name) + " " + style.kits[size_t(v)];
            kit.effectSlot = style.effects[size_t(v)];
            kit.edit1 = 40 + 17 * ((v + s) % 5);
            kit.edit2 = 60 + 13 * ((v * 3 + s) % 5);
            // Every lane stays heard through the effect: a low-pass opens to 1.8 kHz at least
            // (lower, the hats, snares and claps fall 40 dB under the kick), and a slicer cuts
            // sixteenths or shorter and is closed for at most half of each (slower or longer,
            // a short hit can fall wholly in the gap).
            if (kit.effectSlot == pad::kLpf)
                kit.edit1 = std::max(kit.edit1, 96);
            if (kit.effectSlot == pad::kSlicer) {
                kit.edit1 = std::max(kit.edit1, 92);
                kit.edit2 = std::min(kit.edit2, 64);
            }
            kit.master = 96 + (v % 3) * 3;
            for (int l = 0; l < settings.lanes; ++l) {
                const int role = roleOfLane[size_t(l)];
                const int category = style.roles[size_t(role)];
                LanePlan lane;
                lane.reverse = (s == 6 && l == 2) || (s == 4 && v == 2 && l == 3);
                // A sound played backwards starts with its tail: a reversed lane plays one of half
                // a second or less, so the swell arrives within the beat it is struck on (a longer
                // one's first quarter second was 50 dB under the kit).
                lane.wave = pick(sounds, category, v + (role == 4 || role == 2 ? 1 : 0) + s,
                                 lane.reverse ? 0.5 : 0.0);
                // Tuning: kicks and toms move the most, the rest a little, per kit.
                const int spread = category == kTom || category == kKick ? 5 : 2;
                lane.pitch = 24 + ((v + l + s) % (2 * spread + 1)) - spread;
                if (category == kTom)
                    lane.pitch += role == 5 ? -3 : 4;
                lane.fine = 100 + ((v * 7 + l * 11) % 21) - 10;
                lane.level = category == kKick                               ? 112
                             : category == kClosedHat || category == kShaker ? 88
                                                                             : 100;
                // Eltrum's Low Cut Lo-Fi: through its low-pass the snare and clap reach full scale
                // struck at velocity 127, which the groove the kit is fitted on never plays them at;
                // they sit lower against the kick and hat.
                if (settings.lanes == 4 && s == 3 && v == 2 && (l == 1 || l == 3))
                    lane.level = 70;
                lane.pan = 64 + ((l % 2) ? 1 : -1) * (8 + 6 * ((v + l) % 4)) * (l == 0 ? 0 : 1);
                lane.punch = category == kKick || category == kSnare ? 6 + 5 * v : 3 * (v % 3);
                lane.lowBoost = category == kKick || category == kBass ? 50 + 15 * v
                                : category == kTom                     ? 45
                                                                       : 20 + 5 * v;
                // Hats choke each other and follow the key; the rest ring out.
                const bool hat = category == kClosedHat || category == kOpenHat;
                lane.group = hat ? 1 : category == kShaker ? 2 : 0;
                lane.gate = hat || category == kTonal || category == kBass;
                lane.envelopeTime = lane.gate ? 40 + 15 * v : 127 - 6 * ((v + l) % 4);
                // A slicer cuts the whole kit, so every lane goes through it: a voice taking over
                // from a dry lane glides its routing over its first frames, and its attack would
                // pass the closed gate.
                lane.send = l == 1 || l == 2 || l == 3 || (v % 2 == 0 && l == 4) || s >= 4 ||
                            kit.effectSlot == pad::kSlicer;
                // A closed hat, short and soft, passes a bit crusher by: the crusher's coarse
                // steps swallow it (some 40 dB under the kit's loudest lane on its own hit).
                if (category == kClosedHat && kit.effectSlot == pad::kDecimator)
                    lane.send = false;
                lane.accent = v % 4 != 3;
                kit.lanes.push_back(lane);
            }
            kits.push_back(std::move(kit));
        }
        ++s;
    }
    return kits;
}

namespace {

using Plugin = plugin::cadrix::CadrixPlugin<plugin::cadrix::VstXSynth>;

// The kit as the pad generators measure it: lane n on key 36 + n, reset around each render.
// Between renders the plugin stays suspended (voices silent, effect reset), so the next
// kit's macro changes are no changes while rendering.
class LaneKit final : public pad::KitEngine {
public:
    LaneKit(Plugin& plugin, int lanes) : plugin_(plugin), lanes_(lanes) {}
    int pads() const override { return lanes_; }
    void resume() override {
        plugin_.suspend();
        running_ = false;
    }
    void process(velmar::pelk::ProcessDataStructure<float>& data) override {
        if (!running_)
            plugin_.resume();
        running_ = true;
        plugin_.process2(data);
    }

private:
    Plugin& plugin_;
    int lanes_;
    bool running_ = false;
};

} // namespace

int drumResourcesMain(int argc, char** argv, const LaneDrumSettings& settings,
                      const std::vector<DrumSound>& sounds) {
    using Processor = velmar::pelk::PluginMacroControllable<velmar::pelk::Generator<float>>;
    const std::string program = settings.name + "Resources";
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", program.c_str());
        return 2;
    }
    const fs::path resources = argv[1];
    const fs::path folder = resources / settings.name;
    const ExtensionResources files(program);
    if (!files.createFolder(folder) || !drum_rom_gen::writeFolder((resources / settings.folder).string(),
                                                                  drum_rom_gen::encodeFolder(sounds)))
        return 1;

    const fs::path scratch = resources.parent_path() / "generator-scratch";
    fs::create_directories(scratch);
    fnd::Containers::setRoot(scratch.string());
    fnd::Bundle::setMain(resources.parent_path().string());

    auto owned =
        std::make_unique<Plugin>(settings.variant, settings.lanes, settings.folder, settings.framesPerLane);
    Plugin& plugin = *owned;
    Processor processor(settings.name, std::move(owned));
    auto* controller = processor.getController();

    const MacroTable table = drumMacroTable(settings, sounds);
    std::vector<std::vector<uint8_t>> controls;
    for (const MacroRow& row : table.rows) {
        velmar::pelk::ParameterDescription description;
        std::snprintf(description.name, sizeof description.name, "%s", row.name.c_str());
        description.minimum = 0.0f;
        description.maximum = 1.0f;
        description.steps = float(row.steps);
        std::vector<std::unique_ptr<velmar::pelk::MacroSetBase>> curves;
        for (const pad::MacroTarget& target : row.targets)
            curves.push_back(pad::makeCurve(target));
        controls.push_back(ExtensionResources::controlChunk(description, std::move(curves)));
    }
    const KitPlan init = initKit(settings);
    const std::vector<float> initValues = macroValues(settings, table, sounds, init);
    const std::vector<uint8_t> seed = ExtensionResources::seedMacroChunk(controls, initValues, init.name);
    if (!controller->loadMacroChunk(seed.data(), seed.size(), true) ||
        controller->numParameters() != table.rows.size()) {
        std::fprintf(stderr, "%s: the macro chunk did not load\n", program.c_str());
        return 1;
    }

    std::vector<float> left(64), right(64);
    float* out[2] = {left.data(), right.data()};
    // Sets the kit through the macro parameters and checks what the engine then holds.
    auto apply = [&](const KitPlan& kit) {
        const std::vector<float> values = macroValues(settings, table, sounds, kit);
        for (size_t i = 0; i < values.size(); ++i) {
            controller->getControl(i)->setParameter(values[i]);
            controller->getControl(i)->setFutureParameter(values[i]);
        }
        controller->setProgramName(kit.name);
        plugin.processReplacing(nullptr, out, 64); // the queued changes reach the engine
        plugin::cadrix::SorvikDrumKit& engine = *plugin.instrument().kit();
        bool ok = engine.effector().getParameterIF()->getParameter(0) == kit.effectSlot &&
                  engine.masterStage().getParameter(0) == kit.master;
        for (int l = 0; l < settings.lanes; ++l) {
            const LanePlan& p = kit.lanes[size_t(l)];
            plugin::cadrix::IParameter* t = engine.parameterTable(l);
            ok = ok && t->getParameter(P::kWave) == p.wave && t->getParameter(P::kLevel) == p.level &&
                 t->getParameter(P::kPitch) == p.pitch && t->getParameter(P::kEGMode) == (p.gate ? 1 : 0) &&
                 t->getParameter(P::kPunch) == p.punch && t->getParameter(P::kLowBoost) == p.lowBoost;
        }
        if (!ok)
            std::fprintf(stderr, "%s: kit \"%s\" is not what its macros should give\n", program.c_str(),
                         kit.name.c_str());
        return ok;
    };

    // Every kit is fitted as the pad kits are (pad::balanceLevels, at the host rate): the lane
    // levels scaled together toward the reference loudness as far as the groove's headroom
    // lets them, the lanes struck at the groove's peak lowered against the rest where that
    // holds the kit far below it. The plan takes up the levels the fit left.
    LaneKit engine(plugin, settings.lanes);
    const Layout& layout = layoutFor(settings);
    const size_t levelOffset =
        size_t(std::find(layout.lane.begin(), layout.lane.end(), LC::Level) - layout.lane.begin());
    std::vector<size_t> levelRows;
    for (int l = 0; l < settings.lanes; ++l)
        levelRows.push_back(layout.lane.size() * size_t(l) + levelOffset);
    auto rowValue = [&](size_t row) {
        return int(std::lround(controller->getControl(row)->getParameter(true) * 127.0f));
    };
    auto balance = [&](KitPlan kit) {
        if (!apply(kit))
            return kit;
        pad::Balance fitted = pad::balanceLevels(processor, engine, levelRows, size_t(table.master));
        // A lane far under the kit's loudest on its own hit (a short, soft hat) is raised to
        // within kLaneSpreadDb of it, as far as full level, and the kit fitted again.
        constexpr float kLaneSpreadDb = 24.0f;
        const pad::KitLevels own = pad::measureKit(engine);
        const float loudest = *std::max_element(own.padDb.begin(), own.padDb.end());
        bool raised = false;
        for (int l = 0; l < settings.lanes; ++l) {
            const float missing = loudest - kLaneSpreadDb - own.padDb[size_t(l)];
            auto* control = controller->getControl(levelRows[size_t(l)]);
            const float value = control->getParameter(true);
            if (missing <= 0.0f || value >= 1.0f)
                continue;
            // The output goes about as the square of the level value.
            const float next =
                std::min(1.0f, std::round(value * std::pow(10.0f, missing / 40.0f) * 127.0f) / 127.0f);
            control->setParameter(next);
            control->setFutureParameter(next);
            raised = true;
        }
        if (raised)
            fitted = pad::balanceLevels(processor, engine, levelRows, size_t(table.master));
        pad::reportBalance(program, kit.name, fitted);
        for (int l = 0; l < settings.lanes; ++l)
            kit.lanes[size_t(l)].level = rowValue(levelRows[size_t(l)]);
        kit.master = rowValue(size_t(table.master));
        return kit;
    };

    bool ok = apply(init);
    controller->addProgramWithCurrentState(0);
    for (const KitPlan& planned : factoryKits(settings, sounds)) {
        const KitPlan kit = balance(planned);
        ok = apply(kit) && ok;
        controller->addProgramWithCurrentState(0);
    }
    ok = apply(init) && ok;
    controller->setProgramIndex({0, 0});

    const std::string stem = settings.name;
    ok = files.write(folder / (stem + ".macro"), controller->getMacroChunk()) && ok;
    void* chunk = nullptr;
    unsigned long chunkSize = 0;
    processor.getGenerator()->getChunk(&chunk, chunkSize);
    const auto* chunkBytes = static_cast<const uint8_t*>(chunk);
    ok = chunkSize > 0 &&
         files.write(folder / (stem + ".chunk"), std::vector<uint8_t>(chunkBytes, chunkBytes + chunkSize)) &&
         ok;
    ok = files.write(folder / (stem + ".misc"), ExtensionResources::miscChunk()) && ok;
    ok = files.writeText(folder / "parameters.json",
                         fnd::writeJson(ExtensionResources::parameterDefaults(initValues))) &&
         ok;
    // Volume and expression drive Master OUT, the wheel the effect's first edit.
    const nlohmann::json ccMap = {{"cc_map", {{"1", table.edit1}, {"7", table.master}, {"11", table.master}}},
                                  {"pitch_bend", nullptr}};
    ok = files.writeText(folder / (stem + ".ccmap"), fnd::writeJson(ccMap)) && ok;

    nlohmann::json manifest = ExtensionResources::setupManifest(stem, table.rows);
    // A four-lane kit plays its lanes from note 36 up: its pads' key range.
    if (settings.lanes == 4) {
        manifest["controller"]["key_bottom"] = "36";
        manifest["controller"]["number_of_keys"] = "4";
    }
    ok = files.writeText(folder / "readme.json", fnd::writeJson(manifest)) && ok;
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return ok ? 0 : 1;
}

} // namespace velmar::sorvik::tools::drumkit
