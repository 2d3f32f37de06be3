/*
 * Plays a bank of pads, two sample parts to each, and mixes them through a compressor, drive, EQ
 * and master level. process queues the host's events, and processBlock_ cuts the block at each
 * event's frame, so that parameter changes and notes take effect there. renderBlock_ cuts further
 * at arpeggiator triggers, lets the parts render into send buses and runs the master chain.
 * Setters write each value both to the sounding object and to image_, which is what displays,
 * parameter reads and saved chunks use. Samples arrive through loader_, and a note struck while
 * its sample is pending waits in deferredVelocity_.
 */
#include "XandelAUv3/Xandel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "padengine/PadEvents.h"
#include "padengine/PadPartText.h"
#include "plugin/CParameter.h"
#include "plugin/StableInsertionSort.h"

namespace velmar::sorvik::plugin::xandel {

namespace {

constexpr const char* kPartNames[Xandel::kPartFields] = {
    "Sample", "Mute",   "Trig.Mode", "Note Repeat", "Ex.Assign", "Direction", "Start",
    "End",    "Length", "Transpose", "Tune",        "AT",        "HT",        "DT",
    "SL",     "RT",     "Level",     "Panpot",      "Send"};
constexpr const char* kCommonNames[7] = {"Master Level", "Ambient Level", "Arp Switch", "Arp Mode",
                                         "Arp Speed",    "Bend Range",    "Pitch Bend"};
constexpr float kCompressorInitial[6] = {0.14209224f, 0.25749215f, 0.25f, 0.83783782f, 0.5f, 0.0f};
// The EQ values sent at construction, in this order.
constexpr std::pair<int, float> kEQInitial[8] = {{0, 0.17184158f}, {8, 0.5f},  {1, 0.28571251f}, {9, 0.5f},
                                                 {5, 0.31480008f}, {10, 0.5f}, {3, 0.74158609f}, {11, 0.5f}};

// NaN needs its own test because std::clamp would pass it through, and converting NaN to an
// integer later is undefined. Infinities end at 0 or 1.
float unit(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace

// Clearing the lowest bit keeps the part count even, since each pad owns parts 2n and 2n + 1: a
// count of 15 becomes 14. pads_ and loader_ are built from parts_, so parts_ must be declared
// before them in the class.
Xandel::Xandel(float sampleRate, float maxSampleSeconds, const EGTimeSettings& times, int partCount,
               int sendCount)
    : parts_(std::clamp(partCount, 0, Xandel_Program::kRecords) & ~1), sends_(std::max(sendCount, 1)),
      pads_(parts_ / 2), maxSampleSeconds_(maxSampleSeconds), sampleRate_(sampleRate), times_(times),
      loader_(parts_, maxSampleSeconds) {
    // Room is reserved here so that the usual queues grow without allocating on the render thread.
    events_.reserve(1024);
    triggers_.reserve(256);
    arpLog_.resize(4096);
    heldVelocity_.assign(size_t(pads_), 0);
    heldOrder_.reserve(size_t(pads_));
    deferredVelocity_.assign(size_t(parts_), 0);
    // The order matters: the parts need the send count and tempo, the initial program writes into
    // the parts, and settling the chain needs the targets which that program sets.
    setUpBuffer_();
    setUpPartSynth_();
    initializeCurrentBuffer_();
    settleMasterChain_();
}

Xandel::~Xandel() {
    // The loader returns the samples it holds; the parts' samples go back through it too.
    for (int p = 0; p < parts_; ++p)
        loader_.retire(p, partList_[size_t(p)]->setSample(nullptr));
    loader_.waitUntilIdle();
}

// Bus pair 0 carries the dry signal and pairs 1 to sends_ carry the sends, hence two more buses
// than outputs. Send pair s ends up in output pair s - 1.
void Xandel::setUpBuffer_() {
    buses_.assign(size_t(2 * sends_ + 2), {});
    renderPointers_.assign(buses_.size(), nullptr);
    outputs_.assign(size_t(2 * sends_), {});
    prepareBuffer_(2048);
}

void Xandel::prepareBuffer_(uint32_t frames) {
    if (frames <= capacity_)
        return;
    // Capacity only grows. Growing may move the storage, so pointers into the buses have to be
    // taken afterwards, as renderParts_ does on each call.
    capacity_ = frames;
    for (auto& bus : buses_)
        bus.assign(frames, 0.0f);
    for (auto& out : outputs_)
        out.assign(frames, 0.0f);
}

void Xandel::setUpPartSynth_() {
    for (int p = 0; p < parts_; ++p) {
        auto part = std::make_unique<PCMPart>(sampleRate_, maxSampleSeconds_, unsigned(sends_));
        part->setTempo(tempo_);
        partList_.push_back(std::move(part));
    }
}

// The master chain's glides (make-up, drive level) start at 0; a little silence brings
// them to their values so that the first note is heard whole.
void Xandel::settleMasterChain_() {
    std::vector<float> left(2048, 0.0f), right(2048, 0.0f);
    float* io[2] = {left.data(), right.data()};
    for (int i = 0; i < 4; ++i) {
        compressor_.process(io, io, 2048, 2);
        drive_.Process(io, 2048);
        eq_.process(io, io, 2048, 2);
    }
    // This clears what the silence left in the detector and filters. The compressor's reset keeps
    // the smoothed make-up, threshold and ratio, which are the point of the run.
    compressor_.reset();
    eq_.reset();
}

void Xandel::initializeCurrentBuffer_() {
    image_ = Xandel_Program{};
    image_.masterLevel = 101;
    masterOut_.setLevel(101);
    image_.ambientLevel = 127;
    for (auto& part : partList_)
        part->setAmbientMixLevel(127);
    // This has to come before arpOn_ is cleared, because stopArpeggiator_ returns at once when the
    // arpeggiator is already off.
    stopArpeggiator_();
    arpOn_ = false;
    image_.arpSwitch = 0;
    arpMode_ = image_.arpMode = 0;
    arpSpeed_ = image_.arpSpeed = 7;
    image_.bendRange = 12;
    image_.pitchBend = 0;
    for (int p = 0; p < parts_; ++p) {
        Xandel_PartRecord& r = record_(p);
        r.setSampleId(0);
        requestSample_(p, 0);
        r.start = 0.0f;
        r.end = 1.0f;
        PCMPart& part = *partList_[size_t(p)];
        part.setStart(0.0f);
        part.setEnd(1.0f);
        // Indexed by field. The entries for sample, start and end are unused, as those were set
        // above; the non-zero ones are length 100, sustain 127, level 100, pan 64 and send 1.
        const int values[kPartFields] = {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 127, 0, 100, 64, 1};
        for (int f = kMute; f < kPartFields; ++f)
            if (f != kStart && f != kEnd)
                setPartParameter(p, f, values[f]);
    }
    retuneParts_();
    for (int i = 0; i < 5; ++i) {
        compressor_.setParameter(i, kCompressorInitial[i]);
        image_.compressor[i] = kCompressorInitial[i];
    }
    drive_.SetParameter(velmar::pellux::effect::BastelFxVellox::kGain, 0);
    image_.tubeGain = 0.0f;
    drive_.SetParameter(velmar::pellux::effect::BastelFxVellox::kLevel, 127);
    image_.driveLevel = 1.0f;
    for (auto [index, value] : kEQInitial) {
        eq_.setParameter(index, value);
        image_.eq[size_t(index)] = value;
    }
}

void Xandel::setSampleRate(float rate) {
    if (rate == sampleRate_)
        return;
    sampleRate_ = rate;
    for (auto& part : partList_)
        part->setSampleRate(rate);
}

void Xandel::setTempo(float bpm) {
    tempo_ = bpm;
    // The arpeggiator divides by its tempo, so it keeps the last positive one when the host
    // reports zero or less. The parts receive the value as it came.
    if (bpm > 0)
        arpTempo_ = bpm;
    for (auto& part : partList_)
        part->setTempo(bpm);
}

void Xandel::resume() {
    // This ends the life of the pointer that getChunk handed out.
    chunk_.clear();
    chunk_.shrink_to_fit();
    // With no pads held, an arpeggiator that was running is stopped by runArpeggiator_ in the next
    // block.
    heldOrder_.clear();
    std::fill(heldVelocity_.begin(), heldVelocity_.end(), 0);
    std::fill(deferredVelocity_.begin(), deferredVelocity_.end(), 0);
    for (auto& part : partList_)
        part->reset();
    eq_.reset();
    compressor_.reset();
    drive_.Reset();
    // The master level jumps to its target here, so playback does not resume in the middle of a
    // glide.
    masterOut_.reset();
    silentFrames_ = 0;
    chainAsleep_ = false;
}

// ---- parameters ----

Xandel::Range Xandel::partRange_(int field) const noexcept {
    // The range helper is given at least one part, even when the instrument was built with none.
    return corvo::padPartRange(field, std::max(parts_, 1),
                               {times_.attack, times_.hold, times_.decay, times_.release}, sends_);
}

Xandel::Range Xandel::masterRange_(int field) noexcept {
    switch (field) {
    case kMasterLevel:
    case kAmbientLevel:
        return {0, 127};
    case kArpSwitch:
        return {0, 1};
    case kArpMode:
        return {0, 3};
    case kArpSpeed:
        return {0, 11};
    case kBendRange:
        return {-24, 24};
    case kPitchBend:
        return {-8192, 8191};
    case kTubeGain:
    case kDriveLevel:
        return {0, 127};
    default:
        return {0, 1};
    }
}

int Xandel::bendOffset_() const noexcept {
    // The lower limit drops -8192, so that both directions reach exactly the full range.
    const int bend = std::clamp(image_.pitchBend, -8191, 8191);
    // The result counts 100 per step of bend range. With a range of 12, a bend of 8191 gives 1200
    // and 4096 gives 600. Multiplying first keeps the precision, and the largest product, 24 *
    // 8191 * 100, fits an int.
    return image_.bendRange * bend * 100 / 8191;
}

void Xandel::retuneParts_() noexcept {
    const int offset = bendOffset_();
    // The record keeps the plain tune and only the part hears the bend, so a saved program does
    // not carry the wheel's position.
    for (int p = 0; p < parts_; ++p)
        partList_[size_t(p)]->setTune(record_(p).tune + offset);
}

void Xandel::forceStopAll_() noexcept {
    for (auto& part : partList_)
        part->forceTriggerOff();
}

void Xandel::stopArpeggiator_() noexcept {
    // When the arpeggiator is off, pads are being played directly, so their held state and
    // sounding notes must be left alone.
    if (!arpOn_)
        return;
    heldOrder_.clear();
    std::fill(heldVelocity_.begin(), heldVelocity_.end(), 0);
    arpRunning_ = false;
    forceStopAll_();
}

void Xandel::requestSample_(int part, uint64_t identifier) noexcept {
    // Without a library the identifier stays in the record alone; setSampleLibrary requests it
    // once there is one.
    if (!library_)
        return;
    loader_.request(part, identifier);
    // An offline render checks this flag to decide whether it must settle the samples before going
    // on.
    samplesRequested_.store(true, std::memory_order_relaxed);
}

// Stores the value in the record and passes it to the part. Callers bring it into range first.
// Sample, start and end are not handled here, because they are not plain integers; they fall
// through to the default.
void Xandel::setPartParameter(int p, int field, int value) noexcept {
    Xandel_PartRecord& r = record_(p);
    PCMPart& part = *partList_[size_t(p)];
    switch (field) {
    case kMute:
        part.setMute(r.mute = value);
        break;
    case kTrigMode:
        part.setTriggerMode(r.trigMode = value);
        break;
    case kRepeatType:
        r.noteRepeat = value;
        // The clamp keeps the cast within the repeat types 0 to 12, while the record holds the
        // value as given.
        part.setNoteRepeat(PCMPart::NoteRepeatType(std::clamp(value, 0, 12)));
        break;
    case kExAssign:
        r.exAssign = value;
        break;
    case kDirection:
        part.setDirection(r.direction = value);
        break;
    case kLength:
        r.length = value;
        part.setLength(float(value) * 0.01f);
        break;
    case kTranspose:
        part.setTranspose(r.transpose = value);
        break;
    case kTune:
        r.tune = value;
        // The current bend is added again, otherwise changing the tune while the wheel is off
        // centre would drop the bend.
        part.setTune(value + bendOffset_());
        break;
    case kAttack:
        part.setAttackTime(r.attack = value);
        break;
    case kHold:
        part.setHoldTime(r.hold = value);
        break;
    case kDecay:
        part.setDecayTime(r.decay = value);
        break;
    case kSustain:
        part.setSustainLevel(r.sustain = value);
        break;
    case kRelease:
        part.setReleaseTime(r.release = value);
        break;
    case kLevel:
        part.setAmpLevel(r.level = value);
        break;
    case kPan:
        part.setPanpot(r.panpot = value);
        break;
    case kSend:
        part.setEffectSendSwitch(r.send = value);
        break;
    default:
        break;
    }
}

// The field counts from kMasterLevel, so 0 is the master level. Values are taken as they are;
// callers bring them into range.
void Xandel::setCommonParameter(int field, int value) noexcept {
    switch (field + kMasterLevel) {
    case kMasterLevel:
        masterOut_.setLevel(value);
        image_.masterLevel = value;
        break;
    case kAmbientLevel:
        image_.ambientLevel = value;
        // Only the second part of each pad follows the ambient level; the first stays at 127.
        for (int p = 0; p < parts_; ++p)
            partList_[size_t(p)]->setAmbientMixLevel(p % 2 ? value : 127);
        break;
    case kArpSwitch:
        // Stopping comes before the switch changes, since stopArpeggiator_ acts only while arpOn_
        // is still set. Switching on needs no start here: runArpeggiator_ begins by itself when
        // pads are held.
        if (value != 1)
            stopArpeggiator_();
        arpOn_ = value == 1;
        image_.arpSwitch = value;
        break;
    case kArpMode:
        arpMode_ = image_.arpMode = value;
        break;
    case kArpSpeed:
        arpSpeed_ = image_.arpSpeed = value;
        break;
    case kBendRange:
        image_.bendRange = value;
        retuneParts_();
        break;
    case kPitchBend:
        image_.pitchBend = value;
        retuneParts_();
        break;
    default:
        break;
    }
}

// The index space holds kPartFields entries per part, followed by the master fields: compressor,
// drive, EQ and common values. With 19 part fields, index 45 is part 2, field 7. Continuous values
// are limited to 0..1 before use, and an index past the last master field does nothing.
void Xandel::setParameterInternal(int index, float value, uint64_t identifier) noexcept {
    if (index < 0)
        return;
    const int partEnd = kPartFields * parts_;
    if (index < partEnd) {
        const int p = index / kPartFields, field = index % kPartFields;
        if (field == kSample) {
            record_(p).setSampleId(identifier);
            requestSample_(p, identifier);
        } else if (field == kStart || field == kEnd) {
            const float v = unit(value);
            if (field == kStart)
                partList_[size_t(p)]->setStart(record_(p).start = v);
            else
                partList_[size_t(p)]->setEnd(record_(p).end = v);
        } else {
            const Range range = partRange_(field);
            setPartParameter(
                p, field,
                CParameter::QuantizeToInt(unit(value), range.maximum - range.minimum + 1, range.minimum));
        }
        return;
    }
    const int field = index - partEnd;
    const float v = unit(value);
    if (field < kTubeGain) {
        compressor_.setParameter(field, v);
        image_.compressor[size_t(field)] = v;
    } else if (field == kTubeGain || field == kDriveLevel) {
        // The drive's own indices lie four below the master fields. It receives a truncated
        // integer, so 0.5 becomes 63, while the image keeps the exact fraction for reading back.
        drive_.SetParameter(field - 4, int(v * 127.0f));
        (field == kTubeGain ? image_.tubeGain : image_.driveLevel) = v;
    } else if (field < kMasterLevel) {
        eq_.setParameter(field - kEQ, v);
        image_.eq[size_t(field - kEQ)] = v;
    } else if (field < kMasterFields) {
        const Range range = masterRange_(field);
        setCommonParameter(field - kMasterLevel,
                           CParameter::QuantizeToInt(v, range.maximum - range.minimum + 1, range.minimum));
    }
}

// Reads from image_ and the records, not from the sounding objects. For a sample field only
// identifier is written, for others only value, so the caller has to initialise both.
bool Xandel::getParameterInternal(int index, float& value, uint64_t& identifier) const noexcept {
    if (index < 0 || index >= numberOfParameters())
        return false;
    const int partEnd = kPartFields * parts_;
    auto regulate = [](int stored, Range range) {
        return CParameter::RegulateFromInt(stored, range.maximum - range.minimum + 1, range.minimum);
    };
    if (index < partEnd) {
        const int p = index / kPartFields, field = index % kPartFields;
        const Xandel_PartRecord& r = record_(p);
        // Listed in field order so that the field can serve as the index. The zeros stand where
        // the value is an identifier or a fraction and is returned by its own branch.
        const int32_t ints[kPartFields] = {0,           r.mute,   r.trigMode, r.noteRepeat, r.exAssign,
                                           r.direction, 0,        0,          r.length,     r.transpose,
                                           r.tune,      r.attack, r.hold,     r.decay,      r.sustain,
                                           r.release,   r.level,  r.panpot,   r.send};
        if (field == kSample)
            identifier = r.sampleId();
        else if (field == kStart)
            value = r.start;
        else if (field == kEnd)
            value = r.end;
        else
            value = regulate(ints[field], partRange_(field));
        return true;
    }
    const int field = index - partEnd;
    if (field < kTubeGain)
        value = image_.compressor[size_t(field)];
    else if (field == kTubeGain)
        value = image_.tubeGain;
    else if (field == kDriveLevel)
        value = image_.driveLevel;
    else if (field < kMasterLevel)
        value = image_.eq[size_t(field - kEQ)];
    else {
        const int32_t ints[7] = {image_.masterLevel, image_.ambientLevel, image_.arpSwitch, image_.arpMode,
                                 image_.arpSpeed,    image_.bendRange,    image_.pitchBend};
        value = regulate(ints[field - kMasterLevel], masterRange_(field));
    }
    return true;
}

void Xandel::setParameterValueAsFloat(int index, float value) {
    // Sample identifiers are 64 bits wide and do not fit a float, so those indices are served by
    // setIdParameter alone.
    if (!isIdParam(index))
        setParameterInternal(index, value, 0);
}

float Xandel::getParameterValueAsFloat(int index) const {
    float value = 0;
    uint64_t identifier = 0;
    if (isIdParam(index) || !getParameterInternal(index, value, identifier))
        return 0.0f;
    return value;
}

void Xandel::waitForSamplesOffRenderThread_() {
    // Waiting on the render thread would hold up the audio until loading ends. Other threads may
    // wait, so the load is finished when their call returns.
    if (std::this_thread::get_id() != renderThread_.load(std::memory_order_relaxed))
        loader_.waitUntilIdle();
}

void Xandel::setIdParameter(int index, uint64_t identifier) {
    if (!isIdParam(index))
        return;
    setParameterInternal(index, 0.0f, identifier);
    waitForSamplesOffRenderThread_();
}

uint64_t Xandel::getIdParameter(int index) const {
    return isIdParam(index) ? record_(index / kPartFields).sampleId() : 0;
}

bool Xandel::getParameterDescription(int index, velmar::pelk::ParameterDescription* d) const {
    if (!d || index < 0 || index >= numberOfParameters())
        return false;
    *d = velmar::pelk::ParameterDescription{};
    d->minimum = 0.0f;
    d->maximum = 1.0f;
    std::string name;
    float step = 0.0f;
    const int partEnd = kPartFields * parts_;
    if (index < partEnd) {
        const int p = index / kPartFields, field = index % kPartFields;
        name = "P";
        // Pads and their two parts are counted from 1. With 19 part fields, index 45 gives pad 45
        // / 38 + 1 = 2 and part 2 % 2 + 1 = 1, so the name reads "P2:T1:End".
        if (parts_ > 1)
            name += std::to_string(index / (2 * kPartFields) + 1) + ":T" + std::to_string(p % 2 + 1);
        name += std::string(":") + kPartNames[field];
        if (field != kSample && field != kStart && field != kEnd) {
            const Range range = partRange_(field);
            // The step is the distance between neighbouring values on the 0..1 scale, for example
            // 1/127 for a range of 0 to 127. Sample, start and end keep 0.
            step = 1.0f / float(range.maximum - range.minimum);
        }
    } else {
        const int field = index - partEnd;
        if (field < kTubeGain) {
            const Compressor::ParamDesc* c = compressor_.getParameterDescription(field);
            name = c->name;
            step = 1.0f / float(int(c->maximum) - int(c->minimum));
        } else if (field == kTubeGain || field == kDriveLevel) {
            name = field == kTubeGain ? "Tube Gain" : "Level";
            step = 1.0f / 127.0f;
        } else if (field < kMasterLevel) {
            const velmar::plugin::InsertEQ::ParamDesc* e = eq_.getParameterDescription(field - kEQ);
            name = e->name;
            const int span = int(e->maximum) - int(e->minimum);
            // Limits that truncate to the same integer would divide by zero, so such a parameter
            // reports a step of 0.
            step = span > 0 ? 1.0f / float(span) : 0.0f;
        } else {
            name = kCommonNames[field - kMasterLevel];
            const Range range = masterRange_(field);
            step = 1.0f / float(range.maximum - range.minimum);
        }
    }
    // A name longer than the field is cut to its size.
    std::memcpy(d->name, name.data(), std::min(name.size(), sizeof d->name));
    d->steps = step;
    return true;
}

std::string Xandel::getPartParameterDisplay(int p, int field) const {
    const Xandel_PartRecord& r = record_(p);
    return corvo::padPartText(field,
                              {r.sampleId(), r.mute, r.trigMode, r.noteRepeat, r.exAssign, r.direction,
                               r.start, r.end, r.length, r.transpose, r.tune, r.attack, r.hold, r.decay,
                               r.sustain, r.release, r.level, r.panpot, r.send},
                              sends_);
}

std::string Xandel::getValveParameterDisplay(int field) const {
    // Uses the same truncation as the setter, so the text shows the number the drive was given.
    return std::to_string(int((field == 0 ? image_.tubeGain : image_.driveLevel) * 127.0f));
}

std::string Xandel::getCommonParameterDisplay(int field) const {
    switch (field + kMasterLevel) {
    case kMasterLevel:
        return std::to_string(image_.masterLevel);
    case kAmbientLevel:
        return std::to_string(image_.ambientLevel);
    case kArpSwitch:
        return image_.arpSwitch == 1 ? "On" : image_.arpSwitch == 0 ? "Off" : "";
    case kArpMode:
        // The clamp guards the lookup in the name table, as it does for the speed below.
        return corvo::kArpModeNames[std::clamp(image_.arpMode, 0, 3)];
    case kArpSpeed:
        return corvo::kArpSpeedNames[std::clamp(image_.arpSpeed, 0, 11)];
    case kBendRange:
        return corvo::padSignedText(image_.bendRange);
    case kPitchBend:
        return corvo::padSignedText(image_.pitchBend);
    default:
        return {};
    }
}

std::string Xandel::getParameterDisplay(int index) const {
    if (index < 0 || index >= numberOfParameters())
        return {};
    const int partEnd = kPartFields * parts_;
    if (index < partEnd)
        return getPartParameterDisplay(index / kPartFields, index % kPartFields);
    const int field = index - partEnd;
    if (field < kTubeGain)
        return compressor_.getValueExpression(field, image_.compressor[size_t(field)]);
    if (field < kEQ)
        return getValveParameterDisplay(field - kTubeGain);
    if (field < kMasterLevel)
        return eq_.getValueExpression(field - kEQ, image_.eq[size_t(field - kEQ)]);
    return getCommonParameterDisplay(field - kMasterLevel);
}

void Xandel::setSampleLibrary(velmar::pelk::XandelSampleLibrary* library) {
    library_ = library;
    // The loader gets the library before any request is made. The identifiers already in the
    // records are then requested again, so a program set earlier gets its samples.
    loader_.setLibrary(library);
    if (!library)
        return;
    for (int p = 0; p < parts_; ++p)
        requestSample_(p, record_(p).sampleId());
    waitForSamplesOffRenderThread_();
}

float Xandel::getStatus(int index) const {
    return index >= 0 && index < parts_ ? partList_[size_t(index)]->getPlaybackAddress() : 0.0f;
}

// ---- program ----

size_t Xandel::getChunk(void** data) {
    // The chunk is a four-byte version followed by the raw bytes of image_, with zeros up to the
    // fixed size. Any change to the layout of Xandel_Program therefore changes the saved format.
    chunk_.assign(kXandelChunkSize, 0);
    const int32_t version = kXandelChunkVersion;
    std::memcpy(chunk_.data(), &version, 4);
    std::memcpy(chunk_.data() + 4, &image_, sizeof image_);
    // The bytes belong to chunk_, so the pointer holds until the next getChunk, resume or
    // destruction.
    if (data)
        *data = chunk_.data();
    return chunk_.size();
}

void Xandel::setChunk(const void* data, size_t length) {
    if (!data || length != kXandelChunkSize)
        return;
    Xandel_Program program;
    // Copied into a local program because the bytes after the four-byte version need not be
    // aligned for direct access.
    std::memcpy(&program, static_cast<const uint8_t*>(data) + 4, sizeof program);
    setCurrentProgram(program);
    waitForSamplesOffRenderThread_();
}

void Xandel::setCurrentProgram(const Xandel_Program& p) {
    // Every value is range-checked: the image may come from outside.
    auto clampMaster = [](int field, int32_t value) {
        const Range range = masterRange_(field);
        return std::clamp(value, range.minimum, range.maximum);
    };
    setCommonParameter(0, clampMaster(kMasterLevel, p.masterLevel));
    setCommonParameter(kArpSwitch - kMasterLevel, clampMaster(kArpSwitch, p.arpSwitch));
    setCommonParameter(kArpMode - kMasterLevel, clampMaster(kArpMode, p.arpMode));
    setCommonParameter(kArpSpeed - kMasterLevel, clampMaster(kArpSpeed, p.arpSpeed));
    setCommonParameter(kBendRange - kMasterLevel, clampMaster(kBendRange, p.bendRange));
    // The bend always starts centred, whatever the program holds. It is set before the parts are
    // loaded, so their tunes go in without an offset.
    setCommonParameter(kPitchBend - kMasterLevel, 0);
    // The program's ambient level is applied too, so a kit sounds as it was saved.
    setCommonParameter(kAmbientLevel - kMasterLevel, clampMaster(kAmbientLevel, p.ambientLevel));
    for (int k = 0; k < parts_; ++k) {
        const Xandel_PartRecord& in = p.parts[size_t(k)];
        // The record takes the identifier even when no library is set, so a later setSampleLibrary
        // can still fetch it.
        record_(k).setSampleId(in.sampleId());
        requestSample_(k, in.sampleId());
        const int32_t values[kPartFields] = {
            0,          in.mute,    in.trigMode,  in.noteRepeat, in.exAssign, in.direction, 0,
            0,          in.length,  in.transpose, in.tune,       in.attack,   in.hold,      in.decay,
            in.sustain, in.release, in.level,     in.panpot,     in.send};
        PCMPart& part = *partList_[size_t(k)];
        for (int f = kMute; f < kPartFields; ++f) {
            if (f == kStart) {
                part.setStart(record_(k).start = unit(in.start));
            } else if (f == kEnd) {
                part.setEnd(record_(k).end = unit(in.end));
            } else {
                // Program values are stored integers, so they are clamped directly instead of
                // being scaled from 0..1 as a host parameter is.
                const Range range = partRange_(f);
                setPartParameter(k, f, std::clamp(values[f], range.minimum, range.maximum));
            }
        }
    }
    for (int i = 0; i < 6; ++i) {
        const float v = unit(p.compressor[i]);
        compressor_.setParameter(i, v);
        image_.compressor[size_t(i)] = v;
    }
    image_.tubeGain = unit(p.tubeGain);
    drive_.SetParameter(velmar::pellux::effect::BastelFxVellox::kGain, int(image_.tubeGain * 127.0f));
    image_.driveLevel = unit(p.driveLevel);
    drive_.SetParameter(velmar::pellux::effect::BastelFxVellox::kLevel, int(image_.driveLevel * 127.0f));
    for (int i = 0; i < velmar::plugin::InsertEQ::kNumParameters; ++i) {
        const float v = unit(p.eq[i]);
        eq_.setParameter(i, v);
        image_.eq[size_t(i)] = v;
    }
}

// ---- rendering ----

bool Xandel::sortEventFunctor_(const SequencerEvent& a, const SequencerEvent& b) noexcept {
    if (a.time != b.time)
        return a.time < b.time;
    // At the same frame, parameter changes go before pad events, so a note hears the settings sent
    // with it. Pad-on and pad-off compare equal, and the stable sort keeps the order they arrived
    // in.
    return a.kind == 0 && b.kind != 0;
}

bool Xandel::process(velmar::pelk::ProcessDataStructure<float>& data) noexcept {
    renderThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    const bool changed = corvo::collectPadEvents(data, kFirstNote, pads_, [this](const corvo::PadEvent& e) {
        SequencerEvent event;
        // A frame beyond 32 bits is held at the maximum rather than wrapping round to an early
        // time.
        event.time = uint32_t(std::min<uint64_t>(e.frame, UINT32_MAX));
        event.kind = uint32_t(e.kind);
        event.value = e.value;
        event.identifier = e.identifier;
        event.index = e.index;
        event.velocity = e.velocity;
        events_.push_back(event);
    });
    const uint32_t frames = data.frames;
    // The events are already queued at this point, so those sent with an empty call wait for the
    // next one.
    if (frames < 1)
        return changed;
    prepareBuffer_(frames);
    offline_ = data.renderingOffline;
    // Offline there is no deadline, so the render waits for samples instead of letting notes start
    // late. In real time, adoptSamples_ takes only what is ready.
    if (offline_ && samplesRequested_.load(std::memory_order_relaxed))
        settleSamples_();
    adoptSamples_();
    processBlock_(frames);
    // The block is rendered even without output buffers, which keeps envelopes, events and the
    // arpeggiator moving.
    if (data.outputs) {
        for (int c = 0; c < 2 && c < data.numOutputs; ++c)
            if (data.outputs[c])
                std::copy_n(outputs_[size_t(c)].data(), frames, data.outputs[c]);
    }
    // Offline, a sample an event asked for is in its part before the next block.
    if (data.renderingOffline && samplesRequested_.load(std::memory_order_relaxed))
        settleSamples_();
    return changed;
}

void Xandel::adoptSamples_() noexcept {
    // The callback starts notes that startPad_ put off because the sample was not there yet.
    loader_.adopt(partList_, parts_, deferredVelocity_,
                  [this](int p, int32_t velocity) { partList_[size_t(p)]->triggerOn(velocity); });
}

void Xandel::settleSamples_() noexcept {
    loader_.settle(samplesRequested_, [this] { adoptSamples_(); });
}

void Xandel::processBlock_(uint32_t frames) noexcept {
    for (auto& bus : buses_)
        std::fill_n(bus.begin(), frames, 0.0f);
    for (auto& out : outputs_)
        std::fill_n(out.begin(), frames, 0.0f);
    // Stable: a program's changes and a controller's change of the same frame land in the
    // order they came, so the controller's value is the one that stays.
    velmar::pelk::stableInsertionSort(events_.data(), events_.size(), sortEventFunctor_);
    uint32_t position = 0;
    size_t next = 0;
    while (position < frames) {
        if (next == events_.size()) {
            renderBlock_(position, frames - position);
            break;
        }
        const SequencerEvent& event = events_[next];
        // An event whose time has already passed gets a wait of 0 and is applied at once.
        const uint32_t wait = event.time > position ? event.time - position : 0;
        const uint32_t n = std::min(wait, frames - position);
        renderBlock_(position, n);
        // Take 512 frames with events at 100, 100 and 600. The first renders 100 frames and is
        // applied, and the second renders none and is applied at the same frame. The third would
        // wait 500, more than the 412 left, so those are rendered and the event stays queued.
        if (wait < frames - position) {
            switch (event.kind) {
            case 2:
                padOff_(event.index);
                break;
            case 1:
                padOn_(event.index, event.velocity);
                break;
            default:
                setParameterInternal(event.index, event.value, event.identifier);
                break;
            }
            ++next;
            // Offline, a sample the event asked for plays from the event's frame on, whatever
            // the length of the call it came in.
            if (offline_ && samplesRequested_.load(std::memory_order_relaxed))
                settleSamples_();
        }
        position += n;
    }
    // Events that were applied leave the queue, and the rest are moved to the next block's time:
    // 600 becomes 88 after 512 frames, and one exactly at 512 becomes 0.
    events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(next));
    for (SequencerEvent& event : events_)
        event.time = event.time > frames ? event.time - frames : 0;
}

void Xandel::renderParts_(uint32_t offset, uint32_t frames) noexcept {
    if (frames == 0)
        return;
    // The parts render one after another into the same buses, from the given offset on, which is
    // why processBlock_ clears the buses first.
    for (size_t c = 0; c < buses_.size(); ++c)
        renderPointers_[c] = buses_[c].data() + offset;
    for (auto& part : partList_)
        part->process(renderPointers_.data(), int(frames));
}

void Xandel::renderBlock_(uint32_t offset, uint32_t frames) noexcept {
    if (frames == 0)
        return;
    // Triggers come back in rising frame order, counted from this block's start, so the
    // differences below cannot go negative.
    runArpeggiator_(frames);
    uint32_t done = 0;
    for (const Trigger& trigger : triggers_) {
        renderParts_(offset + done, trigger.frame - done);
        done = trigger.frame;
        // An arpeggio step silences every other pad before both parts of its own pad start.
        for (int p = 0; p < parts_; ++p)
            if (p / 2 != trigger.pad)
                partList_[size_t(p)]->forceTriggerOff();
        partList_[size_t(2 * trigger.pad)]->triggerOn(trigger.velocity);
        partList_[size_t(2 * trigger.pad + 1)]->triggerOn(trigger.velocity);
        // When the log is full, further pads are not recorded until takeArpLog empties it; playing
        // goes on.
        if (arpLogCount_ < arpLog_.size())
            arpLog_[arpLogCount_++] = trigger.pad;
    }
    renderParts_(offset + done, frames - done);

    for (int s = 1; s <= sends_; ++s) {
        const float* source[2] = {buses_[size_t(2 * s)].data() + offset,
                                  buses_[size_t(2 * s + 1)].data() + offset};
        float* out[2] = {outputs_[size_t(2 * s - 2)].data() + offset,
                         outputs_[size_t(2 * s - 1)].data() + offset};
        // The send is limited to ±1 on its way into the master chain, which then works in place on
        // the output buffer.
        for (int c = 0; c < 2; ++c)
            for (uint32_t i = 0; i < frames; ++i)
                out[c][i] = std::clamp(source[c][i], -1.0f, 1.0f);
        processMasterChain_(out, frames);
    }
    // Parts sent to bus 0 ("Bypass") skip the chain but still go through the master level.
    float* last[2] = {outputs_[size_t(2 * sends_ - 2)].data() + offset,
                      outputs_[size_t(2 * sends_ - 1)].data() + offset};
    for (int c = 0; c < 2; ++c) {
        const float* dry = buses_[size_t(c)].data() + offset;
        for (uint32_t i = 0; i < frames; ++i)
            last[c][i] = std::clamp(last[c][i] + dry[i], -1.0f, 1.0f);
    }
    // The master level comes after the last limiting to ±1, so a gain above unity can carry the
    // output past that range.
    masterOut_.processReplacing(last, int(frames));
}

// The chain runs while it has input or a tail; after kSilentFrames of silent input it is
// cleared and skipped until the input returns, so its filters end in exact silence rather
// than in a tiny rounding residue. Where it stops and starts depends only on the input.
void Xandel::processMasterChain_(float** out, uint32_t frames) noexcept {
    uint32_t position = 0;
    while (position < frames) {
        float* at[2] = {out[0] + position, out[1] + position};
        uint32_t n = 0;
        if (chainAsleep_) {
            // While asleep the frames are exact zeros and stay as they are. The first non-zero
            // frame only wakes the chain, perhaps with n at 0; the next pass then processes from
            // that frame, so the loop still moves on.
            while (position + n < frames && out[0][position + n] == 0.0f && out[1][position + n] == 0.0f)
                ++n;
            if (position + n < frames)
                chainAsleep_ = false;
        } else {
            bool crossed = false;
            while (position + n < frames && !crossed) {
                const bool silent = out[0][position + n] == 0.0f && out[1][position + n] == 0.0f;
                // The count carries over between calls, and the run ends on the very frame that
                // reaches the limit. How the host divides its blocks therefore does not move the
                // point of sleep.
                silentFrames_ = silent ? silentFrames_ + 1 : 0;
                crossed = silentFrames_ >= kSilentFrames;
                ++n;
            }
            compressor_.process(at, at, n, 2);
            drive_.Process(at, n);
            eq_.process(at, at, n, 2);
            if (crossed) {
                compressor_.reset();
                eq_.reset();
                chainAsleep_ = true;
                silentFrames_ = 0;
            }
        }
        position += n;
    }
}

void Xandel::runArpeggiator_(uint32_t frames) noexcept {
    triggers_.clear();
    if (!arpOn_)
        return;
    if (!arpRunning_) {
        if (heldOrder_.empty())
            return;
        arpRunning_ = true;
        // No current pad makes nextArpPad_ choose a starting one, and the zero countdown lets it
        // sound on the first frame of this block.
        arpCurrent_ = -1;
        arpCountdown_ = 0;
    } else if (heldOrder_.empty()) {
        arpRunning_ = false;
        forceStopAll_();
        return;
    }
    // 240 / tempo is the length of four beats in seconds, and the divisor splits it. At 44100 Hz,
    // tempo 120 and a divisor of 16 this is 5512.5, rounded up to 5513 frames. Rounding up also
    // keeps the step at 1 or more.
    const uint32_t step =
        uint32_t(std::ceil(double(sampleRate_) * 240.0 /
                           (double(corvo::kArpDivisors[std::clamp(arpSpeed_, 0, 11)]) * arpTempo_)));
    for (uint32_t i = 0; i < frames; ++i) {
        if (arpCountdown_ > 0) {
            --arpCountdown_;
            continue;
        }
        arpCurrent_ = nextArpPad_();
        if (arpCurrent_ >= 0 && arpCurrent_ < pads_) {
            triggers_.push_back({i, arpCurrent_, heldVelocity_[size_t(arpCurrent_)]});
            // The frame of the trigger counts as the first of the step, so the countdown drops
            // once right below and the next trigger falls exactly step frames later. It persists
            // across blocks, and a speed change takes effect from the next trigger.
            arpCountdown_ = step;
        }
        if (arpCountdown_ > 0)
            --arpCountdown_;
    }
}

// Chooses the pad after arpCurrent_, or -1 when none is held. Mode 0 climbs and wraps to the
// lowest, mode 1 descends and wraps to the highest, mode 2 turns round at the ends and mode 3
// follows the order in which the pads were struck.
int Xandel::nextArpPad_() noexcept {
    auto held = [this](int pad) { return heldVelocity_[size_t(pad)] > 0; };
    auto lowestAbove = [&](int from) {
        for (int p = from + 1; p < pads_; ++p)
            if (held(p))
                return p;
        return -1;
    };
    auto highestBelow = [&](int from) {
        for (int p = from - 1; p >= 0; --p)
            if (held(p))
                return p;
        return -1;
    };
    const int c = arpCurrent_;
    const int mode = std::clamp(arpMode_, 0, 3);
    if (mode == 3) {
        if (heldOrder_.empty())
            return -1;
        if (c < 0)
            return heldOrder_.front();
        const auto it = std::find(heldOrder_.begin(), heldOrder_.end(), c);
        // If the current pad has been released or is the last struck, the round starts again with
        // the oldest one held.
        if (it == heldOrder_.end() || it + 1 == heldOrder_.end())
            return heldOrder_.front();
        return *(it + 1);
    }
    if (c < 0) {
        arpDirection_ = mode == 1 ? -1 : 1;
        return mode == 1 ? highestBelow(pads_) : lowestAbove(-1);
    }
    if (mode == 0) {
        // Recorded so that a switch to mode 2 carries on in the direction already under way.
        arpDirection_ = 1;
        const int p = lowestAbove(c);
        return p >= 0 ? p : lowestAbove(-1);
    }
    if (mode == 1) {
        arpDirection_ = -1;
        const int p = highestBelow(c);
        return p >= 0 ? p : highestBelow(pads_);
    }
    if (arpDirection_ >= 1) {
        const int p = lowestAbove(c);
        if (p >= 0)
            return p;
        arpDirection_ = -1;
        // The end pad sounds again as the direction turns: with pads 1, 3 and 5 held the order is
        // 1, 3, 5, 5, 3, 1, 1, 3. If the current pad was released meanwhile, the highest held one
        // takes its place.
        return held(c) ? c : highestBelow(pads_);
    }
    const int p = highestBelow(c);
    if (p >= 0)
        return p;
    arpDirection_ = 1;
    return held(c) ? c : lowestAbove(-1);
}

std::vector<int> Xandel::takeArpLog() {
    std::vector<int> log(arpLog_.begin(), arpLog_.begin() + std::ptrdiff_t(arpLogCount_));
    arpLogCount_ = 0;
    return log;
}

void Xandel::holdPad_(int pad, int velocity) noexcept {
    heldVelocity_[size_t(pad)] = 0;
    // A pad struck again moves to the end instead of appearing twice. The list thus never exceeds
    // the pad count and stays within the room reserved at construction.
    heldOrder_.erase(std::remove(heldOrder_.begin(), heldOrder_.end(), pad), heldOrder_.end());
    heldOrder_.push_back(pad);
    heldVelocity_[size_t(pad)] = velocity;
}

void Xandel::startPad_(int pad, int velocity) noexcept {
    for (int k = 2 * pad; k <= 2 * pad + 1; ++k) {
        // Group 0 means no choke. Otherwise a strike silences the parts of other pads in the same
        // group.
        const int32_t group = record_(k).exAssign;
        // The choke spares the pad's own partner.
        if (group != 0)
            for (int j = 0; j < parts_; ++j)
                if (j / 2 != pad && record_(j).exAssign == group) {
                    partList_[size_t(j)]->forceTriggerOff();
                    // A choked part may still be waiting for its sample; clearing the velocity
                    // stops it from sounding when the sample arrives.
                    deferredVelocity_[size_t(j)] = 0;
                }
        // A part whose new sample is still loading plays the note when it arrives.
        if (loader_.awaiting(k))
            deferredVelocity_[size_t(k)] = velocity;
        else
            partList_[size_t(k)]->triggerOn(velocity);
    }
}

void Xandel::padOn_(int pad, int velocity) noexcept {
    // The pad is recorded even when the arpeggiator is off, so switching it on picks up pads that
    // are already down.
    holdPad_(pad, velocity);
    if (!arpOn_)
        startPad_(pad, velocity);
}

void Xandel::padOff_(int pad) noexcept {
    heldVelocity_[size_t(pad)] = 0;
    heldOrder_.erase(std::remove(heldOrder_.begin(), heldOrder_.end(), pad), heldOrder_.end());
    if (arpOn_) {
        // While other pads are held the arpeggio goes on; releasing the last one silences all
        // parts at once.
        if (arpRunning_ && heldOrder_.empty()) {
            arpRunning_ = false;
            forceStopAll_();
        }
        return;
    }
    for (int k = 2 * pad; k <= 2 * pad + 1; ++k) {
        // A pad let go before its sample has loaded must not start to sound afterwards.
        deferredVelocity_[size_t(k)] = 0;
        partList_[size_t(k)]->triggerOff();
    }
}

} // namespace velmar::sorvik::plugin::xandel
