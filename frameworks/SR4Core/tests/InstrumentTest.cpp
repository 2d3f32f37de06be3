/*
 * Drives the synthesizer from the host's side, through the plug-in entry and direct calls, with a
 * small callback standing in for a real host. The sound and state tests share one path:
 * makeInstrument builds and prepares an engine, sendMidi or a parameter call changes it, and
 * render pulls audio in blocks. The result is then read from counters and stored values or
 * measured in the samples. The callback's version answer and its list of reported parameters are
 * globals that outlive a test, so a test that depends on them has to set or clear them first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <dlfcn.h>

#include "engine/SR4Strings.h"
#include "engine/SR4Vst.h"

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

namespace {

// An answer of 0 makes VSTPluginMain return null, so a test that lowers this must put it back for
// later tests that call an entry directly.
int gVersionAnswer = 2400;
std::vector<int> gAutomated;

// Opcodes other than the two handled here get 0. For automation only the parameter index is kept;
// the value is dropped, so tests can check which parameter was reported but not what was sent.
long long standInHost(AEffect*, int opcode, int index, long long, void*, float) {
    if (opcode == audioMasterVersion)
        return gVersionAnswer;
    if (opcode == audioMasterAutomate)
        gAutomated.push_back(index);
    return 0;
}

struct InstrumentDeleter {
    // This deletes the effect object itself. An effect that a test closes with effClose must not
    // also be held by this pointer, or it would be destroyed twice.
    void operator()(SR4::CSR4Vst* p) const { delete p; }
};
using InstrumentPtr = std::unique_ptr<SR4::CSR4Vst, InstrumentDeleter>;

// Returns an empty pointer when the entry refuses. The block argument is the prepared size, which
// some tests deliberately exceed when they render.
InstrumentPtr makeInstrument(float rate, int block = 256) {
    gVersionAnswer = 2400;
    AEffect* effect = VSTPluginMain(&standInHost);
    if (!effect)
        return nullptr;
    // The object field is a void pointer, so it is first turned back into AudioEffect and only
    // then cast down. Going straight to the derived class would give a wrong address if the base
    // part did not start at offset zero.
    auto* instrument = static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(effect->object));
    // Rate and block size are set before resume, the order in which a VST 2 host prepares a
    // plug-in, so that processing starts with both known.
    instrument->setSampleRate(rate);
    instrument->setBlockSize(block);
    instrument->resume();
    return InstrumentPtr(instrument);
}

void sendMidi(SR4::CSR4Vst& instrument, uint8_t status, uint8_t d1, uint8_t d2, int delta = 0) {
    VstMidiEvent midi;
    midi.deltaFrames = delta;
    midi.midiData[0] = status;
    midi.midiData[1] = d1;
    midi.midiData[2] = d2;
    // The event, the list and the record around them live on this stack frame, so their addresses
    // are valid only until processEvents returns.
    VstEvent* list[1] = {&midi};
    VstEvents events;
    events.numEvents = 1;
    events.events = list;
    instrument.processEvents(&events);
}

// Renders exactly the requested number of frames and returns the left channel; the right one is
// copied out only on request. Engine state carries over between calls, so a call whose result is
// ignored simply moves time forward.
std::vector<float> render(SR4::CSR4Vst& instrument, int frames, int block = 256,
                          std::vector<float>* right = nullptr) {
    std::vector<float> left(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    for (int done = 0; done < frames; done += block) {
        // The last block may be shorter than the rest: 882 frames in blocks of 64 give 13 full
        // blocks (832 frames) and one of 50.
        const int n = std::min(block, frames - done);
        float* out[2] = {left.data() + done, r.data() + done};
        instrument.processReplacing(nullptr, out, n);
    }
    if (right)
        *right = r;
    return left;
}

// Frequency of the strongest component between lo and hi (Hann window, 0.25 Hz grid).
double spectralPeak(const std::vector<float>& x, double rate, double lo, double hi) {
    // At least two samples are needed, because n - 1 is the divisor in the window.
    const size_t n = x.size();
    std::vector<double> w(n);
    for (size_t i = 0; i < n; ++i)
        w[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n - 1)));
    // Starting below zero lets the first candidate win even in silence, so silent input returns
    // lo. Callers that need proof of sound must check the level separately.
    double best = lo, bestPower = -1.0;
    // A step of 0.25 has an exact binary form, so adding it repeatedly brings no drift and hi
    // itself is tested. The range 380 to 500 means 481 full passes over the samples.
    for (double f = lo; f <= hi; f += 0.25) {
        // This is the Goertzel recurrence: a two-value resonator tuned to f runs over the windowed
        // samples, and its final state gives the squared magnitude at that frequency without a
        // full Fourier transform.
        const double k = 2.0 * std::cos(2.0 * M_PI * f / rate);
        double s1 = 0.0, s2 = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double s = w[i] + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

} // namespace

TEST(SR4Instrument, EntryReturnsAnEffectRecordForAHostThatAnswersItsVersion) {
    gVersionAnswer = 2400;
    AEffect* effect = VSTPluginMain(&standInHost);
    ASSERT_NE(effect, nullptr);
    // The total agrees with the ranges in HostIndexMap: 109 + 64 + 64 + 4 = 241.
    EXPECT_EQ(effect->numParams, 241);
    EXPECT_EQ(effect->numPrograms, 128);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->numInputs, 0);
    EXPECT_EQ(uint32_t(effect->uniqueID),
              uint32_t('V') << 24 | uint32_t('Q') << 16 | uint32_t('S') << 8 | 'R');
    EXPECT_TRUE(effect->flags & effFlagsIsSynth);
    char text[64] = {};
    effect->dispatcher(effect, effGetVendorString, 0, 0, text, 0.0f);
    EXPECT_STREQ(text, "VELMAR");
    // In VST 2 a canDo answer of 1 means yes and -1 means a definite no, while 0 would mean that
    // the plug-in does not know.
    EXPECT_EQ(effect->dispatcher(effect, effCanDo, 0, 0, const_cast<char*>("receiveVstTimeInfo"), 0.0f), 1);
    EXPECT_EQ(effect->dispatcher(effect, effCanDo, 0, 0, const_cast<char*>("offline"), 0.0f), -1);
    VstPinProperties pin;
    // Pins count from 0, so with two outputs index 2 is the first invalid one and must be refused.
    EXPECT_EQ(effect->dispatcher(effect, effGetOutputProperties, 2, 0, &pin, 0.0f), 0);
    EXPECT_EQ(effect->dispatcher(effect, effGetOutputProperties, 1, 0, &pin, 0.0f), 1);
    EXPECT_STREQ(pin.label, "Brasko");
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);

    // Two refusals are checked: a host that reports version 0, and no callback at all.
    gVersionAnswer = 0;
    EXPECT_EQ(VSTPluginMain(&standInHost), nullptr);
    EXPECT_EQ(VSTPluginMain(nullptr), nullptr);
    gVersionAnswer = 2400;
}

TEST(SR4Instrument, InitializeGivesInitProgramEverywhere) {
    auto instrument = makeInstrument(44100.0f);
    ASSERT_TRUE(instrument);
    const auto& all = instrument->AllParam();
    for (const auto& bank : all.banks)
        for (const auto& program : bank.programs)
            ASSERT_STREQ(program.name, "Init Program");
    EXPECT_STREQ(all.editBuffer.name, "Init Program");
    EXPECT_STREQ(all.compareBuffer.name, "Init Program");
    EXPECT_STREQ(all.savedProgram.name, "Init Program");
    EXPECT_EQ(all.editBuffer.category, 13);
    // Read as MIDI notes, 60, 64 and 67 are middle C, E and G, a C major triad.
    EXPECT_EQ(all.editBuffer.chordMemory[60], 127);
    EXPECT_EQ(all.editBuffer.chordMemory[64], 127);
    EXPECT_EQ(all.editBuffer.chordMemory[67], 127);
    EXPECT_EQ(all.editBuffer.fx[0].type, Q7240FourCC("nofx"));
    EXPECT_EQ(all.general[1], -1);
    char name[32];
    instrument->getProgramName(name);
    EXPECT_STREQ(name, "Init Program");
}

// These numbers pin the memory layout, so adding, resizing or reordering a field shows up here.
// Some can be checked against each other: savedProgram starts 1482208 - 1480768 = 1440 bytes after
// compareBuffer, exactly one program record.
TEST(SR4Instrument, RecordSizesAndOffsets) {
    EXPECT_EQ(sizeof(SR4::tagSR4ProgParam), 1440u);
    EXPECT_EQ(sizeof(SR4::tagSR4BankParam), 184384u);
    EXPECT_EQ(sizeof(SR4::tagSR4GlobalParam), 4224u);
    EXPECT_EQ(sizeof(SR4::tagSR4AllParam), 1483744u);
    EXPECT_EQ(sizeof(SQ7240FxProgramParam), 296u);
    EXPECT_EQ(offsetof(SR4::tagSR4ProgParam, params), 944u);
    // Adding one slot to the start of fx gives the start of the second slot, so fx begins at 352.
    // The second slot then ends at 648 + 296 = 944, where params begins.
    EXPECT_EQ(offsetof(SR4::tagSR4ProgParam, fx) + sizeof(SQ7240FxProgramParam), 648u);
    EXPECT_EQ(offsetof(SR4::tagSR4GlobalParam, editor), 2532u);
    EXPECT_EQ(offsetof(SR4::tagSR4AllParam, savedProgram), 1482208u);
    EXPECT_EQ(offsetof(SR4::tagSR4AllParam, compareBuffer), 1480768u);
}

TEST(SR4Instrument, HostIndexMap) {
    using SR4::CSR4Params;
    // The cases take the first and last host index of each kind and the values just outside. For
    // example, 172 is the last of kind 1, since 172 - 109 = 63, and 173 starts kind 2 at 0.
    struct Case {
        int universal, kind, index;
    } cases[] = {{0, 0, 0},    {108, 0, 108}, {109, 1, 0}, {172, 1, 63},  {173, 2, 0},
                 {236, 2, 63}, {237, 3, 0},   {240, 3, 3}, {241, -1, -1}, {-1, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CSR4Params::ConvertUnivToIndivType(c.universal), c.kind) << c.universal;
        EXPECT_EQ(CSR4Params::ConvertUnivToIndivIndex(c.universal), c.index) << c.universal;
        // An invalid host index has no kind to convert back, so the round trip is checked only for
        // real parameters.
        if (c.kind >= 0) {
            EXPECT_EQ(CSR4Params::ConvertIndivToUnivIndex(c.kind, c.index), c.universal);
        }
    }
    EXPECT_EQ(CSR4Params::ConvertIndivToUnivIndex(4, 0), -1);
    EXPECT_FALSE(CSR4Params::IsVstParameter(3, 1)); // misc values are no host parameters
    EXPECT_TRUE(CSR4Params::IsVstParameter(1, 0));
    // Index 7 lies within the 0 to 63 span of kind 1 and is still refused, so being in range is
    // not enough to make a value a host parameter.
    EXPECT_FALSE(CSR4Params::IsVstParameter(1, 7));
}

TEST(SR4Instrument, ConversionsBetweenIntegerAndStoredForms) {
    using SR4::CSR4Params;
    // Master Tune: 440 Hz is 44,000 and 0.5001, and converts back to 44,000.
    const float tune = CSR4Params::ConvertIntToFloatValue(4, 0, 44000);
    EXPECT_NEAR(tune, 0.5001f, 1e-6f);
    EXPECT_EQ(CSR4Params::ConvertFloatToIntValue(4, 0, tune), 44000);
    // MG 1 Times: 1000 is float 1.0 (times "01"), 0 is float 0.0 (times "16").
    EXPECT_FLOAT_EQ(CSR4Params::ConvertIntToFloatValue(0, 48, 1000), 1.0f);
    EXPECT_FLOAT_EQ(CSR4Params::ConvertIntToFloatValue(0, 48, 0), 0.0f);
    CSR4TG tg;
    tg.SetProgParameter(48, 1.0f, 0);
    EXPECT_FLOAT_EQ(tg.ProgParam(48).current, 1.0f);
    // The stored value runs backwards against the result: 0.0 ends up as 16 in the tone generator,
    // and 1.0 as 1.
    tg.SetProgParameter(48, 0.0f, 0);
    EXPECT_FLOAT_EQ(tg.ProgParam(48).current, 16.0f);
    // Audition Riff 200 is stored as 91.
    EXPECT_FLOAT_EQ(CSR4Params::ConvertIntToFloatValue(3, 1, 200), 91.0f);
    // Virtual Patch Src MIDI 1 CC: -1 is 0.0, 95 is 1.0.
    EXPECT_FLOAT_EQ(CSR4Params::ConvertIntToFloatValue(4, 6, -1), 0.0f);
    EXPECT_FLOAT_EQ(CSR4Params::ConvertIntToFloatValue(4, 6, 95), 1.0f);
    // VCO 1 Semitone by the formulas: 600 is +00 (0.5); the step to +01 lies between 612 and 613.
    const float half = CSR4Params::ConvertIntToFloatValue(0, 2, 600);
    EXPECT_FLOAT_EQ(half, 0.5f);
    EXPECT_FLOAT_EQ(CSR4Params::ConvertIntToFloatValue(0, 2, 612), 0.5f);
    // The expected values fit rounding to the nearest of 48 steps over 0 to 1200: 612 * 48 / 1200
    // = 24.48 gives 24, which is 0.5, while 613 gives 24.52 and so 25.
    EXPECT_FLOAT_EQ(CSR4Params::ConvertIntToFloatValue(0, 2, 613), 25.0f / 48.0f);
    EXPECT_FLOAT_EQ(CSR4Params::ConvertIntToFloatValue(0, 2, 625), 25.0f / 48.0f);
}

TEST(SR4Instrument, HeldA4PeaksAt440HzAtEveryRate) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        auto instrument = makeInstrument(rate);
        ASSERT_TRUE(instrument);
        sendMidi(*instrument, 0x90, 69, 100);
        render(*instrument, int(rate * 0.2f)); // let the envelope settle
        // One second of sound separates frequencies about 1 Hz apart, which matches the tolerance
        // below.
        const auto held = render(*instrument, int(rate));
        float peak = 0.0f;
        for (float v : held)
            peak = std::max(peak, std::fabs(v));
        // The level is checked first because spectralPeak returns a frequency even for silence.
        EXPECT_GT(peak, 0.01f) << rate;
        EXPECT_NEAR(spectralPeak(held, rate, 380.0, 500.0), 440.0, 1.0) << rate;
    }
}

TEST(SR4Instrument, MasterTuneMovesA4ToTheNewPitch) {
    for (double hz : {440.0, 444.0, 432.5}) {
        auto instrument = makeInstrument(48000.0f);
        ASSERT_TRUE(instrument);
        // The integer form counts hundredths of a hertz, so 432.5 Hz becomes 43250. Rounding keeps
        // a product just under a whole number from losing one unit.
        instrument->SetGlobalParameter(4, 0, int(std::lround(hz * 100.0)));
        sendMidi(*instrument, 0x90, 69, 100);
        render(*instrument, 9600);
        const auto held = render(*instrument, 48000);
        EXPECT_NEAR(spectralPeak(held, 48000.0, 400.0, 480.0), hz, 0.75) << hz;
    }
}

TEST(SR4Instrument, TwoEnginesAtDifferentRatesPlayInTune) {
    auto a = makeInstrument(44100.0f);
    auto b = makeInstrument(96000.0f);
    sendMidi(*a, 0x90, 69, 100);
    sendMidi(*b, 0x90, 69, 100);
    render(*a, 8820);
    render(*b, 19200);
    // Interleave renders so that neither engine's tables can disturb the other's.
    std::vector<float> la, lb;
    // 2205 frames at 44.1 kHz and 4800 at 96 kHz are both 50 ms, so 20 turns collect one second
    // from each engine.
    for (int i = 0; i < 20; ++i) {
        auto pa = render(*a, 2205);
        auto pb = render(*b, 4800);
        la.insert(la.end(), pa.begin(), pa.end());
        lb.insert(lb.end(), pb.begin(), pb.end());
    }
    EXPECT_NEAR(spectralPeak(la, 44100.0, 400.0, 480.0), 440.0, 1.0);
    EXPECT_NEAR(spectralPeak(lb, 96000.0, 400.0, 480.0), 440.0, 1.0);
}

TEST(SR4Instrument, TempoIsClampedInto20To400) {
    auto instrument = makeInstrument(44100.0f);
    struct Case {
        float host, expected;
    } cases[] = {{10.0f, 20.0f}, {999.0f, 400.0f}, {133.0f, 133.0f}};
    for (const auto& c : cases) {
        instrument->SetHostTempo(c.host);
        // A short render runs between setting and reading, so the clamped value has to hold in
        // both the instrument and its tone generator once audio has been processed.
        render(*instrument, 64);
        EXPECT_FLOAT_EQ(instrument->GetHostTempo(), c.expected);
        EXPECT_FLOAT_EQ(instrument->TG()->m_fTempo, c.expected);
    }
}

TEST(SR4Instrument, ProgramChangeRampsTwentyPlusTwentyMilliseconds) {
    // Blocks of 48 frames are 1 ms at this rate, so each 20 ms step of 960 frames ends exactly on
    // a block boundary.
    auto instrument = makeInstrument(48000.0f, 48);
    // The first change after construction is not muted.
    sendMidi(*instrument, 0xC0, 3, 0);
    EXPECT_EQ(instrument->TGMuteState(), 0);
    render(*instrument, 480, 48);
    // The second is: 960 frames muted with the old values, then 960 more.
    sendMidi(*instrument, 0xC0, 4, 0);
    EXPECT_EQ(instrument->TGMuteState(), 1);
    EXPECT_EQ(instrument->TGMuteCount(), 960);
    // 912 frames are 19 of the 20 blocks, so the state must still be unchanged; the next single
    // block completes the step.
    render(*instrument, 912, 48);
    EXPECT_EQ(instrument->TGMuteState(), 1);
    render(*instrument, 48, 48);
    EXPECT_EQ(instrument->TGMuteState(), 2);
    render(*instrument, 912, 48);
    EXPECT_EQ(instrument->TGMuteState(), 2);
    render(*instrument, 48, 48);
    EXPECT_EQ(instrument->TGMuteState(), 0);
    EXPECT_EQ(instrument->getProgram(), 4);
}

TEST(SR4Instrument, ProgramChangeHoldsToneGeneratorValuesUntilStepOneEnds) {
    auto instrument = makeInstrument(44100.0f, 64);
    // This change only uses up the unmuted first one, so that the next change goes through the
    // muted steps.
    sendMidi(*instrument, 0xC0, 1, 0);
    render(*instrument, 64, 64);
    sendMidi(*instrument, 0xC0, 2, 0);
    // Master Volume is forced to 0 during step 1 and comes back at its release.
    EXPECT_FLOAT_EQ(instrument->TG()->ProgParam(kMasterVolume).current, 0.0f);
    // 882 frames are 20 ms at 44.1 kHz, the whole of step one.
    render(*instrument, 882, 64);
    EXPECT_FLOAT_EQ(instrument->TG()->ProgParam(kMasterVolume).current, 1.0f);
}

TEST(SR4Instrument, EffectSwitchOffCountsDownFourSecondsThenResetsOnce) {
    auto instrument = makeInstrument(44100.0f, 512);
    instrument->setParameter(109, 1.0f); // effect 1 off
    EXPECT_FALSE(instrument->IsFxActive(0));
    // 20 / 5 gives four seconds, and the mask rounds down to a multiple of 16. Here 176400 is 16 *
    // 11025 already, so the mask changes nothing.
    const int countdown = int(44100.0f * 20.0f / 5.0f) & ~15;
    EXPECT_EQ(countdown, 176400);
    EXPECT_EQ(instrument->FxReleaseCountdown(0), countdown);
    // 176128 is 344 full blocks of 512 and leaves 272 frames on the counter.
    render(*instrument, 176128, 512);
    EXPECT_EQ(instrument->FxReleaseCountdown(0), 176400 - 176128);
    // This block is longer than the 272 frames left. The counter must land on -1, its idle value,
    // and not on 272 - 512.
    render(*instrument, 512, 512);
    EXPECT_EQ(instrument->FxReleaseCountdown(0), -1);
    instrument->setParameter(109, 0.0f);
    EXPECT_TRUE(instrument->IsFxActive(0));
}

TEST(SR4Instrument, GlobalEffectSwitchOffStopsRenderingAndCounting) {
    auto instrument = makeInstrument(44100.0f, 512);
    instrument->setParameter(109, 1.0f);
    instrument->SetGlobalParameter(SR4::kKindHost, 1, 0);
    EXPECT_FALSE(instrument->IsFxGlobalOn(0));
    // Read after the global switch, so the comparison covers only what rendering does to the
    // counter.
    const int before = instrument->FxReleaseCountdown(0);
    render(*instrument, 4096, 512);
    EXPECT_EQ(instrument->FxReleaseCountdown(0), before);
}

TEST(SR4Instrument, HostSetParameterIsNotEchoedButOwnChangesAreReported) {
    auto instrument = makeInstrument(44100.0f);
    // Earlier tests may have left entries in this shared list.
    gAutomated.clear();
    instrument->setParameter(24, 0.25f);
    EXPECT_TRUE(gAutomated.empty());
    EXPECT_FLOAT_EQ(instrument->getParameter(24), 0.25f);
    // Kind 0 maps straight onto the host index, so a change to its parameter 24 is reported as 24.
    instrument->SetProgParameter(0, 24, 500, false);
    ASSERT_EQ(gAutomated.size(), 1u);
    EXPECT_EQ(gAutomated[0], 24);
}

TEST(SR4Instrument, AccumulatingRenderSplitsBlocksLargerThanPrepared) {
    auto instrument = makeInstrument(44100.0f, 64);
    sendMidi(*instrument, 0x90, 60, 100);
    // process adds to the output buffers, so they have to start at zero for the energy to come
    // from the instrument alone.
    std::vector<float> left(1000, 0.0f), right(1000, 0.0f);
    float* out[2] = {left.data(), right.data()};
    instrument->process(nullptr, out, 1000);
    float energy = 0.0f;
    for (float v : left)
        energy += v * v;
    EXPECT_GT(energy, 0.0f);
}

TEST(SR4Instrument, DisplayTextsOfProgramParameters) {
    using SR4::CSR4Strings;
    const int none[4] = {1, 2, 16, 17};
    // List parameters store their choice as position over last position: 11 / 159 picks entry 11
    // and 17 / 35 entry 17. The texts are compared exactly, padding spaces included.
    struct Case {
        int index;
        float value;
        const char* text;
    } cases[] = {{48, 1.0f, "01"},
                 {48, 0.0f, "16"},
                 {0, 0.5f, "+  0.0"},
                 {0, 0.0f, "-100.0"},
                 {26, 0.25f, "-2.50"},
                 {27, 1.0f, "150.0"},
                 {88, 1.0f, "128"},
                 {89, 0.0f, " 1"},
                 {2, 0.5f, "+ 0"},
                 {58, 1.0f, "POLY"},
                 {93, 0.5f, "CENTER"},
                 {64, 11.0f / 159.0f, "CC 2:Breath"},
                 {64, 25.0f / 159.0f, "VCF EG (+) * CC 2:Breath"},
                 {64, 113.0f / 159.0f, "MG 2 (+) * PitchBend"},
                 {72, 17.0f / 35.0f, "VCF Cutoff"}};
    for (const auto& c : cases)
        EXPECT_EQ(CSR4Strings::ProgParameterDisplay(c.index, c.value, none), c.text) << c.index;
    const int unassigned[4] = {-1, -1, -1, -1};
    EXPECT_EQ(CSR4Strings::ProgParameterDisplay(64, 11.0f / 159.0f, unassigned), "No Assign");

    auto instrument = makeInstrument(44100.0f);
    char text[16];
    instrument->getParameterName(64, text);
    EXPECT_STREQ(text, "Virtual");
    // Host indices end at 240, so 241 is the first without a name.
    instrument->getParameterName(241, text);
    EXPECT_STREQ(text, "Unknown");
    EXPECT_EQ(instrument->GetParameterName(1, 0), "FX1 ON/OFF");
    instrument->getParameterDisplay(109, text);
    EXPECT_STREQ(text, "ON");
}

TEST(SR4Instrument, BlocksOfAnySizeRenderTheSameSound) {
    // Larger than prepared, tiny and odd sizes all render without touching past their buffers.
    std::vector<float> reference;
    // 64 has to come first, because the first pass supplies the reference for the others.
    for (int block : {64, 1, 3, 5000}) {
        // Each block size gets a fresh engine, since voices and effects carry state from one
        // render to the next.
        auto instrument = makeInstrument(44100.0f, 64);
        sendMidi(*instrument, 0x90, 57, 100);
        const auto left = render(*instrument, 10000, block);
        if (reference.empty()) {
            reference = left;
            continue;
        }
        // 97 shares no factor with 64, so the compared frames fall on every position within a
        // reference block, its edges included.
        for (size_t i = 0; i < left.size(); i += 97)
            ASSERT_NEAR(left[i], reference[i], 1e-4f) << "block " << block << " frame " << i;
    }
}

TEST(SR4Instrument, SwapEffectExchangesTheTwoSlots) {
    auto instrument = makeInstrument(44100.0f);
    instrument->setParameter(109 + 15, 0.5f); // effect 1 becomes the decimator slot
    render(*instrument, 4096);
    EXPECT_EQ(instrument->GetFxTypeIndex(0), 9);
    EXPECT_EQ(instrument->GetFxTypeIndex(1), 0);
    // Nothing is rendered after the swap, so the new types and values must be readable at once.
    instrument->SwapEffect();
    EXPECT_EQ(instrument->GetFxTypeIndex(0), 0);
    EXPECT_EQ(instrument->GetFxTypeIndex(1), 9);
    EXPECT_FLOAT_EQ(instrument->AllParam().editBuffer.fx[1].params[13], 1.0f); // slot number travels in 13
    EXPECT_FLOAT_EQ(instrument->GetCurrentDModValue(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(instrument->GetCurrentDModValue(1, 7), 0.0f);
}

TEST(SR4Instrument, ExtremeRatesRenderFiniteSound) {
    for (float rate : {4000.0f, 192000.0f}) {
        auto instrument = makeInstrument(rate);
        // A requested rate of 4000 is raised to 8000, while 192000 is kept.
        EXPECT_EQ(instrument->getSampleRate(), std::max(rate, 8000.0f));
        instrument->setParameter(25, 1.0f); // full resonance
        sendMidi(*instrument, 0x90, 100, 127);
        sendMidi(*instrument, 0x90, 20, 127);
        // The length follows the rate actually in use, so it is half a second even where the
        // request was raised.
        const auto left = render(*instrument, int(instrument->getSampleRate()) / 2);
        for (float v : left)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 0.75f) << rate;
    }
}

TEST(SR4Instrument, FrameworkLibraryExportsBothEntries) {
    // RTLD_NOW resolves the library's functions at load, so a missing one fails here and not in
    // the middle of the test. RTLD_LOCAL keeps its symbols out of later global lookups.
    void* library = dlopen(SR4CORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "VSTPluginMain"), nullptr);
    using Create = AEffect* (*)(audioMasterCallback);
    auto create = reinterpret_cast<Create>(dlsym(library, "CreateSR4Instance"));
    ASSERT_NE(create, nullptr);
    AEffect* effect = create(&standInHost);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->numPrograms, 128);
    EXPECT_EQ(effect->numParams, SR4::kNumHostParams);
    // The effect must be closed before dlclose, because the dispatcher's code lives in the
    // library.
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    dlclose(library);
}

TEST(SR4Instrument, VelocityThroughAPatchToTheVcaGainSetsTheLevel) {
    auto instrument = makeInstrument(48000.0f);
    ASSERT_TRUE(instrument);
    // Returns the RMS level of one note: 0.1 s is skipped for the attack, 0.2 s is measured, and
    // after note-off a full second is rendered so that the tail does not leak into the next
    // measurement.
    auto level = [&](int velocity) {
        sendMidi(*instrument, 0x90, 60, uint8_t(velocity));
        render(*instrument, 4800);
        const auto held = render(*instrument, 9600);
        sendMidi(*instrument, 0x80, 60, 0);
        render(*instrument, 48000);
        double sum = 0.0;
        for (float v : held)
            sum += double(v) * v;
        return std::sqrt(sum / double(held.size()));
    };
    // One VCO, so that no beating between detuned oscillators moves the level.
    for (int vcoLevel : {7, 11, 15})
        instrument->SetProgParameter(0, vcoLevel, 0, false);
    // Without a route the velocity leaves the level alone.
    const double plainSoft = level(30), plainHard = level(127);
    EXPECT_NEAR(plainSoft / plainHard, 1.0, 0.05);
    // Patch 1 (bipolar velocity) to the VCA gain at intensity +0.5.
    instrument->SetProgParameter(0, 72, 20, false);
    instrument->SetProgParameter(0, 80, 500, false);
    const double soft = level(30), hard = level(127);
    EXPECT_GT(hard / soft, 2.0);
}
