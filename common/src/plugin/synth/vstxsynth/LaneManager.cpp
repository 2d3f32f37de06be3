/*
 * Notes start voices here, and the first active_ entries of voices_ are the ones to render. NoteOn
 * turns a note into a lane, KeyOn picks a voice through getResetLane, and Process renders the
 * block in pieces, retires finished voices on the grid and then stores the lane levels. Accessors
 * and part infos are held as plain pointers that are not deleted here; both must be added before a
 * lane can sound.
 */
#include "plugin/synth/vstxsynth/LaneManager.h"

#include "plugin/synth/vstxsynth/DrumFixedPoint.h"
#include "plugin/synth/vstxsynth/Q53710DrumParameterInfo.h"
#include "plugin/synth/vstxsynth/Q53710DrumSorvikDomainData.h"

#include <algorithm>

namespace velmar::sorvik::plugin::cadrix {

namespace {
constexpr int kGrid = 64;
}

LaneManager::LaneManager(Q53710DrumSorvikDomainData* domainData, int laneCount) noexcept
    : domainData_(domainData), laneCount_(laneCount) {}

// KeyOn appends at position active_ and gives up on a null pointer there, so slots have to be
// filled from 0 without gaps; voices behind a gap are not started.
void LaneManager::addProcessor(int slot, Accessor* accessor) noexcept {
    if (slot >= 0 && slot < kVoices)
        voices_[size_t(slot)] = accessor;
}

void LaneManager::addPartInfo(int lane, Q53710DrumParameterInfo* info) noexcept {
    if (lane >= 0 && lane < kMaxLanes)
        parts_[size_t(lane)] = info;
}

Q53710DrumParameterInfo* LaneManager::getPartInfoByPartID(int lane) const noexcept {
    return lane >= 0 && lane < kMaxLanes ? parts_[size_t(lane)] : nullptr;
}

int32_t LaneManager::exclusiveGroup_(int lane) const noexcept {
    const Q53710DrumParameterInfo* info = getPartInfoByPartID(lane);
    return info ? info->getParametersRef()[Q53710DrumParameterInfo::kExAssign] : -1;
}

void LaneManager::NoteOn(int note, int velocity) noexcept {
    if (note < kFirstNote || note - kFirstNote >= laneCount_)
        return;
    KeyOn(note - kFirstNote, velocity);
}

int LaneManager::getResetLane(int lane) const noexcept {
    const int32_t g = exclusiveGroup_(lane);
    // Group 0 excludes nobody. For another group the first active voice of that group is reused,
    // so a hit on one lane cuts off a different lane of the same group.
    if (g != 0)
        for (int i = 0; i < active_; ++i)
            if (exclusiveGroup_(voices_[size_t(i)]->block().partId[voices_[size_t(i)]->entry()]) == g)
                return i;
    for (int i = 0; i < active_; ++i)
        if (voices_[size_t(i)]->block().partId[voices_[size_t(i)]->entry()] == lane)
            return i;
    // -1 asks KeyOn for a new position. With all 8 voices active, a further lane takes over
    // position 0 instead.
    return active_ < kVoices ? -1 : 0;
}

void LaneManager::KeyOn(int lane, int velocity) noexcept {
    if (lane < 0 || lane >= kMaxLanes || parts_[size_t(lane)] == nullptr)
        return;
    int p = getResetLane(lane);
    if (p < 0 || p >= active_) {
        // Appending at the end leaves no holes in the active region; loops over the first active_
        // entries rely on that, as they do not test for null.
        p = active_;
        if (p >= kVoices || voices_[size_t(p)] == nullptr)
            return;
        ++active_;
    }
    const Accessor& v = *voices_[size_t(p)];
    v.group().setPartId(v.entry(), lane);
    v.group().KeyOn(v.entry(), velocity);
}

void LaneManager::NoteOff(int note, int) noexcept {
    if (note < kFirstNote || note - kFirstNote >= laneCount_)
        return;
    const int lane = note - kFirstNote;
    for (Accessor* v : voices_)
        if (v && v->block().partId[v->entry()] == lane) {
            v->group().KeyOff(v->entry());
            return;
        }
}

void LaneManager::Process(int32_t** buses, int n, int stride) noexcept {
    if (domainData_ == nullptr || domainData_->processor() == nullptr)
        return;
    int32_t* start[4] = {buses[0], buses[1], buses[2], buses[3]};
    for (int done = 0; done < n;) {
        // A piece ends at the next multiple of 64 frames: with clock_ at 50 and n at 100 the
        // pieces are 14, 64 and 22 frames.
        const int piece = std::min(n - done, kGrid - int(clock_ % kGrid));
        int32_t* at[4];
        for (int b = 0; b < 4; ++b)
            at[b] = start[b] + ptrdiff_t(done) * stride;
        processPiece_(at, piece, stride);
        done += piece;
    }
    for (int b = 0; b < 4; ++b)
        for (int f = 0; f < n; ++f) {
            int32_t& s = start[b][ptrdiff_t(f) * stride];
            s = Clamp16(s);
        }
    scanAudioLevel();
}

void LaneManager::processPiece_(int32_t** buses, int n, int stride) noexcept {
    domainData_->processor()->Process(buses, n, active_, stride);
    clock_ += uint64_t(n);
    if (clock_ % kGrid == 0)
        scanLane();
}

void LaneManager::scanAudioLevel() noexcept {
    for (int l = 0; l < laneCount_ && l < kMaxLanes; ++l) {
        int32_t left = 0;
        int32_t right = 0;
        for (int k = 0; k < kVoices; ++k) {
            const Accessor* v = voices_[size_t(k)];
            if (v == nullptr || v->block().partId[v->entry()] != l)
                continue;
            // A voice behind the active region that holds the lane counts as silent, so the lane's
            // level becomes 0.
            if (k < active_) {
                StereoDrumSynth::VoiceParameterSOA& b = v->block();
                b.peakReset[v->entry()] = 1;
                left = b.peakL[v->entry()];
                right = b.peakR[v->entry()];
            }
            break;
        }
        levelL_[size_t(l)].store(left, std::memory_order_relaxed);
        levelR_[size_t(l)].store(right, std::memory_order_relaxed);
    }
}

int32_t LaneManager::getAudioLevel(int lane, int channel) const noexcept {
    if (lane < 0 || lane >= laneCount_ || lane >= kMaxLanes)
        return 0;
    if (channel == 0)
        return levelL_[size_t(lane)].load(std::memory_order_relaxed);
    if (channel == 1)
        return levelR_[size_t(lane)].load(std::memory_order_relaxed);
    return 0;
}

void LaneManager::resetVoice_(const Accessor& voice) noexcept {
    voice.group().ResetColumns(voice.entry());
    voice.group().updateModulePools(voice.entry());
}

void LaneManager::scanLane() noexcept {
    for (int i = 0; i < active_; ++i) {
        const Accessor& v = *voices_[size_t(i)];
        const int32_t state = v.block().state[v.entry()];
        if (state == 1 || state == 2)
            continue;
        // The reset comes before the swap, so the entry that ends up behind the active region is
        // the reset one, and the next KeyOn appending there starts from it.
        resetVoice_(v);
        swapToLastLane(i);
        --active_;
    }
}

void LaneManager::swapToLastLane(int position) noexcept {
    const int last = active_ - 1;
    if (position < 0 || last < 0 || position == last)
        return;
    Accessor* a = voices_[size_t(position)];
    Accessor* b = voices_[size_t(last)];
    if (a == nullptr || b == nullptr)
        return;
    // The entries' data changes places while the pointers in voices_ stay put, so a position keeps
    // its group and entry number.
    StereoDrumSynth::SwapEntries(a->block(), a->entry(), b->block(), b->entry());
    a->group().updateModulePools(a->entry());
    b->group().updateModulePools(b->entry());
}

void LaneManager::DisableAll() noexcept {
    for (Accessor* v : voices_)
        if (v)
            resetVoice_(*v);
}

} // namespace velmar::sorvik::plugin::cadrix
