/*
 * Each sound is described as a list of control id and value pairs, assembled from small fragments
 * that are joined with +. The helpers first turn oscillators, pad position, LFO depth, velocity
 * and wheel routing into such fragments, and build() adds them up, program by program, into the
 * factory table. The Init settings supply the groundwork the helpers count on, above all the
 * sources and destinations of the pad's LFO patches, for which programs write just the
 * intensities. The two public functions each build their table on the first call and hand out a
 * reference to that one copy.
 */
#include "DallowFactoryPrograms.h"

#include "DallowMultiSounds.h"
#include "EffectMenus.h"
#include "FamilyProgramRows.h"
#include "FamilySettings.h"

namespace dallow_resources {

namespace {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;
using enum velmar::sorvik::tools::FamilyRow;
using enum velmar::sorvik::tools::dallow::MultiSound;

// The effect slot ids used below.
using enum velmar::sorvik::tools::edit_slot::Effect;
// Values for Osc::wave. kPcm is the one that makes oscillators() store a multisound; with the
// other four it stores source 0.
enum : int { kTriangle = 0, kSaw = 1, kPwm = 2, kPulse = 3, kPcm = 4 };
// The filter types the panel offers.
enum : int { kLpf24 = 1, kHpf = 2, kBpf = 3 };
// Sync Bells stores this in kOscModType and switches it on with kOscMod.
enum : int { kSync = 2 };
enum : int { kArpUpDown = 0, kArpUp = 2 };
// Wave values for kMg1Wave. Changing that wave also changes whatever LFO 1 drives through the
// matrix: the pad's A-B axis, a cutoff sweep or the wheel's vibrato.
enum : int { kLfoTriangle = 0, kLfoSampleHold = 4 };
// Matrix sources and destinations used below.
enum : int {
    // Routed to the cutoff by velocityBrightness(), in matrix row 0.
    kSourceVelocity = 1,
    // The wheel on its own, which Init sends to the cutoff at -5.
    kSourceModWheel = 8,
    // Feeds both patches of the pad's A-B axis, and in Noise Sweep and Wood And Metal also the
    // cutoff through row 0.
    kSourceMg1Bipolar = 88,
    // LFO 1 scaled by the wheel, so with the wheel down the routing adds nothing and the pitch
    // stays steady.
    kSourceMg1TimesWheel = 96,
    // Feeds both patches of the pad's C-D axis, and in Sweep Pad the cutoff.
    kSourceMg2Bipolar = 124
};
// kDestVco1Level is the first of four consecutive destinations: Init adds 0 to 3 to it, giving 8,
// 9, 10 and 11 for the levels of oscillators A to D.
enum : int { kDestPitch = 1, kDestVco1Level = 8, kDestCutoff = 17 };
// Virtual patches 1..4 move the pad's axes (LFO 1 against A and B, LFO 2 against C and D);
// the programs' own modulation uses patches 5..8 (matrix rows 0..3).
enum : int { kPadPatchSrc = 64, kPadPatchDest = 72, kPadPatchInt = 80 };
// Tempo-synced LFO speeds as the speed control stores them (its 14 steps).
enum : int { kSyncEighth = 9, kSyncSixteenth = 11 };

using namespace velmar::sorvik::tools::family_settings;

// One oscillator: a multisound, or an analog waveform, with its pitch.
struct Osc {
    // With the defaults an Osc plays multisound source 0, untransposed and not detuned.
    int wave = kPcm;
    int sound = 0; // the multisound of a PCM oscillator
    // Offset from the played note: 12 is an octave up, 19 an octave and a fifth, -12 an octave
    // down.
    float semitone = 0;
    // Fine detune in hundredths of a semitone, used to make two layers beat against each other, as
    // the 18 cents on B in Honky Tonk do. It has an effect on B, C and D alone.
    float cents = 0;
};
// A multisound oscillator. Transposition comes before detune, so a pure detune needs the zero
// written out: ms(kPiano, 0, 18) is 18 cents sharp, while ms(kPiano, 18) would be a semitone and a
// half over an octave up.
Osc ms(int sound, float semitone = 0, float cents = 0) {
    return {kPcm, sound, semitone, cents};
}
// An analog oscillator, with the same argument order as ms() after the waveform. The 0 in second
// place is the multisound, which an analog waveform doesn't use.
Osc shape(int wave, float semitone = 0, float cents = 0) {
    return {wave, 0, semitone, cents};
}

// Oscillators A to D. Their levels come from the XY pad (`pad`); an analog waveform
// leaves its multisound at source 0. Oscillator A's fine tune is the master tune, so its
// cents are ignored.
Settings oscillators(const Osc& a, const Osc& b, const Osc& c, const Osc& d) {
    // Ends up with 15 settings: three for oscillator A, which gets no fine tune, and four each for
    // B, C and D.
    Settings s;
    // Pointers, since an array can't hold references. In a doubled program the first and third
    // point to the same Osc, which is fine because the loop just reads them.
    const Osc* all[] = {&a, &b, &c, &d};
    for (int vco = 0; vco < 4; ++vco) {
        const Osc& o = *all[vco];
        // The wave, semitone and fine tune ids repeat every 4 per oscillator, with the semitone
        // one above the wave and the fine tune one below. For D, vco is 3, so the wave is
        // kVco1Wave + 12, the semitone kVco1Wave + 13 and the fine tune kVco1Wave + 11. This
        // arithmetic holds only while the control ids keep that layout.
        const int wave = kVco1Wave + 4 * vco;
        // The cast has to be explicit: inside braces C++ rejects an implicit conversion from an
        // int variable to a floating-point value as narrowing.
        s.push_back({wave, float(o.wave)});
        // The multisound ids lie side by side, one per oscillator, unlike the others with their
        // stride of 4. The source is written for analog waveforms too, so that a multisound chosen
        // elsewhere, such as Init's strings on B, doesn't stay behind under a saw.
        s.push_back({kVco1Pcm + vco, float(o.wave == kPcm ? o.sound : 0)});
        s.push_back({wave + 1, o.semitone});
        // Leaves out A, whose detune would shift the whole instrument and not one layer.
        if (vco > 0)
            s.push_back({wave - 1, o.cents});
    }
    return s;
}
// Oscillator C doubles A: the program's sound sits at the pad's lower edge, and moving
// the pad brings in B (right) and D (up).
Settings doubled(const Osc& a, const Osc& b, const Osc& d) {
    // Because A and C fade on different axes, the main sound never drops out as x moves. In Piano
    // Strings, pad(0.7, 0) gives A 3, B 7, C 10 and D 0, so the piano has 3 + 10 against 7 for the
    // strings; in Honky Tonk x is 1 and the piano still plays through C. Keep cents off the first
    // oscillator: C would take them while A ignores them, and the two copies would sound out of
    // tune with each other.
    return oscillators(a, b, a, d);
}
// The XY pad: A at 1 - x, B at x, C at 1 - y, D at y.
Settings pad(float x, float y) {
    // Two linear crossfades, so A plus B is 10 and C plus D is 10 wherever the pad stands;
    // pad(0.25, 0.25) gives 7.5, 2.5, 7.5 and 2.5. Nothing clamps here, so x and y must be within
    // 0 to 1 or a level falls outside 0 to 10.
    return {{kVco1Level, 10 * (1 - x)}, {kVco2Level, 10 * x}, {kVco3Level, 10 * (1 - y)}, {kVco4Level, 10 * y}};
}
// LFO 1 sweeping the pad's A-B axis and LFO 2 its C-D axis, each by up to half its travel.
Settings padDepth(float ab, float cd) {
    // The signs in each pair are opposite, so what A loses B gains and their sum holds. Only
    // intensities are set here; without the sources and destinations from dallowInitSettings()
    // they would move nothing. To keep levels within 0 to 10, a depth should be at most twice the
    // pad's distance from the nearer edge. Vector Keys has x at 0.3 and depth 0.6: A is 7 and
    // swings by 3, from 4 to 10, while B is 3 and goes from 0 to 6.
    return {{kPadPatchInt + 0, -5 * ab}, {kPadPatchInt + 1, 5 * ab}, {kPadPatchInt + 2, -5 * cd},
            {kPadPatchInt + 3, 5 * cd}};
}
// Velocity opens the filter: the harder the touch, the brighter the note.
Settings velocityBrightness(float intensity = 2) {
    // Occupies matrix row 0. Sweep Pad, Noise Sweep and Wood And Metal put an LFO on that row
    // instead, so they don't add this; a program that needs both must give one of them another
    // row.
    return matrix(0, kSourceVelocity, kDestCutoff, intensity);
}
// The mod wheel brings in an LFO 1 vibrato (matrix row 3, where Init has the wheel close
// the filter).
Settings wheelVibrato(float depth = 0.15f, float speed = 5.5f) {
    // Taking over row 3 means the wheel no longer closes the filter in these programs. The speed
    // belongs to LFO 1 as a whole, which also sweeps the pad's A-B axis, so no program here
    // combines this with padDepth(): the vibrato rate would become the sweep rate as well.
    return matrix(3, kSourceMg1TimesWheel, kDestPitch, depth) + Settings{{kMg1Freq, speed}};
}
// Spreads steps 0 to 13 evenly over the control's range of 0 to 10, hence the division by 13 and
// not 14. An eighth, step 9, becomes about 6.92 and a sixteenth, step 11, about 8.46. The result
// means a note length only with that LFO's tempo sync on, so both users set the sync switch next
// to it.
float syncedSpeed(int step) {
    return 10.0f * float(step) / 13.0f;
}

// Pad positions and volumes keep each program's balance: with C doubling A, B's share
// sets x, and the volume makes up for the doubled oscillator.
std::vector<FactoryProgram> build() {
    // The order matters: the host render test picks programs by position, counting from 0, with
    // Drawbar Organ at 6 and Solo Flute at 26. A row inserted or moved ahead of those shifts them,
    // and the test would then measure other sounds. That test also expects each program to be
    // audible, to stay within full scale and to differ from all the others, so a new row needs its
    // own sound and a volume matched to its pad position.
    return {
        // ---- Pianos ----
        {"Grand Piano", doubled(ms(kPiano), ms(kStrings), ms(kWarmPad)) + pad(0, 0) + level(5.7f, 2) +
                            filter(kLpf24, 8, 0, 1.5f, 0.5f) + filterEnv(0, 5, 4, 5) + amp(0, 6.3f, 0, 4.5f) +
                            velocityBrightness() + fx(2, kHallReverb, 60, 45)},
        {"Bright Piano", doubled(ms(kPiano), ms(kPiano, 12, 4), ms(kBell, 12)) + pad(0.5f, 0) + level(6.4f) +
                             filter(kLpf24, 10) + amp(0, 6, 0, 4) + velocityBrightness(1.5f) +
                             fx(1, kChorus, 30, 40) + fx(2, kRoomReverb, 70, 50)},
        {"Honky Tonk", doubled(ms(kPiano), ms(kPiano, 0, 18), ms(kPiano, 12, -12)) + pad(1, 0) + level(5.6f) +
                           filter(kLpf24, 9) + amp(0, 6, 0, 4) + fx(2, kRoomReverb, 60, 60)},
        {"Piano Strings", doubled(ms(kPiano), ms(kStrings), ms(kChoir)) + pad(0.7f, 0) + level(6.9f) +
                              filter(kLpf24, 8, 0, 1) + filterEnv(0, 5, 6, 5) + amp(0, 7, 5, 6) +
                              velocityBrightness(1) + fx(1, kEnsemble, 60, 60) + fx(2, kHallReverb, 80, 60)},

        // ---- Keys ----
        {"Tine E.Piano", doubled(ms(kElectricPiano), ms(kVibes), ms(kBell, 12)) + pad(0, 0) + level(5.1f) +
                             filter(kLpf24, 8.5f, 0, 1) + filterEnv(0, 5, 5, 4) + amp(0, 6.5f, 0, 4) +
                             velocityBrightness(2.5f) + fx(1, kTremolo, 50, 60) + fx(2, kRoomReverb, 60, 45)},
        {"Drive E.Piano", doubled(ms(kElectricPiano), ms(kElectricPiano, 12, 6), ms(kOrgan)) + pad(0.39f, 0) +
                              level(3.5f) + filter(kLpf24, 7, 2) + amp(0, 6, 2, 3.5f) + velocityBrightness(3) +
                              fx(1, kTubeDrive, 80, 70) + fx(2, kAutoPan, 50, 60)},
        {"Drawbar Organ", doubled(ms(kOrgan), ms(kOrgan, 12), ms(kOrgan, 19)) + pad(0, 0) + level(3.8f) +
                              filter(kLpf24, 10) + amp(0, 5, 10, 1.5f) + fx(1, kChorus, 70, 80) +
                              fx(2, kRoomReverb, 50, 40)},
        {"Rock Organ", doubled(ms(kOrgan), ms(kOrgan, 12, 3), ms(kOrgan, 7)) + pad(0.6f, 0) + level(6.7f) +
                           filter(kLpf24, 8, 1) + amp(0, 5, 10, 1) + fx(1, kTubeDrive, 50, 64) +
                           fx(2, kPhaser, 40, 70)},
        {"Funky Clav", doubled(ms(kClav), ms(kPluck), ms(kClav, 12)) + pad(0, 0) + level(6.4f, 3) +
                           filter(kLpf24, 6.5f, 4, 2.5f, 1) + filterEnv(0, 3.5f, 2, 2) + amp(0, 5, 3, 2) +
                           velocityBrightness(3) + fx(1, kPhaser, 60, 60)},
        {"Nylon Pluck", doubled(ms(kPluck), ms(kMarimba), ms(kStrings)) + pad(0, 0) + level(5.1f) +
                            filter(kLpf24, 7, 0, 1.5f) + filterEnv(0, 4, 3, 4) + amp(0, 6.2f, 0, 4) +
                            velocityBrightness(2) + fx(2, kRoomReverb, 70, 55)},

        // ---- Pads and ensembles ----
        {"Silk Strings", doubled(ms(kStrings), ms(kStrings, 12, 6), ms(kChoir)) + pad(0.5f, 0) + level(6.4f) +
                             filter(kLpf24, 7, 0.5f) + amp(4.5f, 5, 9, 5.5f) + wheelVibrato() +
                             fx(1, kEnsemble, 70, 80) + fx(2, kHallReverb, 90, 60)},
        {"Slow Strings", doubled(ms(kStrings), ms(kChoir), ms(kWarmPad)) + pad(0, 0) + level(6.4f, 2) +
                             filter(kLpf24, 7, 0, 2) + filterEnv(5.5f, 6, 8, 6) + amp(5.5f, 5, 10, 6.5f) +
                             fx(2, kHallReverb, 110, 70)},
        {"Choir Aahs", doubled(ms(kChoir), ms(kChoir, 0, -9), ms(kStrings)) + pad(0.6f, 0) + level(6.7f) +
                           filter(kLpf24, 8) + amp(4.5f, 5, 10, 6) + wheelVibrato(0.1f, 4.5f) +
                           fx(1, kEnsemble, 50, 50) + fx(2, kHallReverb, 100, 70)},
        // The LFOs drift the pad between the pad, the strings and the choir.
        {"Warm Pad", doubled(ms(kWarmPad), ms(kStrings), ms(kChoir)) + pad(0.25f, 0.25f) + padDepth(0.5f, 0.5f) +
                         Settings{{kMg1Freq, 2}, {kMg2Freq, 1.5f}} + level(6.5f) + filter(kLpf24, 6, 1, 1) +
                         filterEnv(5, 6, 6, 6) + amp(5, 5, 9, 6) + fx(1, kChorus, 50, 60) +
                         fx(2, kHallReverb, 90, 65)},
        {"Sweep Pad", doubled(ms(kWarmPad), ms(kStrings, 12), ms(kChoir, 12)) + pad(0.6f, 0) + level(8, 1.5f) +
                          filter(kLpf24, 6.5f, 4) + matrix(0, kSourceMg2Bipolar, kDestCutoff, 3) +
                          Settings{{kMg2Freq, 1.5f}} + amp(3.5f, 5, 10, 6) + fx(1, kPhaser, 40, 90) +
                          fx(2, kHallReverb, 90, 70)},
        {"Glass Voices", doubled(ms(kChoir), ms(kBell, 12), ms(kVibes, 12)) + pad(0.55f, 0) + level(5.8f) +
                             filter(kLpf24, 9.5f) + amp(3, 6, 8, 6) + fx(1, kChorus, 40, 60) +
                             fx(2, kHallReverb, 110, 70)},

        // ---- Bells and mallets ----
        {"Church Bell", doubled(ms(kBell), ms(kBell, -12), ms(kWarmPad)) + pad(0, 0) + level(5.1f) +
                            filter(kLpf24, 10) + amp(0, 7.5f, 0, 7) + fx(2, kHallReverb, 110, 70)},
        {"Tubular Chimes", doubled(ms(kBell, 12), ms(kVibes), ms(kBell, 19)) + pad(0.66f, 0) + level(6.1f) +
                               filter(kLpf24, 9.5f) + amp(0, 7, 0, 6.5f) + fx(2, kHallReverb, 90, 60)},
        {"Music Box", doubled(ms(kBell, 24), ms(kVibes, 12), ms(kMarimba, 24)) + pad(0.66f, 0) + level(7.6f, 3) +
                          filter(kHpf, 2) + amp(0, 5.5f, 0, 5) + wheelVibrato() + fx(1, kShortDelay, 40, 40) +
                          fx(2, kRoomReverb, 80, 60)},
        {"Vibraphone", doubled(ms(kVibes), ms(kMarimba), ms(kBell, 12)) + pad(0, 0) + level(5.1f) +
                           filter(kLpf24, 9) + amp(0, 6.8f, 0, 5.5f) + velocityBrightness(1) +
                           fx(1, kTremolo, 45, 70) + fx(2, kRoomReverb, 70, 55)},
        {"Marimba", doubled(ms(kMarimba), ms(kVibes), ms(kPluck)) + pad(0, 0) + level(5.1f) + filter(kLpf24, 10) +
                        amp(0, 5, 0, 4) + fx(2, kRoomReverb, 60, 50)},

        // ---- Basses ----
        {"Finger Bass", doubled(ms(kBass), ms(kClav, -12), ms(kSineWave, -12)) + pad(0, 0) + level(6.4f) +
                            filter(kLpf24, 6, 0.5f, 1) + filterEnv(0, 4, 3, 2) + amp(0, 6, 4, 2) +
                            velocityBrightness(2) + fx(2, kRoomReverb, 30, 30)},
        {"Pick Bass", doubled(ms(kBass), ms(kClav, -12), ms(kSawWave, -12)) + pad(0.39f, 0) + level(7.7f) +
                          filter(kLpf24, 5, 2, 2.5f) + filterEnv(0, 3, 2, 2) + amp(0, 6, 3, 2) +
                          fx(1, kChorus, 30, 40)},
        {"Resonant Bass", doubled(ms(kSawWave), ms(kSquareWave, -12), ms(kDigiWave)) + pad(0.7f, 0) +
                              level(6.9f) + mono(false) + filter(kLpf24, 2.5f, 6, 3.5f) + filterEnv(0, 3, 1, 1.5f) +
                              amp(0, 4, 7, 1) + fx(1, kDistortion, 30, 110)},
        {"Sub Bass", doubled(ms(kSineWave, -12), ms(kBass), ms(kSquareWave, -12)) + pad(0.6f, 0) + level(2.5f) +
                         mono(true, 1) + filter(kLpf24, 5) + amp(0, 5, 10, 1.5f) + fx(1, kCompressor, 40, 30)},

        // ---- Leads and brass ----
        {"Brass Section", doubled(ms(kBrass), ms(kBrass, 0, 8), ms(kSawWave)) + pad(0.79f, 0) + level(7) +
                              filter(kLpf24, 5, 0.5f, 2.5f) + filterEnv(1.5f, 5, 5, 3) + amp(0.8f, 5, 9, 3) +
                              velocityBrightness(1.5f) + fx(2, kHallReverb, 70, 50)},
        {"Solo Flute", doubled(ms(kFlute), ms(kChoir), ms(kSineWave, 12)) + pad(0, 0) + level(5.8f, 4) +
                           mono(true, 2) + filter(kLpf24, 8.5f) + amp(1, 5, 9, 3) + wheelVibrato(0.12f, 5) +
                           fx(2, kBpmDelay, 50, 45)},
        {"Digi Lead", doubled(ms(kDigiWave), ms(kSquareWave, 7), ms(kSawWave, 12)) + pad(0.7f, 0) + level(6.9f) +
                          mono(true, 1.5f) + filter(kLpf24, 6.5f, 3, 1.5f) + filterEnv(0, 4, 6, 2) +
                          amp(0, 5, 10, 2) + wheelVibrato() + fx(1, kDistortion, 50, 110) +
                          fx(2, kBpmDelay, 64, 55)},
        {"Supersaw PCM", doubled(ms(kSawWave), ms(kSawWave, 0, 12), ms(kSawWave, 12, -12)) + pad(1, 0) +
                             level(3.2f) + unison(4, 32, 4, 8) + filter(kLpf24, 7, 1) + amp(0, 5, 10, 3) +
                             fx(1, kChorus, 40, 50) + fx(2, kHallReverb, 70, 50)},

        // ---- Drums and percussion ----
        {"Drum Kit", doubled(ms(kDrumKit), ms(kDrumKit, -12), ms(kWhiteNoise)) + pad(0, 0) + level(6.4f, 2) +
                         filter(kLpf24, 10) + amp(0, 8, 10, 6) + Settings{{kAnalog, 0}} + fx(2, kRoomReverb, 40, 40)},
        {"Lo-Fi Kit", doubled(ms(kDrumKit), ms(kDrumKit, 12), ms(kWhiteNoise)) + pad(0, 0) + level(2.6f) +
                          filter(kLpf24, 7.5f, 2) + amp(0, 8, 10, 5) + Settings{{kAnalog, 0}} +
                          fx(1, kDecimator, 70, 60) + fx(2, kCompressor, 50, 50)},
        {"Noise Sweep", doubled(ms(kWhiteNoise), ms(kChoir), ms(kStrings)) + pad(0, 0) + level(5.1f) +
                            filter(kBpf, 5, 6) + matrix(0, kSourceMg1Bipolar, kDestCutoff, 4) +
                            Settings{{kMg1Freq, 2}} + amp(3, 5, 10, 6) + fx(2, kHallReverb, 100, 60)},
        // Sample-and-hold sweeps a band-pass over mallets and the kit an octave down.
        {"Wood And Metal", doubled(ms(kMarimba), ms(kDrumKit, -12), ms(kBell)) + pad(0.7f, 0) + level(8.6f, 2) +
                               filter(kLpf24, 7, 3) + matrix(0, kSourceMg1Bipolar, kDestCutoff, 2) +
                               Settings{{kMg1Wave, kLfoSampleHold}, {kMg1TempoSync, 1},
                                        {kMg1Freq, syncedSpeed(kSyncSixteenth)}} +
                               amp(0, 4.5f, 0, 3.5f) + fx(2, kBpmDelay, 64, 50)},

        // ---- Layers of multisounds and analog waveforms ----
        {"Analog Strings", oscillators(ms(kStrings), shape(kSaw, 0, 7), shape(kPulse, -12), ms(kStrings)) +
                               pad(0.57f, 0.62f) + level(8.5f) + filter(kLpf24, 6, 1, 1) + filterEnv(3, 5, 7, 5) +
                               amp(3.5f, 5, 9, 5) + fx(1, kEnsemble, 80, 90) + fx(2, kHallReverb, 90, 60)},
        {"EP Saw Pad", doubled(ms(kElectricPiano), shape(kSaw, 12, 6), ms(kStrings)) + pad(0.6f, 0) + level(6.7f) +
                           filter(kLpf24, 6.5f, 1, 1.5f) + filterEnv(0, 6, 4, 5) + amp(0, 6.5f, 5, 5) +
                           fx(1, kChorus, 50, 60) + fx(2, kHallReverb, 80, 55)},
        {"Bell Pad", oscillators(ms(kBell), ms(kWarmPad), shape(kSaw, 12, -8), ms(kBell)) + pad(0.68f, 0.71f) +
                         level(8.2f) + filter(kLpf24, 7.5f, 1) + amp(1, 6, 7, 6.5f) + fx(1, kChorus, 40, 50) +
                         fx(2, kHallReverb, 110, 70)},
        // Oscillators A and B sync while C plays the bell: sync never moves a multisound.
        {"Sync Bells", oscillators(shape(kSaw), shape(kSaw, 7), ms(kBell, 12), shape(kSaw)) + pad(0.53f, 0.39f) +
                           level(9.2f) + Settings{{kOscMod, 1}, {kOscModType, kSync}, {kFmSource, 1}, {kFmInt, 2.5f}} +
                           filter(kLpf24, 7, 1, 1) + filterEnv(0, 4, 4, 3) + amp(0, 6, 4, 4) +
                           fx(2, kBpmDelay, 64, 50)},
        {"Choir PWM", doubled(ms(kChoir), shape(kPwm), ms(kStrings)) + pad(0.66f, 0) + level(6.1f) +
                          Settings{{kPwmSource, 1}, {kPwmIntensity, 6}} + filter(kLpf24, 7) + amp(4, 5, 10, 6) +
                          fx(1, kEnsemble, 60, 70) + fx(2, kHallReverb, 100, 70)},
        {"Acid Layer", doubled(ms(kSawWave), shape(kPulse, -12), ms(kSquareWave)) + pad(0.77f, 0) + level(4.5f) +
                           mono(false) + filter(kLpf24, 3, 7, 3) + filterEnv(0, 2.5f, 0, 1) + amp(0, 4, 8, 1) +
                           fx(1, kDistortion, 50, 60) + fx(2, kBpmDelay, 64, 40)},
        {"Arp Marimba", doubled(ms(kMarimba), shape(kTriangle, 12), ms(kVibes)) + pad(0.5f, 0) + level(8, 3) +
                            filter(kLpf24, 9) + amp(0, 4.5f, 0, 3) +
                            Settings{{kArpSwitch, 1}, {kArpMode, kArpUp}, {kArpRange, 1}, {kMg2TempoSync, 1},
                                     {kMg2Freq, syncedSpeed(kSyncEighth)}} +
                            fx(2, kBpmDelay, 64, 50)},

        // ---- Vector motion: the LFOs move the pad through four sounds ----
        {"Vector Sweep", oscillators(ms(kStrings), ms(kBrass), ms(kChoir), ms(kDigiWave)) + pad(0.5f, 0.5f) +
                             padDepth(1, 1) + Settings{{kMg1Freq, 3}, {kMg2Freq, 2}} + level(7) +
                             filter(kLpf24, 7.5f, 1) + amp(2.5f, 5, 10, 5) + fx(1, kChorus, 40, 60) +
                             fx(2, kHallReverb, 90, 60)},
        {"Vector Keys", oscillators(ms(kElectricPiano), ms(kVibes), ms(kPiano), ms(kBell, 12)) +
                            pad(0.3f, 0.3f) + padDepth(0.6f, 0.4f) +
                            Settings{{kMg1Wave, kLfoTriangle}, {kMg1Freq, 4}, {kMg2Freq, 2.5f}} + level(6.5f) +
                            filter(kLpf24, 8, 0, 1) + filterEnv(0, 5, 5, 4) + amp(0, 6.5f, 2, 4.5f) +
                            velocityBrightness(2) + fx(2, kRoomReverb, 70, 50)},
    };
}

} // namespace

// The starting sound: the three layers of Grand Piano with the pad on A and C, so only the piano
// is heard. The pad patches are fully routed here but at depth 0, which lets a program start the
// motion with padDepth() alone. Patches 1 and 2 pair LFO 1 with A and B, patches 3 and 4 pair LFO
// 2 with C and D; that order has to match the signs in padDepth(), or a pair would no longer
// cancel out.
const std::vector<Setting>& dallowInitSettings() {
    // A function-local static is built once, on the first call, and C++ makes that safe when
    // several threads arrive together. It also avoids depending on the initialization order of
    // globals in other source files.
    static const std::vector<Setting> settings =
        doubled(ms(kPiano), ms(kStrings), ms(kWarmPad)) + pad(0, 0) + Settings{{kVolume, 4.5f}, {kFilterType, kLpf24}} +
        // The pad's LFO patches, at depth 0; the wheel closes the filter (matrix row 3).
        Settings{{kPadPatchSrc + 0, kSourceMg1Bipolar},
                 {kPadPatchSrc + 1, kSourceMg1Bipolar},
                 {kPadPatchSrc + 2, kSourceMg2Bipolar},
                 {kPadPatchSrc + 3, kSourceMg2Bipolar},
                 {kPadPatchDest + 0, kDestVco1Level},
                 {kPadPatchDest + 1, kDestVco1Level + 1},
                 {kPadPatchDest + 2, kDestVco1Level + 2},
                 {kPadPatchDest + 3, kDestVco1Level + 3}} +
        padDepth(0, 0) + matrix(3, kSourceModWheel, kDestCutoff, -5) +
        Settings{{kFx1Edit1, 64}, {kFx1Edit1 + 1, 64}, {kFx1Edit1 + 4, 64}, {kFx1Edit1 + 5, 64}};
    return settings;
}

// The reference stays valid until static objects are destroyed at exit, so callers can keep it
// without copying the table. Its positions are the ones fixed by the order in build().
const std::vector<FactoryProgram>& dallowFactoryPrograms() {
    static const std::vector<FactoryProgram> programs = build();
    return programs;
}

} // namespace dallow_resources
