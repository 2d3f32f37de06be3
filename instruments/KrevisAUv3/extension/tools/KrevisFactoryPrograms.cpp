#include "KrevisFactoryPrograms.h"

#include <algorithm>
#include <string>

#include "KrevisFactoryBanks.h"
#include "QRNVst.h"
#include "plugin/CParameter.h"
#include "tg/KrevisParameters.h"

namespace krevis_resources {

namespace {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;
using velmar::sorvik::plugin::krevis::QRNVst;
namespace kp = velmar::sorvik::plugin::krevis;
namespace bank = velmar::pellux::PCM::factory;

constexpr int kOwnBank = 8;

// The normalised value of a timbre row at `v` in its own units.
float timbreValue(int index, float v) {
    const kp::KrevisParamDesc& d = kp::sm_amProgParamDesc[index];
    if (d.steps > 1)
        return CParameter::RegulateFromInt(int(v), d.steps, int(d.minimum));
    return CParameter::Regulate(v, d.minimum, d.maximum);
}

struct Builder {
    std::vector<Setting> s;
    QRNVst& probe;
    int files[2] = {kOwnBank, kOwnBank};

    void timbre(int t, int index, float v) { s.push_back({kp::kTimbreParamCount * t + index, timbreValue(index, v)}); }
    void both(int index, float v) {
        timbre(0, index, v);
        timbre(1, index, v);
    }
    void file(int t, int f) {
        files[t] = f;
        s.push_back({kp::kTimbreParamCount * t + kp::kPcmFileIndex, float(f) / 255.0f});
    }
    // Layer l of timbre t plays `name` of the timbre's file from velocity `bottom` on.
    void layer(int t, int l, const char* name, int bottom = 1, float level = 8.0f) {
        const int count = int(bank::multisampleNames(files[t]).size());
        const int index = bank::multisampleIndex(files[t], name);
        s.push_back({kp::kTimbreParamCount * t + kp::WaveSelectIndex(l),
                     kp::ConvertIntToFloatValue(0, kp::WaveSelectIndex(l), index, count)});
        timbre(t, kp::WaveSelectIndex(l) + 1, float(bottom));
        timbre(t, kp::WaveSelectIndex(l) + 2, level);
    }
    // The engine takes MS1 from its bottom velocity up, else MS2, MS3, MS4: the hardest
    // (brightest) of the four multisamples goes to MS1.
    void velocityLayers(int t, const char* stem) {
        const int bottoms[4] = {110, 80, 40, 1};
        for (int l = 0; l < 4; ++l)
            layer(t, l, (std::string(stem) + std::to_string(4 - l)).c_str(), bottoms[l]);
    }
    void envelope(int t, float attack, float decay, float sustain, float release) {
        timbre(t, kp::kAmpEgAttack, attack);
        timbre(t, kp::kAmpEgAttack + 2, decay);
        timbre(t, kp::kAmpEgAttack + 3, sustain);
        timbre(t, kp::kAmpEgAttack + 4, release);
    }
    void filter(int t, float cutoff, float resonance, float egInt = 0.0f, float velInt = 0.0f) {
        timbre(t, kp::kFilterCutoff, cutoff);
        timbre(t, kp::kFilterResonance, resonance);
        timbre(t, kp::kFilterEgInt, egInt);
        timbre(t, kp::kFilterVelInt, velInt);
    }
    // A triangle tremolo in effect slot 0, `rate` and `depth` its two edits: its period is
    // 3 (127 - rate)^2 + 2205 frames (at 44.1 kHz, 73 an eighth at 120 bpm, 94 a sixteenth); a
    // depth of 35 swings the level by 9 dB, 42 by 11 dB. The tremolo is the effect's rather
    // than the MG's: the mod wheel deepens the MG by a fiftieth only, heard on the pitch
    // alone, so the MG stays the wheel's vibrato.
    void tremolo(int rate, int depth) { slot(0, 25, {{2, rate}, {3, depth}}); }
    void slot(int slot, int type, std::initializer_list<std::pair<int, int>> edits) {
        const int first = QRNVst::kFxFirst + QRNVst::kFxSlotParameters * slot;
        probe.setParameter(first, float(type) / 45.0f);
        s.push_back({first, float(type) / 45.0f});
        s.push_back({first + 1, 1.0f});
        for (auto [id, value] : edits) {
            const auto* d = probe.GetParameterDescription(first + id);
            s.push_back({first + id, CParameter::RegulateFromInt(value, int(d->maximum - d->minimum) + 1,
                                                                 int(d->minimum))});
        }
    }
    void position(int fx, int post) { s.push_back({QRNVst::kMiscFirst + 2 + fx, float(post)}); }
    // The amp slot, switched on ("Mix" is the amp's own switch): amp model 0..7 and cabinet
    // 0..11 (-1 leaves the cabinet out), each at the first value of its step (the amp reads
    // trunc(7v/127) and trunc(11v/127)); volume, bass, middle and treble as 0..127 values;
    // the make-up gain's index 0..5 (2 is unity).
    void amp(int model, int cabinet, int volume = 64, int bass = 64, int middle = 64, int treble = 64, int makeup = 2) {
        auto firstOf = [](int step, int steps) { return (step * 127 + steps - 1) / steps; };
        slot(2, 17,
             {{2, 127},
              {3, firstOf(model, 7)},
              {4, firstOf(std::max(cabinet, 0), 11)},
              {5, volume},
              {6, bass},
              {7, middle},
              {8, (makeup * 127 + 2) / 5}, // the amp reads trunc(5v/127 + 0.5)
              {9, treble},
              {11, cabinet < 0 ? 0 : 127}});
    }
    void secondTimbre() {
        timbre(1, kp::kSoundEnable, 1);
    }
};

FactoryProgram make(const char* name, std::vector<Setting> settings) {
    return FactoryProgram{name, std::move(settings)};
}

} // namespace

std::vector<Setting> krevisProgramBase() {
    QRNVst probe;
    Builder b{{}, probe};
    b.file(0, kOwnBank);
    b.file(1, kOwnBank);
    for (int t = 0; t < 2; ++t)
        for (int l = 0; l < 4; ++l) {
            b.s.push_back({kp::kTimbreParamCount * t + kp::WaveSelectIndex(l), 0.0f}); // off
            b.timbre(t, kp::WaveSelectIndex(l) + 2, 8.0f);
        }
    b.layer(0, 0, "Tine3");
    b.timbre(1, kp::kSoundEnable, 0);
    b.both(kp::kKeyAssignMode, 1);
    b.both(kp::kBendRange, 2);
    b.envelope(0, 0.0f, 6.0f, 4.0f, 3.0f);
    b.envelope(1, 0.0f, 6.0f, 4.0f, 3.0f);
    b.both(kp::kDamper, 0); // the pedal up: notes end at their key-off
    b.both(kp::kModulationWheel, 0.0f); // the wheel at rest
    b.both(kp::kMgFrequency, 4.0f);
    b.both(kp::kMgDest, 0);
    b.both(kp::kMgDepth, 0.0f);
    b.amp(0, -1);
    b.s.push_back({QRNVst::kFxFirst + 2 * QRNVst::kFxSlotParameters + 1, 0.0f}); // amp off
    return b.s;
}

std::vector<FactoryProgram> krevisFactoryPrograms() {
    QRNVst probe;
    std::vector<FactoryProgram> programs;
    auto add = [&](const char* name, auto&& build) {
        Builder b{{}, probe};
        build(b);
        programs.push_back(make(name, std::move(b.s)));
    };
    // Electric pianos: four velocity layers, tremolo and pan, the panel effects; the wheel
    // adds vibrato.
    add("EP Tine Classic", [](Builder& b) { b.velocityLayers(0, "Tine"); b.envelope(0, 0, 7, 3, 3); b.slot(0, 2, {}); });
    add("EP Tine Tremolo", [](Builder& b) { b.velocityLayers(0, "Tine"); b.tremolo(73, 35); });
    // The pan in time is the effect's, in dotted eighths: the MG is the wheel's vibrato.
    add("EP Auto Pan", [](Builder& b) { b.velocityLayers(0, "Tine"); b.slot(1, 26, {{2, 60}, {3, 30}}); });
    add("EP Phaser", [](Builder& b) { b.velocityLayers(0, "Tine"); b.slot(0, 24, {{2, 50}, {3, 70}}); });
    add("EP Small Phase", [](Builder& b) { b.velocityLayers(0, "Tine"); b.slot(0, 23, {{2, 40}, {3, 60}}); });
    add("EP Chorus", [](Builder& b) { b.velocityLayers(0, "Tine"); b.slot(0, 19, {}); b.slot(1, 32, {{2, 60}, {3, 50}}); });
    // The wah follows the playing (sensitivity 60): CC 74 closing the cutoff lowers what it
    // follows, and the wah closes with it (at 30 it stayed where it rests whatever it heard).
    add("EP Wah Funk", [](Builder& b) { b.velocityLayers(0, "Tine"); b.slot(0, 11, {{2, 60}, {3, 100}}); b.amp(1, 4, 80); });
    // Cabinet 6: through cabinet 3 the tine's attack stood 1.7 times above the note's body.
    add("EP Cabinet Amp", [](Builder& b) { b.velocityLayers(0, "Tine"); b.filter(0, 6, 3); b.slot(0, 2, {}); b.amp(3, 6, 110, 100, 30, 100, 4); });
    add("Reed Wurly", [](Builder& b) { b.velocityLayers(0, "Reed"); b.envelope(0, 0, 6, 3, 3); });
    add("Reed Drive", [](Builder& b) { b.velocityLayers(0, "Reed"); b.slot(0, 36, {{2, 90}, {3, 70}, {11, 40}}); b.amp(4, 4, 30, 64, 64, 64, 0); });
    add("Reed Tremolo", [](Builder& b) { b.velocityLayers(0, "Reed"); b.tremolo(94, 42); });
    add("Reed Stage", [](Builder& b) { b.file(0, 5); b.velocityLayers(0, "Reed"); b.slot(1, 33, {{2, 50}, {3, 40}}); });
    add("Stage Tines", [](Builder& b) { b.file(0, 2); b.velocityLayers(0, "Stage"); b.slot(0, 20, {}); });
    add("Vintage Tine", [](Builder& b) { b.file(0, 1); b.layer(0, 0, "VintTine"); b.filter(0, 7, 1); });
    // Pianos: the long piano streams; its two sides are the stereo pair.
    add("Grand Piano", [](Builder& b) { b.layer(0, 0, "PianoL"); b.envelope(0, 0, 9, 0, 4); });
    add("Grand Stereo", [](Builder& b) { b.timbre(0, kp::kMonoStereo, 1); b.layer(0, 0, "PianoL"); b.envelope(0, 0, 9, 0, 4); b.slot(1, 34, {{2, 50}, {3, 40}}); });
    add("Piano Bright", [](Builder& b) { b.layer(0, 0, "PianoL"); b.envelope(0, 0, 9, 0, 4); b.slot(0, 6, {{2, 40}, {3, 127}}); });
    add("Piano Room", [](Builder& b) { b.layer(0, 0, "PianoR"); b.envelope(0, 0, 9, 0, 5); b.slot(1, 32, {{2, 70}, {3, 70}}); });
    add("Piano & Strings", [](Builder& b) { b.layer(0, 0, "PianoL"); b.envelope(0, 0, 9, 0, 4); b.secondTimbre(); b.layer(1, 0, "StringsL", 1, 6); b.envelope(1, 5, 10, 10, 5); });
    // Clavs.
    add("Clav Funk", [](Builder& b) { b.layer(0, 0, "Clav", 1, 10); b.timbre(0, kp::kOutputVolume, 10); b.envelope(0, 0, 4, 1, 1); b.slot(0, 4, {{2, 127}, {3, 127}}); });
    add("Clav Wah", [](Builder& b) { b.layer(0, 0, "Clav"); b.envelope(0, 0, 4, 1, 1); b.slot(0, 11, {{2, 20}, {3, 110}}); });
    add("Clav Box Mute", [](Builder& b) { b.file(0, 7); b.layer(0, 0, "ClavMute"); b.envelope(0, 0, 3, 0, 1); });
    add("Clav Phase", [](Builder& b) { b.file(0, 7); b.layer(0, 0, "ClavBrt"); b.envelope(0, 0, 5, 2, 1); b.slot(0, 24, {{2, 70}, {3, 80}}); });
    // Organs: looped drawbars with the organ effect and the rotary speaker.
    add("Organ Jazz", [](Builder& b) { b.layer(0, 0, "Organ1"); b.envelope(0, 0, 0, 10, 1); b.slot(0, 3, {}); });
    add("Organ Full Rock", [](Builder& b) { b.layer(0, 0, "Organ2"); b.envelope(0, 0, 0, 10, 1); b.slot(0, 3, {}); b.amp(2, 5, 90); });
    add("Organ Gospel", [](Builder& b) { b.file(0, 6); b.layer(0, 0, "Gospel"); b.envelope(0, 0, 0, 10, 1); b.slot(0, 3, {}); });
    add("Organ Works Full", [](Builder& b) { b.file(0, 6); b.layer(0, 0, "Full"); b.envelope(0, 0, 0, 10, 1); b.slot(1, 18, {{2, 30}, {3, 60}}); });
    // Strings, pads and choirs. The slowest releases stay short enough for a released voice to
    // die away within the host's 30 s tail, however low the key.
    add("Strings Wide", [](Builder& b) { b.timbre(0, kp::kMonoStereo, 1); b.layer(0, 0, "StringsL"); b.envelope(0, 3, 10, 10, 5); b.slot(1, 34, {{2, 60}, {3, 50}}); });
    add("Strings Slow", [](Builder& b) {
        b.layer(0, 0, "StringsR", 1, 10);
        b.envelope(0, 5, 10, 10, 5);
        b.filter(0, 9, 0);
        b.timbre(0, kp::kOutputVolume, 10);
    });
    add("Pad Warm", [](Builder& b) {
        b.timbre(0, kp::kMonoStereo, 1);
        b.layer(0, 0, "PadL");
        b.envelope(0, 4, 10, 10, 5.5f);
        b.filter(0, 6, 2);
        b.slot(0, 22, {});
    });
    // The filter envelope sweeps up and settles below the top, where CC 74 still moves the cutoff.
    add("Pad Sweep", [](Builder& b) {
        b.layer(0, 0, "PadR", 1, 10);
        b.timbre(0, kp::kOutputVolume, 10);
        b.envelope(0, 4, 10, 10, 5.5f);
        b.filter(0, 4, 5, 4);
        b.timbre(0, kp::kFltrEgAttack, 4);
        b.timbre(0, kp::kFltrEgAttack + 3, 0);
        b.slot(1, 28, {{2, 60}, {3, 50}});
    });
    add("Choir Aah", [](Builder& b) { b.layer(0, 0, "ChoirAh"); b.envelope(0, 5, 10, 10, 5); b.slot(1, 33, {{2, 60}, {3, 60}}); });
    add("Choir Ooh", [](Builder& b) { b.layer(0, 0, "ChoirOo"); b.envelope(0, 5, 10, 10, 5); b.slot(0, 21, {}); });
    add("Choir Vowels", [](Builder& b) { b.layer(0, 0, "ChoirAh", 70); b.layer(0, 1, "ChoirEe", 1); b.envelope(0, 4, 10, 10, 5); });
    add("Expansion Str", [](Builder& b) { b.file(0, 3); b.layer(0, 0, "ExpStrng"); b.envelope(0, 3, 10, 10, 5); });
    // Layers and splits of the two timbres.
    add("EP & Pad", [](Builder& b) { b.velocityLayers(0, "Tine"); b.secondTimbre(); b.layer(1, 0, "PadL", 1, 5); b.envelope(1, 6, 10, 10, 6); });
    add("EP & Strings", [](Builder& b) { b.velocityLayers(0, "Reed"); b.secondTimbre(); b.layer(1, 0, "StringsR", 1, 5); b.envelope(1, 5, 10, 10, 5); });
    add("Organ & Choir", [](Builder& b) { b.layer(0, 0, "Organ1"); b.envelope(0, 0, 0, 10, 1); b.secondTimbre(); b.layer(1, 0, "ChoirOo", 1, 6); b.envelope(1, 5, 10, 10, 5); });
    add("Bell & Pad Oct", [](Builder& b) {
        b.layer(0, 0, "Bell");
        b.envelope(0, 0, 8, 0, 5);
        b.secondTimbre();
        b.layer(1, 0, "PadR", 1, 6);
        b.timbre(1, kp::kTranspose, -12);
        b.envelope(1, 6, 10, 10, 5);
    });
    add("Vel Piano/EP", [](Builder& b) { b.layer(0, 0, "PianoL", 105); b.layer(0, 1, "Tine2", 1); b.envelope(0, 0, 8, 1, 4); });
    // Basses.
    add("Finger Bass", [](Builder& b) { b.layer(0, 0, "BassFing"); b.envelope(0, 0, 6, 3, 1); b.amp(0, 8, 70, 90); b.timbre(0, kp::kKeyAssignMode, 0); });
    add("Synth Bass", [](Builder& b) { b.layer(0, 0, "BassSyn", 1, 10); b.timbre(0, kp::kOutputVolume, 10); b.envelope(0, 0, 5, 4, 1); b.filter(0, 6, 6, 5); b.timbre(0, kp::kKeyAssignMode, 0); });
    add("Preset Bass", [](Builder& b) { b.file(0, 0); b.layer(0, 0, "PresetBs"); b.envelope(0, 0, 6, 3, 1); b.slot(0, 5, {{2, 40}, {3, 80}}); });
    // Bells and mallets.
    add("Bells Bright", [](Builder& b) {
        b.layer(0, 0, "Bell");
        b.envelope(0, 0, 8, 0, 5);
        b.slot(1, 30, {{2, 50}, {3, 40}});
    });
    add("Marimba", [](Builder& b) { b.layer(0, 0, "Marimba"); b.envelope(0, 0, 4, 0, 3); });
    add("Vibes Tremolo", [](Builder& b) { b.layer(0, 0, "Vibes"); b.envelope(0, 0, 8, 0, 5); b.tremolo(73, 42); });
    add("Celesta", [](Builder& b) { b.file(0, 1); b.layer(0, 0, "VintCeles"); b.envelope(0, 0, 6, 0, 4); });
    // Effects: the delays, the talking modulator, the ring modulator and the tape echo.
    add("Synced Delay EP", [](Builder& b) { b.velocityLayers(0, "Tine"); b.slot(1, 35, {{2, 60}, {3, 50}}); });
    add("Tape Echo Keys", [](Builder& b) { b.velocityLayers(0, "Reed"); b.envelope(0, 0, 5, 2, 1); b.slot(1, 31, {{2, 110}, {3, 100}}); });
    add("Talking Saw", [](Builder& b) { b.file(0, 4); b.layer(0, 0, "Exp2Saw"); b.envelope(0, 0, 10, 10, 2); b.slot(0, 12, {{2, 60}, {3, 40}}); });
    add("Ring Bells", [](Builder& b) { b.layer(0, 0, "Marimba"); b.envelope(0, 0, 6, 0, 4); b.slot(0, 27, {{2, 70}, {3, 60}}); });
    add("Square Lead", [](Builder& b) { b.file(0, 4); b.layer(0, 0, "Exp2Sqr"); b.envelope(0, 0, 10, 10, 2); b.timbre(0, kp::kKeyAssignMode, 0); b.slot(1, 29, {{2, 60}, {3, 40}}); });
    add("Vox Filter", [](Builder& b) { b.file(0, 4); b.layer(0, 0, "Exp2Vox"); b.envelope(0, 3, 10, 10, 4); b.slot(0, 8, {{2, 60}, {3, 60}}); });
    add("Brass Stack", [](Builder& b) { b.file(0, 3); b.layer(0, 0, "ExpBrass"); b.envelope(0, 1, 10, 8, 2); b.slot(0, 15, {{2, 40}, {3, 60}}); });
    add("Flute Valve", [](Builder& b) { b.file(0, 3); b.layer(0, 0, "ExpFlute"); b.envelope(0, 2, 10, 10, 3); b.slot(0, 16, {{2, 50}, {3, 60}}); });
    add("Preset Organ", [](Builder& b) { b.file(0, 0); b.layer(0, 0, "PresetOr"); b.envelope(0, 0, 0, 10, 1); b.slot(0, 14, {{2, 40}, {3, 60}}); });
    return programs;
}

} // namespace krevis_resources
