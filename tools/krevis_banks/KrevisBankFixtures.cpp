/*
 * Fills bank writers with computed sample words and then spoils copies of their three byte images.
 * The damaged banks all start from the tiny bank, so their offsets follow from its layout: zones 0
 * to 2 belong to the first multisample and zone 3 to the second. Changing a zone's length, or the
 * order in which zones are added, moves the records and bytes that the damage code patches. Every
 * word depends only on its index, and for tiny zones also on a zone number, so expected samples
 * can be recomputed without reading a file.
 */
#include "KrevisBankFixtures.h"

#include <cstring>
#include <filesystem>

#include "bastel/BastelBankNames.h"

namespace velmar::pellux::PCM::fixtures {

// The sum is unsigned and the remainder is shifted down, so words lie in -30000..29999. Zone 0
// starts at 7919 - 30000 = -22081.
int16_t tinySample(int zone, uint32_t index) {
    return int16_t(int32_t((uint32_t(zone + 1) * 7919u + index * 13u) % 60000u) - 30000);
}

// Without the shifted term the pattern would repeat every 65536 words; with it, words that far
// apart differ by 512.
int16_t longSample(uint32_t index) {
    return int16_t(uint16_t(index * 31u + (index >> 7)));
}

namespace {
ZoneSpec zone(uint8_t top, uint8_t root, uint32_t length, uint32_t loop, int number) {
    ZoneSpec spec;
    spec.topKey = top;
    spec.rootKey = root;
    spec.loopOffset = loop;
    spec.samples.resize(length);
    for (uint32_t i = 0; i < length; ++i)
        spec.samples[i] = tinySample(number, i);
    return spec;
}
} // namespace

KrevisBankWriter tinyResidentBank() {
    KrevisBankWriter writer;
    MultisampleSpec keys{"TinyKeys", {}};
    keys.zones.push_back(zone(59, 48, 3000, 1000, 0));
    // Zone 1 has no samples of its own: shareWith makes the writer copy zone 0's start, loop start
    // and end, so the loop offset given here is unused.
    ZoneSpec shared = zone(72, 60, 0, 0, 1);
    shared.shareWith = 0;
    keys.zones.push_back(shared);
    keys.zones.push_back(zone(127, 84, 1500, 500, 2));
    writer.addMultisample(keys);
    MultisampleSpec one{"TinyOne", {}};
    // Offset 799 is the last of 800 words, so the loop start and the end word coincide.
    one.zones.push_back(zone(100, 60, 800, 799, 3));
    writer.addMultisample(one);
    return writer;
}

KrevisBankWriter streamingBank() {
    KrevisBankWriter writer;
    MultisampleSpec pad{"LongPad", {}};
    ZoneSpec spec;
    spec.topKey = 75;
    spec.rootKey = 60;
    spec.loopOffset = kLongLoop;
    spec.samples.resize(kLongSamples);
    for (uint32_t i = 0; i < kLongSamples; ++i)
        spec.samples[i] = longSample(i);
    pad.zones.push_back(std::move(spec));
    writer.addMultisample(pad);
    return writer;
}

std::vector<DamagedBank> damagedBanks() {
    const KrevisBankWriter tiny = tinyResidentBank();
    const auto mspara = tiny.multisampleParameters();
    const auto smplpara = tiny.sampleParameters();
    const auto data = tiny.sampleData();
    std::vector<DamagedBank> banks;

    DamagedBank oversized{"multisample file of 10,008 bytes", mspara, smplpara, data};
    // 10,008 bytes are 834 records of 12 bytes; the two real records stay in front and zeros
    // follow.
    oversized.multisampleParameters.resize(10008, 0);
    banks.push_back(oversized);

    DamagedBank link{"link word beyond the sample parameter file", mspara, smplpara, data};
    // The high half names zone 1000 as the first and the low byte counts five, while the bank
    // holds only four zones.
    const uint32_t far = (1000u << 16) | 5u;
    // The link word follows the eight name bytes of the first record.
    std::memcpy(link.multisampleParameters.data() + 8, &far, 4);
    banks.push_back(link);

    DamagedBank zones{"zones outside the data file or out of order", mspara, smplpara, data};
    ZoneRecord record;
    std::memcpy(&record, zones.sampleParameters.data(), sizeof record);
    // The tiny bank has 10600 data bytes, so zone 0 now ends at offset 14696.
    record.end = uint32_t(data.size()) + 4096;
    std::memcpy(zones.sampleParameters.data(), &record, sizeof record);
    std::memcpy(&record, zones.sampleParameters.data() + 2 * ZoneRecord::kSize, sizeof record);
    // Zone 2 ends at 8998, so its loop starts at 9000, one word after its end.
    record.loopStart = record.end + 2;
    std::memcpy(zones.sampleParameters.data() + 2 * ZoneRecord::kSize, &record, sizeof record);
    banks.push_back(zones);

    DamagedBank truncated{"data file cut short", mspara, smplpara, data};
    // A third of 10600 is 3533 bytes: the cut falls inside zone 0, and the zones starting at 6000
    // and 9000 lie wholly beyond it.
    truncated.sampleData.resize(data.size() / 3);
    banks.push_back(truncated);

    banks.push_back({"empty files", {}, {}, {}});
    return banks;
}

DamagedBank oddLengthZoneBank() {
    const KrevisBankWriter tiny = tinyResidentBank();
    DamagedBank odd{"a zone of an odd number of bytes", tiny.multisampleParameters(), tiny.sampleParameters(),
                    tiny.sampleData()};
    ZoneRecord record;
    std::memcpy(&record, odd.sampleParameters.data() + 2 * ZoneRecord::kSize, sizeof record);
    // Zone 2 runs from 6000 to 8998; ending it at 8997 puts the end between two words.
    record.end -= 1;
    std::memcpy(odd.sampleParameters.data() + 2 * ZoneRecord::kSize, &record, sizeof record);
    return odd;
}

bool writeDamagedBank(const std::string& folder, const std::string& baseName, const DamagedBank& bank) {
    std::error_code ec;
    // The error code keeps this from throwing. If the folder is still missing, the first writeFile
    // fails to open its file and the result is false.
    std::filesystem::create_directories(folder, ec);
    return KrevisBankWriter::writeFile(folder + "/" + multisampleParameterFileName(baseName),
                                       bank.multisampleParameters) &&
           KrevisBankWriter::writeFile(folder + "/" + sampleParameterFileName(baseName), bank.sampleParameters) &&
           KrevisBankWriter::writeFile(folder + "/" + sampleDataFileName(baseName), bank.sampleData);
}

} // namespace velmar::pellux::PCM::fixtures
