/*
 * Supplies what the effect types share: timed parameter writes, the slot's memory block, the
 * common level and switch, and the fade before a type change. SetParameter turns a normalised
 * value into a write aimed straight at the memory block; it lands at once or waits in the event
 * list until a processing loop reaches its sample. The wet gain in that block then moves towards
 * the level a step per sample, and DryOutEffect replaces this glide with a straight fall that
 * IsDriedOut reports on. OnFxChanged ends the change, and Reset restarts both gains from 0. Most
 * methods tolerate a missing memory block by doing nothing.
 */
#include "fx/CQ9fxDsp.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/CParameter.h"

namespace velmar::q9app {

namespace {

// A value's place in this list is its index in the constant block, so inserting one shifts all
// that follow. Entries 10 and 11 are bit patterns, every bit but the sign and the sign alone; read
// as numbers they are a NaN and -0.
tagQ9fxDspConstants MakeConstants() {
    const float values[21] = {0.0f,
                              1.0f,
                              -1.0f,
                              0.5f,
                              -0.5f,
                              2.0f,
                              -2.0f,
                              0.25f,
                              4.0f,
                              8.0f,
                              std::bit_cast<float>(0x7FFFFFFFu),
                              std::bit_cast<float>(0x80000000u),
                              0.01f,
                              2147483648.0f,
                              1.0f / 2147483648.0f,
                              0.998046875f,
                              -0.998046875f,
                              -0.966796875f,
                              0.999998093f,
                              -1.0f,
                              1.0f / 512.0f};
    tagQ9fxDspConstants c{};
    for (int k = 0; k < 21; ++k)
        for (float& lane : c.v[k])
            lane = values[k];
    return c;
}

// The switch mask and both running gains start at 0, so an effect is silent on the wet side until
// parameter 5 turns it on. A glide of 0.995 keeps 99.5% of the remaining distance per sample,
// which halves it in about 138 samples.
tagQ9fxDspCommon MakeInitCommon() {
    tagQ9fxDspCommon c{};
    c.sampleRate = 31250.0f;
    c.blockSize = 256;
    c.level = 1.0f;
    c.level2 = 1.0f;
    c.inputGain[0] = c.inputGain[1] = 1.0f;
    for (float& h : c.half)
        h = 0.5f;
    for (float& g : c.glide)
        g = 0.995f;
    return c;
}

} // namespace

const tagQ9fxDspConstants CQ9fxDsp::sm_mRamConstants = MakeConstants();
const tagQ9fxDspCommon CQ9fxDsp::sm_mInitRamCommon = MakeInitCommon();
// Right gains of the pan law, multiples of 1/1024.
const float CQ9fxDsp::sm_afPanMixTable[101] = {
    0 / 1024.0f,    10 / 1024.0f,   20 / 1024.0f,  30 / 1024.0f,  40 / 1024.0f,  52 / 1024.0f,  62 / 1024.0f,
    72 / 1024.0f,   82 / 1024.0f,   92 / 1024.0f,  102 / 1024.0f, 112 / 1024.0f, 122 / 1024.0f, 132 / 1024.0f,
    144 / 1024.0f,  154 / 1024.0f,  164 / 1024.0f, 174 / 1024.0f, 184 / 1024.0f, 194 / 1024.0f, 204 / 1024.0f,
    214 / 1024.0f,  224 / 1024.0f,  236 / 1024.0f, 246 / 1024.0f, 256 / 1024.0f, 266 / 1024.0f, 276 / 1024.0f,
    286 / 1024.0f,  296 / 1024.0f,  306 / 1024.0f, 316 / 1024.0f, 328 / 1024.0f, 338 / 1024.0f, 348 / 1024.0f,
    358 / 1024.0f,  368 / 1024.0f,  378 / 1024.0f, 388 / 1024.0f, 398 / 1024.0f, 408 / 1024.0f, 420 / 1024.0f,
    430 / 1024.0f,  440 / 1024.0f,  450 / 1024.0f, 460 / 1024.0f, 470 / 1024.0f, 480 / 1024.0f, 490 / 1024.0f,
    500 / 1024.0f,  512 / 1024.0f,  522 / 1024.0f, 532 / 1024.0f, 542 / 1024.0f, 552 / 1024.0f, 562 / 1024.0f,
    572 / 1024.0f,  582 / 1024.0f,  592 / 1024.0f, 602 / 1024.0f, 614 / 1024.0f, 624 / 1024.0f, 634 / 1024.0f,
    644 / 1024.0f,  654 / 1024.0f,  664 / 1024.0f, 674 / 1024.0f, 684 / 1024.0f, 694 / 1024.0f, 706 / 1024.0f,
    716 / 1024.0f,  726 / 1024.0f,  736 / 1024.0f, 746 / 1024.0f, 756 / 1024.0f, 766 / 1024.0f, 776 / 1024.0f,
    786 / 1024.0f,  798 / 1024.0f,  808 / 1024.0f, 818 / 1024.0f, 828 / 1024.0f, 838 / 1024.0f, 848 / 1024.0f,
    858 / 1024.0f,  868 / 1024.0f,  878 / 1024.0f, 890 / 1024.0f, 900 / 1024.0f, 910 / 1024.0f, 920 / 1024.0f,
    930 / 1024.0f,  940 / 1024.0f,  950 / 1024.0f, 960 / 1024.0f, 970 / 1024.0f, 982 / 1024.0f, 992 / 1024.0f,
    1002 / 1024.0f, 1012 / 1024.0f, 1024 / 1024.0f};

// Copies raw bytes, 4 for a scalar and 16 for a vector, so the target must have that much room and
// still exist when the event falls due.
void ApplyFxEvent(const tagQ9fxDspEvent& event) noexcept {
    if (!event.target)
        return;
    if (event.kind == 0)
        std::memcpy(event.target, &event.scalar, sizeof event.scalar);
    else if (event.kind == 1)
        std::memcpy(event.target, &event.vector, sizeof event.vector);
}

// If the allocation fails the capacity stays 0: immediate writes still work and later ones are
// dropped.
CQ9fxEventList::CQ9fxEventList(long capacity) {
    if (capacity > 0) {
        m_pEvents = new (std::nothrow) tagQ9fxDspEvent[size_t(capacity)]{};
        m_lCapacity = m_pEvents ? capacity : 0;
    }
}

CQ9fxEventList::~CQ9fxEventList() {
    delete[] m_pEvents;
}

// Applied events keep their slots until Clear or ApplyAll, so the capacity limits all queued
// writes since then, not just those still waiting. Nothing is sorted here; callers should add in
// rising offset order.
tagQ9fxDspEvent* CQ9fxEventList::Append_(int sampleOffset, void* target, int kind) noexcept {
    if (m_lCount >= m_lCapacity)
        return nullptr;
    tagQ9fxDspEvent& e = m_pEvents[m_lCount++];
    e = tagQ9fxDspEvent{};
    e.offset = sampleOffset;
    e.kind = kind;
    e.target = target;
    return &e;
}

// A write at offset 0 or below bypasses the queue and needs no free slot, so it works even when
// the list is full.
void CQ9fxEventList::Add(int sampleOffset, void* target, tagQ9fxDspScalar value) noexcept {
    if (sampleOffset <= 0) {
        if (target)
            std::memcpy(target, &value, sizeof value);
    } else if (tagQ9fxDspEvent* e = Append_(sampleOffset, target, 0)) {
        e->scalar = value;
    }
}

void CQ9fxEventList::Add(int sampleOffset, void* target, const tagQ9fxDspVector& value) noexcept {
    if (sampleOffset <= 0) {
        if (target)
            std::memcpy(target, &value, sizeof value);
    } else if (tagQ9fxDspEvent* e = Append_(sampleOffset, target, 1)) {
        e->vector = value;
    }
}

// Stops at the first event not yet due, which keeps the order of the writes. With offsets 10 then
// 5, nothing lands at sample 5 and both land at 10.
void CQ9fxEventList::DecodeDue_(long sample) noexcept {
    while (m_lReadIndex < m_lCount && m_pEvents[m_lReadIndex].offset <= sample)
        ApplyFxEvent(m_pEvents[m_lReadIndex++]);
}

void CQ9fxEventList::ApplyAll() noexcept {
    // Starting at the read index avoids replaying applied events, which could overwrite newer
    // values.
    for (int64_t i = m_lReadIndex; i < m_lCount; ++i)
        ApplyFxEvent(m_pEvents[i]);
    Clear();
}

// Offsets 10 and 20 become 15 and 25 for a delta of 5, but 5 and 20 for a delta of -5.
void CQ9fxEventList::Offset(int delta) noexcept {
    for (int64_t i = 0; i < m_lCount; ++i)
        m_pEvents[i].offset += i == 0 ? delta : (delta > 0 ? delta : 0);
}

// Memory passed in stays the caller's and is used as it is: neither its constants nor its common
// block is filled here. Should the effect's own allocation fail, m_pRam stays null.
CQ9fxDsp::CQ9fxDsp(void* memory, long eventCapacity) : m_Events(eventCapacity) {
    if (memory) {
        m_pRam = static_cast<tagQ9fxDspRam*>(memory);
    } else {
        m_pRam = AllocDspRam();
        m_bOwnsRam = m_pRam != nullptr;
    }
}

CQ9fxDsp::~CQ9fxDsp() {
    if (m_bOwnsRam)
        FreeDspRam(m_pRam);
}

void CQ9fxDsp::processReplacing(float** in, float** out, long count, int channelIndex) {
    // Without a routine or memory the output buffers are left untouched.
    if (m_pProcess && m_pRam)
        (this->*m_pProcess)(in, out, count, channelIndex);
}

// The switch's values 0 and 1 are already normalised, so they pass unscaled; levels are scaled
// from 0 to 100.
float CQ9fxDsp::RegulateParameter(int id, int value) {
    if (id == 3 || id == 4)
        return CParameter::Regulate(float(value), 0.0f, 100.0f);
    if (id == 5)
        return float(value);
    return 0.0f;
}

int CQ9fxDsp::QuantizeParameter(int id, float normalised) {
    if (id == 3 || id == 4)
        return CParameter::Quantize(normalised, 101, 0);
    if (id == 5)
        return CParameter::Quantize(normalised, 2, 0);
    return 0;
}

// The wet part then fades out linearly within one engine block.
void CQ9fxDsp::DryOutEffect() {
    // Zeroing the target as well keeps the wet gain down after the changing flag is cleared, until
    // a new level is set.
    SetParameter(3, 0.0f, 0);
    const float level = m_pRam ? m_pRam->common.dryOutLevel : 0.0f;
    // A second request during the change keeps the fade where it is.
    if (!m_bChanging)
        m_fDryOutFrom = level;
    m_bChanging = true;
    // The step is taken from the present gain, so the fall lasts about 30 samples from here: 0.6
    // drops by 0.02 a sample. A repeated request at 0.3 makes the step 0.01, while the kept
    // starting gain stops DryOutFade from jumping back to 1.
    m_fDryOutStep = level > 0.0f ? level / 30.0f : 0.0f;
}

bool CQ9fxDsp::IsDriedOut() {
    // With no memory this is true, so a waiting type change is not held up.
    return !m_pRam || m_pRam->common.dryOutLevel <= 0.01f;
}

// Parameters 3 and 4 both set the level the output stage glides to; 5 the switch.
void CQ9fxDsp::SetParameter(int id, float normalised, int sampleOffset) {
    if (!m_pRam)
        return;
    if (id == 3 || id == 4) {
        // Quantising first snaps the level to hundredths, the same steps QuantizeParameter
        // reports.
        const float level =
            CParameter::Regulate(float(CParameter::Quantize(normalised, 101, 0)), 0.0f, 100.0f);
        AddEventFloat(sampleOffset, &m_pRam->common.level, level);
    } else if (id == 5) {
        AddEventInt(sampleOffset, &m_pRam->common.switchMask,
                    CParameter::Quantize(normalised, 2, 0) == 1 ? -1 : 0);
    }
}

// Reads the memory block, so a queued write shows up once its event has been applied.
float CQ9fxDsp::GetParameter(int id) {
    if (!m_pRam)
        return 0.0f;
    switch (id) {
    case 3:
        return m_pRam->common.level;
    case 4:
        return m_pRam->common.level2;
    case 5:
        return m_pRam->common.switchMask != 0 ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

// Reads the initial image rather than the memory block, so defaults are available without memory
// and unaffected by later writes.
float CQ9fxDsp::GetParameterDefault(int id) {
    switch (id) {
    case 3:
        return sm_mInitRamCommon.level;
    case 4:
        return sm_mInitRamCommon.level2;
    case 5:
        return sm_mInitRamCommon.switchMask != 0 ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

void CQ9fxDsp::SetBlockSize(int size) {
    if (m_pRam)
        m_pRam->common.blockSize = size;
}

void CQ9fxDsp::Reset() {
    // Pending parameter writes land before the gains are cleared, so a reset loses none of them.
    // The level and switch survive, and the wet gain glides up to them again from 0.
    m_Events.ApplyAll();
    if (m_pRam) {
        m_pRam->common.dryOutLevel = 0.0f;
        m_pRam->common.lineGain = 0.0f;
        std::memset(m_pRam->common.zero3, 0, sizeof m_pRam->common.zero3);
    }
}

void CQ9fxDsp::OnFxChanged() {
    // PeekWetGain returns from the linear fall to gliding towards the level once this is false.
    m_bChanging = false;
}

// Drops the pending writes without applying them, unlike Reset.
void CQ9fxDsp::ClearAllEvents() noexcept {
    m_Events.Clear();
}

void CQ9fxDsp::SetRam(tagQ9fxDspRam* ram) {
    m_pRam = ram;
    // Level, switch and gains return to their initial values. The constants and work area are not
    // written, so the new block must already hold its constants.
    if (m_pRam)
        m_pRam->common = sm_mInitRamCommon;
}

tagQ9fxDspRam* CQ9fxDsp::AllocDspRam() {
    // The work area comes zeroed and stays off the resident pages until an effect uses it.
    void* p = AlignedCalloc(long(sizeof(tagQ9fxDspRam)), 16);
    if (!p)
        return nullptr;
    // Without parentheses or braces this placement new writes nothing; value initialisation would
    // zero the whole block a second time and touch all its pages.
    auto* ram = new (p) tagQ9fxDspRam;
    ram->constants = sm_mRamConstants;
    ram->common = sm_mInitRamCommon;
    return ram;
}

void CQ9fxDsp::FreeDspRam(tagQ9fxDspRam* ram) {
    AlignedFree(ram);
}

// The extra alignment + 8 bytes cover the largest shift Aligned_ can make. Alignments that are not
// a power of two are refused, as are negative sizes.
void* CQ9fxDsp::AlignedAlloc(long size, long alignment) {
    if (size < 0 || alignment <= 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    return Aligned_(static_cast<unsigned char*>(std::malloc(size_t(size) + size_t(alignment) + 8)),
                    alignment);
}

void* CQ9fxDsp::AlignedCalloc(long size, long alignment) {
    if (size < 0 || alignment <= 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    return Aligned_(static_cast<unsigned char*>(std::calloc(1, size_t(size) + size_t(alignment) + 8)),
                    alignment);
}

void* CQ9fxDsp::Aligned_(unsigned char* raw, long alignment) {
    if (!raw)
        return nullptr;
    const uintptr_t base = reinterpret_cast<uintptr_t>(raw) + 8;
    // Rounds strictly above base, so at least 8 bytes lie in front for the distance. With
    // alignment 16, a block at 4096 gives 4112, distance 16; one at 4104 gives 4128, distance 24,
    // the maximum.
    const uintptr_t aligned = (base / uintptr_t(alignment) + 1) * uintptr_t(alignment);
    const int64_t distance = int64_t(aligned - reinterpret_cast<uintptr_t>(raw));
    unsigned char* p = raw + distance;
    // memcpy is used because a small alignment can leave this slot unaligned for a 64-bit integer.
    std::memcpy(p - 8, &distance, sizeof distance);
    return p;
}

// Accepts null or a pointer from AlignedAlloc or AlignedCalloc; for others the 8 bytes in front
// hold no distance and the address passed to free would be wrong.
void CQ9fxDsp::AlignedFree(void* p) {
    if (!p)
        return;
    int64_t distance = 0;
    std::memcpy(&distance, static_cast<unsigned char*>(p) - 8, sizeof distance);
    std::free(static_cast<unsigned char*>(p) - distance);
}

// Squares the base once per exponent bit and multiplies in the powers whose bit is set: for n =
// 10, binary 1010, x^2 times x^8. An exponent of 0 gives 1 for any x, and 0 to a negative power
// gives infinity.
float CQ9fxDsp::IPower(float x, int n) noexcept {
    const bool invert = n < 0;
    // Negating as unsigned keeps the most negative int from overflowing.
    uint32_t e = invert ? 0u - uint32_t(n) : uint32_t(n);
    float result = 1.0f, base = x;
    while (e) {
        if (e & 1u)
            result *= base;
        base *= base;
        e >>= 1;
    }
    return invert ? 1.0f / result : result;
}

float CQ9fxDsp::Power(float x, float y) noexcept {
    // Whole exponents avoid the logarithm and so accept a negative x: Power(-2, 3) is -8, while
    // Power(-2, 0.5) falls through to 0. The magnitude test keeps the conversion to int in range.
    if (y == std::trunc(y) && std::fabs(y) < 2147483648.0f)
        return IPower(x, int(y));
    return x > 0.0f ? std::exp(std::log(x) * y) : 0.0f;
}

void CQ9fxDsp::AddEvent(int sampleOffset, void* target, tagQ9fxDspScalar value) noexcept {
    m_Events.Add(sampleOffset, target, value);
}

void CQ9fxDsp::AddEvent(int sampleOffset, void* target, const tagQ9fxDspVector* value) noexcept {
    // A null value is ignored; otherwise the vector is copied, so the caller's may go out of
    // scope.
    if (value)
        m_Events.Add(sampleOffset, target, *value);
}

// The bits are stored without conversion, so the target must be a 32-bit integer, not a float.
void CQ9fxDsp::AddEventInt(int sampleOffset, void* target, int value) noexcept {
    tagQ9fxDspScalar s;
    s.i = value;
    AddEvent(sampleOffset, target, s);
}

void CQ9fxDsp::AddEventFloat(int sampleOffset, float* target, float value) noexcept {
    tagQ9fxDspScalar s;
    s.f = value;
    AddEvent(sampleOffset, target, s);
}

void CQ9fxDsp::OffsetAllEvents(int delta) noexcept {
    m_Events.Offset(delta);
}

void CQ9fx000Dsp::processReplacing(float** in, float** out, long count, int channelIndex) {
    // Events are applied even though none affects this output, so that parameter writes still
    // reach the shared memory.
    for (long i = 0; i < count; ++i)
        DecodeEvent(i);
    // In-place buffers need no copy, and memmove allows for partly overlapping ones.
    for (int c = channelIndex; c < channelIndex + 2; ++c)
        if (in[c] != out[c])
            std::memmove(out[c], in[c], sizeof(float) * size_t(count));
}

} // namespace velmar::q9app
