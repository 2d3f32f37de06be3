/*
 * Turns normalised parameter values from 0 to 1 into bytes of the tone generator's edit program,
 * and renders its sound through two effects. SetFloatParameter rounds a value to a step of its
 * row, keeps it in values_, and passes it to an effect, to the master volume or to apply_, which
 * writes program bytes or sends a MIDI event. Descriptions and texts come from the same row table,
 * except for the effect rows, which ask the effect itself. For audio, ProcessEvents hands over the
 * messages, then ProcessReplacing runs tone generator, 16-bit effects and post-processing block by
 * block. The constructor puts the defaults into values_ alone; they reach the tone generator when
 * they are set.
 */
#include "Fornel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "SXFornelSampleLibrary.h"

namespace velmar::sorvik::plugin::fornel {

namespace {

// Indexed directly by the step of row 37, so it needs exactly the 21 entries that row has steps.
constexpr const char* kWaveforms[] = {"Triangle 0", "Triangle 90", "Triangle Rand", "Saw 0", "Saw 180", "Square",
                                      "Sine", "Guitar", "Expo Triangle", "Expo Saw Dn", "Expo Saw Up",
                                      "4 Step Triangle", "6 Step Triangle", "4 Step Saw", "6 Step Saw",
                                      "Random 1 (S/H)", "Random 2 (S/H)", "Random 3 (S/H)", "Random 4 (Vec)",
                                      "Random 5 (Vec)", "Random 6 (Vec)"};
// Indexed by the step of row 10; kLfoNotes below serves row 41 in the same way. Both rows have 8
// steps.
constexpr const char* kDelayNotes[] = {"32T", "32", "16T", "16", "8T", "8", "4T", "4"};
constexpr const char* kLfoNotes[] = {"16", "8T", "8", "4T", "4", "2T", "2", "1"};
// Row 4 starts at -2, so step 2 is octave 0. The blank before the 0 keeps the texts equally wide.
constexpr const char* kOctaves[] = {"-2", "-1", " 0", "+1"};

// Longer text comes back whole. The test also keeps the unsigned subtraction from wrapping round.
std::string rightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Zero gets no sign: at width 3, 5 gives " +5" and 0 gives "  0".
std::string signedText(int v, size_t width) {
    return rightAligned(v > 0 ? "+" + std::to_string(v) : std::to_string(v), width);
}

// "OSC DELAY TIME": 0-50 by 2, 60-200 by 10, 250-1,000 by 50, 1,100-5,000 by 100, KeyOff.
std::string delayText(int step) {
    // Each branch counts from the first step of its own range: step 26 is 60 ms, 41 is 250, 57 is
    // 1,100 and 96 is 5,000. Step 97, the last, is KeyOff.
    int ms;
    if (step <= 25)
        ms = 2 * step;
    else if (step <= 40)
        ms = 60 + 10 * (step - 26);
    else if (step <= 56)
        ms = 250 + 50 * (step - 41);
    else if (step <= 96)
        ms = 1100 + 100 * (step - 57);
    else
        return rightAligned("KeyOff", 7);
    return rightAligned(std::to_string(ms), 7);
}

// "PITCH EG INT": by 0.01 up to 0.50, by 0.05 up to 1.00, by 0.2 up to 12.0.
std::string depthText(int v) {
    // The sign is printed separately, because the whole part of a small negative depth is 0 and
    // would lose it. A v of -55 gives 50 + 5 * 5 = 75 hundredths, shown as -0.75.
    const int a = std::abs(v);
    char text[16];
    if (a <= 60)
        std::snprintf(text, sizeof text, "%s%d.%02d", v < 0 ? "-" : v > 0 ? "+" : "",
                      a <= 50 ? a / 100 : (50 + 5 * (a - 50)) / 100, a <= 50 ? a % 100 : (50 + 5 * (a - 50)) % 100);
    else {
        // Counts in tenths from 1.0 at 60: 61 gives 12, shown as +1.2, and 115 gives 120, shown as
        // +12.0.
        const int tenths = 10 + 2 * (a - 60);
        std::snprintf(text, sizeof text, "%s%d.%d", v < 0 ? "-" : "+", tenths / 10, tenths % 10);
    }
    return rightAligned(text, 5);
}

} // namespace

// The position of a row is its parameter index, and the other methods use these numbers literally,
// so inserting a row means renumbering their cases. In each row steps equals maximum - minimum +
// 1. The last field is a step, not a value: OSC TRANSPOSE has default step 12, which is -12 + 12 =
// 0.
const std::array<Fornel::Row, Fornel::kParameterCount>& Fornel::Rows() {
    static const std::array<Row, kParameterCount> rows = {{
        {"OSC PCM", 63, 0, 62, 0},
        {"OSC CH 1 LEVEL", 128, 0, 127, 127},
        {"OSC CH 2 LEVEL", 128, 0, 127, 127},
        {"OSC CH 3 LEVEL", 128, 0, 127, 127},
        {"OSC OCTAVE", 4, -2, 1, 2},
        {"OSC TRANSPOSE", 25, -12, 12, 12},
        {"OSC TUNE", 199, -99, 99, 99},
        {"OSC DETUNE", 100, 0, 99, 0},
        {"OSC DLY BPMSYNC", 2, 0, 1, 0},
        {"OSC DELAY TIME", 98, 0, 97, 0},
        {"OSC BASE NOTE", 8, 0, 7, 0},
        {"OSC DELAY TIMES", 16, 0, 15, 0},
        {"PORTAMENTO", 128, 0, 127, 0},
        {"PITCH BENDRANGE", 73, -60, 12, 60},
        {"PITCH EG INT", 231, -115, 115, 115},
        {"PITCH LFO DEPTH", 231, -115, 115, 115},
        {"PITCH EG SL", 199, -99, 99, 99},
        {"PITCH EG AT", 100, 0, 99, 0},
        {"PITCH EG AL", 199, -99, 99, 99},
        {"PITCH EG DT", 100, 0, 99, 0},
        {"PITCH EG RT", 100, 0, 99, 0},
        {"PITCH EG RL", 199, -99, 99, 99},
        {"OUTPUT VOLUME", 128, 0, 127, 127},
        {"AMP VELOCITY INT.", 199, -99, 99, 99},
        {"AMP LFO DEPTH", 199, -99, 99, 99},
        {"AMP EG AT", 100, 0, 99, 0},
        {"AMP EG DT", 100, 0, 99, 0},
        {"AMP EG SL", 100, 0, 99, 99},
        {"AMP EG RT", 100, 0, 99, 0},
        {"FILTER CUTOFF", 100, 0, 99, 99},
        {"FILTER RESO", 100, 0, 99, 0},
        {"FILTER EG INT", 199, -99, 99, 99},
        {"FILTER LFODEPTH", 199, -99, 99, 99},
        {"FILTER EG AT", 100, 0, 99, 0},
        {"FILTER EG DT", 100, 0, 99, 0},
        {"FILTER EG SL", 100, 0, 99, 99},
        {"FILTER EG RT", 100, 0, 99, 0},
        {"LFO WAVEFORM", 21, 0, 20, 0},
        {"LFO KEY SYNC", 2, 0, 1, 0},
        {"LFO BPM SYNC", 2, 0, 1, 0},
        {"LFO FREQUENCY", 100, 0, 99, 0},
        {"LFO BASE NOTE", 8, 0, 7, 0},
        {"LFO FADE IN", 100, 0, 99, 0},
        {"EFFECT1 TYPE", 100, 0, 99, 0},
        {"EFFECT1 SWITCH", 2, 0, 1, 0},
        {"EFFECT1 EDIT 1", 128, 0, 127, 0},
        {"EFFECT1 EDIT 2", 128, 0, 127, 0},
        {"EFFECT2 TYPE", 100, 0, 99, 0},
        {"EFFECT2 SWITCH", 2, 0, 1, 0},
        {"EFFECT2 EDIT 1", 128, 0, 127, 0},
        {"EFFECT2 EDIT 2", 128, 0, 127, 0},
        {"MASTER VOLUME", 128, 0, 127, 127},
        {"VOICE MODE", 2, 0, 1, 0},
        {"SINGLE TRIGGER", 2, 0, 1, 0},
        {"LEGATO", 2, 0, 1, 0},
        {"MODULATION", 128, 0, 127, 0},
        {"PITCH BEND", 16384, 0, 16383, 8192},
        {"DAMPER", 128, 0, 127, 0},
    }};
    return rows;
}

// Gives an empty text for unknown indexes and for the effect rows, whose texts depend on the
// effect and come from GetParameterDisplay.
std::string Fornel::StepText(int index, int step) {
    if (index < 0 || index >= kParameterCount || (index >= kFirstEffectRow && index <= kLastEffectRow))
        return {};
    const Row& row = Rows()[size_t(index)];
    // The clamp keeps the array lookups below in range for any step a caller passes.
    step = std::clamp(step, 0, row.steps - 1);
    const int v = row.minimum + step;
    switch (index) {
    case 0: return SXFornelSampleLibrary::names()[size_t(step)];
    case 4: return kOctaves[step];
    case 5: case 6: case 13: case 16: case 18: case 21: case 23: case 24: case 31: case 32: return signedText(v, 3);
    case 8: case 38: case 39: return step ? "On" : "Off";
    case 9: return delayText(step);
    case 10: return kDelayNotes[step];
    // The stored value counts from 0, the text from 1: 0 to 15 reads as 1 to 16.
    case 11: return rightAligned(std::to_string(v + 1), 2);
    case 14: case 15: return depthText(v);
    case 37: return kWaveforms[step];
    case 41: return kLfoNotes[step];
    case 52: return step ? "Mono" : "Poly";
    case 53: case 54: return step ? "Yes" : "No";
    // The centre 8192 reads as 0, and the ends as -8192 and +8191.
    case 56: return signedText(v - 8192, 5);
    // Rows that end up here have a minimum of 0, so the width needs no room for a sign.
    default: return rightAligned(std::to_string(v), row.maximum >= 100 ? 3 : 2);
    }
}

Fornel::Fornel() : tg_(std::make_unique<FornelTG>()) {
    // The work buffers get their full size here, so rendering does not allocate.
    for (int s = 0; s < 2; ++s) {
        effects_.push_back(std::make_unique<cadrix::effects::CadrixMultiEffector>());
        work_[s].assign(kMaxFrames, 0);
        float_[s].assign(kMaxFrames, 0.0f);
    }
    // The default step in normalised form: 12 of 25 steps gives 12 / 24 = 0.5. A row needs at
    // least two steps, or this divides by 0.
    for (int i = 0; i < kParameterCount; ++i)
        values_[size_t(i)] = float(Rows()[size_t(i)].defaultStep) / float(Rows()[size_t(i)].steps - 1);
    // The fixed settings: three oscillators, and the envelope levels no parameter sets.
    uint8_t* p = tg_->EditProgram(0);
    p[59] = 3;
    for (int n = 0; n < 3; ++n) {
        // apply_ uses none of the oscillator offsets set in this loop, so a later parameter change
        // does not restore them if they are left out.
        uint8_t* o = p + FornelTG::OscOffset(n);
        o[127] = 0, o[129] = 99, o[132] = 0;
        o[95] = 0, o[97] = 99, o[100] = 0, o[103] = 0;
        o[51] = 30;
    }
}

Fornel::~Fornel() = default;

// Returns the value rounded to its step, not the one passed in: 0.3 set on a two-step row reads
// back as 0.
float Fornel::GetFloatParameter(int index) const noexcept {
    return index >= 0 && index < kParameterCount ? values_[size_t(index)] : 0.0f;
}

void Fornel::SetFloatParameter(int index, float value) noexcept {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (index < 0 || index >= kParameterCount || !(value >= 0.0f && value <= 1.0f))
        return;
    const Row& row = Rows()[size_t(index)];
    // Rounds to the nearest step: 0.52 on 25 steps gives 12.48 + 0.5, cut to 12, and is kept as
    // 0.5.
    const int step = int(value * float(row.steps - 1) + 0.5f);
    const float quantised = float(step) / float(row.steps - 1);
    values_[size_t(index)] = quantised;
    if (index >= kFirstEffectRow && index <= kLastEffectRow) {
        // SetProgFxParameter counts slots from 1. Rows 43 to 46 are parameters 0 to 3 of slot 1,
        // rows 47 to 50 the same of slot 2. The unrounded value is passed because the effect has
        // ranges of its own.
        const int slot = index < 47 ? 1 : 2;
        SetProgFxParameter(slot, (index - kFirstEffectRow) % 4, value);
        return;
    }
    if (index == 51) {
        // 0.5 is a factor of 1, and full travel doubles it.
        tg_->masterVolume = 2.0f * value;
        return;
    }
    // Back to the row's own units: 0.5 on -12 to 12 gives -12 + 12 = 0. The cast acts on a number
    // that is not negative, so adding 0.5 rounds correctly even in rows with a negative minimum.
    apply_(index, row.minimum + int(quantised * float(row.maximum - row.minimum) + 0.5f));
}

// The value is not range-checked here, so callers must pass 0 to 1. Slots out of range and
// parameters without a description are ignored.
void Fornel::SetProgFxParameter(int slot, int parameter, float value) noexcept {
    if (slot < 1 || slot > int(effects_.size()))
        return;
    auto* param = effects_[size_t(slot - 1)]->getParameterIF();
    const auto* d = param->getParameterDescription(parameter);
    if (!d)
        return;
    const int32_t v = d->minimum + int32_t(value * float(d->maximum - d->minimum) + 0.5f);
    effects_[size_t(slot - 1)]->SetParameter(uint64_t(parameter), v);
}

// Spreads the oscillators around the tuning: with tune_ 10 and detune_ 5 they get 10, 5 and 15.
// Both members are needed for each result, so a change to either rewrites all three.
void Fornel::writeTunes_() noexcept {
    uint8_t* p = tg_->EditProgram(0);
    const int tunes[3] = {tune_, tune_ - detune_, tune_ + detune_};
    for (int n = 0; n < 3; ++n) {
        uint8_t* o = p + FornelTG::OscOffset(n);
        // The sum can reach 198 either way, too much for a signed byte, so it is stored as 16
        // bits, high byte first: -5 becomes 0xFF, 0xFB.
        o[35] = uint8_t(uint16_t(int16_t(tunes[n])) >> 8);
        o[36] = uint8_t(uint16_t(int16_t(tunes[n])) & 0xFF);
    }
}

// Takes a value in the row's own units and stores it in one of three ways: through the byte table,
// through a case for packed, paired or program-wide bytes, or as a MIDI event for the performance
// controls.
void Fornel::apply_(int index, int value) noexcept {
    uint8_t* p = tg_->EditProgram(0);
    auto all = [p](int offset, uint8_t byte) {
        for (int n = 0; n < 3; ++n)
            p[FornelTG::OscOffset(n) + offset] = byte;
    };
    // Changes the masked bits and keeps the rest, since several parameters share a byte. At offset
    // 12, sync on, base note 4 and times 7 combine to 0x80 + 0x40 + 0x07 = 0xC7.
    auto bits = [p](int offset, uint8_t mask, uint8_t set) {
        for (int n = 0; n < 3; ++n) {
            uint8_t& b = p[FornelTG::OscOffset(n) + offset];
            b = uint8_t((b & ~mask) | (set & mask));
        }
    };
    auto mode = [p](uint8_t mask, bool on) { p[16] = uint8_t(on ? p[16] | mask : p[16] & ~mask); };
    // Negative values become two's complement, so -12 is stored as 0xF4. The pitch bend does not
    // fit a byte and uses value instead.
    const uint8_t b = uint8_t(value);
    // The offset within an oscillator block for each row up to 42, written to all three
    // oscillators; -1 leaves the row to the switch.
    static constexpr int kBytes[] = {
        -1, -1, -1, -1, 33, 34, -1, -1, -1, -1, -1, -1, -1, -1, 40, 43, -1, -1, -1, -1, -1, -1, 117, 118, 121, 128,
        130, -1, 134, 65, 59, 71, 73, 96, 98, -1, 102, -1, -1, -1, 14, -1, 17};
    // The size test must come first, as rows from 51 up lie beyond the table.
    if (index < int(std::size(kBytes)) && kBytes[index] >= 0) {
        all(kBytes[index], b);
        return;
    }
    switch (index) {
    // The number is stored in the program and also handed to the tone generator for each
    // oscillator.
    case 0:
        for (int n = 0; n < 3; ++n) {
            p[FornelTG::OscOffset(n)] = uint8_t(value >> 8);
            p[FornelTG::OscOffset(n) + 1] = uint8_t(value & 0xFF);
            tg_->SetMultiSound(0, n, 0, value);
        }
        break;
    case 1: case 2: case 3: p[FornelTG::OscOffset(index - 1) + 3] = b; break;
    case 6: tune_ = value, writeTunes_(); break;
    case 7: detune_ = value, writeTunes_(); break;
    case 8: bits(12, 0x80, value ? 0x80 : 0); break;
    // The first oscillator stays undelayed and the other two share the delay. The byte is the step
    // of the row, not milliseconds.
    case 9:
        p[FornelTG::OscOffset(0) + 8] = 0;
        p[FornelTG::OscOffset(1) + 8] = b;
        p[FornelTG::OscOffset(2) + 8] = b;
        break;
    case 10: bits(12, 0x70, uint8_t(value << 4)); break;
    case 11: bits(12, 0x0F, b); break;
    // A time of 0 also clears the switch bit, so portamento is off rather than merely short.
    case 12: all(46, b), bits(45, 0x01, value > 0 ? 1 : 0); break;
    // One range serves both directions, the second byte negated: 2 is stored as 2 and -2.
    case 13: all(47, b), all(48, uint8_t(-value)); break;
    // These six rows fill consecutive program bytes, 60 to 65, once for the whole program and not
    // per oscillator.
    case 16: case 17: case 18: case 19: case 20: case 21: p[60 + index - 16] = b; break;
    // One parameter drives two bytes, which have to stay equal; row 35 does the same.
    case 27: all(131, b), all(133, b); break;
    case 35: all(99, b), all(101, b); break;
    case 37: bits(13, 0x7F, b); break;
    case 38: bits(13, 0x80, value ? 0x80 : 0); break;
    case 39: bits(18, 0x80, value ? 0x80 : 0); break;
    case 41: bits(18, 0x70, uint8_t(value << 4)); break;
    case 52: mode(0x04, value != 0); break;
    case 53: mode(0x40, value != 0); break;
    case 54: mode(0x08, value != 0); break;
    case 55: tg_->MidiEvents(0xB0, 1, value, 0); break;
    // A MIDI bend carries its low seven bits first: the centre 8192 is sent as 0 and 64.
    case 56: tg_->MidiEvents(0xE0, value & 127, value >> 7, 0); break;
    case 57: tg_->MidiEvents(0xB0, 64, value, 0); break;
    default: break;
    }
}

bool Fornel::GetParameterDescription(int index, velmar::pelk::ParameterDescription& description) {
    if (index < 0 || index >= kParameterCount)
        return false;
    // Clearing first also supplies the closing zero that strncpy leaves out when it cuts a name.
    description = {};
    if (index >= kFirstEffectRow && index <= kLastEffectRow) {
        const int slot = index < 47 ? 0 : 1;
        const auto* d = effects_[size_t(slot)]->getParameterIF()->getParameterDescription((index - kFirstEffectRow) % 4);
        if (!d)
            return false;
        std::strncpy(description.name, d->name ? d->name : "", sizeof description.name - 1);
        description.minimum = float(d->minimum);
        description.maximum = float(d->maximum);
        description.value = uint32_t(d->defaultValue);
        // Both ends count, so a range of 0 to 127 has 128 steps.
        description.steps = float(d->maximum - d->minimum + 1);
        return true;
    }
    const Row& row = Rows()[size_t(index)];
    // At most 15 characters are taken, so "AMP VELOCITY INT." becomes "AMP VELOCITY IN".
    std::strncpy(description.name, row.name, 15);
    // The normalised range every row takes (0..1 in steps of 1 / (steps - 1)).
    description.minimum = 0.0f;
    description.maximum = 1.0f;
    // The default is given as a step number although the range is normalised.
    description.value = uint32_t(row.defaultStep);
    description.steps = float(row.steps);
    return true;
}

std::string Fornel::GetParameterDisplay(int index) {
    if (index < 0 || index >= kParameterCount)
        return {};
    if (index >= kFirstEffectRow && index <= kLastEffectRow) {
        // Asks the effect for its current value instead of using values_, which holds the row's
        // rounded copy.
        auto* param = effects_[size_t(index < 47 ? 0 : 1)]->getParameterIF();
        const int id = (index - kFirstEffectRow) % 4;
        return param->getValueExpression(id, param->getParameter(id));
    }
    const Row& row = Rows()[size_t(index)];
    // Adding 0.5 recovers the exact step even if the stored fraction is slightly low.
    return StepText(index, int(values_[size_t(index)] * float(row.steps - 1) + 0.5f));
}

// Without a message list the tone generator gets nothing, but the effects are still called with
// the null pointer.
void Fornel::ProcessEvents(std::vector<velmar::pelk::MidiMessage>* messages) noexcept {
    if (messages)
        for (const velmar::pelk::MidiMessage& m : *messages) {
            const uint8_t* d = m.getData();
            if (m.getSize() < 1 || !d)
                continue;
            // Data bytes a short message lacks are passed as 0. The time is limited before it is
            // narrowed to int, so a huge one cannot turn negative.
            tg_->MidiEvents(d[0], m.getSize() > 1 ? d[1] : 0, m.getSize() > 2 ? d[2] : 0,
                            int(std::min<uint64_t>(m.getTime(), kMaxFrames)));
        }
    for (auto& effect : effects_)
        effect->processEvents(messages);
}

void Fornel::ProcessReplacing(float* const* outputs, int frames) noexcept {
    for (int done = 0; done < frames;) {
        // The work buffers hold kMaxFrames, so longer requests are split: 5,000 frames run as
        // 2,048, 2,048 and 904.
        const int n = std::min(kMaxFrames, frames - done);
        float* out[2] = {outputs[0] + done, outputs[1] + done};
        tg_->Process(out, 2, n);
        // The limiter has to come before the conversion, because a sample beyond full scale would
        // not fit 16 bits. Full scale 1.0 becomes 32767.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                work_[c][size_t(i)] = int16_t(FornelTG::limitChannel(out[c][i]) * 32767.0f);
        // The slots run in series on the same buffers, so the second effect hears the output of
        // the first.
        for (int s = 0; s < 2; ++s)
            if (slotOn_[s] && slotActive_[s])
                effects_[size_t(s)]->ProcessReplacing(work_[0].data(), work_[1].data(), uint32_t(n));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                out[c][i] = float(work_[c][size_t(i)]) * (1.0f / 32767.0f);
        // Works in place on the float output, after the 16-bit stage.
        tg_->PostProcessReplacing(out, out, n);
        done += n;
    }
}

void Fornel::SetTempo(double bpm) noexcept {
    tg_->tempo = bpm;
    // The effects take tenths of a beat per minute as a whole number: 120.5 is passed as 1205.
    for (auto& effect : effects_)
        effect->SetTempo(int32_t(std::lround(bpm * 10.0)));
}

void Fornel::Suspend() noexcept {
    for (int ch = 0; ch < FornelTG::kChannels; ++ch)
        tg_->AllSoundOff(ch);
}

} // namespace velmar::sorvik::plugin::fornel
