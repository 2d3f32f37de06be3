/*
 * Switches the calling thread's flush-to-zero and denormals-are-zero bits in the MXCSR register
 * and puts them back on destruction. The constructor records each mode it changes, and the
 * destructor undoes just those. On targets without MXCSR the getters return false and the setters
 * do nothing.
 */
#include "plugin/DenormalFrame.h"

#include "plugin/ProcessorFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define VELMAR_HAS_MXCSR 1
#else
#define VELMAR_HAS_MXCSR 0
#endif

namespace velmar::ostin::core::math {

namespace {

#if VELMAR_HAS_MXCSR
constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kDenormalsAreZero = 0x0040;

bool getMxcsrBit(unsigned bit) noexcept {
    return (_mm_getcsr() & bit) != 0;
}

void setMxcsrBit(unsigned bit, bool on) noexcept {
    const unsigned csr = _mm_getcsr();
    _mm_setcsr(on ? (csr | bit) : (csr & ~bit));
}
#endif

} // namespace

// MXCSR belongs to one thread, so the frame must be destroyed on the thread that built it.
DenormalFrame::DenormalFrame(bool allowDenormals) noexcept {
    // A mode that already matches what the caller asks for is left alone, so
    // only the modes actually switched are restored.
    if (is_sse2_available()) {
        savedFtz_ = Get_SSE1_FTZ();
        // The two flags have opposite senses: with allowDenormals false and FTZ off both are
        // false, so FTZ is turned on; with FTZ already on they differ and nothing is touched.
        if (savedFtz_ == allowDenormals) {
            Set_SSE1_FTZ(!savedFtz_);
            ftzChanged_ = true;
        }
    }
    if (is_avx2_available()) {
        savedDaz_ = Get_SSE3_DAZ();
        if (savedDaz_ == allowDenormals) {
            Set_SSE3_DAZ(!savedDaz_);
            dazChanged_ = true;
        }
    }
}

DenormalFrame::~DenormalFrame() {
    if (dazChanged_)
        Set_SSE3_DAZ(savedDaz_);
    if (ftzChanged_)
        Set_SSE1_FTZ(savedFtz_);
}

bool DenormalFrame::Get_SSE1_FTZ() noexcept {
#if VELMAR_HAS_MXCSR
    return getMxcsrBit(kFlushToZero);
#else
    return false;
#endif
}

void DenormalFrame::Set_SSE1_FTZ([[maybe_unused]] bool on) noexcept {
#if VELMAR_HAS_MXCSR
    setMxcsrBit(kFlushToZero, on);
#endif
}

bool DenormalFrame::Get_SSE3_DAZ() noexcept {
#if VELMAR_HAS_MXCSR
    return getMxcsrBit(kDenormalsAreZero);
#else
    return false;
#endif
}

void DenormalFrame::Set_SSE3_DAZ([[maybe_unused]] bool on) noexcept {
#if VELMAR_HAS_MXCSR
    setMxcsrBit(kDenormalsAreZero, on);
#endif
}

} // namespace velmar::ostin::core::math
