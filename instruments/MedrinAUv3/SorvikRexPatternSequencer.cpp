/*
 * Turns held loop keys and clock pulses into note messages for the loop engine. For each block,
 * generatePPQMessages() makes the internal clocks, processEvents() merges them with the block's
 * messages in the ring, and processSequencer() walks the frames and decodes what is due. Notes
 * change the key stack and set a start clock; clocks move the position, start the waiting loop and
 * trigger slices, which reach output_ through send_(). Positions are counted from cycleStart_ in
 * units of 640 per clock. The caller has to empty the output with clearOutput(), as a full list
 * drops further messages.
 */
#include "SorvikRexPatternSequencer.h"

#include <algorithm>
#include <cmath>

#include "SorvikRexEngine.h"

namespace Tessaro {

namespace {

constexpr uint8_t kSequencerCommand = 0xF4;
constexpr int kClockInfo = 4;

bool isStart(const velmar::pelk::MidiMessage& m) noexcept {
    const uint8_t* b = m.getData();
    return m.getSize() >= 1 && (b[0] == 0xFA || (b[0] == kSequencerCommand && m.getSize() >= 2 && b[1] == 3));
}

// A note-on with velocity 0 counts as a release, so it is not matched and stays in the block list.
bool isLoopKeyOn(const velmar::pelk::MidiMessage& m) noexcept {
    const uint8_t* b = m.getData();
    return m.getSize() >= 3 && (b[0] & 0xF0) == 0x90 && b[2] != 0 && b[1] >= 28 && b[1] <= 35;
}

} // namespace

// The slot's record as the render thread holds it in this block, or null when it has no sample.
struct SorvikRexPatternSequencer::Loop {
    const CDLLREXLoopInfo* record = nullptr;
    Loop(const SorvikRexEngine* engine, int slot) noexcept {
        if (engine) {
            record = engine->renderRecord(slot);
            if (record && !record->GetSample())
                record = nullptr;
        }
    }
    // Has to be above 0 before end() or position() is called, as they use record without a null
    // check.
    int slices() const noexcept { return record ? record->GetSliceCount() : 0; }
    int64_t end(int slice) const noexcept { return record->GetSlicePPQEnd(slice); }
    int64_t position(int slice) const noexcept {
        const CDLLREXLoopInfo::CDLLSliceInfo* info = record->FindSliceAtIndex(slice);
        return info ? info->ppqPosition : 0;
    }
};

SorvikRexPatternSequencer::SorvikRexPatternSequencer() {
    output_.reserve(kOutputCapacity);
    clocks_.reserve(kClockCapacity);
    recomputeClock_();
}

void SorvikRexPatternSequencer::setSampleRate(float rate) noexcept {
    if (rate > 0.0f)
        sampleRate_ = rate;
    recomputeClock_();
}

void SorvikRexPatternSequencer::setTempo(float bpm) noexcept {
    if (bpm > 0.0f && std::isfinite(bpm))
        tempo_ = bpm;
    recomputeClock_();
}

void SorvikRexPatternSequencer::recomputeClock_() noexcept {
    // 6e10 is the number of nanoseconds in a minute. At 120 bpm a tick lasts about 1.0417 ms,
    // which at 44100 Hz is 45.94 samples; a clock is 480 / 24 = 20 ticks, or 918.75 samples.
    nsPerTick_ = 6e10 / (double(kTicksPerQuarter) * double(tempo_));
    nsPerSample_ = 1e9 / double(sampleRate_);
    samplesPerTick_ = nsPerTick_ / nsPerSample_;
    ticksPerClock_ = double(kTicksPerQuarter) / 24.0;
}

void SorvikRexPatternSequencer::setTriggerMode(int mode) noexcept {
    triggerMode_ = std::clamp(mode, 0, 2);
    recomputeQuantum_();
}

void SorvikRexPatternSequencer::recomputeQuantum_() noexcept {
    constexpr int T = kTicksPerQuarter;
    int ticks = T;
    if (triggerMode_ == 0) {
        ticks = T / 4;
    } else if (triggerMode_ == 2) {
        // The code holds the numerator in tens and the denominator in units: 34 gives 480 * 3 * 1
        // = 1440 ticks, and so a quantum of 1440 / 20 = 72 clocks.
        const int code = engine_ ? engine_->timeSignatureCode(playingLoop_) : 44;
        ticks = T * (code / 10) * ((code % 10) / 4);
    }
    quantum_ = ticks / (T / 24);
    // A bar of a time signature with a denominator below 4 (2/2) comes out as 0: one beat instead.
    if (quantum_ <= 0)
        quantum_ = 24;
}

void SorvikRexPatternSequencer::generatePPQMessages(int frames) noexcept {
    clocks_.clear();
    const double step = nsPerSample_ / nsPerTick_;
    for (int i = 0; i < frames; ++i) {
        // The accumulator counts ticks and keeps its remainder between blocks, so the clock
        // spacing does not depend on the block size. A clock that finds the list full is dropped,
        // but its ticks are still subtracted.
        accumulator_ += step;
        while (accumulator_ > ticksPerClock_) {
            if (clocks_.size() < clocks_.capacity())
                clocks_.emplace_back(kSequencerCommand, uint8_t(kClockInfo), uint8_t(0), uint64_t(i));
            accumulator_ -= ticksPerClock_;
        }
    }
}

void SorvikRexPatternSequencer::resetRing_() noexcept {
    writeIndex_ = readIndex_ = pending_ = 0;
}

void SorvikRexPatternSequencer::store_(const velmar::pelk::MidiMessage& m) noexcept {
    if (m.getSize() < 1)
        return;
    // A start takes effect while it is being buffered: it discards events not yet decoded, the
    // held keys and the playing state, then enters the emptied ring itself.
    if (isStart(m)) {
        resetRing_();
        keyCount_ = 0;
        playing_ = false;
    } else if (pending_ >= kRingSize) {
        // A full ring is decoded at once, ahead of its times, so that the write below does not
        // overwrite an unread entry.
        decodeEvents(INT32_MAX);
    }
    const uint8_t* b = m.getData();
    Buffered& slot = ring_[size_t(writeIndex_)];
    slot.status = b[0];
    slot.data1 = m.getSize() > 1 ? b[1] : 0;
    slot.data2 = m.getSize() > 2 ? b[2] : 0;
    slot.extra = m.getExtra();
    slot.time = int64_t(m.getTime());
    writeIndex_ = (writeIndex_ + 1) % kRingSize;
    ++pending_;
}

void SorvikRexPatternSequencer::processEvents(std::vector<velmar::pelk::MidiMessage>* list) noexcept {
    // The block's messages and the generated clocks enter the ring in time order (a clock
    // shares its frame with a message after the message), so a late note in the block
    // never holds back the clocks before it.
    size_t c = 0;
    if (list) {
        for (const velmar::pelk::MidiMessage& m : *list) {
            while (c < clocks_.size() && clocks_[c].getTime() < m.getTime())
                store_(clocks_[c++]);
            store_(m);
        }
        std::erase_if(*list, isLoopKeyOn);
    }
    while (c < clocks_.size())
        store_(clocks_[c++]);
}

void SorvikRexPatternSequencer::processSequencer(int frames) noexcept {
    for (int i = 0; i < frames; ++i)
        decodeEvents(i);
    runningLoop_.store(playing_ ? playingLoop_ : -1, std::memory_order_relaxed);
}

void SorvikRexPatternSequencer::decodeEvents(int frame) noexcept {
    int clocks = 0;
    while (pending_ > 0 && ring_[size_t(readIndex_)].time <= frame) {
        const Buffered m = ring_[size_t(readIndex_)];
        readIndex_ = (readIndex_ + 1) % kRingSize;
        --pending_;
        const int kind = m.status & 0xF0;
        const int at = int(std::max<int64_t>(m.time - 1, 0));
        if (m.status == kSequencerCommand) {
            switch (m.data1) {
            case 3:
                keyCount_ = 0;
                currentSlice_ = 0;
                break;
            case 4:
                ++clocks;
                break;
            case 6:
                currentSlice_ = 0;
                playing_ = false;
                keyCount_ = 0;
                send_(0x80, main_.note, main_.velocity, playingLoop_, 0);
                break;
            case 8:
                playing_ = false;
                keyCount_ = 0;
                break;
            // Drops the keys but leaves playing_ set, so the current loop goes on, while a start
            // still waiting is held back by the empty stack.
            case 9:
                keyCount_ = 0;
                break;
            default:
                break;
            }
        } else if (kind == 0x80 || (kind == 0x90 && m.data2 == 0)) {
            handleNoteOff(m.data1, 0, at);
        } else if (kind == 0x90) {
            handleNoteOn(m.data1, m.data2, at);
        }
    }
    // Clocks run after the notes due at this frame, so a key that arrives together with a clock
    // can start its loop on that very clock.
    for (int i = 0; i < clocks; ++i)
        processMidiClock(frame == INT32_MAX ? 0 : frame);
}

void SorvikRexPatternSequencer::pushKey_(int note, int velocity) noexcept {
    // Removing first keeps a note from being held twice. Note 30 at velocity 100 is stored as
    // 0x641E.
    removeKey_(note);
    if (keyCount_ == int(keys_.size()))
        return;
    keys_[size_t(keyCount_++)] = uint16_t((velocity << 8) | note);
}

bool SorvikRexPatternSequencer::removeKey_(int note) noexcept {
    for (int i = 0; i < keyCount_; ++i)
        if ((keys_[size_t(i)] & 0xFF) == note) {
            std::copy(keys_.begin() + i + 1, keys_.begin() + keyCount_, keys_.begin() + i);
            --keyCount_;
            return true;
        }
    return false;
}

int SorvikRexPatternSequencer::keyVelocity_(int note) const noexcept {
    for (int i = 0; i < keyCount_; ++i)
        if ((keys_[size_t(i)] & 0xFF) == note)
            return keys_[size_t(i)] >> 8;
    return -1;
}

void SorvikRexPatternSequencer::handleNoteOn(int note, int v, int frame) noexcept {
    if (note == 27) {
        playing_ = false;
        keyCount_ = 0;
        return;
    }
    if (note == 26) {
        // This only arms the shot; processMidiClock() sounds its first slice on the next clock.
        oneShotLoop_ = noteSlot_;
        oneShotActive_ = oneShotPending_ = true;
        oneShotSlice_ = 0;
        oneShotStart_ = clockCounter_ + 1;
        oneShot_ = noteData{uint8_t(playingLoop_), uint8_t(std::min(v, 127))};
        return;
    }
    if (note < 28 || note > 35)
        return;
    const int k = note - 28;
    if (Loop(engine_, k).slices() < 1)
        return;
    latchedIdle_ = false;
    if (keyCount_ > 0 && latch_) {
        const uint16_t newest = keys_[size_t(keyCount_ - 1)];
        send_(0x80, newest & 0xFF, newest >> 8, 0, frame);
        --keyCount_;
    }
    pushKey_(note, v >= 128 ? 100 : v);
    // A velocity of 128 or more carries a start slice: 130 means slice 2 at velocity 100. The
    // slice is limited to the loop's count when the loop starts.
    startSlice_ = v >= 128 ? std::min(v - 128, 91) : 0;
    nextLoop_ = k;
    if (playing_) {
        const int64_t q = quantum_;
        const int64_t c = clockCounter_ - cycleStart_;
        // The next multiple of the quantum, counted from cycleStart_: with q = 96 and c = 10 the
        // wait is 86 clocks, and exactly on a multiple it is a full 96. The double modulo keeps
        // the remainder from being negative. Until then the current loop goes on.
        startClock_ = clockCounter_ + q - ((c % q) + q) % q;
    } else {
        startClock_ = clockCounter_ + 1;
        playingLoop_ = k;
    }
}

void SorvikRexPatternSequencer::handleNoteOff(int note, int, int frame) noexcept {
    if (note < 28 || note > 35 || keyCount_ == 0)
        return;
    // The latch leaves the last key on the stack, so its loop keeps playing and only latchedIdle_
    // records the release.
    if (keyCount_ == 1 && latch_) {
        latchedIdle_ = true;
        return;
    }
    const bool wasNewest = (keys_[size_t(keyCount_ - 1)] & 0xFF) == note;
    const int before = keyCount_;
    removeKey_(note);
    if (keyCount_ == 0) {
        playing_ = false;
        startClock_ = -1;
        send_(0x80, main_.note, main_.velocity, note - 28, frame);
        return;
    }
    // Releasing the newest key returns to the one pressed before it. That key is popped because
    // handleNoteOn() pushes it back, and while playing its loop waits for the quantum like a new
    // key.
    if (before > 1 && wasNewest && keyCount_ < before) {
        const uint16_t newest = keys_[size_t(--keyCount_)];
        handleNoteOn(newest & 0xFF, newest >> 8, frame);
    }
}

bool SorvikRexPatternSequencer::advance_(int sliceCount, int64_t cycleStart) noexcept {
    if (++currentSlice_ >= sliceCount) {
        currentSlice_ = 0;
        cycleStart_ = cycleStart;
        return true;
    }
    return false;
}

void SorvikRexPatternSequencer::processMidiClock(int a) noexcept {
    ++clockCounter_;
    const Loop loop(engine_, playingLoop_);
    const int count = loop.slices();
    if (count > 0 && playing_) {
        currentSlice_ = std::clamp(currentSlice_, 0, count - 1);
        int64_t p = kPpqPerClock * (clockCounter_ - cycleStart_);
        const int64_t e = loop.end(currentSlice_);
        // The slice ends within this clock, so the next one is placed by samples: with e = 960 and
        // p = 640 at 120 bpm and 44100 Hz it sounds 459 samples after a. A start due on this clock
        // suppresses it, as the new loop triggers its own slice below.
        if (p <= e && e < p + kPpqPerClock && clockCounter_ != startClock_) {
            advance_(count, clockCounter_);
            const double offset = 20.0 * samplesPerTick_ * double(e - p) / kPpqPerClock + 0.5;
            handleNoteTrigger(playingLoop_, currentSlice_, main_, a + int(offset));
        } else if (e < p) {
            // The clock has passed the slice's end: catch up at this clock.
            if (advance_(count, clockCounter_ - 1))
                p = kPpqPerClock;
            handleNoteTrigger(playingLoop_, currentSlice_, main_, a);
            // Passes through slices that are already over, at most once round the loop, so that
            // slices of no length cannot keep it here forever.
            for (int guard = 0; guard < count && loop.end(currentSlice_) < p; ++guard) {
                if (advance_(count, clockCounter_ - 1))
                    p = kPpqPerClock;
                handleNoteTrigger(playingLoop_, currentSlice_, main_, a);
            }
        }
    }
    if (clockCounter_ == startClock_ && keyCount_ > 0) {
        const Loop next(engine_, nextLoop_);
        if (next.slices() > 0) {
            playing_ = true;
            playingLoop_ = nextLoop_;
            currentSlice_ = std::min(startSlice_, next.slices() - 1);
            // A loop started inside places its pass so that positions stay aligned with the
            // start slice (its first clock sits at the slice's position).
            cycleStart_ = clockCounter_ - next.position(currentSlice_) / kPpqPerClock;
            startSlice_ = 0;
            // Has to follow the change of playingLoop_, whose time signature sets the bar length.
            recomputeQuantum_();
            send_(0x90, playingLoop_ + 28, 100, playingLoop_, a);
            const int held = keyVelocity_(playingLoop_ + 28);
            if (held >= 0)
                main_.velocity = uint8_t(held);
            handleNoteTrigger(playingLoop_, currentSlice_, main_, a);
        }
    }
    if (oneShotActive_) {
        const Loop shot(engine_, oneShotLoop_);
        if (shot.slices() == 0) {
            oneShotActive_ = oneShotPending_ = false;
            return;
        }
        // handleNoteOn() set oneShotStart_ to the clock after the key, so p is 0 on the shot's
        // first clock. From there the shot passes at most one slice per clock, without the
        // catch-up of the main loop.
        const int64_t p = kPpqPerClock * (clockCounter_ - oneShotStart_);
        const int64_t e = shot.end(std::min(oneShotSlice_, shot.slices() - 1));
        if (oneShotPending_) {
            oneShotPending_ = false;
            oneShotSlice_ = 0;
            oneShotStart_ = clockCounter_;
            handleNoteTrigger(oneShotLoop_, 0, oneShot_, a);
        }
        if (p >= e) {
            if (++oneShotSlice_ < shot.slices()) {
                handleNoteTrigger(oneShotLoop_, oneShotSlice_, oneShot_, a);
            } else {
                oneShotActive_ = false;
                oneShotSlice_ = 0;
                oneShotStart_ = clockCounter_;
            }
        }
        if (p >= shot.record->GetPPQLength()) {
            send_(0x80, oneShot_.note, oneShot_.velocity, oneShotLoop_, a);
            oneShotActive_ = false;
        }
    }
}

void SorvikRexPatternSequencer::handleNoteTrigger(int loop, int index, noteData& data, int frame) noexcept {
    const Loop view(engine_, loop);
    if (!view.record)
        return;
    const int slice = view.record->GetAlternateSliceIndex(index, alternateState_, engine_->sliceSettingsTable(loop),
                                                          engine_->random());
    // A negative index plays nothing and leaves the previous note sounding.
    if (slice < 0)
        return;
    // data remembers the last note of its voice, so that note is ended before the next begins. The
    // main loop and the one-shot each keep their own.
    send_(0x80, data.note, data.velocity, loop, frame);
    data.note = uint8_t(slice + 36);
    send_(0x90, data.note, data.velocity, loop, frame);
}

void SorvikRexPatternSequencer::send_(uint8_t status, int note, int velocity, int loop, int frame) noexcept {
    // Past the reserved capacity a message is dropped, since growing the list would allocate on
    // the render thread.
    if (output_.size() < output_.capacity())
        output_.emplace_back(status, uint8_t(note & 0x7F), uint8_t(velocity & 0x7F), int32_t(loop),
                             uint64_t(std::max(frame, 0)));
}

void SorvikRexPatternSequencer::suspend() noexcept {
    const bool latch = latch_;
    // With latch on, handleNoteOff() would keep the last key and the loop below would never end.
    // Releasing the oldest key first also avoids restarting the loops of older keys; the last
    // release sends the note-off.
    latch_ = false;
    while (keyCount_ > 0)
        handleNoteOff(keys_[0] & 0xFF, 0, 0);
    accumulator_ = 0.0;
    latch_ = latch;
    runningLoop_.store(playing_ ? playingLoop_ : -1, std::memory_order_relaxed);
}

} // namespace Tessaro
