/*
 * Turns notes and parameter changes into sound through sample parts, an optional arpeggiator,
 * effects and a master stage. Each process call queues and sorts its events, renders the parts up
 * to an event's frame, applies the event there and goes on. The parts render into 16-bit buses,
 * which fill fixed-size grid blocks; a full block passes the effects and the master stage, and
 * finished frames leave one block late. image_ holds the parameter values that getters, display
 * texts and chunks read, so setters change it together with the sounding objects. Samples come
 * through loader_ and are adopted at the start of a render call.
 */
#include "padengine/Corvo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "padengine/PadEvents.h"
#include "padengine/PadGainTables.h"
#include "padengine/PadPartFields.h"
#include "padengine/PadPartText.h"
#include "plugin/CParameter.h"
#include "plugin/StableInsertionSort.h"
#include "samples/CorvoPCMSampleCenter.h"

namespace velmar::sorvik::plugin::corvo {

using velmar::sorvik::plugin::cadrix::effects::CadrixMultiEffector;

namespace {

// Limits the events waiting at one time, counting those carried over from earlier calls;
// pushEvent_ drops what arrives beyond it.
constexpr size_t kEventCapacity = 4096;
// Indexed by a parameter's offset within its part, so the order must match the integer list in
// getParameterInternal and the cases in setPartParameter.
const char* const kPartNames[19] = {"Sample",    "Mute",      "Trig.Mode", "Note Repeat Type",
                                    "Ex.Assign", "Direction", "Start",     "End",
                                    "Length",    "Transpose", "Tune",      "AT",
                                    "HT",        "DT",        "SL",        "RT",
                                    "Level",     "Panpot",    "Send"};
const char* const kEffectNames[3] = {"Type", "Edit1", "Edit2"};
// Maps the three public effect parameters to the effector's own numbers, for example Edit1 at
// offset 1 to number 2. Number 1 is not exposed; setUpMasterEffect_ sets it once.
const int32_t kEffectIds[3] = {0, 2, 3};
const char* const kCommonNames[6] = {"Master Level", "Arp Switch", "Arp Mode",
                                     "Arp Speed",    "Bend Range", "Pitch Bend"};

// The order is shared by kCommonNames, the table in commonRange_ and the value lists in the
// getters, and it also fixes the public indexes, so a new entry has to go into all of them.
enum CommonParameter { kMasterLevel, kArpSwitch, kArpMode, kArpSpeed, kBendRange, kPitchBend };

} // namespace

// Part and effect counts are clamped to what a program record can hold, which lets later code
// index the program arrays and the fixed pointer array in processBlock_ by these counts without
// checking.
Corvo::Corvo(float sampleRate, float maximumSeconds, const EGTimeSettings& times, int parts, int effects,
             bool backwardRange)
    : parts_(std::clamp(parts, 1, Corvo_Program::kParts)),
      effects_(std::clamp(effects, 0, Corvo_Program::kSlots)), maximumSeconds_(maximumSeconds),
      backwardRange_(backwardRange), sampleRate_(sampleRate), times_(times), loader_(parts_, maximumSeconds) {
    // The tables are built here, not on the first render.
    PadGainTables::level(0);
    PadGainTables::pan(0);
    PadGainTables::velocity(0);
    PadGainTables::master(0);
    master_ = std::make_unique<MasterOut>();
    // There are two channels for the dry signal and two for each effect, so three effects make
    // eight channels.
    busPointers_.assign(size_t(2 * effects_ + 2), nullptr);
    grid_.assign(size_t(2 * effects_ + 2), std::vector<int16_t>(kEffectGrid, 0));
    events_.resize(kEventCapacity);
    setUpPartSynth_();
    setUpMasterEffect_();
    ensureBuses_(kInitialBusFrames);
    // Needs the output queue that ensureBuses_ has just sized, because it writes a whole block of
    // zeros into it.
    resetGrid_();
    // Comes last because it writes the default values straight into the parts, effects and master
    // stage created above.
    initializeCurrentBuffer_();
}

// A sample that is loaded but not yet adopted is put into its part first, and the one it replaces
// goes back to the loader. The parts give up their own samples only once the loader is idle.
Corvo::~Corvo() {
    for (int p = 0; p < parts_; ++p) {
        CorvoPCMSample* ready = nullptr;
        if (loader_.take(p, ready))
            loader_.retire(p, parts_list_[size_t(p)]->setSample(ready));
    }
    loader_.waitUntilIdle();
    for (auto& part : parts_list_)
        if (CorvoPCMSample* sample = part->setSample(nullptr))
            CorvoPCMSampleCenter::unload(sample->path(), sample->seconds());
}

void Corvo::setUpPartSynth_() {
    for (int p = 0; p < parts_; ++p)
        parts_list_.push_back(
            std::make_unique<PCMPart>(sampleRate_, maximumSeconds_, unsigned(effects_), backwardRange_));
    // One entry per part is enough, since registerNoteOn_ removes a pad from the order before
    // adding it again. A velocity of 0 means not held, or no note waiting.
    heldVelocity_.assign(size_t(parts_), 0);
    heldOrder_.assign(size_t(parts_), -1);
    deferredVelocity_.assign(size_t(parts_), 0);
}

void Corvo::setUpMasterEffect_() {
    for (int i = 0; i < effects_; ++i) {
        effects_list_.push_back(std::make_unique<CadrixMultiEffector>());
        effects_list_.back()->SetParameter(1, 1);
    }
}

// Sizes only grow, so calls no longer than an earlier one allocate nothing here. The buses lose
// their content when they grow, which is why process calls this before rendering anything.
void Corvo::ensureBuses_(uint32_t frames) {
    if (frames <= busFrames_)
        return;
    buses_.assign(size_t(2 * effects_ + 2), std::vector<int16_t>(frames, 0));
    // The arpeggiator can take at most one step per frame, so this size holds every step of a
    // block.
    arpSteps_.resize(frames);
    // Waiting output never exceeds a call and a grid block; resizing keeps what waits.
    for (auto& channel : gridOutput_)
        channel.resize(frames + 2 * kEffectGrid, 0);
    busFrames_ = frames;
}

// Queues one block of silence ahead of the real output. From then on gridFill_ plus
// gridOutputCount_ equals kEffectGrid between calls: feeding F frames raises the sum by F and
// takeOutput_ lowers it by F. As gridFill_ stays below a block after feeding, more than F finished
// frames are waiting, whatever the call length.
void Corvo::resetGrid_() noexcept {
    gridFill_ = 0;
    for (auto& channel : gridOutput_)
        std::fill_n(channel.begin(), kEffectGrid, int16_t(0));
    gridOutputCount_ = kEffectGrid;
}

// Frames [offset, offset + frames) of the buses, rendered by the parts, join the grid
// block; each full block goes through the effects and the master stage at once.
void Corvo::feedGrid_(uint32_t offset, uint32_t frames) noexcept {
    uint32_t done = 0;
    while (done < frames) {
        // Takes what is left or what still fits, whichever is less. If a block held 32 frames with
        // 20 already filled, 50 new frames would go in as 12, 32 and 6, running the grid twice.
        const uint32_t n = std::min(frames - done, kEffectGrid - gridFill_);
        for (size_t c = 0; c < buses_.size(); ++c)
            std::copy_n(buses_[c].data() + offset + done, n, grid_[c].data() + gridFill_);
        gridFill_ += n;
        done += n;
        if (gridFill_ == kEffectGrid) {
            // Block boundaries depend only on the count of frames fed since the last reset, not on
            // call lengths or event positions. A changed effect setting is therefore heard from
            // the start of the block in progress, not from the event's exact frame.
            runGrid_();
            gridFill_ = 0;
        }
    }
}

// Each effect works in place on its own channel pair, and the result is mixed into the dry pair,
// which then passes the master stage and joins the output queue.
void Corvo::runGrid_() noexcept {
    int16_t* dryLeft = grid_[0].data();
    int16_t* dryRight = grid_[1].data();
    for (int i = 0; i < effects_; ++i) {
        int16_t* left = grid_[size_t(2 + 2 * i)].data();
        int16_t* right = grid_[size_t(3 + 2 * i)].data();
        effects_list_[size_t(i)]->ProcessReplacing(left, right, kEffectGrid);
        for (uint32_t f = 0; f < kEffectGrid; ++f) {
            // The sum is formed as int and limited before it is narrowed: 30000 plus 10000 gives
            // 32767 instead of wrapping to a negative sample.
            dryLeft[f] = int16_t(std::clamp(dryLeft[f] + left[f], -32767, 32767));
            dryRight[f] = int16_t(std::clamp(dryRight[f] + right[f], -32767, 32767));
        }
    }
    pairPointers_[0] = dryLeft;
    pairPointers_[1] = dryRight;
    master_->processReplacing(pairPointers_, int(kEffectGrid));
    for (int c = 0; c < 2; ++c)
        std::copy_n(grid_[size_t(c)].data(), kEffectGrid, gridOutput_[c].data() + gridOutputCount_);
    gridOutputCount_ += kEffectGrid;
}

// The call's output: the oldest `frames` finished frames, into the first two buses.
void Corvo::takeOutput_(uint32_t frames) noexcept {
    for (int c = 0; c < 2; ++c) {
        int16_t* waiting = gridOutput_[c].data();
        std::copy_n(waiting, frames, buses_[size_t(c)].data());
        // The remaining frames move to the front. Source and destination overlap, which a forward
        // copy allows because the destination starts earlier.
        std::copy(waiting + frames, waiting + gridOutputCount_, waiting);
    }
    gridOutputCount_ -= frames;
}

// Writes defaults to the image and the sounding objects alike, so the two agree from the start.
void Corvo::initializeCurrentBuffer_() noexcept {
    image_ = Corvo_Program{};
    setCommonParameter(kMasterLevel, 101);
    if (arpSwitch_)
        stopArpeggiator_();
    arpSwitch_ = false;
    arpMode_ = 0;
    arpSpeed_ = 7;
    image_.arpSwitch = 0;
    image_.arpMode = 0;
    image_.arpSpeed = 7;
    setCommonParameter(kBendRange, 12);
    setCommonParameter(kPitchBend, 0);
    // The initial record is applied with repeat off; the next loop then turns the separate repeat
    // switch on, because this call only carries over the switch already stored.
    for (int p = 0; p < parts_; ++p)
        applyPartRecord_(p, Corvo_PartRecord::initial(), false);
    for (int p = 0; p < parts_; ++p) {
        parts_list_[size_t(p)]->setNoteRepeatSwitch(true);
        image_.parts[size_t(p)].repeatSwitchOff = 0;
    }
    for (int i = 0; i < effects_; ++i)
        applyEffectRecord_(i, Corvo_EffectRecord{});
}

// Program values are clamped before a part computes with them; the image keeps them raw.
void Corvo::applyPartRecord_(int p, const Corvo_PartRecord& r, bool withRepeat) noexcept {
    PCMPart& part = *parts_list_[size_t(p)];
    Corvo_PartRecord& stored = image_.parts[size_t(p)];
    // Saved before the whole record is overwritten, so the branch without repeat data can put it
    // back.
    const uint8_t repeatSwitchOff = stored.repeatSwitchOff;
    stored = r;
    setSample_(p, r.sample);
    part.setMute(r.mute);
    part.setTriggerMode(r.triggerMode);
    // Without repeat data the type is forced off in both the part and the image, whatever the
    // record holds. The caller is then responsible for the switch.
    if (withRepeat) {
        part.setNoteRepeatType(PCMPart::NoteRepeatType(std::min<uint32_t>(r.repeatType, 12)));
        part.setNoteRepeatSwitch(r.repeatSwitchOff == 0);
    } else {
        part.setNoteRepeatType(PCMPart::kRepeatOff);
        stored.repeatType = 0;
        stored.repeatSwitchOff = repeatSwitchOff;
    }
    part.setDirection(r.direction);
    // Start and end are the exception to keeping raw values: the image receives the clamped ones.
    stored.start = std::clamp(r.start, 0.0f, 1.0f);
    stored.end = std::clamp(r.end, 0.0f, 1.0f);
    part.setStart(stored.start);
    part.setEnd(stored.end);
    part.setLength(float(std::clamp(r.length, 0, 100)) * 0.01f);
    part.setTranspose(std::clamp(r.transpose, -2400, 2400));
    // The bend is added after clamping, so tune keeps its own limit of 100 either way while the
    // total may go far beyond it. bendOffset reads the image, so range and bend must be stored
    // before this runs.
    part.setTune(std::clamp(r.tune, -100, 100) + bendOffset());
    // The envelope times are limited to ten times their setting; with an attack setting of 500, a
    // stored 9000 is played as 5000.
    part.setAttackTime(std::clamp(r.attack, 0, 10 * times_.attack));
    part.setHoldTime(std::clamp(r.hold, 0, 10 * times_.hold));
    part.setDecayTime(std::clamp(r.decay, 0, 10 * times_.decay));
    part.setSustainLevel(r.sustain);
    part.setReleaseTime(std::clamp(r.release, 0, 10 * times_.release));
    part.setAmpLevel(r.level);
    part.setPanpot(r.pan);
    // A program may name more effects than this instance has: with one effect, a stored send of 3
    // reaches the part as 1, while the image still holds 3.
    part.setEffectSendSwitch(std::clamp(r.send, 0, effects_));
}

void Corvo::applyEffectRecord_(int slot, const Corvo_EffectRecord& record) noexcept {
    auto* parameters = effects_list_[size_t(slot)]->getParameterIF();
    int32_t edit1 = record.edit1, edit2 = record.edit2, type = record.type;
    parameters->setParameter(2, edit1);
    parameters->setParameter(3, edit2);
    parameters->setParameter(0, type);
    image_.effects[size_t(slot)] = {type, edit1, edit2};
}

// Only asks for the sample; the part keeps its present one until adoptSamples_ runs in a render
// call. The flag tells an offline render that there are requests to settle.
void Corvo::setSample_(int part, uint64_t identifier) noexcept {
    image_.parts[size_t(part)].sample = identifier;
    loader_.request(part, identifier);
    samplesRequested_.store(true, std::memory_order_relaxed);
}

// Asks again for the stored identifiers, including those set before a library existed, and does
// not return until they are loaded unless called from the render thread.
void Corvo::setSampleLibrary(velmar::pelk::CorvoSampleLibrary* library) {
    library_ = library;
    loader_.setLibrary(library);
    // The identifiers already stored are resolved now that there is a library.
    for (int p = 0; p < parts_; ++p)
        loader_.request(p, image_.parts[size_t(p)].sample);
    waitForSamplesOffRenderThread();
}

// Bend is limited to 8191 on both sides, so full down mirrors full up although the parameter
// reaches -8192. With a range of 12, a bend of 8191 gives 1200 and 4096 gives 600 after integer
// division. The largest product, 24 * 8191 * 100, fits easily in an int.
int Corvo::bendOffset() const noexcept {
    const int range = std::clamp(image_.bendRange, -24, 24);
    const int bend = std::clamp(image_.pitchBend, -8191, 8191);
    return range * bend * 100 / 8191;
}

// Has to run after a change of bend range or pitch bend, because the parts hold the finished sum
// of tune and bend, not its terms.
void Corvo::applyTunes_() noexcept {
    const int offset = bendOffset();
    for (int p = 0; p < parts_; ++p)
        parts_list_[size_t(p)]->setTune(std::clamp(image_.parts[size_t(p)].tune, -100, 100) + offset);
}

Corvo::Range Corvo::partRange_(int n) const noexcept {
    const PadRange r =
        padPartRange(n, parts_, {times_.attack, times_.hold, times_.decay, times_.release}, effects_);
    return {r.minimum, r.maximum};
}

Corvo::Range Corvo::commonRange_(int c) noexcept {
    static constexpr Range ranges[6] = {{0, 127}, {0, 1}, {0, 3}, {0, 11}, {-24, 24}, {-8192, 8191}};
    return ranges[c];
}

Corvo::Range Corvo::effectRange_(int m) noexcept {
    return m == 0 ? Range{0, 29} : Range{0, 127};
}

// Acts only on an effect's type and ignores other indexes. The value is quantised just as
// setParameterInternal does it, so the type prepared is the one a later set will choose.
void Corvo::prepareParameter(int index, float value) {
    const int k = index - kPartParameters * parts_;
    if (k < 0 || k >= kEffectParameters * effects_ || k % kEffectParameters != 0)
        return;
    const Range r = effectRange_(0);
    effects_list_[size_t(k / kEffectParameters)]->PrepareType(
        CParameter::QuantizeToInt(value, r.maximum - r.minimum + 1, r.minimum));
}

// The sample is the first parameter of each part, hence the test for a remainder of zero.
bool Corvo::isIdParam(int index) const noexcept {
    return index >= 0 && index < kPartParameters * parts_ && index % kPartParameters == 0;
}

// Expects a value already quantised to the parameter's range. Sample, start and end are handled by
// the caller and would fall through to the default here.
void Corvo::setPartParameter(int p, int n, int v) noexcept {
    PCMPart& part = *parts_list_[size_t(p)];
    Corvo_PartRecord& r = image_.parts[size_t(p)];
    switch (n) {
    case kMute:
        part.setMute(v);
        r.mute = v;
        break;
    case kTrigMode:
        part.setTriggerMode(v);
        r.triggerMode = v;
        break;
    case kRepeatType:
        // The part gets a type of at most 12, while the image stores up to what its byte can hold.
        part.setNoteRepeatType(PCMPart::NoteRepeatType(std::clamp(v, 0, 12)));
        r.repeatType = uint8_t(std::clamp(v, 0, 255));
        break;
    case kExAssign:
        // The group lives only in the image; startPad_ looks it up when a note starts, so a change
        // affects the next note.
        r.exclusiveGroup = v;
        break;
    case kDirection:
        part.setDirection(v);
        r.direction = v;
        break;
    case kLength:
        part.setLength(float(v) * 0.01f);
        r.length = v;
        break;
    case kTranspose:
        part.setTranspose(v);
        r.transpose = v;
        break;
    case kTune:
        // The image keeps the plain tune without bend, which lets applyTunes_ rebuild the sum
        // whenever the bend moves.
        r.tune = v;
        part.setTune(std::clamp(v, -100, 100) + bendOffset());
        break;
    case kAttack:
        part.setAttackTime(v);
        r.attack = v;
        break;
    case kHold:
        part.setHoldTime(v);
        r.hold = v;
        break;
    case kDecay:
        part.setDecayTime(v);
        r.decay = v;
        break;
    case kSustain:
        part.setSustainLevel(v);
        r.sustain = v;
        break;
    case kRelease:
        part.setReleaseTime(v);
        r.release = v;
        break;
    case kLevel:
        part.setAmpLevel(v);
        r.level = v;
        break;
    case kPan:
        part.setPanpot(v);
        r.pan = v;
        break;
    case kSend:
        part.setEffectSendSwitch(v);
        r.send = v;
        break;
    default:
        break;
    }
}

// Also takes raw values from a stored program, so numbers outside the parameter's range can arrive
// here and remain in the image.
void Corvo::setCommonParameter(int c, int v) noexcept {
    switch (c) {
    case kMasterLevel:
        master_->setLevel(v);
        image_.masterLevel = v;
        break;
    case kArpSwitch:
        // Stopping forgets the held pads as well, so keys still down do not count as held if the
        // arpeggiator is switched on again. Switching it on while pads are held starts it with
        // those pads.
        if (v != 1 && arpSwitch_)
            stopArpeggiator_();
        arpSwitch_ = v == 1;
        image_.arpSwitch = v;
        break;
    case kArpMode:
        arpMode_ = v;
        image_.arpMode = v;
        break;
    case kArpSpeed:
        arpSpeed_ = v;
        image_.arpSpeed = v;
        break;
    case kBendRange:
        image_.bendRange = v;
        applyTunes_();
        break;
    case kPitchBend:
        image_.pitchBend = v;
        applyTunes_();
        break;
    default:
        break;
    }
}

// Indexes run through all parts, then the effects, the common parameters and last one repeat
// switch per part. With 2 parts and 1 effect, 0 to 37 are part values, 38 to 40 the effect, 41 to
// 46 the common ones, and 47 and 48 the switches.
void Corvo::setParameterInternal(int index, float value, unsigned long long identifier) noexcept {
    if (index < 0)
        return;
    const int partEnd = kPartParameters * parts_;
    const int effectEnd = partEnd + kEffectParameters * effects_;
    const int commonEnd = effectEnd + kCommonParameters;
    if (index < partEnd) {
        const int p = index / kPartParameters, n = index % kPartParameters;
        if (n == kSample) {
            setSample_(p, identifier);
        } else if (n == kStart || n == kEnd) {
            // Start and end stay continuous. NaN is caught first because std::clamp would pass it
            // through.
            const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
            if (n == kStart) {
                image_.parts[size_t(p)].start = v;
                parts_list_[size_t(p)]->setStart(v);
            } else {
                image_.parts[size_t(p)].end = v;
                parts_list_[size_t(p)]->setEnd(v);
            }
        } else {
            const Range r = partRange_(n);
            setPartParameter(p, n, CParameter::QuantizeToInt(value, r.maximum - r.minimum + 1, r.minimum));
        }
    } else if (index < effectEnd) {
        const int k = index - partEnd, slot = k / kEffectParameters, m = k % kEffectParameters;
        const Range r = effectRange_(m);
        int32_t v = CParameter::QuantizeToInt(value, r.maximum - r.minimum + 1, r.minimum);
        effects_list_[size_t(slot)]->getParameterIF()->setParameter(kEffectIds[m], v);
        Corvo_EffectRecord& e = image_.effects[size_t(slot)];
        (m == 0 ? e.type : m == 1 ? e.edit1 : e.edit2) = v;
    } else if (index < commonEnd) {
        const int c = index - effectEnd;
        const Range r = commonRange_(c);
        // The quantiser receives the number of steps and the lowest value, so the bend range of
        // -24 to 24 means 49 steps starting at -24.
        setCommonParameter(c, CParameter::QuantizeToInt(value, r.maximum - r.minimum + 1, r.minimum));
    } else if (index < numberOfParameters()) {
        const int p = index - commonEnd;
        const int v = CParameter::QuantizeToInt(value, 2, 0);
        parts_list_[size_t(p)]->setNoteRepeatSwitch(v != 0);
        // Stored inverted, so a zero in the record means that the switch is on.
        image_.parts[size_t(p)].repeatSwitchOff = v == 0 ? 1 : 0;
    }
}

// Reads the image, never the sounding objects. For a sample only the identifier is written and
// value stays as the caller left it.
bool Corvo::getParameterInternal(int index, float& value, unsigned long long& identifier) const noexcept {
    if (index < 0 || index >= numberOfParameters())
        return false;
    const int partEnd = kPartParameters * parts_;
    const int effectEnd = partEnd + kEffectParameters * effects_;
    const int commonEnd = effectEnd + kCommonParameters;
    auto regulate = [](int v, Range r) {
        return CParameter::RegulateFromInt(v, r.maximum - r.minimum + 1, r.minimum);
    };
    if (index < partEnd) {
        const int p = index / kPartParameters, n = index % kPartParameters;
        const Corvo_PartRecord& r = image_.parts[size_t(p)];
        // The zeros hold the places of sample, start and end, which are not integers and are
        // answered separately below.
        const int32_t ints[19] = {0,      r.mute,  r.triggerMode, r.repeatType, r.exclusiveGroup, r.direction,
                                  0,      0,       r.length,      r.transpose,  r.tune,           r.attack,
                                  r.hold, r.decay, r.sustain,     r.release,    r.level,          r.pan,
                                  r.send};
        if (n == kSample)
            identifier = r.sample;
        else if (n == kStart)
            value = r.start;
        else if (n == kEnd)
            value = r.end;
        else
            value = regulate(ints[n], partRange_(n));
        return true;
    }
    if (index < effectEnd) {
        const int k = index - partEnd, m = k % kEffectParameters;
        const Corvo_EffectRecord& e = image_.effects[size_t(k / kEffectParameters)];
        value = regulate(m == 0 ? e.type : m == 1 ? e.edit1 : e.edit2, effectRange_(m));
        return true;
    }
    if (index < commonEnd) {
        const int c = index - effectEnd;
        const int32_t ints[6] = {image_.masterLevel, image_.arpSwitch, image_.arpMode,
                                 image_.arpSpeed,    image_.bendRange, image_.pitchBend};
        value = regulate(ints[c], commonRange_(c));
        return true;
    }
    value = image_.parts[size_t(index - commonEnd)].repeatSwitchOff == 0 ? 1.0f : 0.0f;
    return true;
}

// Sample parameters are skipped, since a float carries no identifier and the write would replace
// the sample with identifier 0.
void Corvo::setParameterValueAsFloat(int index, float value) noexcept {
    if (!isIdParam(index))
        setParameterInternal(index, value, 0);
}

float Corvo::getParameterValueAsFloat(int index) const noexcept {
    float value = 0;
    unsigned long long identifier = 0;
    if (isIdParam(index) || !getParameterInternal(index, value, identifier))
        return 0.0f;
    return value;
}

// The float passed on is not used for a sample. Off the render thread the call returns only when
// the loader is idle.
void Corvo::setIdParameter(int index, unsigned long long identifier) {
    if (!isIdParam(index))
        return;
    setParameterInternal(index, 0.0f, identifier);
    waitForSamplesOffRenderThread();
}

// The render thread is the one that made the latest process call. It must not block on loading, so
// there the function returns at once.
void Corvo::waitForSamplesOffRenderThread() {
    if (std::this_thread::get_id() != renderThread_.load(std::memory_order_relaxed))
        loader_.waitUntilIdle();
}

unsigned long long Corvo::getIdParameter(int index) const noexcept {
    return isIdParam(index) ? image_.parts[size_t(index / kPartParameters)].sample : 0;
}

bool Corvo::getParameterDescription(int index, velmar::pelk::ParameterDescription* d) const {
    if (!d || index < 0 || index >= numberOfParameters())
        return false;
    const int partEnd = kPartParameters * parts_;
    const int effectEnd = partEnd + kEffectParameters * effects_;
    const int commonEnd = effectEnd + kCommonParameters;
    std::string name;
    Range range;
    bool stepped = true;
    if (index < partEnd) {
        const int p = index / kPartParameters, n = index % kPartParameters;
        // The number is left out when there is just one: the tune of the third pad is "Pad3:Tune",
        // but "Pad:Tune" in an instance with a single part.
        name = "Pad" + (parts_ > 1 ? std::to_string(p + 1) : std::string()) + ":" + kPartNames[n];
        range = partRange_(n);
        stepped = n != kSample && n != kStart && n != kEnd;
    } else if (index < effectEnd) {
        const int k = index - partEnd;
        name = "MFX" + (effects_ > 1 ? std::to_string(k / 3 + 1) : std::string()) + ":" + kEffectNames[k % 3];
        range = effectRange_(k % 3);
    } else if (index < commonEnd) {
        name = kCommonNames[index - effectEnd];
        range = commonRange_(index - effectEnd);
    } else {
        name = "Pad" + (parts_ > 1 ? std::to_string(index - commonEnd + 1) : std::string()) +
               ":Note Repeat Switch";
    }
    *d = velmar::pelk::ParameterDescription{};
    std::memcpy(d->name, name.data(), std::min(name.size(), sizeof d->name));
    d->minimum = 0.0f;
    d->maximum = 1.0f;
    d->value = 0;
    // The step is the normalised value of integer 1 counted from zero; 0 marks the continuous
    // parameters and the sample.
    d->steps = stepped ? CParameter::RegulateFromInt(1, range.maximum - range.minimum + 1, 0) : 0.0f;
    return true;
}

// The image may hold raw program values, so mode and speed are clamped before they index their
// name tables, and a switch value other than 0 or 1 gives an empty text.
std::string Corvo::getCommonParameterDisplay(int c) const {
    const int32_t ints[6] = {image_.masterLevel, image_.arpSwitch, image_.arpMode,
                             image_.arpSpeed,    image_.bendRange, image_.pitchBend};
    const int v = ints[c];
    switch (c) {
    case kArpSwitch:
        return v == 1 ? "On" : v == 0 ? "Off" : "";
    case kArpMode:
        return kArpModeNames[std::clamp(v, 0, 3)];
    case kArpSpeed:
        return kArpSpeedNames[std::clamp(v, 0, 11)];
    case kBendRange:
    case kPitchBend:
        return padSignedText(v);
    default:
        return std::to_string(v);
    }
}

std::string Corvo::getPartParameterDisplay(int p, int n) const {
    const Corvo_PartRecord& r = image_.parts[size_t(p)];
    return padPartText(n,
                       {r.sample, r.mute, r.triggerMode, r.repeatType, r.exclusiveGroup, r.direction, r.start,
                        r.end, r.length, r.transpose, r.tune, r.attack, r.hold, r.decay, r.sustain, r.release,
                        r.level, r.pan, r.send},
                       effects_);
}

std::string Corvo::getAdditionalPartParameterDisplay(int p, int) const {
    return image_.parts[size_t(p)].repeatSwitchOff == 0 ? "On" : "Off";
}

std::string Corvo::getParameterDisplay(int index) const {
    if (index < 0 || index >= numberOfParameters())
        return {};
    const int partEnd = kPartParameters * parts_;
    const int effectEnd = partEnd + kEffectParameters * effects_;
    const int commonEnd = effectEnd + kCommonParameters;
    if (index < partEnd)
        return getPartParameterDisplay(index / kPartParameters, index % kPartParameters);
    if (index < effectEnd) {
        const int k = index - partEnd, m = k % 3;
        const Corvo_EffectRecord& e = image_.effects[size_t(k / 3)];
        return effects_list_[size_t(k / 3)]->getParameterIF()->getValueExpression(kEffectIds[m],
                                                                                  m == 0   ? e.type
                                                                                  : m == 1 ? e.edit1
                                                                                           : e.edit2);
    }
    if (index < commonEnd)
        return getCommonParameterDisplay(index - effectEnd);
    return getAdditionalPartParameterDisplay(index - commonEnd, 0);
}

float Corvo::getStatus(int part) const noexcept {
    if (part < 0 || part >= parts_)
        return 0.0f;
    return parts_list_[size_t(part)]->getPlaybackAddress();
}

void Corvo::setSampleRate(float rate) noexcept {
    if (rate == sampleRate_)
        return;
    sampleRate_ = rate;
    for (auto& part : parts_list_)
        part->setSampleRate(rate);
}

void Corvo::setTempo(float bpm) noexcept {
    tempo_ = bpm;
    for (auto& part : parts_list_)
        part->setTempo(bpm);
    // The effects take tempo in tenths of a beat per minute as an integer, so 120.5 becomes 1205
    // and finer fractions are cut off.
    for (auto& effect : effects_list_)
        effect->SetTempo(int32_t(bpm * 10.0f));
}

void Corvo::freeChunk_() noexcept {
    chunk_.clear();
    chunk_.shrink_to_fit();
}

// Silences the parts, effects and master stage and forgets held and waiting notes, but leaves the
// parameters alone. It also frees the saved chunk, so a pointer from getChunk ends here.
void Corvo::resume() noexcept {
    freeChunk_();
    heldCount_ = 0;
    std::fill(heldVelocity_.begin(), heldVelocity_.end(), 0);
    std::fill(deferredVelocity_.begin(), deferredVelocity_.end(), 0);
    for (auto& part : parts_list_)
        part->reset();
    for (auto& effect : effects_list_)
        effect->Reset();
    master_->reset();
    centring_ = {};
    resetGrid_();
}

void Corvo::suspend() noexcept {
    resume();
}

// The block belongs to this object; the pointer holds until the next getChunk, resume or suspend.
unsigned long Corvo::getChunk(void** data) {
    chunk_ = image_.toBlock();
    if (data)
        *data = chunk_.data();
    return (unsigned long)chunk_.size();
}

// A block that cannot be read leaves the current program untouched. Otherwise one of the three
// layouts is filled and applied according to the version found.
void Corvo::setChunk(const void* data, unsigned long size) {
    auto v2 = std::make_unique<Corvo_Program>();
    auto v1 = std::make_unique<Corvo_Program_V1>();
    auto v0 = std::make_unique<Corvo_Program_V0>();
    uint32_t version = 0;
    if (!readProgramBlock(data, size, *v2, *v1, *v0, version))
        return;
    if (version == 2)
        setCurrentProgram(*v2);
    else if (version == 1)
        setCurrentProgram_V1(*v1);
    else
        setCurrentProgram_V0(*v0);
    waitForSamplesOffRenderThread();
}

void Corvo::setCurrentProgram(const Corvo_Program& program) noexcept {
    setCommonParameter(kMasterLevel, program.masterLevel);
    setCommonParameter(kArpSwitch, program.arpSwitch);
    setCommonParameter(kArpMode, program.arpMode);
    setCommonParameter(kArpSpeed, program.arpSpeed);
    // Range and bend are stored directly, without retuning, because applyPartRecord_ sets each
    // part's tune from them in the loop below. They must therefore come before it. The bend is not
    // restored from the program but returns to centre.
    image_.bendRange = program.bendRange;
    image_.pitchBend = 0;
    for (int p = 0; p < parts_; ++p)
        applyPartRecord_(p, program.parts[size_t(p)], true);
    for (int i = 0; i < effects_; ++i)
        applyEffectRecord_(i, program.effects[size_t(i)]);
}

// This layout has its arpeggiator and note repeat set to defaults: arpeggiator off, mode 0, speed
// 7, repeat type off and the repeat switch on.
void Corvo::setCurrentProgram_V1(const Corvo_Program_V1& program) noexcept {
    setCommonParameter(kMasterLevel, program.masterLevel);
    setCommonParameter(kArpSwitch, 0);
    setCommonParameter(kArpMode, 0);
    setCommonParameter(kArpSpeed, 7);
    image_.bendRange = program.bendRange;
    image_.pitchBend = 0;
    for (int p = 0; p < parts_; ++p)
        applyPartRecord_(p, program.parts[size_t(p)], false);
    for (int p = 0; p < parts_; ++p) {
        parts_list_[size_t(p)]->setNoteRepeatSwitch(true);
        image_.parts[size_t(p)].repeatSwitchOff = 0;
    }
    for (int i = 0; i < effects_; ++i)
        applyEffectRecord_(i, program.effects[size_t(i)]);
}

void Corvo::setCurrentProgram_V0(const Corvo_Program_V0& program) noexcept {
    Corvo_Program_V1 same;
    same.masterLevel = program.masterLevel;
    same.bendRange = program.bendRange;
    same.effects = program.effects;
    same.parts = program.parts;
    setCurrentProgram_V1(same);
}

void Corvo::stopArpeggiator_() noexcept {
    heldCount_ = 0;
    std::fill(heldVelocity_.begin(), heldVelocity_.end(), 0);
    arpRunning_ = false;
    forceStopAll_();
}

void Corvo::forceStopAll_() noexcept {
    for (auto& part : parts_list_)
        part->forceTriggerOff();
}

// Moves a pad struck again to the end of the order, so each pad appears once: with 3, 5, 7 held, a
// new 3 gives 5, 7, 3. Runs with the arpeggiator off too, so that it knows the held pads when it
// is switched on.
void Corvo::registerNoteOn_(int pad, int velocity) noexcept {
    size_t out = 0;
    for (size_t i = 0; i < heldCount_; ++i)
        if (heldOrder_[i] != pad)
            heldOrder_[out++] = heldOrder_[i];
    heldOrder_[out++] = pad;
    heldCount_ = out;
    heldVelocity_[size_t(pad)] = velocity;
}

// Never allocates, because the list got its full size in the constructor; an event that finds it
// full is dropped.
void Corvo::pushEvent_(const SequencerEvent& event) noexcept {
    if (eventCount_ < events_.size())
        events_[eventCount_++] = event;
}

// At the same frame parameter changes go before notes, so a note starts with the values that
// arrive with it. Note-on and note-off compare as equal.
bool Corvo::sortEventFunctor_(const SequencerEvent& a, const SequencerEvent& b) noexcept {
    if (a.frame != b.frame)
        return a.frame < b.frame;
    return (a.kind == 0) && (b.kind != 0);
}

// Events of equal frame and precedence keep their arrival order.
void Corvo::sortEvents_() noexcept {
    velmar::pelk::stableInsertionSort(events_.data(), eventCount_, sortEventFunctor_);
}

// Waiting notes are started through startPad_, so they silence their exclusive group just as a
// direct note does.
void Corvo::adoptSamples_() noexcept {
    loader_.adopt(parts_list_, parts_, deferredVelocity_,
                  [this](int p, int32_t velocity) { startPad_(p, velocity); });
}

void Corvo::settleSamples_() noexcept {
    loader_.settle(samplesRequested_, [this] { adoptSamples_(); });
}

bool Corvo::process(velmar::pelk::ProcessDataStructure<float>& data) noexcept {
    renderThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    // Events are queued even when the call has no frames; they then wait unchanged for the next
    // call that renders.
    const bool changed = collectPadEvents(data, kFirstNote, parts_, [this](const PadEvent& e) {
        SequencerEvent event;
        event.frame = int32_t(std::min<uint64_t>(e.frame, INT32_MAX));
        event.kind = e.kind;
        event.value = e.value;
        event.identifier = e.identifier;
        event.index = e.index;
        event.velocity = e.velocity;
        pushEvent_(event);
    });
    const uint32_t frames = data.frames;
    if (frames < 1)
        return changed;
    for (auto& effect : effects_list_)
        effect->processEvents(data.midiInEvents);
    ensureBuses_(frames);
    // The first two buses still hold the last call's output, left there by takeOutput_, so they
    // must be cleared before the parts render.
    for (auto& bus : buses_)
        std::fill(bus.begin(), bus.begin() + frames, int16_t(0));
    const bool offline = data.renderingOffline;
    if (offline && samplesRequested_.load(std::memory_order_relaxed))
        settleSamples_();
    adoptSamples_();

    sortEvents_();
    uint32_t position = 0;
    size_t next = 0;
    // Renders up to the next event, applies it and repeats. With 64 frames and events at 10 and
    // 70, it renders 10 frames, applies the first event and renders the other 54; the second stays
    // queued. Events at the same frame give stretches of zero length, which processBlock_ skips,
    // and late ones are applied at once.
    while (position < frames) {
        if (next < eventCount_) {
            const SequencerEvent& event = events_[next];
            const auto start = uint32_t(std::max<int64_t>(int64_t(event.frame) - position, 0));
            const uint32_t n = std::min(start, frames - position);
            processBlock_(position, n);
            position += n;
            if (uint32_t(std::max(event.frame, 0)) < frames) {
                dispatchEvent_(event);
                ++next;
                // A sample the event asked for plays from the event's frame on.
                if (offline && samplesRequested_.load(std::memory_order_relaxed))
                    settleSamples_();
            }
        } else {
            processBlock_(position, frames - position);
            position = frames;
        }
    }
    size_t kept = 0;
    for (size_t i = next; i < eventCount_; ++i) {
        events_[kept] = events_[i];
        // Frames are counted from the start of a call, so a waiting event is moved back by this
        // call's length: 70 becomes 6 after 64 frames.
        events_[kept].frame = std::max<int32_t>(events_[kept].frame - int32_t(frames), 0);
        ++kept;
    }
    eventCount_ = kept;
    // Must follow the loop, which has fed exactly this many frames to the grid.
    takeOutput_(frames);

    if (data.outputs) {
        constexpr float scale = 1.0f / 32767.0f;
        for (int c = 0; c < 2 && c < data.numOutputs; ++c) {
            float* out = data.outputs[c];
            if (!out)
                continue;
            const int16_t* bus = buses_[size_t(c)].data();
            // A bus value of 32767 becomes 1.0; the clamp catches -32768, which would fall just
            // below -1.0.
            for (uint32_t i = 0; i < frames; ++i)
                out[i] = std::clamp(float(bus[i]) * scale, -1.0f, 1.0f);
        }
        // Works in place on the float outputs and needs both channels, so it is skipped when
        // either is absent.
        if (data.numOutputs >= 2 && data.outputs[0] && data.outputs[1])
            centring_.Process(data.outputs, data.outputs, int(frames));
    }
    return changed;
}

void Corvo::dispatchEvent_(const SequencerEvent& event) noexcept {
    if (event.kind == 0) {
        setParameterInternal(event.index, event.value, event.identifier);
        return;
    }
    const int pad = event.index;
    PCMPart& part = *parts_list_[size_t(pad)];
    // Kind 2 is a release, and what is neither 0 nor 2 is handled as a note-on below.
    if (event.kind == 2) {
        // A released note still waiting for its sample plays whole when the sample
        // arrives, unless the pad plays only while held.
        const Corvo_PartRecord& record = image_.parts[size_t(pad)];
        if (record.triggerMode == 1 || (record.repeatType != 0 && record.repeatSwitchOff == 0))
            deferredVelocity_[size_t(pad)] = 0;
        heldVelocity_[size_t(pad)] = 0;
        size_t out = 0;
        for (size_t i = 0; i < heldCount_; ++i)
            if (heldOrder_[i] != pad)
                heldOrder_[out++] = heldOrder_[i];
        heldCount_ = out;
        // With the arpeggiator on, releasing one pad does not stop its sound; the next step does.
        // Releasing the last held pad silences all parts at once.
        if (!arpSwitch_)
            part.triggerOff();
        else if (arpRunning_ && heldCount_ == 0) {
            arpRunning_ = false;
            forceStopAll_();
        }
        return;
    }
    // Registered before the arpeggiator check, because the arpeggiator finds its pads and
    // velocities only in this list.
    registerNoteOn_(pad, event.velocity);
    if (arpSwitch_)
        return;
    // A pad whose new sample is still loading (just after a program change) plays the
    // note when the sample arrives rather than a cut of the old one.
    if (loader_.awaiting(pad)) {
        deferredVelocity_[size_t(pad)] = event.velocity;
        return;
    }
    startPad_(pad, event.velocity);
}

// Group 0 means no group. Otherwise the other pads of the same group are cut off before this one
// starts.
void Corvo::startPad_(int pad, int velocity) noexcept {
    const int32_t group = image_.parts[size_t(pad)].exclusiveGroup;
    if (group != 0)
        for (int p = 0; p < parts_; ++p)
            if (p != pad && image_.parts[size_t(p)].exclusiveGroup == group)
                parts_list_[size_t(p)]->forceTriggerOff();
    parts_list_[size_t(pad)]->triggerOn(velocity);
}

// A whole note lasts 240 / tempo seconds and the divisor splits it. With a divisor of 16 at 44100
// Hz and tempo 130 the result is 5088.46, rounded up to 5089 frames. The negated comparison also
// returns 0 for a NaN tempo.
uint32_t Corvo::arpStepFrames() const noexcept {
    if (!(tempo_ > 0))
        return 0;
    const int divisor = kArpDivisors[std::clamp(arpSpeed_, 0, 11)];
    return uint32_t(std::ceil(double(sampleRate_) * 240.0 / (double(divisor) * double(tempo_))));
}

// Picks the pad after arpStep_ from those held now, or a first pad when arpStep_ is negative.
// Returns -1 when there is none or the mode is unknown.
int Corvo::nextArpStep_() noexcept {
    auto held = [this](int p) { return heldVelocity_[size_t(p)] > 0; };
    auto lowestAbove = [&](int c) {
        for (int p = c + 1; p < parts_; ++p)
            if (held(p))
                return p;
        return -1;
    };
    auto highestBelow = [&](int c) {
        for (int p = c - 1; p >= 0; --p)
            if (held(p))
                return p;
        return -1;
    };
    const int c = arpStep_;
    if (c < 0) {
        switch (arpMode_) {
        case 1:
            arpDirection_ = -1;
            return highestBelow(parts_);
        case 3:
            return heldCount_ > 0 ? heldOrder_[0] : -1;
        case 0:
        case 2:
            arpDirection_ = 1;
            return lowestAbove(-1);
        default:
            return -1;
        }
    }
    switch (arpMode_) {
    case 0: {
        arpDirection_ = 1;
        const int up = lowestAbove(c);
        // Past the highest held pad it wraps to the lowest, which may be the same pad when it is
        // the only one held.
        return up >= 0 ? up : lowestAbove(-1);
    }
    case 1: {
        arpDirection_ = -1;
        const int down = highestBelow(c);
        return down >= 0 ? down : highestBelow(parts_);
    }
    case 2:
        // With pads 0, 2 and 4 held, the order is 0, 2, 4, 4, 2, 0, 0, 2. If the current pad was
        // released at an end, the second turn looks the other way instead of repeating it.
        for (int turn = 0; turn < 2; ++turn) {
            const int pad = arpDirection_ > 0 ? lowestAbove(c) : highestBelow(c);
            if (pad >= 0)
                return pad;
            arpDirection_ = -arpDirection_;
            // Turning round plays the end pad again.
            if (held(c))
                return c;
        }
        return -1;
    case 3: {
        if (heldCount_ == 0)
            return -1;
        for (size_t i = 0; i + 1 < heldCount_; ++i)
            if (heldOrder_[i] == c)
                return heldOrder_[i + 1];
        // Reached when the current pad is the last in the order or is no longer held; both start
        // again from the oldest held pad.
        return heldOrder_[0];
    }
    default:
        return -1;
    }
}

void Corvo::generateArpEvents_(uint32_t frames) noexcept {
    arpStepCount_ = 0;
    if (!arpSwitch_)
        return;
    if (!arpRunning_) {
        if (heldCount_ == 0)
            return;
        arpRunning_ = true;
        arpStep_ = -1;
        // A zero countdown puts the first step on the first frame of the block, which is the frame
        // of the note that started it.
        arpCountdown_ = 0;
    } else if (heldCount_ == 0) {
        arpRunning_ = false;
        forceStopAll_();
        return;
    }
    const auto length = int32_t(arpStepFrames());
    for (uint32_t f = 0; f < frames; ++f) {
        if (arpCountdown_ != 0) {
            --arpCountdown_;
            continue;
        }
        const int pad = nextArpStep_();
        // Stored even when it is -1, so the next frame searches again as from a fresh start.
        arpStep_ = pad;
        if (pad < 0 || pad >= parts_)
            continue;
        if (arpStepCount_ < arpSteps_.size())
            arpSteps_[arpStepCount_++] = ArpStep{int32_t(f), pad, heldVelocity_[size_t(pad)]};
        // The current frame counts as part of the step, hence the decrement right away. With a
        // length of 3, a step at frame 0 leaves 2, frames 1 and 2 count down to 0, and the next
        // step falls on frame 3. The countdown carries over between blocks.
        arpCountdown_ = length;
        if (arpCountdown_ != 0)
            --arpCountdown_;
    }
}

// Arpeggiator steps are worked out for this stretch alone, so pads pressed or released between
// stretches count from the event's frame.
void Corvo::processBlock_(uint32_t offset, uint32_t frames) noexcept {
    if (frames < 1)
        return;
    generateArpEvents_(frames);
    for (size_t c = 0; c < buses_.size(); ++c)
        busPointers_[c] = buses_[c].data() + offset;
    auto renderParts = [this](uint32_t from, uint32_t count) {
        if (count == 0)
            return;
        int16_t* pointers[2 * Corvo_Program::kSlots + 2];
        for (size_t c = 0; c < buses_.size(); ++c)
            pointers[c] = busPointers_[c] + from;
        for (auto& part : parts_list_)
            part->process(pointers, int(count));
    };
    uint32_t done = 0;
    for (size_t s = 0; s < arpStepCount_; ++s) {
        const ArpStep& step = arpSteps_[s];
        // Step frames count from the start of this stretch and rise, so the difference cannot go
        // below zero.
        renderParts(done, uint32_t(step.frame) - done);
        done = uint32_t(step.frame);
        // A step sounds one pad and cuts all others, so exclusive groups need no check here.
        for (int p = 0; p < parts_; ++p) {
            if (p == step.pad)
                parts_list_[size_t(p)]->triggerOn(step.velocity);
            else
                parts_list_[size_t(p)]->forceTriggerOff();
        }
    }
    renderParts(done, frames - done);
    // Only after all parts have rendered the whole stretch are its frames complete and ready for
    // the effects.
    feedGrid_(offset, frames);
}

} // namespace velmar::sorvik::plugin::corvo
