// Fixtures of the chunk tests and the chunk fuzz target: named performances and the three
// older all-data layouts, written field by field from their documented offsets.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/BrenikRecords.h"

namespace brenik_chunk_fixtures {

inline std::unique_ptr<progbrenik> NamedPerformance(const char* name) {
    auto perf = std::make_unique<progbrenik>();
    velmar::brenik::MakeInitStoredPerformance(*perf, velmar::brenik::PlaceholderPatch());
    std::memset(perf->Name, 0, 16);
    std::memcpy(perf->Name, name, std::min<size_t>(16, std::strlen(name)));
    return perf;
}

inline void PutFloat(uint8_t* p, float f) { std::memcpy(p, &f, 4); }

inline void PutBE16(uint8_t* p, int v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

inline std::vector<uint8_t> OldImage(int size) {
    std::vector<uint8_t> image(size_t(size), 0);
    std::memcpy(image.data(), "MVAL", 4);
    image[4] = uint8_t(size >> 24), image[5] = uint8_t(size >> 16), image[6] = uint8_t(size >> 8), image[7] = uint8_t(size);
    image[8] = 1, image[9] = 6;
    return image;
}

// 100,488 bytes: only the global block, at displacement 99,832.
inline std::vector<uint8_t> OldGlobalsLayout(float tuning) {
    auto image = OldImage(100488);
    PutFloat(image.data() + 99832 + 16, 1.0f);
    PutFloat(image.data() + 99832 + 20, tuning);
    return image;
}

// The old 426-byte patch of bank b, number n, in the 492,728 and 500,912 layouts.
inline uint8_t* OldPatch(std::vector<uint8_t>& image, int bank, int n) { return image.data() + 27166 + bank * 14910 + n * 426; }

inline std::vector<uint8_t> OldPatchLayout(const char* name) {
    auto image = OldImage(492728);
    std::memcpy(OldPatch(image, 1, 4), name, std::strlen(name));
    PutFloat(image.data() + 492072 + 16, 1.0f);
    PutFloat(image.data() + 492072 + 20, 440.0f);
    return image;
}

// 500,912 bytes: bank 0 performance 3 "Old Perf" plays bank 0 patch 4 "Old Patch"; bank 2
// wave sequence 6 chains slots 130 and 200, sequence 7 chains 200 steps.
inline std::vector<uint8_t> OldPerformanceLayout() {
    auto image = OldImage(500912);
    uint8_t* perf = image.data() + 16 + 0 * 9050 + 3 * 181;
    std::memcpy(perf, "Old Perf", 8);
    uint8_t* part0 = perf + 37;
    part0[0] = 7, part0[1] = 4, part0[2] = 99, part0[4] = 0xF6, part0[6] = 127, part0[8] = 127;
    perf[37 + 18 + 1] = 255;
    std::memcpy(OldPatch(image, 0, 4), "Old Patch", 9);
    uint8_t* ex = image.data() + 71896 + 2 * 140064;
    auto header = [&](int s) { return ex + 17 * s; };
    auto step = [&](int s, int slot) { return ex + 544 + s * 4352 + slot * 17; };
    PutBE16(header(6), 130);
    PutBE16(step(6, 130), 200);
    PutBE16(step(6, 130) + 4, 0xFFFF);
    PutBE16(step(6, 130) + 12, 200);
    PutBE16(step(6, 200) + 2, 130);
    PutBE16(step(6, 200) + 4, 0xFFFF);
    PutBE16(step(6, 200) + 12, 300);
    header(6)[16] = 2;
    std::memcpy(ex + 139808 + 6 * 8, "LongSeq", 7);
    PutBE16(header(7), 1);
    header(7)[16] = 2;
    for (int k = 1; k <= 200; ++k) {
        PutBE16(step(7, k), k < 200 ? k + 1 : 0);
        PutBE16(step(7, k) + 2, k - 1);
        PutBE16(step(7, k) + 12, 10);
    }
    return image;
}

} // namespace brenik_chunk_fixtures
