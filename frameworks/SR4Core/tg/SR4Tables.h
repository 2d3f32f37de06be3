// The tone generator's band-limited wave tables and pitch and filter lookup tables for
// one sample rate. A set is built once per rate (off the render thread) and never
// changed afterwards, so engines at different rates each play from their own set.
#pragma once

#include <memory>
#include <vector>

struct CSR4Tables {
    static constexpr int kRows = 140;
    static constexpr int kColumns = 2049;
    static constexpr int kFilterSize = 16385;

    float fs = 44100.0f;
    std::vector<float> fTriTBL; // kRows x kColumns
    std::vector<float> fSawTBL;
    std::vector<float> fWinTBL;
    float fSemiTBL[kRows] = {};
    float fCentTBL[128] = {};
    std::vector<float> fVcfLpfTBL; // kFilterSize
    std::vector<float> fVcfApfTBL;

    // The shared set for a rate, built on first use; safe to call from several threads.
    static std::shared_ptr<const CSR4Tables> ForRate(float fs);
    // Builds a fresh set (what ForRate caches).
    static std::shared_ptr<CSR4Tables> Build(float fs);
};

// The inverse transform the wave tables are made with: unscaled inverse complex DFT of
// 2048 points, x[n] = sum X[k] e^(+2 pi i k n / 2048), radix 2 over a sine table.
class CSR4IFFT {
public:
    CSR4IFFT();
    void Run(double* re, double* im) const;
    const double* SineTable() const { return m_sine; }

private:
    double m_sine[2560];
    int m_bitReverse[2048];
};
