// A voice from its start to its end: the lane set-up from the part's program, key,
// velocity and controllers, and the control update every 660 samples (pitch, filter and
// amplifier envelopes, the three MGs, pitch, filter coefficients, gain and pan), handed to
// the renderer as targets with per-sample steps.
#include <algorithm>
#include <cmath>

#include "CQ9TG.h"
#include "tg/Q9SampleDirectory.h"
#include "tg/Q9TGTables.h"

namespace velmar::q9app {

namespace {

enum { kPitchEnv = 0, kFilterEnv = 1, kAmpEnv = 2 };
enum { kAttack = 0, kDecay = 1, kSlope = 2, kHold = 3, kRelease = 4, kFinished = 5 };

constexpr float kHalfPi = 1.57079632679f;

int clampi(int v, int lo, int hi) noexcept {
    return v < lo ? lo : v > hi ? hi : v;
}

// Arithmetic shift of a product that can pass 32 bits.
int mulShift(int64_t a, int shift) noexcept {
    return int(a >> shift);
}

const Q9TGTables& T() noexcept {
    return Q9TGTables::Get();
}

int c99(int v) noexcept {
    return T().c99to128[clampi(v, -100, 99) + 100];
}

int c50(int v) noexcept {
    return T().c50to128[clampi(v, -50, 50) + 50];
}

// A segment's modulated time index (0 = instant) from its time byte and modifier.
int timeIndex(int time, int modifier) noexcept {
    const int64_t mapped = modifier < -0x4000 ? 0 : std::min(2 * modifier + 0x8000, 0xFFFF);
    return int(std::min<int64_t>(int64_t(time) * mapped * 330 >> 22, 255));
}

} // namespace

// --- controllers ---

int CQ9TG::afterTouch_(int v) const noexcept {
    const VoiceControl& vc = m_aVoice[v];
    if (!(vc.timbre->midiFilter & 4))
        return 0;
    const ChannelState& c = m_aChannel[vc.channel & 15];
    return std::min(c.pressure + c.polyPressure[vc.note & 127], 127);
}

// The MG's controller: modulation wheel, controller 2 or controller 92.
int CQ9TG::mgController_(int v, int which) const noexcept {
    const VoiceControl& vc = m_aVoice[v];
    if (!(vc.timbre->midiFilter & 8))
        return 0;
    const ChannelState& c = m_aChannel[vc.channel & 15];
    return which == 0 ? c.modWheel : which == 1 ? c.cc2 : c.cc92;
}

int CQ9TG::RandomScale() noexcept {
    const int r = m_wRandomScale;
    int b = (r >> 8) & 0x7F;
    if (b & 0x40)
        b -= 0x80;
    const int bit = (r ^ (r >> 2) ^ (r >> 11) ^ (r >> 15)) & 1;
    m_wRandomScale = uint16_t((r << 1) | bit);
    const int x = b * std::abs(b);
    return x >= 0 ? x / 256 : -((-x + 255) / 256);
}

// --- lane set-up ---

void CQ9TG::silenceLane_(int v) noexcept {
    VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    b.activeMask &= ~(1u << l);
    b.endFlag[l] = -1;
    b.gain[l] = b.gainT[l] = b.gainS[l] = 0.0f;
    b.panL[l] = b.panLT[l] = b.panLS[l] = 0.0f;
    b.panR[l] = b.panRT[l] = b.panRS[l] = 0.0f;
    b.poleS[l] = b.apS[l] = 0.0f;
    m_aVoice[v].countdown = kControlStep;
    m_aVoice[v].noteOn = false;
}

void CQ9TG::SetMultiSound(int v, int bank, int multisound, int key, int fine, int octave, int panController) noexcept {
    (void)panController;
    VoiceControl& vc = m_aVoice[v];
    const MultisoundZone* zones = nullptr;
    int count = 0;
    const MultisoundHeader* h = Q9SampleDirectory::Installed().Multisound(bank, multisound, &zones, &count);
    const MultisoundZone* zone = nullptr;
    for (int z = 0; h && z < count; ++z) {
        if (zones[z].topKey >= key + octave) {
            zone = &zones[z];
            break;
        }
    }
    const uint32_t loopStart = zone ? zone->loop & kLoopStartMask : 0;
    if (!zone || !IsSampleInside(zone->start, loopStart, zone->end) || zone->end <= zone->start) {
        silenceLane_(v);
        return;
    }
    VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    b.base[l] = reinterpret_cast<const int16_t*>(sPcmData.data());
    b.pos[l] = uint32_t(zone->start), b.frac[l] = 0.0f;
    b.loopStart[l] = loopStart, b.end[l] = uint32_t(zone->end);
    b.loopOn[l] = (zone->loop & kLoopOn) != 0;
    b.endFlag[l] = 0;
    vc.zoneLevel = zone->level * 330 + 0x8000;
    vc.zoneDecay = zone->decay * 330 + 0x8000;
    vc.zoneCutoff = zone->cutoff;
    vc.zoneResonance = 0;
    const bool fixed = zone->rootKey & 0x80;
    vc.basePitch = fine + c99(zone->tune) + 128 * (fixed ? octave : key + octave - (zone->rootKey & 0x7F)) - zone->pitchOffset;
    vc.panX = float(int(vc.timbre->pan) - 50) * 0.02f;
    vc.alternate = false;
    b.busL[l] = &m_afBus[0][vc.part][0], b.busR[l] = &m_afBus[0][vc.part][1];
    vc.noteOn = true;
    vc.countdown = 0;
    b.activeMask |= 1u << l;
    m_uActivity |= 1u << (2 * vc.part);
}

void CQ9TG::SetDrumSound(int v, int key, int fine, int panController) noexcept {
    (void)panController;
    VoiceControl& vc = m_aVoice[v];
    const DRUMKIT& kit = vc.prog->drumKit;
    int found = -1;
    for (int k = std::max(key, 0); k < 128; ++k) {
        if (kit.keys[k].Number() != 0) {
            found = k;
            break;
        }
    }
    const DrumSampleEntry* e = found >= 0 ? Q9SampleDirectory::Installed().DrumSample(kit.keys[found].bank, kit.keys[found].Number()) : nullptr;
    const uint32_t loopStart = e ? e->loop & kLoopStartMask : 0;
    if (!e || !IsSampleInside(e->start, loopStart, e->end) || e->end <= e->start) {
        silenceLane_(v);
        return;
    }
    const DRUMKIT_KEY& k = kit.keys[found];
    VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    b.base[l] = reinterpret_cast<const int16_t*>(sPcmData.data());
    b.pos[l] = uint32_t(e->start), b.frac[l] = 0.0f;
    b.loopStart[l] = loopStart, b.end[l] = uint32_t(e->end);
    b.loopOn[l] = (e->loop & kLoopOn) != 0;
    b.endFlag[l] = 0;
    vc.zoneLevel = k.level * 330 + 0x8000;
    vc.zoneDecay = k.decay * 330 + 0x8000;
    vc.zoneCutoff = k.cutoff;
    vc.zoneResonance = k.resonance;
    vc.basePitch = fine + 128 * (key - found) + (k.tune * 128) / 10 - e->pitchOffset;
    vc.panX = float(clampi(k.pan, 0, 100) - 50) * 0.02f;
    vc.alternate = k.bus != 0;
    const int set = vc.alternate ? 1 : 0;
    b.busL[l] = &m_afBus[set][vc.part][0], b.busR[l] = &m_afBus[set][vc.part][1];
    vc.noteOn = true;
    vc.countdown = 0;
    b.activeMask |= 1u << l;
    m_uActivity |= 1u << (2 * vc.part + set);
}

void CQ9TG::SetVoice(VOICE_LIST* node) noexcept {
    if (!m_pCombiEx || !node || node->timbre < 0 || node->timbre >= kParts)
        return;
    const int v = node->voice & 15;
    VoiceControl& vc = m_aVoice[v];
    vc = VoiceControl{};
    vc.part = node->timbre;
    vc.timbre = &m_pCombiEx->timbre[vc.part];
    vc.prog = &m_pCombiEx->prog[vc.part];
    vc.layer = node->layer & 1;
    vc.note = node->note, vc.velocity = node->velocity, vc.channel = node->channel;
    vc.drum = vc.prog->oscMode == 2;
    vc.osc = &vc.prog->osc[vc.drum ? 0 : vc.layer];
    VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    b.y1[l] = b.y2[l] = b.y3[l] = b.y4[l] = b.J[l] = 0.0f;

    // Controllers and the scale.
    const ChannelState& ch = m_aChannel[vc.channel & 15];
    const bool receive = vc.timbre->midiFilter & 8;
    const int pan = receive ? ch.pan : 64;
    const int transpose = m_pGlobal ? m_pGlobal->keyTranspose : 0;
    int w = 0;
    if (m_pGlobal) {
        const int type = m_pGlobal->scaleType;
        const int pc = (((vc.note + transpose - m_pGlobal->rootKey) % 12) + 12) % 12;
        if (type == 1)
            w = RandomScale();
        else if (type == 2)
            w = kMajorScale[pc];
        else if (type == 3)
            w = kMinorScale[pc];
        else if (type >= 4 && type < 16)
            w = c99(m_pGlobal->microTuning[type][(((vc.note + transpose) % 12) + 12) % 12]);
    }
    const int P = 128 * (vc.note + transpose + vc.timbre->transpose) + w;
    const int key = P >= 0 ? P / 128 : -((-P + 127) / 128);
    const int fine = P - 128 * key;
    vc.key = key;

    // The sample.
    if (vc.drum)
        SetDrumSound(v, key + 12 * vc.prog->osc1Octave, fine, pan);
    else if (vc.layer == 0)
        SetMultiSound(v, vc.prog->osc1Bank, vc.prog->osc1Number, key, fine, 12 * vc.prog->osc1Octave, pan);
    else
        SetMultiSound(v, vc.prog->osc2Bank, vc.prog->osc2Number, key, fine,
                      12 * vc.prog->osc2Octave + vc.prog->osc2Interval, pan);
    if (!LaneActive(v))
        return;

    for (int k = 0; k < 3; ++k)
        startMg_(v, k);
    for (int k = 0; k < 3; ++k)
        startEnvelope_(v, k);
    updateFilterCoef_(v, true);
    updateAmpCoef_(v, true);
    updatePitch_(v);
    updatePan_(v, true);
}

// --- envelopes ---

// The time index of an envelope segment with its velocity and keyboard modulation.
int CQ9TG::segmentTime_(int v, int which, int segment) const noexcept {
    const VoiceControl& vc = m_aVoice[v];
    const PROG_OSC_EG& o = *vc.osc;
    if (which == kPitchEnv) {
        const int time = segment == kAttack ? o.pitch.attackTime : segment == kDecay ? o.pitch.decayTime : o.pitch.releaseTime;
        const int scaled = std::max(((o.pitch.timeVelocity * (vc.velocity - 64) * -1316) >> 8) + 0x8000, 0);
        return std::min(int(int64_t(scaled) * time * 330 >> 16), 0x3FFF) >> 6;
    }
    const bool filter = which == kFilterEnv;
    const int velAmt = filter ? o.vdf.egTimeVelocity : o.vda.egTimeVelocity;
    const int keyAmt = filter ? o.vdf.egTimeKeyTrack : o.vda.egTimeKeyTrack;
    const int centre = filter ? o.vdf.keyTrackCentre : o.vda.keyTrackCentre;
    int tv = (vc.velocity - 64) * (int8_t(velAmt) * 329 >> 8);
    tv = tv < -4096 ? -0x4000 : std::min(tv * 4, 0x3FFF);
    int tk = (int8_t(keyAmt) * 329 >> 8) * (vc.note - centre);
    tk = tk < -8192 ? -0x4000 : std::min(tk * 2, 0x3FFF);
    const int keyPolarity = filter ? o.vdfKeyTrackPolarity : o.vdaKeyTrackPolarity;
    const int velPolarity = filter ? o.vdfVelocityPolarity : o.vdaVelocityPolarity;
    const int n = segment == kRelease ? 3 : segment;
    int m = 0;
    if (velPolarity >> n & 1)
        m += (velPolarity >> (4 + n) & 1) ? tv : -tv;
    if (keyPolarity >> n & 1)
        m += (keyPolarity >> (4 + n) & 1) ? tk : -tk;
    int time = 0;
    if (filter) {
        const uint8_t times[5] = {o.vdf.attackTime, o.vdf.decayTime, o.vdf.slopeTime, 0, o.vdf.releaseTime};
        time = times[segment];
    } else {
        const uint8_t times[5] = {o.vda.attackTime, o.vda.decayTime, o.vda.slopeTime, 0, o.vda.releaseTime};
        time = times[segment];
    }
    int index = timeIndex(time, m);
    if (!filter && segment == kDecay)
        index = std::min(int(int64_t(index) * vc.zoneDecay / 32768), 255);
    return index;
}

// Starts a segment from the present value towards `to`.
void CQ9TG::enterSegment_(Envelope& e, int to, int index, bool /*linearFall*/) noexcept {
    const int from = e.value;
    e.level = to;
    e.rising = to > from;
    e.start = std::min(from, to);
    e.span = std::abs(to - from);
    e.phase = e.rising ? 0 : 0xFFFF;
    const Q9TGTables& t = T();
    e.rate = e.rising ? t.egAttack[clampi(index, 0, 255)] : t.egDecay[clampi(index, 0, 255)];
}

void CQ9TG::startEnvelope_(int v, int which) noexcept {
    VoiceControl& vc = m_aVoice[v];
    Envelope& e = vc.env[which];
    const PROG_OSC_EG& o = *vc.osc;
    e = Envelope{};
    e.state = kAttack;
    if (which == kPitchEnv) {
        e.value = o.pitch.startLevel * 84732 >> 8;
        const int index = segmentTime_(v, which, kAttack);
        const int target = o.pitch.attackLevel * 84732 >> 8;
        enterSegment_(e, target, index, true);
        e.rate = T().egAttack[clampi(index, 0, 255)]; // the pitch envelope is linear both ways
        return;
    }
    const int level = which == kFilterEnv ? o.vdf.attackLevel * 330 : o.vda.attackLevel * 330;
    const int index = segmentTime_(v, which, kAttack);
    e.value = index == 0 ? level : 0;
    enterSegment_(e, level, index, false);
    e.jumped = true; // the attack counts as a jump for the first gain ramp
    if (index == 0)
        nextSegment_(v, which);
}

// Moves an envelope on to its next segment after one has ended.
void CQ9TG::nextSegment_(int v, int which) noexcept {
    VoiceControl& vc = m_aVoice[v];
    Envelope& e = vc.env[which];
    const PROG_OSC_EG& o = *vc.osc;
    if (which == kPitchEnv) {
        if (e.state == kAttack) {
            e.state = kDecay;
            enterSegment_(e, 0, segmentTime_(v, which, kDecay), true);
            e.rate = T().egAttack[clampi(segmentTime_(v, which, kDecay), 0, 255)];
        } else if (e.state == kDecay) {
            e.state = kHold;
        } else if (e.state == kRelease) {
            e.state = kFinished;
        }
        return;
    }
    const bool filter = which == kFilterEnv;
    for (;;) {
        int to = 0, segment = 0;
        if (e.state == kAttack)
            segment = kDecay, to = filter ? o.vdf.breakPoint * 330 : o.vda.breakPoint * 330;
        else if (e.state == kDecay)
            segment = kSlope, to = filter ? o.vdf.sustainLevel * 330 : o.vda.sustainLevel * 330;
        else if (e.state == kSlope)
            segment = kHold;
        else if (e.state == kRelease)
            segment = kFinished;
        else
            return;
        e.state = segment;
        if (segment == kHold || segment == kFinished) {
            e.value = segment == kFinished && !filter ? 0 : e.value;
            if (segment == kHold && !filter && o.vda.sustainLevel == 0) {
                // Nothing left to hold: the voice ends.
                if (vc.prog->voiceFlags & 1) {
                    e.state = kFinished;
                    e.value = 0;
                } else {
                    DeallocOne(v);
                }
            }
            return;
        }
        const int index = segmentTime_(v, which, segment);
        if (!filter && index == 0) {
            // An instant amplifier segment jumps to its level.
            e.value = to;
            e.jumped = true;
            continue;
        }
        enterSegment_(e, to, index, false);
        return;
    }
}

void CQ9TG::stepEnvelope_(int v, int which) noexcept {
    Envelope& e = m_aVoice[v].env[which];
    if (e.state == kHold || e.state == kFinished)
        return;
    bool ended = false;
    if (e.rising) {
        e.phase += e.rate;
        if (e.phase >= 65500)
            e.phase = 0xFFFF, ended = true;
    } else if (which == kPitchEnv) {
        e.phase -= e.rate;
        if (e.phase < 0)
            e.phase = 0, ended = true;
    } else {
        e.phase -= std::max(int(int64_t(e.phase) * e.rate >> 16), 1);
        const int floor = which == kFilterEnv ? 256 : (e.start != 0 ? 255 : 1);
        if (e.phase < floor)
            e.phase = 0, ended = true;
    }
    e.value = e.start + int(int64_t(e.span) * e.phase >> 16);
    if (ended) {
        e.value = e.level;
        nextSegment_(v, which);
    }
}

void CQ9TG::ResetVoice(int voice) noexcept {
    const int v = voice & 15;
    // A voice still waiting for its start (the start delay, a delayed second oscillator)
    // is released as it starts; otherwise it would start after its note-off and sound on.
    if (MarkPendingStartReleased_(v))
        return;
    VoiceControl& vc = m_aVoice[v];
    if (!vc.osc || !LaneActive(v))
        return;
    const PROG_OSC_EG& o = *vc.osc;
    for (int which = 0; which < 3; ++which) {
        Envelope& e = vc.env[which];
        if (e.state == kFinished)
            continue;
        const int to = which == kPitchEnv ? o.pitch.releaseLevel * 84732 >> 8 : which == kFilterEnv ? o.vdf.releaseLevel * 330 : 0;
        const int index = segmentTime_(v, which, kRelease);
        e.state = kRelease;
        enterSegment_(e, to, index, which == kPitchEnv);
        if (which == kPitchEnv)
            e.rate = T().egAttack[clampi(index, 0, 255)];
        if (which == kAmpEnv && index == 0) {
            e.value = 0, e.state = kFinished, e.jumped = true;
        }
    }
}

bool CQ9TG::QuickResetVoice(int voice) noexcept {
    const int v = voice & 15;
    ClearVoiceDelay(v);
    VoiceControl& vc = m_aVoice[v];
    VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    const bool sounding = LaneActive(v) && vc.env[kAmpEnv].state != kFinished;
    if (sounding) {
        Envelope& e = vc.env[kAmpEnv];
        e.state = kRelease;
        e.rising = false;
        e.level = 0;
        e.start = 0;
        e.span = e.value;
        e.phase = 0xFFFF;
        e.rate = 0xFFFF;
        b.gainT[l] = 0.0f;
        b.gainS[l] = -b.gain[l] / 32.0f;
        vc.fastFade = true;
    }
    vc.noteOn = false;
    return sounding;
}

int CQ9TG::AmpState(int voice) const noexcept {
    return m_aVoice[voice & 15].env[kAmpEnv].state;
}

// --- MGs ---

void CQ9TG::startMg_(int v, int which) noexcept {
    VoiceControl& vc = m_aVoice[v];
    Modulator& m = vc.mg[which];
    const MG& p = vc.prog->mg[which];
    m = Modulator{};
    m.fadeRate = p.delay == 0 ? 0xFFFF : T().mgDelay[std::min<int>(p.delay, 99)];
    m.fadeCounter = m.fadeRate;
    const int c = mgController_(v, which);
    const uint8_t speedAmt = which == 0 ? vc.prog->mcPitchMgFrequency : which == 1 ? vc.prog->mcVdfMgFrequency : vc.prog->mcVdaMgFrequency;
    m.running = p.tempoSync || clampi(p.frequency + (c * int8_t(speedAmt) >> 3), 0, 99) > 0;
    const VOICE_LIST* oldest = oldestHeldOfPart_(vc.part);
    const int wave = p.shape & 7;
    if ((p.shape & 0x80) || !oldest || oldest->voice == v) {
        m.phase = 0, m.value = 0;
        if (m.running && (wave == 1 || wave == 2))
            m.value = -128;
        if (m.running && wave == 5) {
            const VOICE_LIST& self = m_aVoiceList[v];
            if (vc.layer == 1 && self.partner >= 0) {
                m.random = m_aVoice[self.partner & 15].mg[which].random;
            } else {
                const int r = m.random;
                m.random = ((r << 1) | (((r ^ (r << 1) ^ (r << 12) ^ (r << 4)) >> 15) & 1)) & 0xFFFF;
                m.value = int8_t(r >> 7);
            }
            m.held = m.value;
        }
    } else {
        const Modulator& o = m_aVoice[oldest->voice & 15].mg[which];
        m.phase = o.phase, m.random = o.random, m.held = o.held, m.value = o.value;
    }
    stepMg_(v, which);
}

void CQ9TG::stepMg_(int v, int which) noexcept {
    VoiceControl& vc = m_aVoice[v];
    Modulator& m = vc.mg[which];
    const PROG& prog = *vc.prog;
    const MG& p = prog.mg[which];
    const int c = mgController_(v, which);
    const int speedAmt = which == 0 ? prog.mcPitchMgFrequency : which == 1 ? prog.mcVdfMgFrequency : prog.mcVdaMgFrequency;
    const int intAmt = which == 0 ? prog.mcPitchMgIntensity : which == 1 ? prog.mcVdfMgIntensity : prog.mcVdaMgIntensity;
    const int atAmt = which == 0 ? prog.atPitchMg : which == 1 ? prog.atVdfMg : prog.atVdaMg;
    int increment = 0;
    if (p.tempoSync) {
        const int coef = which == 0 ? m_aiPitchMgCoef[vc.part] : which == 1 ? m_aiCutoffMgCoef[vc.part] : m_aiVdaMgCoef[vc.part];
        int multiplier = 1;
        if (speedAmt == 3)
            multiplier = 1 + c / 16;
        else if (speedAmt == 2)
            multiplier = 1 + c / 32;
        else if (speedAmt == 1)
            multiplier = c > 63 ? 2 : 1;
        increment = coef > 0 ? coef * std::min(multiplier, std::max(0x7FFF / coef, 1)) : 0;
    } else {
        const int speed = clampi(p.frequency + (c * int8_t(speedAmt) >> 3), 0, 99);
        if (speed == 0) {
            m.value = 0, m.intensity = 0;
            return;
        }
        increment = T().mgSpeed[speed];
    }
    const int before = m.phase;
    m.phase = (m.phase + increment) & 0xFFFF;
    m.fadeCounter = std::min(m.fadeCounter + m.fadeRate, 0xFFFF);
    const int phase = m.phase;
    switch (p.shape & 7) {
    case 0:
        m.value = phase == 0x4000 ? 127 : int8_t(((std::abs(int(int16_t(uint16_t(phase + 0x4000)))) + 0x4000) >> 7) & 0xFF);
        break;
    case 1: m.value = phase / 256 - 128; break;
    case 2: m.value = int32_t(uint32_t(0x7FFF - phase) * 65536u + 65536u) >> 24; break;
    case 3: m.value = phase >= 0x8000 ? 127 : (which == 2 ? -128 : 0); break;
    case 4: m.value = T().mgSine[phase / 64]; break;
    case 5:
        if (before < 0x8000 && phase >= 0x8000) {
            const int r = m.random;
            m.random = ((r << 1) | (((r ^ (r << 1) ^ (r << 12) ^ (r << 4)) >> 15) & 1)) & 0xFFFF;
            m.held = int8_t(r >> 7);
        }
        m.value = m.held;
        break;
    default: m.value = 0; break;
    }
    const bool acts = vc.drum || (p.shape & (vc.layer == 0 ? 0x20 : 0x40));
    if (!acts) {
        m.intensity = 0;
        return;
    }
    const uint16_t* table = which == 0 ? T().pitchMgInt : T().vdaMgInt;
    const int at = afterTouch_(v);
    int intensity = mulShift(int64_t(c * c99(int8_t(intAmt)) + at * c99(int8_t(atAmt))) * 42112, 16);
    if (m.fadeCounter > 0x7FFF)
        intensity += (m.fadeCounter - 0x8000) * table[std::min<int>(p.intensity, 99)] / 0x8000;
    m.intensity = clampi(intensity, -8192, 8191);
}

// --- pitch, filter, gain, pan ---

void CQ9TG::updatePitch_(int v) noexcept {
    VoiceControl& vc = m_aVoice[v];
    if (!vc.noteOn)
        return;
    const PROG& prog = *vc.prog;
    const bool global = m_pGlobal && (m_pGlobal->switches & 8);
    const ChannelState& bendCh = m_aChannel[global ? (m_pGlobal->channel & 15) : (vc.timbre->channel & 15)];
    const int range = global ? m_pGlobal->bendRange : prog.bendRange;
    const Modulator& mg = vc.mg[0];
    const int velTerm = (vc.osc->pitch.levelVelocity * 329 >> 8) * (vc.velocity - 64) + 8130;
    int p = vc.basePitch + (c50(vc.timbre->detune) >> 1) + (vc.layer == 1 ? c50(prog.osc2Detune) >> 1 : 0);
    p += mulShift(int64_t(mg.value * mg.intensity >> 7) * 12387, 16);
    p += afterTouch_(v) * prog.atPitch;
    p += bendCh.bend * range >> 6;
    p += mulShift(int64_t(mulShift(int64_t(velTerm) * vc.env[kPitchEnv].value, 16)) * 0x6000, 16);
    const int semis = p >= 0 ? p / 128 : -((-p + 127) / 128);
    const int raw = semis + 140;
    double factor = 1.0;
    if (raw > 175)
        factor = m_adSemitone[176];
    else if (raw < 0)
        factor = m_adSemitone[0];
    else
        factor = m_adSemitone[raw] * m_adFine[p - 128 * semis];
    const int tune = m_pGlobal ? m_pGlobal->MasterTune() : 44000;
    const float inc = float(factor * double(tune) / 44000.0);
    VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    b.inc[l] = inc;
    b.kernel[l] = &T().fir[clampi(int(8.0f * inc - 7.0f), 0, 15)][0][0];
}

void CQ9TG::updateFilterCoef_(int v, bool atRest) noexcept {
    VoiceControl& vc = m_aVoice[v];
    const PROG_OSC_EG& o = *vc.osc;
    const PROG& prog = *vc.prog;
    const ChannelState& ch = m_aChannel[vc.timbre->channel & 15];
    int c = std::max(64 * vc.key - 1536, 0) + 82 * vc.zoneCutoff + (vc.note - o.vdf.keyTrackCentre) * (o.vdf.cutoffKeyTrack * 329 >> 8);
    c = clampi(c, -8192, 8191);
    c = std::min(c + (o.vdf.cutoff * 21183 >> 8), 8191);
    const Modulator& mg = vc.mg[1];
    const int vs = int8_t(o.vdf.egIntensityVelocity);
    const int inner = (vs * 329 >> 8) * (vs < 0 ? vc.velocity : vc.velocity - 127) * 2 + 32766;
    const int egAmount = mulShift(int64_t(o.vdf.egIntensity) * inner * 330, 16);
    int cc = (mg.value * mg.intensity >> 7);
    cc += mulShift(int64_t(afterTouch_(v) * prog.atCutoff + (ch.bend * prog.vdfSweep * 256 >> 14)) * 21056, 16);
    cc += std::max(c, 0);
    cc += mulShift(int64_t(egAmount) * vc.env[kFilterEnv].value, 16);
    cc = clampi(cc, 0, 8191);
    const bool off = o.vdf.resonance & 0x80;
    const float poleT = off ? m_pfPoleC[size_t(cc)] : m_pfPoleA[size_t(cc)];
    const float apT = off ? 0.0f : -m_pfAllpassB[size_t(cc)];
    VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    b.res[l] = off ? 0.0f : 3.9f * T().convert[99 + clampi((o.vdf.resonance & 0x7F) + vc.zoneResonance, 0, 99)];
    b.poleT[l] = poleT, b.apT[l] = apT;
    if (atRest || vc.lastCutoff < 0) {
        b.pole[l] = poleT, b.ap[l] = apT, b.poleS[l] = b.apS[l] = 0.0f;
    } else {
        const float e = float(std::abs(cc - vc.lastCutoff)) / 8191.0f;
        const float k = 4.0f * e > 1.0f ? 1.0f / 128.0f : 1.0f / (660.0f - 2128.0f * e);
        b.poleS[l] = (poleT - b.pole[l]) * k;
        b.apS[l] = (apT - b.ap[l]) * k;
    }
    vc.lastCutoff = cc;
}

void CQ9TG::updateAmpCoef_(int v, bool atRest) noexcept {
    VoiceControl& vc = m_aVoice[v];
    const PROG_OSC_EG& o = *vc.osc;
    const PROG& prog = *vc.prog;
    const ChannelState& ch = m_aChannel[vc.channel & 15];
    const bool receive = vc.timbre->midiFilter & 8;
    const int volume = receive ? ch.volume : 127, expression = receive ? ch.expression : 127;
    const int K = clampi((vc.note - o.vda.keyTrackCentre) * (o.vda.keyTrackIntensity * 329 >> 8), -2048, 2047) * 4;
    const int sens = o.vda.velocitySensitivity;
    const int s = sens < -98 ? -127 : sens * 329 >> 8;
    const int G = T().velocity[((s * (vc.velocity + (sens < 0 ? 127 : 0) - 127) + 16129) >> 6) & 255];
    const Modulator& mg = vc.mg[2];
    const int Z = vc.zoneLevel;
    const int L = clampi(K + mulShift(int64_t(afterTouch_(v)) * prog.atAmplitude * 42112, 16) +
                             std::min(mulShift(int64_t(Z) * o.vda.level * 165, 16), 8191) + (mg.value * mg.intensity >> 7),
                         0, 8191);
    const double vol = double(volume) * double(expression) / (127.0 * 127.0);
    const int level = int(vol * vol * double(int(vc.timbre->level) * 167132 >> 8));
    const int A = mulShift(int64_t(G * L >> 13) * level, 16);
    Envelope& e = vc.env[kAmpEnv];
    const float target = float(mulShift(int64_t(A) * e.value, 16)) * (1.0f / 8192.0f);
    VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    if (vc.fastFade)
        return; // a fast fade runs its 32 samples to silence
    b.gainT[l] = target;
    if (atRest) {
        b.gain[l] = target, b.gainS[l] = 0.0f;
    } else {
        const float delta = target - b.gain[l];
        if (e.jumped && A == vc.lastAmplitude) {
            b.gainS[l] = delta > 0.0f ? 0.125f : delta < 0.0f ? -1.0f / 256.0f : 0.0f;
            e.jumped = false;
        } else {
            const float ad = std::fabs(delta);
            b.gainS[l] = delta / (4.0f * ad > 1.0f ? 128.0f : 660.0f - 2128.0f * ad);
        }
    }
    vc.lastAmplitude = A;
}

void CQ9TG::updatePan_(int v, bool atRest) noexcept {
    VoiceControl& vc = m_aVoice[v];
    VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    if (vc.env[kAmpEnv].state == kFinished && b.gain[l] < 0.00001f) {
        silenceLane_(v);
        return;
    }
    float pc = 1.0f;
    if (vc.timbre->midiFilter & 8) {
        const int pan = m_aChannel[vc.channel & 15].pan;
        pc = pan <= 1 ? 0.0f : float(pan - 1) / 63.0f;
    }
    const float angle = std::clamp((vc.panX + pc) * 0.5f, 0.0f, 1.0f) * kHalfPi;
    b.panLT[l] = std::cos(angle), b.panRT[l] = std::sin(angle);
    if (atRest) {
        b.panL[l] = b.panLT[l], b.panR[l] = b.panRT[l], b.panLS[l] = b.panRS[l] = 0.0f;
    } else {
        b.panLS[l] = (b.panLT[l] - b.panL[l]) / 128.0f;
        b.panRS[l] = (b.panRT[l] - b.panR[l]) / 128.0f;
    }
}

// --- the control update ---

void CQ9TG::updateLane_(int v) noexcept {
    VoiceControl& vc = m_aVoice[v];
    for (int k = 0; k < 3; ++k)
        stepEnvelope_(v, k);
    if (!LaneActive(v))
        return;
    for (int k = 0; k < 3; ++k)
        stepMg_(v, k);
    updatePitch_(v);
    updateFilterCoef_(v, false);
    updateAmpCoef_(v, false);
    // A one-shot that has ended returns its voice, after the resonance has rung out.
    const VOICE_PARAM& b = m_pBlocks[v >> 2];
    const int l = v & 3;
    if (b.endFlag[l] == -1 && !(vc.prog->voiceFlags & 1) && VoiceHeld(v)) {
        if (b.res[l] == 0.0f || vc.endCounter == 0) {
            DeallocOne(v);
        } else if (vc.endCounter < 0) {
            vc.endCounter = 142;
        } else {
            --vc.endCounter;
        }
    }
    updatePan_(v, false);
}

void CQ9TG::UpdateVoice() noexcept {
    for (int blk = 0; blk < m_iBlocksInUse; ++blk) {
        if (!m_pBlocks[blk].activeMask)
            continue;
        for (int l = 0; l < 4; ++l) {
            const int v = blk * 4 + l;
            if (!(m_pBlocks[blk].activeMask >> l & 1))
                continue;
            VoiceControl& vc = m_aVoice[v];
            if (--vc.countdown > 0)
                continue;
            vc.countdown = kControlStep;
            updateLane_(v);
        }
    }
}

} // namespace velmar::q9app
