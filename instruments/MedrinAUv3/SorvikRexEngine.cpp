/*
 * Plays slices from eight loop slots on the render thread, while a loader thread and one thread
 * per busy slot read and render the files. Note events wait in a fixed pool, count down one step
 * per sample and trigger voices at the start of a 64-frame block. A finished load is swapped in
 * through an atomic pointer; the old record is deleted once an epoch counter and the published
 * voice records show that rendering has let go of it. Editor calls read separate snapshots under a
 * mutex. Loads asked for before the first resume are held back, newest per slot.
 */
#include "SorvikRexEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/RegularFile.h"
#include "plugin/CParameter.h"
#include "plugin/LoadProblems.h"
#include "rex/RexLibrary.h"

namespace Tessaro {

namespace {

// Range and offset of each slice-parameter kind: Pitch, Pan, Level, Decay, Rev, FFreq, Alt.
constexpr int kSliceRange[7] = {100, 127, 127, 127, 1, 127, 4};
constexpr int kSliceOffset[7] = {50, 64, 0, 0, 0, 64, 0};

int storedByte(const CDLLSliceSettings& s, int kind) noexcept {
    switch (kind) {
    case 0:
        return s.transpose;
    case 1:
        return s.pan;
    case 2:
        return s.level;
    case 3:
        return s.decay;
    case 4:
        return s.reverse;
    case 5:
        return s.filterOffset;
    default:
        return s.alternate;
    }
}

// The unsigned fields have offset 0, so raw values 0 to 127 pass through the signed argument
// unchanged.
void storeByte(CDLLSliceSettings& s, int kind, int8_t value) noexcept {
    switch (kind) {
    case 0:
        s.transpose = value;
        break;
    case 1:
        s.pan = value;
        break;
    case 2:
        s.level = uint8_t(value);
        break;
    case 3:
        s.decay = uint8_t(value);
        break;
    case 4:
        s.reverse = uint8_t(value);
        break;
    case 5:
        s.filterOffset = value;
        break;
    default:
        s.alternate = value;
        break;
    }
}

// Accepts both separators: "a/b.rx2" gives "b.rx2", a path without a separator is returned whole,
// and a trailing separator gives an empty name.
std::string lastPathComponent(const std::string& path) {
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The whole file, or false with the reason when it is no regular file (a FIFO is refused, not
// waited on), is empty, cannot be read or is above the size cap.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    auto read = fnd::RegularFile::read(path, &why, rex::kREXMaximumFileSize);
    if (!read)
        return false;
    if (read->empty()) {
        why = "is empty";
        return false;
    }
    bytes = std::move(*read);
    return true;
}

// A loop a slot asked for that cannot be played leaves the slot silent, so the instrument
// cannot sound as asked: one line naming the file, and a load problem for the host.
void refuseLoop(const std::string& path, const std::string& why) {
    velmar::sorvik::plugin::LoadProblems::reportAndPrint("medrin : the loop file \"" + path + "\" " + why);
}

} // namespace

// Slices lie back to back, so each ends where the next begins and the last ends with the audio:
// starts 0 and 100 in a 250-frame sample give ends 100 and 250. Without a sample the last end is
// 0.
int32_t LoopSnapshot::frameEnd(int i) const {
    if (i + 1 < sliceCount)
        return frameStarts[size_t(i + 1)];
    return sample ? int32_t(sample->frameCount()) : 0;
}

// The last slice runs to the loop length, which performFileLoad shortens when it drops surplus
// slices.
int32_t LoopSnapshot::ppqEnd(int i) const {
    return i + 1 < sliceCount ? ppqPositions[size_t(i + 1)] : ppqLength;
}

SorvikRexEngine::SorvikRexEngine(std::shared_ptr<SorvikRexNotificationCenter> centre, Resolver resolve)
    : centre_(std::move(centre)), resolve_(std::move(resolve)),
      player_(kSlots, NSDSPTableTools::GetEngineDSPTables(), random_) {
    // Chains the pool into a free list, so that queuing an event on the render thread needs no
    // allocation.
    for (size_t i = 0; i + 1 < eventPool_.size(); ++i)
        eventPool_[i].next = &eventPool_[i + 1];
    freeNodes_ = &eventPool_[0];
    // Slices start from the neutral settings (level 100, decay 127), so that a loop sounds
    // before an editor has sent its slice parameters.
    const uint64_t neutral = CDLLSliceSettings{}.pack();
    for (SliceSettingsTable& table : settings_)
        for (std::atomic<uint64_t>& word : table)
            word.store(neutral);
    for (int s = 0; s < kSlots; ++s) {
        // 44 stands for 4/4 in the encoding performFileLoad uses, numerator times ten plus
        // denominator.
        timeSignatures_[size_t(s)].store(44);
        infos_[size_t(s)] = {{"FileName", std::string()}, {"BPM", 0}, {"Length", 0}, {"TimeSignature", 0}};
    }
    // Started last, because the thread uses the queues, settings and slot state prepared above as
    // soon as it runs.
    loader_ = std::thread([this] { loaderRun_(); });
}

// The loader is joined before the slot threads because it is what starts them; once both are gone
// nothing can publish a record or an audition, and the rest can be deleted without locks.
// Rendering must have ended before this runs, since the records and the playing audition are freed
// regardless of voices.
SorvikRexEngine::~SorvikRexEngine() {
    running_.store(false);
    wake_.release();
    loader_.join();
    // The slots' threads finish the load in progress and drop the rest.
    for (std::thread& thread : slotThreads_)
        if (thread.joinable())
            thread.join();
    AuditionBuffer* buffer = nullptr;
    while (retiredAuditions_.pop(buffer))
        delete buffer;
    delete auditionIncoming_.exchange(nullptr);
    delete playing_;
    for (std::atomic<CDLLREXLoopInfo*>& record : records_)
        delete record.exchange(nullptr);
    reclaim_(true);
}

// ---------------------------------------------------------------- render thread

void SorvikRexEngine::ProcessEvents(uint8_t status, uint8_t data1, uint8_t data2, int frame,
                                    bool fromSequencer, uint32_t extra) noexcept {
    const uint8_t kind = status & 0xF0;
    // The mask ignores bits 0 and 2, so 0xFC also passes, as 0xF8. The node keeps the full status
    // byte, and DecodeEvents acts on system events only when it is exactly 0xF2 or 0xF8.
    const uint8_t system = status & 0xFA;
    EventNode node;
    if (kind == 0x90) {
        node = EventNode{frame, status, uint8_t(data1 & 0x7F), uint8_t(data2 & 0x7F), extra, fromSequencer};
    } else if (kind == 0x80) {
        node = EventNode{frame, status, uint8_t(data1 & 0x7F), 0, extra, fromSequencer};
    } else if (status >= 0xF0 && (system == 0xF2 || system == 0xF8 || system == 0xFA)) {
        node = EventNode{frame, status, 0, 0, system == 0xF2 ? extra : 0, fromSequencer};
    } else {
        return;
    }
    EventNode* n = freeNodes_;
    if (!n)
        return; // the pool is exhausted: the event is dropped
    // The free list has to move on before the copy below, which overwrites this node's link.
    freeNodes_ = n->next;
    *n = node;
    // Appending at the tail keeps arrival order, so events for the same frame are handled in the
    // order they came.
    n->prev = tail_;
    n->next = nullptr;
    if (tail_)
        tail_->next = n;
    else
        head_ = n;
    tail_ = n;
}

// One call is one sample step: an event queued for frame f fires on call f + 1. processReplacing
// makes 64 calls before it renders a block, so an event for frame 70 drops to 6 in the first
// block, fires on the seventh call of the second, and sounds from frame 64.
void SorvikRexEngine::DecodeEvents() noexcept {
    EventNode* n = head_;
    while (n) {
        EventNode* next = n->next;
        if (n->countdown-- > 0) {
            n = next;
            continue;
        }
        if (n->prev)
            n->prev->next = n->next;
        else
            head_ = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            tail_ = n->prev;
        const uint8_t kind = n->status & 0xF0;
        if (kind == 0x80) {
            // Rebuilds the tag TriggerSliceFromNoteEvent gave the voice: sequencer note 36 becomes
            // 136, while a live note 36 stays 36.
            const int tag = n->fromSequencer && n->data1 > 27 ? (n->data1 + 100) & 0xFF : n->data1;
            OnNoteOffEvent(tag);
        } else if (kind == 0x90) {
            // Sequencer events carry their slot in the low three bits of `extra`; live notes use
            // the slot chosen by parameter 58.
            OnNoteOnEvent(n->fromSequencer ? int(n->extra & 7) : noteSlot_, n->data1, n->data2,
                          n->fromSequencer);
        } else if (n->status == 0xF2) {
            player_.SetLfoPpq(n->extra);
        } else if (n->status == 0xF8) {
            player_.Clock();
        }
        // The node goes back to the pool here, which overwrites its link; the walk continues from
        // the `next` saved at the top of the loop.
        n->next = freeNodes_;
        freeNodes_ = n;
        n = next;
    }
}

// The keyboard is split by note number: 0 to 24 set the transposition around 12 (note 19 gives
// +7), 28 to 35 pick loops 0 to 7, and 36 upwards play slices. Notes 25 to 27 do nothing.
void SorvikRexEngine::OnNoteOnEvent(int slot, int note, int velocity, bool fromSequencer) noexcept {
    if (note <= 24) {
        player_.SetGlobalTransposeSemitones(short(note - 12));
        centre_->raise(SorvikRexNotificationCenter::Raised::Transpose, note);
    } else if (note >= 28 && note <= 35) {
        currentLoop_.store(uint8_t(note - 28), std::memory_order_relaxed);
        centre_->raise(SorvikRexNotificationCenter::Raised::LoopTrigger, note - 28);
    } else if (note >= 36) {
        // While a counted load is unfinished the slot takes no new notes; adoptRecords_ has
        // released its voices, and the record is about to change.
        if (isLoading(slot))
            return;
        centre_->raise(SorvikRexNotificationCenter::Raised::SliceOn, note, slot);
        TriggerSliceFromNoteEvent(slot, note, velocity, fromSequencer);
    }
}

void SorvikRexEngine::TriggerSliceFromNoteEvent(int slot, int note, int velocity,
                                                bool fromSequencer) noexcept {
    const CDLLREXLoopInfo* record = records_[size_t(slot)].load(std::memory_order_acquire);
    // Note 36 is slice 0 and note 127 is slice 91, so the MIDI range covers exactly 92 slices. The
    // call can return no voice, hence the check before tagging.
    CEngineREXSlicePlayerVoice* voice =
        player_.TriggerVoice(slot, record, settings_[size_t(slot)], note - 36, uint8_t(velocity), 0);
    // The offset of 100 keeps live and sequencer notes apart: sequencer tags start at 136, above
    // the highest live tag of 127, so releasing one does not release the other's voice of the same
    // pitch.
    if (voice)
        player_.TagVoice(voice, uint8_t(fromSequencer ? note + 100 : note));
}

void SorvikRexEngine::OnNoteOffEvent(int tag) noexcept {
    // Tags below 36 belong to transposition and loop keys, which start no voice.
    if (tag < 36)
        return;
    // Listeners get the plain note number, so a sequencer tag such as 136 is turned back into 36.
    centre_->raise(SorvikRexNotificationCenter::Raised::SliceOff, tag >= 128 ? tag - 100 : tag);
    player_.ReleaseOldestVoiceWithTag(uint8_t(tag), damper_);
}

void SorvikRexEngine::adoptRecords_() noexcept {
    // A slot whose load was requested, or whose record changed (a deferred load finished),
    // releases its voices; they fade out reading the old record, which stays until no voice
    // reads it.
    for (int s = 0; s < kSlots; ++s) {
        // The request counter changes as soon as a load is asked for, so the old voices begin to
        // fade while the file is still being read.
        const uint32_t asked = requested_[size_t(s)].load(std::memory_order_acquire);
        if (asked != seenRequests_[size_t(s)]) {
            player_.ReleaseAllVoicesOnChannel(s, false);
            seenRequests_[size_t(s)] = asked;
        }
        const CDLLREXLoopInfo* record = records_[size_t(s)].load(std::memory_order_acquire);
        if (record != seenRecords_[size_t(s)]) {
            player_.ReleaseAllVoicesOnChannel(s, false);
            seenRecords_[size_t(s)] = record;
        }
    }
}

// Tells reclaim_ which records the voices still read. Relaxed stores are enough, because the epoch
// increment that closes the render call publishes them.
void SorvikRexEngine::publishVoices_() noexcept {
    for (int i = 0; i < CEngineREXSlicePlayer::kVoices; ++i) {
        const CEngineREXSlicePlayerVoice& v = player_.Voice(i);
        voiceRecords_[size_t(i)].store(v.IsIdle() ? nullptr : v.record, std::memory_order_relaxed);
    }
}

// The epoch is odd while a render call runs and even between calls. It changes only at the
// outermost level, so nested calls count as one, and it turns odd before any record pointer is
// picked up.
void SorvikRexEngine::beginRenderCall() noexcept {
    if (renderDepth_++ == 0)
        epoch_.fetch_add(1, std::memory_order_acq_rel);
    adoptRecords_();
}

// The voice records have to be published before the epoch turns even; otherwise reclaim_ could
// pair an idle epoch with a stale list and delete a record that a voice still reads.
void SorvikRexEngine::endRenderCall() noexcept {
    if (renderDepth_ == 1)
        publishVoices_();
    if (renderDepth_ > 0 && --renderDepth_ == 0)
        epoch_.fetch_add(1, std::memory_order_acq_rel);
}

void SorvikRexEngine::processReplacing(float**, float** outputs, int frames) noexcept {
    if (!outputs || !outputs[0] || !outputs[1] || frames <= 0)
        return;
    beginRenderCall();
    float* left = outputs[0];
    float* right = outputs[1];
    int done = 0;
    // Blocks are always rendered whole, and carry_ counts how much of the last one has been handed
    // out. A call for 100 frames uses 64 and then 36; the next call first copies the remaining 28
    // from offset 36. A carry of 64 means that nothing is left.
    if (carry_ >= 1 && carry_ < 64) {
        const int n = std::min(frames, 64 - carry_);
        std::memcpy(left, renderLeft_ + carry_, size_t(n) * sizeof(float));
        std::memcpy(right, renderRight_ + carry_, size_t(n) * sizeof(float));
        carry_ += n;
        done = n;
    }
    float* const rows[2] = {renderLeft_, renderRight_};
    while (done < frames) {
        for (int i = 0; i < 64; ++i)
            DecodeEvents();
        player_.Render(rows, 63, blockCounter_ % 8);
        ++blockCounter_;
        const int n = std::min(64, frames - done);
        std::memcpy(left + done, renderLeft_, size_t(n) * sizeof(float));
        std::memcpy(right + done, renderRight_, size_t(n) * sizeof(float));
        carry_ = n;
        done += n;
    }
    // Mixed over the whole output after the blocks are done, so the audition does not depend on
    // the 64-frame grid.
    mixAudition_(outputs, frames);
    endRenderCall();
}

void SorvikRexEngine::mixAudition_(float** outputs, int frames) noexcept {
    // The exchange takes ownership from the loader. Replaced or finished buffers go back through a
    // queue, and the loader thread deletes them.
    if (AuditionBuffer* incoming = auditionIncoming_.exchange(nullptr, std::memory_order_acq_rel)) {
        if (playing_ && !retiredAuditions_.push(std::move(playing_)))
            playing_ = nullptr; // the retirement queue is full: leaked rather than freed here
        playing_ = incoming;
        auditionPosition_ = 0;
    }
    if (!playing_)
        return;
    if (auditionLoading_.load(std::memory_order_acquire)) {
        // A newer audition is loading: this one stops without a notification.
        AuditionBuffer* old = playing_;
        playing_ = nullptr;
        retiredAuditions_.push(std::move(old));
        return;
    }
    // Jumping to the end makes the mix loop below do nothing and the finish branch run, so a
    // cancelled audition still raises PreviewDidFinish. The flag stays set until the next
    // previewRexLoop, so a buffer that arrives after a cancel ends in its first block.
    if (auditionCancel_.load(std::memory_order_acquire))
        auditionPosition_ = playing_->length;
    const int p = auditionPosition_;
    const float* l = playing_->left();
    const float* r = playing_->right();
    // Instrument and audition are each halved while both sound. Frames past the audition's end
    // keep the instrument's full level.
    for (int f = 0; f < frames && p + f < playing_->length; ++f) {
        outputs[0][f] = 0.5f * outputs[0][f] + 0.5f * l[p + f];
        outputs[1][f] = 0.5f * outputs[1][f] + 0.5f * r[p + f];
    }
    auditionPosition_ = p + frames;
    if (auditionPosition_ >= playing_->length) {
        AuditionBuffer* old = playing_;
        playing_ = nullptr;
        auditionPosition_ = 0;
        retiredAuditions_.push(std::move(old));
        centre_->raise(SorvikRexNotificationCenter::Raised::PreviewDidFinish);
    }
}

// Reading and writing share one switch, so that each parameter's two mappings stay side by side
// and invert each other. When `set` is false only `x` is written; getParameter relies on this when
// it casts away const.
void SorvikRexEngine::rexGlobalParamHelper(bool set, int id, float& x) noexcept {
    CEngineGlobalParameters& p = player_;
    // An offset of 0.5 turns the 0 to 1 parameter into a field from -0.5 to 0.5 with 0.5 as
    // neutral; an offset of 0 stores it unchanged.
    const auto level = [&](float& field, float offset) {
        if (set)
            field = x - offset;
        else
            x = field + offset;
    };
    if (id >= 8 && id <= 15) {
        if (set)
            p.SetChannelLevel(id - 8, x);
        else
            x = p.ChannelSettings[size_t(id - 8)].level;
        return;
    }
    if (id >= 16 && id <= 23) {
        // The conversion cuts towards zero: 0.75 gives +6 and 0.25 gives -6, while values within
        // one semitone of the centre, from about 0.46 to 0.54, all give 0.
        if (set)
            p.SetChannelTransposeSemitones(id - 16, short(int(24.0f * x - 12.0f)));
        else
            x = float(p.ChannelSettings[size_t(id - 16)].transposeSemitones + 12) / 24.0f;
        return;
    }
    switch (id) {
    case 24:
        level(p.OscEnvAmount, 0.5f);
        break;
    // Stored as whole steps from 0 to 8, so 0.3 is kept as 2 and reads back as 0.25.
    case 25:
        if (set)
            p.SetGlobalTransposeOctaves(int(8.0f * x));
        else
            x = float(p.GlobalTransposeOctaves) * 0.125f;
        break;
    case 26:
        if (set)
            p.SetGlobalTransposeCents(short(int(100.0f * x - 50.0f)));
        else
            x = float(p.GlobalTransposeCents + 50) / 100.0f;
        break;
    case 27:
        level(p.ModWheel, 0.0f);
        break;
    case 28:
        level(p.FilterFreqWheel, 0.5f);
        break;
    case 29:
        level(p.FilterResWheel, 0.5f);
        break;
    case 30:
        level(p.FilterDecayWheel, 0.5f);
        break;
    case 31:
        level(p.FilterEnvVel, 0.5f);
        break;
    case 32:
        level(p.FilterDecayVel, 0.5f);
        break;
    case 33:
        level(p.AmpVel, 0.5f);
        break;
    case 34:
        level(p.FilterFreq, 0.0f);
        break;
    case 35:
        level(p.FilterRes, 0.0f);
        break;
    case 36:
        if (set)
            p.SetFilterEnabled(x != 0.0f);
        else
            x = p.FilterEnabled ? 1.0f : 0.0f;
        break;
    // Five modes from int(4x): 0.3 selects mode 1 and reads back as 0.25, and the last mode needs
    // a full 1.0.
    case 37:
        if (set)
            p.SetFilterMode(EFilterMode(int(4.0f * x)));
        else
            x = float(p.FilterMode) * 0.25f;
        break;
    case 38:
        level(p.FilterEnvAmount, 0.0f);
        break;
    case 39:
        level(p.FilterEnvAttack, 0.0f);
        break;
    case 40:
        level(p.FilterEnvDecay, 0.0f);
        break;
    case 41:
        level(p.FilterEnvSustain, 0.0f);
        break;
    case 42:
        level(p.FilterEnvRelease, 0.5f);
        break;
    case 43:
        if (set)
            p.SetLFOSyncEnvironment(x != 0.0f);
        else
            x = p.LFOSyncEnvironment ? 1.0f : 0.0f;
        break;
    case 44:
        if (set)
            p.SetLFOWaveform(ELFO1Wave(int(5.0f * x)));
        else
            x = float(p.LFOWaveform) / 5.0f;
        break;
    case 45:
        level(p.LFORate, 0.0f);
        break;
    case 46:
        level(p.LFOLevel, 0.0f);
        break;
    case 47:
        if (set)
            p.SetLFODestination(ELFO1Dest(int(2.0f * x)));
        else
            x = float(p.LFODestination) * 0.5f;
        break;
    case 48:
        level(p.AmpEnvAttack, 0.0f);
        break;
    case 49:
        level(p.AmpEnvDecay, 0.0f);
        break;
    case 50:
        level(p.AmpEnvSustain, 0.0f);
        break;
    case 51:
        level(p.AmpEnvRelease, 0.0f);
        break;
    // The centre 0.5 is no bend; 0.75 stores 0.5 and shows as 4096 in getParameterDisplay.
    case 52:
        if (set)
            p.SetPitchBend((x - 0.5f) * 2.0f);
        else
            x = p.PitchBend * 0.5f + 0.5f;
        break;
    case 53:
        if (set)
            p.SetPitchBendRange(short(int(24.0f * x)));
        else
            x = float(p.PitchBendRange) / 24.0f;
        break;
    case 54:
        if (set)
            // The count the display shows, 1-16, is the count that plays.
            p.SetPolyphony(uint16_t(CParameter::QuantizeToInt(x, 16, 1)));
        else
            x = CParameter::RegulateFromInt(int(p.Polyphony), 16, 1);
        break;
    case 55:
        if (set)
            p.SetGlobalTransposeSemitones(short(int(24.0f * x - 12.0f)));
        else
            x = float(p.GlobalTransposeSemitones + 12) / 24.0f;
        break;
    case 56:
        if (set)
            p.SetAmpLevel(1.3f * x);
        else
            // Read back in the parameter's own range, so a value read and written back keeps the level.
            x = p.AmpLevel / 1.3f;
        break;
    default:
        break;
    }
}

// Takes ids 8 to 67 and ignores the rest; slice values go through setSliceParameter instead.
// Within the range, 57 and 60 to 67 have no effect here.
void SorvikRexEngine::setParameter(int id, float x) noexcept {
    if (id < 8 || id > 67)
        return;
    if (id == 59) {
        const bool on = x != 0.0f;
        // Repeated values return early, so only a real change from down to up releases the
        // sustained voices.
        if (on == damper_)
            return;
        damper_ = on;
        if (!on)
            player_.ReleaseSustainedVoices();
    } else if (id == 58) {
        // This slot receives the notes that do not come from the sequencer: 0.5 gives int(3.5) =
        // 3, and slot 7 needs a full 1.0.
        noteSlot_ = uint8_t(std::clamp(int(7.0f * x), 0, 7));
    } else if (id <= 56) {
        // Values from outside stay within what the player's tables and setters expect.
        float value = std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f;
        rexGlobalParamHelper(true, id, value);
    }
}

float SorvikRexEngine::getParameter(int id) const noexcept {
    if (id >= 8 && id <= 56) {
        float x = 0.0f;
        const_cast<SorvikRexEngine*>(this)->rexGlobalParamHelper(false, id, x);
        return x;
    }
    if (id == 59)
        return damper_ ? 1.0f : 0.0f;
    if (id == 58)
        return float(noteSlot_) / 7.0f;
    if (id >= 68 && id <= 711) {
        // Ids run slice by slice, seven kinds each: id 79 is 11 past the start, so slice 1, kind
        // 4. The slot is the one selected for slice editing, not the one being played.
        const int slice = (id - 68) / 7;
        const int slot = setterLoop_.load(std::memory_order_relaxed);
        // Slices beyond the loaded loop read as 0, although their settings exist; an empty slot
        // has a count of 0, so all of its slices do.
        if (slice >= sliceCounts_[size_t(slot)].load(std::memory_order_acquire))
            return 0.0f;
        return normalisedSliceValue((id - 68) % 7, sliceSettings(slot, slice));
    }
    return 0.0f;
}

// Undoes the offset and scales by the range: a stored pitch of 0 reads as 50 / 100 = 0.5, a stored
// pan of 0 as 64 / 127, about 0.504.
float SorvikRexEngine::normalisedSliceValue(int kind, const CDLLSliceSettings& settings) noexcept {
    return float(storedByte(settings, kind) + kSliceOffset[kind]) / float(kSliceRange[kind]);
}

// Rewrites one field inside the slice's packed 64-bit word, so a reader gets a complete set of
// settings, old or new. The load and the store are separate steps, so just one thread at a time
// may write a slice. A raw pitch of 62 is stored as 12.
void SorvikRexEngine::setSliceParameter(int id, int slot, int raw) noexcept {
    if (id < 68 || id > 711 || slot < 0 || slot >= kSlots)
        return;
    const int slice = (id - 68) / 7;
    const int kind = (id - 68) % 7;
    std::atomic<uint64_t>& word = settings_[size_t(slot)][size_t(slice)];
    CDLLSliceSettings s = CDLLSliceSettings::unpack(word.load(std::memory_order_relaxed));
    storeByte(s, kind, int8_t(std::min(raw, 127) - kSliceOffset[kind]));
    word.store(s.pack(), std::memory_order_relaxed);
}

// Out-of-range arguments are folded into the table instead of refused: slot 8 reads slot 0, and a
// slice past the end reads the last one.
CDLLSliceSettings SorvikRexEngine::sliceSettings(int slot, int slice) const noexcept {
    return CDLLSliceSettings::unpack(
        settings_[size_t(slot & 7)][size_t(std::clamp(slice, 0, kRexMaxSlices - 1))].load(
            std::memory_order_relaxed));
}

// Fills at most the loop's slice count. Entries beyond it, and the whole array when no loop is
// loaded or the kind is invalid, keep what the caller put there.
void SorvikRexEngine::getSliceParameterValues(int slot, int kind, float* out, int count) const {
    std::shared_ptr<const LoopSnapshot> loop = snapshot(slot);
    if (!loop || !loop->sample || kind < 0 || kind > 6)
        return;
    for (int i = 0; i < count && i < loop->sliceCount; ++i)
        out[i] = normalisedSliceValue(kind, sliceSettings(slot, i));
}

void SorvikRexEngine::getSliceParameterValues(int kind, float* out, int count) const {
    getSliceParameterValues(setterLoop_.load(), kind, out, count);
}

// Formats the value as read back, so stepped parameters show the step in effect rather than the
// value sent. Numbers print with six decimals; a transposition of 0.75 shows "6.000000". A list
// index outside its table gives an empty text.
std::string SorvikRexEngine::getParameterDisplay(int id) const {
    const float v = getParameter(id);
    const auto number = [](double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", value);
        return std::string(text);
    };
    static const char* const kModes[] = {"Notch", "HPF 12", "BPF 12", "LPF 12", "LPF 24"};
    static const char* const kWaves[] = {"Triangle", "Ramp Up",  "Ramp Down",
                                         "Square",   "Random 1", "Random 2"};
    static const char* const kDestinations[] = {"Osc", "Filter", "Pan"};
    if ((id >= 16 && id <= 23) || id == 55)
        return number(24.0 * v - 12.0);
    if (id == 24 || (id >= 28 && id <= 33))
        return number(127.0 * v - 64.0);
    switch (id) {
    case 25:
        return number(8.0 * v);
    case 26:
        return number(100.0 * v - 50.0);
    case 37: {
        const int i = int(4.0f * v);
        return i >= 0 && i <= 4 ? kModes[i] : "";
    }
    case 44: {
        const int i = int(5.0f * v);
        return i >= 0 && i <= 5 ? kWaves[i] : "";
    }
    case 47: {
        const int i = int(2.0f * v);
        return i >= 0 && i <= 2 ? kDestinations[i] : "";
    }
    case 52:
        return number(16384.0 * v - 8192.0);
    case 53:
        return number(24.0 * v);
    case 54:
        return number(15.0 * v + 1.0);
    default:
        return number(127.0 * v);
    }
}

void SorvikRexEngine::requestLoad(int slot, uint64_t identifier) noexcept {
    if (slot < 0 || slot >= kSlots)
        return;
    rememberedIds_[size_t(slot)].store(identifier);
    LoadRequest request;
    request.slot = slot;
    request.identifier = identifier;
    if (!deferred_.load(std::memory_order_acquire)) {
        request.counted = true;
        // Counted before the push, so isLoading is already true when the loader can first see the
        // request. Deferred requests are not counted, and the slot can keep playing until they
        // run.
        requested_[size_t(slot)].fetch_add(1, std::memory_order_acq_rel);
    }
    outstanding_.fetch_add(1);
    if (!requests_.push(std::move(request))) {
        // The queue is full (nobody has drained it for a long time): the request is lost.
        outstanding_.fetch_sub(1);
        // The lost request is marked as finished rather than taken back: the render thread may
        // have seen the higher count already, and without this the slot would read as loading for
        // good.
        if (request.counted)
            finished_[size_t(slot)].fetch_add(1, std::memory_order_acq_rel);
        return;
    }
    signal_();
}

void SorvikRexEngine::resume() noexcept {
    // Hands the deferred loads to the loader thread: resume may run on the render thread.
    if (deferred_.load(std::memory_order_acquire) && !resumeLoads_.exchange(true)) {
        // The pending hand-over counts as outstanding work, so waitUntilIdle cannot return before
        // the loader has picked up the deferred loads. The exchange above makes repeated resumes
        // count once.
        outstanding_.fetch_add(1);
        signal_();
    }
    player_.ReleaseAllVoices(false);
    // Clears the rendered block but keeps carry_, so a part of it not yet handed out plays as
    // silence.
    std::memset(renderLeft_, 0, sizeof renderLeft_);
    std::memset(renderRight_, 0, sizeof renderRight_);
    blockCounter_ = 0;
    // Events still waiting are discarded and their nodes returned to the pool.
    while (head_) {
        EventNode* n = head_;
        head_ = n->next;
        n->next = freeNodes_;
        freeNodes_ = n;
    }
    tail_ = nullptr;
}

// Stops voices at once instead of releasing them, then shares resume's clean-up. Because of that,
// a suspend also starts loads that are still deferred.
void SorvikRexEngine::suspend() noexcept {
    player_.StopAllVoices();
    cancelPreview();
    resume();
}

// Both counters only rise, so the slot is busy exactly while they differ, however many requests
// are queued.
bool SorvikRexEngine::isLoading(int slot) const noexcept {
    return requested_[size_t(slot & 7)].load(std::memory_order_acquire) !=
           finished_[size_t(slot & 7)].load(std::memory_order_acquire);
}

// ---------------------------------------------------------------- main thread

void SorvikRexEngine::loadFileFromPath(int slot, const std::string& path) {
    if (slot < 0 || slot >= kSlots)
        return;
    LoadRequest request;
    request.slot = slot;
    request.byPath = true;
    request.path = path;
    if (!deferred_.load()) {
        request.counted = true;
        requested_[size_t(slot)].fetch_add(1);
    }
    outstanding_.fetch_add(1);
    if (!requests_.push(std::move(request))) {
        outstanding_.fetch_sub(1);
        if (request.counted)
            finished_[size_t(slot)].fetch_add(1);
        return;
    }
    signal_();
}

// Loads on the calling thread, so the deferred loops are in place when this returns. The mutex
// keeps the loader from handling the same requests; a second call finds the flag cleared and does
// nothing.
void SorvikRexEngine::runDeferredLoads() {
    std::lock_guard lock(loaderMutex_);
    if (!deferred_.load())
        return;
    // Draining comes before the flag is cleared, so queued requests replace older ones in
    // pending_. The other way round they would be dispatched at once, and an older pending request
    // could load over a newer one.
    drainRequests_();
    deferred_.store(false);
    for (int s = 0; s < kSlots; ++s) {
        if (!pending_[size_t(s)])
            continue;
        LoadRequest request = std::move(*pending_[size_t(s)]);
        pending_[size_t(s)].reset();
        handleRequest_(request);
    }
}

// The path is stored before the flag is raised, so a loader that takes the flag finds this path or
// a newer one. Several calls before it gets there merge into one load and are counted once.
void SorvikRexEngine::previewRexLoop(const std::string& path) {
    auditionCancel_.store(false);
    {
        std::lock_guard lock(previewMutex_);
        previewPath_ = path;
    }
    if (!previewRequested_.exchange(true))
        outstanding_.fetch_add(1);
    signal_();
}

void SorvikRexEngine::cancelPreview() noexcept {
    auditionCancel_.store(true, std::memory_order_release);
}

bool SorvikRexEngine::isLoopLoadedAtIndex(int slot) const {
    std::shared_ptr<const LoopSnapshot> loop = snapshot(slot);
    return loop && loop->sample;
}

std::map<std::string, std::any> SorvikRexEngine::getRexFileInfo(int slot) const {
    std::lock_guard lock(editorMutex_);
    return infos_[size_t(slot & 7)];
}

// The caller gets its own reference, so the loop's audio stays valid even if the slot is reloaded
// or cleared meanwhile.
std::shared_ptr<const LoopSnapshot> SorvikRexEngine::snapshot(int slot) const {
    std::lock_guard lock(editorMutex_);
    return snapshots_[size_t(slot & 7)];
}

// Spins until queued loads and auditions are done; requests held back by deferral are not waited
// for. On a loading thread it would wait for that thread's own load and not return.
void SorvikRexEngine::waitUntilIdle() const {
    while (outstanding_.load() > 0)
        std::this_thread::yield();
}

// ---------------------------------------------------------------- loader thread

void SorvikRexEngine::signal_() noexcept {
    wake_.release();
}

void SorvikRexEngine::loaderRun_() {
    // The wait is limited to 20 ms because the render thread does not signal when it retires an
    // audition or lets go of a record; the regular pass picks those up.
    while (running_.load()) {
        (void)wake_.try_acquire_for(std::chrono::milliseconds(20));
        if (!running_.load())
            break;
        {
            std::lock_guard lock(loaderMutex_);
            if (resumeLoads_.load() && deferred_.load()) {
                drainRequests_();
                deferred_.store(false);
                for (std::optional<LoadRequest>& request : pending_) {
                    if (!request)
                        continue;
                    // Counted now, so the slot reads as loading until its load is done.
                    request->counted = true;
                    requested_[size_t(request->slot)].fetch_add(1, std::memory_order_acq_rel);
                    // drainRequests_ took this request off the count when it set it aside, so it
                    // is added again for slotRun_ to subtract.
                    outstanding_.fetch_add(1);
                    dispatch_(std::move(*request));
                    request.reset();
                }
            }
            // Dropped after the deferred loads have been counted, so the total does not touch zero
            // in between.
            if (resumeLoads_.exchange(false))
                outstanding_.fetch_sub(1);
            drainRequests_();
            AuditionBuffer* old = nullptr;
            while (retiredAuditions_.pop(old))
                delete old;
            reclaim_(false);
        }
        // Runs outside the loader mutex, so a long audition render does not hold up
        // runDeferredLoads. The loop catches a request that arrives during the load.
        while (previewRequested_.exchange(false)) {
            std::string path;
            {
                std::lock_guard lock(previewMutex_);
                path = previewPath_;
            }
            performPreviewLoad(path);
            outstanding_.fetch_sub(1);
        }
    }
}

// Takes every queued request: kept (newest per slot) while deferred, else loaded in order.
void SorvikRexEngine::drainRequests_() {
    LoadRequest request;
    while (requests_.pop(request)) {
        if (deferred_.load()) {
            // Kept for runDeferredLoads; a newer request for the slot replaces it.
            outstanding_.fetch_sub(1);
            pending_[size_t(request.slot)] = std::move(request);
            continue;
        }
        dispatch_(std::move(request));
    }
}

// Gives each busy slot one thread: loads for a slot run in order, loads for different slots side
// by side. If the slot is already busy, queuing is enough, because its thread checks the queue
// again after each load.
void SorvikRexEngine::dispatch_(LoadRequest request) {
    const int slot = request.slot;
    std::lock_guard lock(slotMutex_);
    slotQueues_[size_t(slot)].push_back(std::move(request));
    if (slotBusy_[size_t(slot)])
        return;
    slotBusy_[size_t(slot)] = true;
    // The slot's previous thread has left its loop (it cleared busy); join what is left of it.
    if (slotThreads_[size_t(slot)].joinable())
        slotThreads_[size_t(slot)].join();
    slotThreads_[size_t(slot)] = std::thread([this, slot] { slotRun_(slot); });
}

void SorvikRexEngine::slotRun_(int slot) {
    std::deque<LoadRequest>& queue = slotQueues_[size_t(slot)];
    for (;;) {
        LoadRequest request;
        {
            std::lock_guard lock(slotMutex_);
            // The empty check and the busy flag share one lock with dispatch_, so a new request
            // either is seen here or finds the slot idle and starts a thread.
            if (queue.empty()) {
                slotBusy_[size_t(slot)] = false;
                return;
            }
            request = queue.front();
        }
        // At shutdown the remaining requests are not loaded but still counted as finished.
        if (running_.load())
            handleRequest_(request);
        else if (request.counted)
            finished_[size_t(slot)].fetch_add(1, std::memory_order_acq_rel);
        {
            std::lock_guard lock(slotMutex_);
            queue.pop_front();
        }
        // Subtracted last, so when waitUntilIdle returns the load's results are already published.
        outstanding_.fetch_sub(1);
    }
}

// Id 0, a missing resolver or an unresolved id all give an empty path, which performFileLoad
// treats as a request to clear the slot. The attempt is reported as finished whatever the outcome.
void SorvikRexEngine::handleRequest_(LoadRequest& request) {
    const std::string path = request.byPath ? request.path
                             : request.identifier == 0
                                 ? std::string()
                                 : (resolve_ ? resolve_(request.identifier) : std::string());
    performFileLoad(request.slot, path);
    finishedLoadAttempt(request.slot, request.counted);
}

void SorvikRexEngine::publishRecord_(int slot, CDLLREXLoopInfo* record,
                                     std::shared_ptr<const LoopSnapshot> snapshot) {
    {
        std::lock_guard lock(editorMutex_);
        snapshots_[size_t(slot)] = std::move(snapshot);
    }
    sliceCounts_[size_t(slot)].store(record && record->GetSample() ? record->GetSliceCount() : 0,
                                     std::memory_order_release);
    // The render thread may use the record from this exchange on, so it must be complete. The
    // epoch is read after the swap: a block that could have fetched the old pointer began no later
    // than that epoch.
    CDLLREXLoopInfo* old = records_[size_t(slot)].exchange(record, std::memory_order_acq_rel);
    if (old) {
        std::lock_guard lock(retiredMutex_);
        retired_.push_back(Retired{old, epoch_.load(std::memory_order_acquire)});
    }
}

void SorvikRexEngine::reclaim_(bool everything) {
    std::lock_guard lock(retiredMutex_);
    if (everything) {
        for (const Retired& r : retired_)
            delete r.record;
        retired_.clear();
        return;
    }
    if (retired_.empty())
        return;
    // Read the voices' records between two equal, even epochs: no block ran meanwhile.
    const uint64_t before = epoch_.load(std::memory_order_acquire);
    if (before % 2 == 1)
        return;
    std::array<const CDLLREXLoopInfo*, CEngineREXSlicePlayer::kVoices> used{};
    for (size_t i = 0; i < used.size(); ++i)
        used[i] = voiceRecords_[i].load(std::memory_order_relaxed);
    // Keeps the relaxed reads above from moving past the second epoch check, which would defeat
    // it.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (epoch_.load(std::memory_order_acquire) != before)
        return;
    std::erase_if(retired_, [&](const Retired& r) {
        // The swap must lie before a block that has ended (or before the idle gap now).
        const bool passed = r.epoch % 2 == 0 || before > r.epoch;
        // A record swapped out at epoch 7 may have been picked up by the running block, so it
        // waits for 8 or later; one swapped out at 6 could not be. Either way it stays while a
        // voice fading out still reads it, and a later pass tries again.
        if (!passed || std::find(used.begin(), used.end(), r.record) != used.end())
            return false;
        delete r.record;
        return true;
    });
}

void SorvikRexEngine::finishedLoadAttempt(int slot, bool counted) {
    // Raised after the new record is published, so once isLoading turns false a note finds the new
    // loop.
    if (counted)
        finished_[size_t(slot)].fetch_add(1, std::memory_order_acq_rel);
    centre_->postNotification(RexEngineFileLoadFinished, {{FileLoadLoopSlot, slot}});
}

void SorvikRexEngine::performFileLoad(int slot, const std::string& path) {
    if (path.empty()) {
        if (snapshot(slot))
            publishRecord_(slot, nullptr, nullptr);
        std::lock_guard lock(editorMutex_);
        infos_[size_t(slot)] = {{"FileName", std::string()}, {"BPM", 0}, {"Length", 0}, {"TimeSignature", 0}};
        return;
    }
    std::vector<uint8_t> file;
    std::string why;
    // A refused file returns before anything is published, so the slot's record, snapshot and info
    // stay as they were.
    if (!readWholeFile(path, file, why))
        return refuseLoop(path, why);
    rex::REXHandle handle = nullptr;
    if (const rex::REXError error = rex::REXCreate(&handle, file.data(), file.size(), nullptr, nullptr);
        error != rex::kREXNoError) {
        rex::REXDelete(&handle);
        return refuseLoop(path, error == rex::kREXFileTooLarge ? "is too large" : "is not a usable loop");
    }
    rex::REXInfo info;
    rex::REXGetInfo(handle, sizeof info, &info);
    NSREXPODTypes::VLoopParams params;
    params.ppqLength = info.ppqLength;
    params.tempo = float(info.tempo / 1000);
    params.sliceCount = info.sliceCount;
    // The cut must come before the loops below, whose arrays hold kRexMaxSlices entries. The loop
    // is shortened to the position of the first dropped slice, so the last kept slice does not
    // stretch over the missing ones.
    if (params.sliceCount > kRexMaxSlices) {
        centre_->postNotification(RexTooManySlices, {});
        params.sliceCount = kRexMaxSlices;
        rex::REXSliceInfo first;
        rex::REXGetSliceInfo(handle, kRexMaxSlices, sizeof first, &first);
        params.ppqLength = first.ppqPosition;
    }
    int64_t total = 0;
    int32_t longest = 0;
    std::array<rex::REXSliceInfo, kRexMaxSlices> slices{};
    for (int i = 0; i < params.sliceCount; ++i) {
        rex::REXGetSliceInfo(handle, i, sizeof slices[0], &slices[size_t(i)]);
        // A slice that starts at or after the loop's end closes the list; it and those behind it
        // are dropped.
        if (slices[size_t(i)].ppqPosition >= params.ppqLength) {
            params.sliceCount = i;
            break;
        }
        // Slices are packed without gaps: lengths 1000 and 500 start at frames 0 and 1000 and give
        // a total of 1500.
        params.frameStarts[size_t(i)] = int32_t(total);
        params.ppqPositions[size_t(i)] = slices[size_t(i)].ppqPosition;
        params.slices[size_t(i)].frameStart = int32_t(total);
        params.slices[size_t(i)].ppqPosition = slices[size_t(i)].ppqPosition;
        total += slices[size_t(i)].sampleLength;
        longest = std::max(longest, slices[size_t(i)].sampleLength);
    }
    const bool isFloat = info.bitDepth > 16;
    const int channels = info.channels;
    // Sized exactly for what the loop below writes: 1500 stereo frames take 6000 bytes as 16-bit
    // codes and 12000 as floats.
    std::vector<unsigned char> bytes(size_t(total) * size_t(channels) * (isFloat ? 4 : 2));
    std::vector<float> scratchLeft(static_cast<size_t>(longest));
    std::vector<float> scratchRight(channels == 2 ? size_t(longest) : 0);
    size_t offset = 0;
    for (int i = 0; i < params.sliceCount; ++i) {
        const int32_t n = slices[size_t(i)].sampleLength;
        float* outputs[2] = {scratchLeft.data(), channels == 2 ? scratchRight.data() : nullptr};
        // An empty slice has nothing to render but keeps its index, so the notes of later slices
        // do not shift.
        if (n > 0)
            rex::REXRenderSlice(handle, i, n, outputs);
        for (int32_t f = 0; f < n; ++f) {
            for (int c = 0; c < channels; ++c) {
                const float x = outputs[c][f];
                if (isFloat) {
                    std::memcpy(bytes.data() + offset, &x, 4);
                    offset += 4;
                } else {
                    // Maps -1 to 0, 0 to 32767 and 1 to 65534, the biased form the 16-bit reader
                    // expects.
                    const uint16_t code = uint16_t(int32_t(std::trunc(32767.0f * x + 32767.0f)));
                    std::memcpy(bytes.data() + offset, &code, 2);
                    offset += 2;
                }
            }
        }
    }
    REXFileInfo fileInfo{info.channels, info.sampleRate, info.bitDepth};
    auto* record = new CDLLREXLoopInfo();
    record->RTSetupLoopInfo(params, std::move(bytes), &fileInfo);
    for (int i = 0; i < params.sliceCount; ++i)
        record->SetupSliceInfo(i, params.slices[size_t(i)]);
    auto snap = std::make_shared<LoopSnapshot>();
    // Shares the audio with the record, so an editor holding the snapshot is unaffected when
    // reclaim_ deletes the record.
    snap->sample = record->ShareSample();
    snap->ppqLength = record->GetPPQLength();
    snap->tempo = record->GetTempo();
    snap->sliceCount = record->GetSliceCount();
    snap->frameStarts = params.frameStarts;
    snap->ppqPositions = params.ppqPositions;
    // 3/4 becomes 34 and 6/8 becomes 68.
    const int code = info.timeSignNumerator * 10 + info.timeSignDenominator;
    timeSignatures_[size_t(slot)].store(code);
    {
        std::lock_guard lock(editorMutex_);
        // The "BPM" entry holds the file's tempo undivided, 120000 where the loop parameters hold
        // 120. A length of 61440 is entered as 4.
        infos_[size_t(slot)] = {{"FileName", lastPathComponent(path)},
                                {"BPM", int(info.tempo)},
                                {"Length", int(params.ppqLength / 15360)},
                                {"TimeSignature", code}};
    }
    publishRecord_(slot, record, std::move(snap));
    rex::REXDelete(&handle);
}

void SorvikRexEngine::performPreviewLoad(const std::string& path) {
    // Raised before the file is read, so the audition now playing stops at once rather than when
    // the new one is ready.
    auditionLoading_.store(true, std::memory_order_release);
    // Whatever was waiting to play is dropped; what plays stops at the render thread's next block.
    delete auditionIncoming_.exchange(nullptr, std::memory_order_acq_rel);
    AuditionBuffer* buffer = nullptr;
    std::vector<uint8_t> file;
    rex::REXHandle handle = nullptr;
    std::string why;
    if (readWholeFile(path, file, why) &&
        rex::REXCreate(&handle, file.data(), file.size(), nullptr, nullptr) == rex::kREXNoError) {
        rex::REXInfo info;
        rex::REXGetInfo(handle, sizeof info, &info);
        // A ppq length of 61440 at tempo 120000 gives 61440000 / 30720000 = 2 seconds, so 88200
        // frames.
        const double seconds = 1000.0 * double(info.ppqLength) / (double(info.tempo) * 256.0);
        const int length = int(std::trunc(44100.0 * seconds));
        if ((info.channels == 1 || info.channels == 2) && length > 0) {
            buffer = new AuditionBuffer();
            buffer->stereo = info.channels == 2;
            buffer->length = length;
            // The channels are stored one after the other, not interleaved: with 88200 frames the
            // right channel starts at index 88200. Mono allocates a single run.
            buffer->samples.assign(size_t(length) * size_t(info.channels), 0.0f);
            // Played at the loop's own tempo and at a fixed 44100 Hz, the rate the length was
            // computed for.
            rex::REXSetPreviewTempo(handle, info.tempo);
            rex::REXSetOutputSampleRate(handle, 44100);
            rex::REXStartPreview(handle);
            for (int at = 0; at < length;) {
                // The last batch is cut to what remains: 88200 frames are 1378 batches of 64 and
                // one of 8.
                const int n = std::min(64, length - at);
                float* outputs[2] = {buffer->samples.data() + at,
                                     buffer->stereo ? buffer->samples.data() + length + at : nullptr};
                rex::REXRenderPreviewBatch(handle, n, outputs);
                at += n;
            }
            rex::REXStopPreview(handle);
        }
    }
    rex::REXDelete(&handle);
    if (buffer && previewRequested_.load()) {
        delete buffer; // a newer audition was asked for meanwhile: only that one plays
        buffer = nullptr;
    }
    // Cleared before the buffer is handed over; in the other order the render thread could take
    // the new audition, see the flag still set and retire it unheard.
    auditionLoading_.store(false, std::memory_order_release);
    // The exchange returns a buffer the render thread has not collected, which is still owned here
    // and can be deleted.
    if (buffer)
        delete auditionIncoming_.exchange(buffer, std::memory_order_acq_rel);
}

} // namespace Tessaro
