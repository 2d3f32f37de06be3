#pragma once

// Scope guard over the calling thread's denormal modes (flush-to-zero and
// denormals-are-zero). The render thread constructs it with false so that
// denormal arithmetic is flushed for the lifetime of the guard.

namespace velmar::ostin::core::math {

class DenormalFrame {
public:
    explicit DenormalFrame(bool allowDenormals) noexcept;
    ~DenormalFrame();

    DenormalFrame(const DenormalFrame&) = delete;
    DenormalFrame& operator=(const DenormalFrame&) = delete;

    static bool Get_SSE1_FTZ() noexcept;
    static void Set_SSE1_FTZ(bool on) noexcept;
    static bool Get_SSE3_DAZ() noexcept;
    static void Set_SSE3_DAZ(bool on) noexcept;

private:
    bool savedFtz_ = false;
    bool savedDaz_ = false;
    bool ftzChanged_ = false;
    bool dazChanged_ = false;
};

} // namespace velmar::ostin::core::math
