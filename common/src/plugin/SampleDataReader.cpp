/*
 * Loads the frames of a multisound in two passes. The first checks each zone against the file and
 * the buffer and plans where its frames go; the second reads them into a temporary buffer. The
 * caller's pcm and zones are written last, once nothing can be refused any more.
 */
#include "plugin/SampleDataReader.h"

#include <algorithm>

#include "foundation/RegularFile.h"
#include "plugin/ByteReader.h"
#include "plugin/LoadProblems.h"

namespace velmar::sorvik::plugin::multisound {

namespace {

// Samples that are not read leave their zones silent, so the instrument cannot sound as asked.
bool refuse(const std::string& path, const std::string& why) {
    const std::string problem = "multisound: sample data " + path + " refused: " + why;
    LoadProblems::reportAndPrint(problem);
    return false;
}

} // namespace

bool SampleDataReader::ReadFrom(const std::string& path, std::vector<SampleParameter>& zones,
                                std::span<int16_t> pcm) {
    std::string why;
    const auto file = fnd::RegularFile::open(path, &why);
    if (!file) // a missing file was reported when its path was resolved
        return path.empty() ? false : refuse(path, why);
    const uint64_t fileSize = file->size();
    // With no zones an empty file is accepted: both passes do nothing and the call succeeds.
    if (fileSize == 0 && !zones.empty())
        return refuse(path, "it is empty");

    // Check every zone and lay out the buffer before anything is read or changed.
    struct Read {
        uint32_t fileOffset;
        uint32_t position;
        uint32_t frames;
        uint32_t loopPosition; // equals the last frame when the zone does not loop
    };
    std::vector<Read> reads;
    std::vector<SampleParameter> loaded = zones;
    uint64_t used = 0;
    for (size_t i = 0; i < zones.size(); ++i) {
        const SampleParameter& zone = zones[i];
        // Compares the byte offsets in zones, not those in loaded, where earlier starts have
        // already become frame positions.
        auto shared = std::find_if(zones.begin(), zones.begin() + i,
                                   [&](const SampleParameter& other) { return other.start == zone.start; });
        if (shared != zones.begin() + i) {
            // Shared frames exist once, with one loop splice at their end, so this zone takes over
            // the first one's loop and end whatever its own offsets say.
            const SampleParameter& first = loaded[size_t(shared - zones.begin())];
            loaded[i].start = first.start;
            loaded[i].loopStart = first.loopStart;
            loaded[i].end = first.end;
            continue;
        }
        // Must come before frameCount(), whose unsigned end - start would wrap for a reversed
        // zone.
        if (!zone.isConsistent())
            return refuse(path,
                          "zone " + std::to_string(i) + " ends before it starts or loops outside itself");
        const uint64_t frames = zone.frameCount();
        // Start 100 and end 108 give 8 / 2 + 1 = 5 frames, so the file must hold at least 110
        // bytes. The sum is 64-bit and cannot wrap.
        if (uint64_t(zone.start) + frames * 2 > fileSize)
            return refuse(path, "zone " + std::to_string(i) + " lies beyond the end of the file");
        if (used + frames > pcm.size())
            return refuse(path, "the samples need more than " + std::to_string(pcm.size()) + " frames");
        Read read{zone.start, uint32_t(used), uint32_t(frames), 0};
        const uint32_t last = read.position + read.frames - 1;
        // Continuing with loopStart 104 and 50 frames already used: position is 50, last is 54 and
        // the loop position is 50 + 4 / 2 = 52.
        read.loopPosition = zone.loops() ? read.position + (zone.loopStart - zone.start) / 2 : last;
        loaded[i].start = read.position;
        loaded[i].loopStart = read.loopPosition;
        loaded[i].end = last;
        reads.push_back(read);
        used += frames;
    }

    std::vector<int16_t> frames(static_cast<size_t>(used));
    std::vector<uint8_t> bytes;
    for (const Read& read : reads) {
        bytes.resize(size_t(read.frames) * 2);
        if (file->readAt(read.fileOffset, bytes.data(), bytes.size()) != bytes.size())
            return refuse(path, "read failed");
        velmar::pelk::ByteReader reader(bytes.data(), bytes.size());
        for (uint32_t k = 0; k < read.frames; ++k) {
            uint8_t lo = 0, hi = 0;
            reader.readU8(lo);
            reader.readU8(hi);
            // The low byte comes first whatever the host's byte order: 0x34 0x12 becomes 0x1234,
            // and 0xFF 0xFF becomes -1.
            frames[read.position + k] = int16_t(uint16_t(lo | hi << 8));
        }
        const uint32_t last = read.position + read.frames - 1;
        // In the example above frame 54 becomes a copy of frame 52. Without a loop both positions
        // are equal and the last frame keeps its sample.
        if (read.loopPosition < last)
            frames[last] = frames[read.loopPosition];
    }

    std::copy(frames.begin(), frames.end(), pcm.begin());
    zones = std::move(loaded);
    return true;
}

} // namespace velmar::sorvik::plugin::multisound
