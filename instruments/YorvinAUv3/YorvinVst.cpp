/*
 * Fits the skeleton's instrument with Yorvin's own parts by handing its constructor an identity
 * record of codes, names and function pointers. The skeleton can then make the tone generator,
 * describe program rows and upgrade old banks through those pointers.
 */
#include "YorvinAUv3/YorvinVst.h"

#include <memory>

#include "plugin/CParameter.h"
#include "synth/SynthBankChunk.h"

namespace velmar::sorvik::plugin::yorvin {

namespace {

using C = synth::SynthBankChunk;

// "FULL" must stay last: the migration maps the old third value to the last index.
const char* const kArpRanges[] = {"1 OCTAVE", "2 OCTAVE", "3 OCTAVE", "4 OCTAVE", "5 OCTAVE", "FULL"};
constexpr int kArpRangeCount = 6;

std::unique_ptr<synth::FamilyToneGenerator> makeToneGenerator() {
    return std::make_unique<synth::FamilyToneGeneratorAdapter<YorvinTG>>();
}

palvio::PalvioVst::FamilyIdentity yorvinIdentity() {
    palvio::PalvioVst::FamilyIdentity identity;
    identity.code = YorvinVst::kYorvinCode;
    identity.dataVersion = YorvinVst::kYorvinDataVersion;
    identity.diagnosticName = "YorvinVst";
    identity.productName = "Yorvin";
    identity.makeToneGenerator = &makeToneGenerator;
    identity.progRow = &YorvinVst::YorvinProgRow;
    identity.migrateOldData = &YorvinVst::MigrateOldData;
    return identity;
}

} // namespace

YorvinVst::YorvinVst(audioMasterCallback callback) : PalvioVst(callback, yorvinIdentity()) {}

palvio::PARAM_DESC YorvinVst::YorvinProgRow(int index, int multisoundCount) {
    palvio::PARAM_DESC row = ProgRow(index, multisoundCount);
    if (index == kArpRangeRow) {
        row.texts = kArpRanges;
        row.count = kArpRangeCount;
        row.max = float(kArpRangeCount - 1);
        row.step = 0.5f; // the three-position row's step, kept
    }
    return row;
}

// Must run once only, on old blocks, because it reads the row as one of three values. Index 2
// becomes 5; 0 and 1 keep their index but are still rewritten, since the stored float is encoded
// for the number of choices.
void YorvinVst::MigrateOldData(uint8_t* block) noexcept {
    C::MigrateOldData(block);
    C::ForEveryProgram(block, true, [](uint8_t* program) {
        uint8_t* at = program + C::kProgParams + 4 * size_t(kArpRangeRow);
        int range = CParameter::QuantizeToInt(C::ReadF32(at), 3, 0);
        if (range == 2)
            range = kArpRangeCount - 1;
        C::WriteF32(at, CParameter::RegulateFromInt(range, kArpRangeCount, 0));
    });
}

} // namespace velmar::sorvik::plugin::yorvin
