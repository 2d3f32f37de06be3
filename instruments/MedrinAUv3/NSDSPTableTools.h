// The slice player's lookup tables, computed once for the engine rate, and the LFO record
// with its tempo-synced rates.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct VEngineDSPTables {
    struct FilterCoefficients {
        float a = 0, b = 0, gLP = 0, gBP = 0;
    };
    std::vector<FilterCoefficients> filterCoefficients = std::vector<FilterCoefficients>(32 * 1024);
    std::array<float, 128> attack{};
    std::array<float, 128> decay{};
    std::array<float, 256> levelCurve{};
    float levelScale = 128.0f;
    std::array<int32_t, 128> lfoRate{};
    std::vector<uint32_t> pitch = std::vector<uint32_t>(19200);
};

// Phase increment per tick of a 480-per-quarter clock for each sync division.
extern const int32_t kLFOSyncRates[16];

namespace NSDSPTableTools {
void InitializeTables();
void CalculateTables(int sampleRate);
VEngineDSPTables& GetEngineDSPTables();
} // namespace NSDSPTableTools

struct CLFO {
    int32_t phase = 0;     // a full cycle is 2^32
    int32_t increment = 0; // per 64-frame block
    int32_t syncRateIndex = 0;
    float smoothedRandom = 0.0f;
    float heldRandom = 0.0f;
    bool half = false;
    double tickCounter = 0.0;

    void DriveSynced() noexcept {
        tickCounter += 1.0;
        phase = int32_t(uint32_t(kLFOSyncRates[syncRateIndex]) * uint32_t(int64_t(tickCounter * 20.0)));
    }
};

namespace NSDSPTableTools {
// InitializeTables and CalculateTables (44100) once per process, so that a processor
// created while another renders never rewrites the tables it reads.
void EnsureTables();
} // namespace NSDSPTableTools
