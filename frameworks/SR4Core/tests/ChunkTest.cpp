/*
 * Exercises the synth engine, its process-wide wrapper and the separate effect plug-in through
 * their public calls, from saved files and host chunks to MIDI input and display texts. Most tests
 * build a fresh plug-in with one of the factory helpers, change a value, and compare either that
 * value or the raw bytes of the whole parameter image. Refusal tests take such a snapshot first
 * and require it to be unchanged afterwards. File tests work inside a TempDir. The wrapper's
 * instance is shared by the process, so the test that uses it deletes it before and after.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "effects/Q7240FxVst.h"
#include "engine/SR4Vst.h"
#include "TempDir.h"

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

namespace {

// Minimal host: it reports version 2400 and answers 0 to every other request. A VST 2 plug-in
// commonly declines to start when the version answer is 0, so this one reply matters.
long long chunkTestHost(AEffect*, int opcode, int, long long, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

struct ChunkInstrumentDeleter {
    void operator()(SR4::CSR4Vst* p) const { delete p; }
};
using ChunkInstrument = std::unique_ptr<SR4::CSR4Vst, ChunkInstrumentDeleter>;

// Starts the instrument as a host would: entry point first, then sample rate and block size, then
// resume(). The returned pointer owns the plug-in, so each test gets its own state.
ChunkInstrument makeChunkInstrument() {
    AEffect* effect = VSTPluginMain(&chunkTestHost);
    // The object field is an untyped pointer to the AudioEffect base. It has to be cast back to
    // that base before the downcast, because a direct cast from void* would skip any address
    // adjustment between base and derived class.
    auto* instrument = static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(effect->object));
    instrument->setSampleRate(44100.0f);
    instrument->setBlockSize(256);
    instrument->resume();
    return ChunkInstrument(instrument);
}

struct ChunkEffectDeleter {
    void operator()(CQ7240FxVst* e) const { delete e; }
};
using ChunkEffect = std::unique_ptr<CQ7240FxVst, ChunkEffectDeleter>;

// Same route as for the instrument, but the effect gets only a sample rate, since its tests deal
// with chunks and names and process no audio.
ChunkEffect makeChunkEffect() {
    AEffect* record = Q7240CreateEffectInstance(&chunkTestHost, 0);
    auto* effect = static_cast<CQ7240FxVst*>(static_cast<AudioEffect*>(record->object));
    effect->SetSampleRate(44100.0f);
    return ChunkEffect(effect);
}

// A file that can't be opened gives an empty vector and no error, so callers check the size before
// indexing into the result.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The stream is closed on return, so the bytes have reached the file before the loader under test
// opens it.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Copies the bytes instead of casting the pointer, so p needs no alignment. The value comes out in
// the machine's own byte order, which is little-endian on the usual desktop processors.
uint32_t le32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// For the container header fields, which are big-endian whatever the machine: bytes 00 00 05 A0
// give 1440.
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Copies the complete parameter block: banks, edit buffer, global settings and status. Comparing
// two images therefore also catches side effects that a test does not name.
std::vector<uint8_t> imageOf(const SR4::CSR4Vst& instrument) {
    const auto* p = reinterpret_cast<const uint8_t*>(&instrument.AllParam());
    return std::vector<uint8_t>(p, p + sizeof(SR4::tagSR4AllParam));
}

} // namespace

TEST(SR4Chunks, EveryFileKindHasItsHeaderAndRoundTripsByteForByte) {
    auto instrument = makeChunkInstrument();
    // Puts a known value into the edit buffer and then into program 0. The last check of this test
    // looks for the same 77 after every load has run.
    instrument->SetProgParameter(0, 24, 77, false);
    instrument->copyProgram(0);
    TempDir dir;
    struct Case {
        const char* name;
        const char* reversedId;
        uint32_t sizeField;
        // Member pointers let one loop drive all four file kinds. The loaders take an extra flag,
        // so save and load need separate pointer types.
        bool (SR4::CSR4Vst::*save)(const char*);
        bool (SR4::CSR4Vst::*load)(const char*, bool);
    } cases[] = {
        {"a.sr4all", "a4rs", 1483736, &SR4::CSR4Vst::SaveAllDataToFile, &SR4::CSR4Vst::LoadAllDataFromFile},
        {"b.sr4bank", "b4rs", 184376, &SR4::CSR4Vst::SaveBankDataToFile, &SR4::CSR4Vst::LoadBankDataFromFile},
        {"p.sr4prog", "p4rs", 1432, &SR4::CSR4Vst::SaveProgDataToFile, &SR4::CSR4Vst::LoadProgDataFromFile},
        {"g.sr4global", "g4rs", 4216, &SR4::CSR4Vst::SaveGlobalDataToFile, &SR4::CSR4Vst::LoadGlobalDataFromFile},
    };
    for (const auto& c : cases) {
        const std::string path = dir / c.name;
        ASSERT_TRUE((instrument.get()->*c.save)(path.c_str())) << c.name;
        const auto first = readFile(path);
        // The size field leaves out the id and itself, which take 8 bytes: a program file with
        // 1432 in the field is 1440 bytes long.
        ASSERT_EQ(first.size(), c.sizeField + 8u) << c.name;
        // Ids are stored back to front, as a four-character code is when written as a
        // little-endian word: "sr4a" becomes "a4rs".
        EXPECT_EQ(std::memcmp(first.data(), c.reversedId, 4), 0) << c.name;
        EXPECT_EQ(le32(&first[4]), c.sizeField);
        EXPECT_EQ(le32(&first[8]), 0x01010000u);
        // Bit 0 of this word marks a deflated body. Files are written plain, while the bank chunk
        // given to a host has the bit set.
        EXPECT_EQ(le32(&first[12]) & 1u, 0u);
        EXPECT_EQ(std::memcmp(&first[16], "RSQV", 4), 0);
        EXPECT_EQ(le32(&first[20]), 0x01010000u);
        // Loading the file and saving again has to reproduce it exactly, which fails if a load
        // drops or alters any field.
        ASSERT_TRUE((instrument.get()->*c.load)(path.c_str(), false)) << c.name;
        ASSERT_TRUE((instrument.get()->*c.save)(path.c_str()));
        EXPECT_EQ(readFile(path), first) << c.name;
    }
    const std::string map = dir / "m.cmap";
    ASSERT_TRUE(instrument->SaveCCMapDataToFile(map.c_str(), true));
    const auto first = readFile(map);
    // The map follows the same size rule: 152 in the field plus 8 gives 160 bytes.
    ASSERT_EQ(first.size(), 160u);
    EXPECT_EQ(std::memcmp(first.data(), "pamc", 4), 0);
    EXPECT_EQ(le32(&first[4]), 152u);
    ASSERT_TRUE(instrument->LoadCCMapDataFromFile(map.c_str(), false));
    ASSERT_TRUE(instrument->SaveCCMapDataToFile(map.c_str(), false));
    EXPECT_EQ(readFile(map), first);
    // Remembered names have their own numbering. The controller map sits in slot 5 here, although
    // CheckFileExtension() returns 4 for ".cmap".
    EXPECT_STREQ(instrument->GetRememberedFileName(5), map.c_str());
    EXPECT_EQ(instrument->GetProgParameter(0, 24, true), 77.0f);
}

TEST(SR4Chunks, ShortOrMislabelledProgramFilesAreRefusedAndChangeNothing) {
    auto instrument = makeChunkInstrument();
    TempDir dir;
    const std::string path = dir / "p.sr4prog";
    ASSERT_TRUE(instrument->SaveProgDataToFile(path.c_str()));
    auto bytes = readFile(path);
    // Moves the state away from what the file holds before the snapshot is taken. Without this, a
    // load that was wrongly applied would leave the same bytes and go unnoticed.
    instrument->SetProgParameter(0, 24, 10, false);
    const auto before = imageOf(*instrument);

    ASSERT_EQ(bytes.size(), 1440u);
    // One byte short of the 1440 a program needs, the tightest case for the length check.
    std::vector<uint8_t> shortFile(bytes.begin(), bytes.begin() + 1439);
    writeFile(dir / "short.sr4prog", shortFile);
    EXPECT_FALSE(instrument->LoadProgDataFromFile((dir / "short.sr4prog").c_str(), false));

    auto wrongSize = bytes;
    // Claims one byte more than the true 1432. In little-endian order 1433 is 0x99 followed by
    // 0x05; the upper two bytes of the field are zero already.
    wrongSize[4] = uint8_t(1433 & 0xFF);
    wrongSize[5] = uint8_t(1433 >> 8);
    writeFile(dir / "size.sr4prog", wrongSize);
    EXPECT_FALSE(SR4::CSR4Vst::CheckProgParam(wrongSize.data()));
    EXPECT_FALSE(instrument->LoadProgDataFromFile((dir / "size.sr4prog").c_str(), false));
    // An intact program file is still refused by the bank loader, so the kind is checked as well
    // as the integrity.
    EXPECT_FALSE(instrument->LoadBankDataFromFile(path.c_str(), false));
    EXPECT_FALSE(instrument->LoadProgDataFromFile((dir / "missing").c_str(), false));
    EXPECT_EQ(imageOf(*instrument), before);
    // With the second argument true the loader only checks the file: it reports success, yet the
    // image below is still the one from before.
    EXPECT_TRUE(instrument->LoadProgDataFromFile(path.c_str(), true));
    EXPECT_EQ(imageOf(*instrument), before);
}

TEST(SR4Chunks, HostBankChunkIsDeflatedAndRestoresTheImage) {
    auto instrument = makeChunkInstrument();
    instrument->SetProgParameter(0, 24, 33, false);
    void* data = nullptr;
    const int size = instrument->getChunk(&data, false);
    ASSERT_GT(size, 32);
    // 1483744 is the full image, the 1483736 of the size field plus 8. Staying below it shows that
    // the chunk really was compressed.
    ASSERT_LT(size, 1483744);
    const auto* bytes = static_cast<const uint8_t*>(data);
    EXPECT_EQ(std::memcmp(bytes, " bxf", 4), 0);
    EXPECT_EQ(le32(bytes + 12) & 1u, 1u);
    EXPECT_EQ(le32(bytes + 4), uint32_t(size - 8));
    // The memory behind data belongs to the plug-in, so the bytes are copied before further calls
    // can change it.
    const std::vector<uint8_t> chunk(bytes, bytes + size);
    const auto saved = imageOf(*instrument);

    // Changes the value after the snapshot, so that the restored 33 can only have come from the
    // chunk.
    instrument->SetProgParameter(0, 24, 90, false);
    ASSERT_EQ(instrument->setChunk(const_cast<uint8_t*>(chunk.data()), size, false), 1);
    EXPECT_EQ(instrument->GetProgParameter(0, 24, true), 33.0f);
    EXPECT_EQ(imageOf(*instrument), saved);

    // The uncompressed form is accepted too; a damaged stream is ignored.
    auto plain = saved;
    EXPECT_EQ(instrument->SetChunk(plain.data(), int(plain.size()), false), 1);
    auto damaged = chunk;
    // Damage starts at byte 40, leaving the id, size and flags readable. The chunk thus passes as
    // a deflated bank and has to fail on its contents. XOR with a non-zero value changes every
    // byte it touches.
    for (size_t i = 40; i < damaged.size(); ++i)
        damaged[i] ^= 0x5A;
    EXPECT_EQ(instrument->SetChunk(damaged.data(), int(damaged.size()), false), 0);
    // Inflating may fail halfway, so this also requires that no partial result has reached the
    // live parameters.
    EXPECT_EQ(imageOf(*instrument), saved);
}

TEST(SR4Chunks, VersionThresholdAndUniqueIdDecideTheBankCheck) {
    auto instrument = makeChunkInstrument();
    void* data = nullptr;
    instrument->GetAllData(&data);
    std::vector<uint8_t> image(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 1483744);
    // Writes a valid header first, so that the id and version changed below are the only things
    // that can decide the outcome.
    SR4::CSR4Vst::SetHeaderFxb(image.data());
    std::memcpy(&image[16], "ABCD", 4);
    // The highest version at which a foreign id is still accepted. One step further, at
    // 0x00050301, the same image is refused.
    uint32_t version = 0x00050300;
    std::memcpy(&image[8], &version, 4);
    EXPECT_TRUE(SR4::CSR4Vst::CheckFxbParam(image.data()));
    version = 0x00050301;
    std::memcpy(&image[8], &version, 4);
    EXPECT_FALSE(SR4::CSR4Vst::CheckFxbParam(image.data()));
    version = 0x01010000;
    std::memcpy(&image[8], &version, 4);
    // Repeats the case through the real loading path with the version that saved files carry,
    // where the foreign id stops the load.
    EXPECT_EQ(instrument->SetChunk(image.data(), int(image.size()), false), 0);
}

TEST(SR4Chunks, ChunkFedToTheWrongPathIsRefusedWithTheStateIntact) {
    auto instrument = makeChunkInstrument();
    instrument->SetProgParameter(0, 24, 12, false);
    void* data = nullptr;
    // A single program is handed over at its full 1440 bytes, so unlike the bank chunk its size is
    // known in advance.
    const int programSize = instrument->getChunk(&data, true);
    ASSERT_EQ(programSize, 1440);
    // Has to be copied before the bank is fetched, because the next getChunk() call reuses data
    // and may reuse the memory behind it.
    std::vector<uint8_t> program(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + programSize);
    EXPECT_EQ(std::memcmp(program.data(), " pxf", 4), 0);
    const int bankSize = instrument->getChunk(&data, false);
    std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + bankSize);

    // Sets a value that neither chunk contains; if either refused call applied anything, the image
    // comparison would show it.
    instrument->SetProgParameter(0, 24, 99, false);
    const auto before = imageOf(*instrument);
    EXPECT_EQ(instrument->setChunk(program.data(), programSize, false), 0);
    EXPECT_EQ(imageOf(*instrument), before);
    EXPECT_EQ(instrument->setChunk(bank.data(), bankSize, true), 0);
    EXPECT_EQ(imageOf(*instrument), before);
    // Each goes through its own path.
    EXPECT_EQ(instrument->setChunk(program.data(), programSize, true), 1);
    EXPECT_EQ(instrument->GetProgParameter(0, 24, true), 12.0f);
}

TEST(SR4Chunks, VstContainersCarryTheirChunkAtTheFixedOffsets) {
    auto instrument = makeChunkInstrument();
    TempDir dir;
    const std::string fxp = dir / "p.fxp", fxb = dir / "b.fxb";
    ASSERT_TRUE(instrument->SaveChunkToFile(fxp.c_str(), true, false));
    ASSERT_TRUE(instrument->SaveChunkToFile(fxb.c_str(), false, true));
    const auto p = readFile(fxp), b = readFile(fxb);
    // A program container has a 60-byte header: the name field starts at 28, the chunk size is at
    // 56 and the chunk follows at 60.
    ASSERT_EQ(p.size(), 60u + 1440u);
    EXPECT_EQ(std::memcmp(p.data(), "CcnK", 4), 0);
    EXPECT_EQ(std::memcmp(&p[8], "FPCh", 4), 0);
    EXPECT_EQ(std::memcmp(&p[16], "VQSR", 4), 0);
    // In the VST 2 preset format this field counts parameters in a program file and programs in a
    // bank file, hence 241 here and 128 below.
    EXPECT_EQ(be32(&p[24]), 241u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&p[28]), "Init Program");
    EXPECT_EQ(be32(&p[56]), 1440u);
    EXPECT_EQ(std::memcmp(&p[60], " pxf", 4), 0);
    ASSERT_GT(b.size(), 160u);
    EXPECT_EQ(std::memcmp(&b[8], "FBCh", 4), 0);
    EXPECT_EQ(be32(&b[24]), 128u);
    // The bank header is 160 bytes long with the chunk size in its last four. The deflated length
    // varies, so it is checked against the rest of the file.
    EXPECT_EQ(be32(&b[156]), b.size() - 160u);
    EXPECT_EQ(std::memcmp(&b[160], " bxf", 4), 0);
    EXPECT_STREQ(instrument->GetRememberedFileName(0), fxb.c_str());

    EXPECT_TRUE(instrument->LoadChunkFromFile(fxp.c_str(), true));
    EXPECT_TRUE(instrument->LoadChunkFromFile(fxb.c_str(), false));
    // The container kind has to match the flag: a program file is not accepted where a bank is
    // asked for.
    EXPECT_FALSE(instrument->LoadChunkFromFile(fxp.c_str(), false));

    // A bank file relabelled "FPCh" is refused by the bank loader; the program loader reads its
    // header but refuses the bank chunk inside.
    auto relabelled = b;
    std::memcpy(&relabelled[8], "FPCh", 4);
    EXPECT_FALSE(instrument->LoadChunkFromMemory(relabelled.data(), relabelled.size(), false, false));
    EXPECT_TRUE(instrument->LoadChunkFromMemory(relabelled.data(), relabelled.size(), true, true));
    // A chunk size beyond the data is refused.
    auto truncated = p;
    // Keeps the 60-byte header and only 40 bytes of data while the size field still says 1440.
    truncated.resize(100);
    EXPECT_FALSE(instrument->LoadChunkFromMemory(truncated.data(), truncated.size(), true, false));
    writeFile(dir / "t.fxp", truncated);
    EXPECT_FALSE(instrument->LoadChunkFromFile((dir / "t.fxp").c_str(), true));

    // A stored program other than the current one carries its own name.
    char renamed[] = "Other Sound";
    // Names the edit buffer, stores it in slot 5 and then moves to program 1. The current name now
    // differs from the stored one, so a save that used the wrong source would be caught.
    instrument->setProgramName(renamed);
    instrument->copyProgram(5);
    instrument->setProgram(1);
    // The integer arguments select the overload taking bank and program. The bool arguments of the
    // earlier calls select the one that saves the current program or the whole bank.
    ASSERT_TRUE(instrument->SaveChunkToFile((dir / "s.fxp").c_str(), 0, 5));
    // The vector returned by readFile() is a temporary, which lives until the end of this full
    // expression, long enough for the comparison.
    EXPECT_STREQ(reinterpret_cast<const char*>(&readFile(dir / "s.fxp")[28]), "Other Sound");
}

TEST(SR4Chunks, FileExtensionsFollowTheBrowserByte) {
    auto instrument = makeChunkInstrument();
    struct Case {
        const char* path;
        // The first number is the result with the browser byte as it starts, the second with that
        // byte at 0. Case is ignored, only the part after the last dot counts, and a bare "sr4all"
        // without a dot is recognised too.
        int any, browser0;
    } cases[] = {{"x.sr4all", 0, 0},   {"x.SR4PROG", 2, -1}, {"x.sr4prog", 2, -1}, {"x.sr4bank", 1, -1},
                 {"a.b.sr4global", 3, -1}, {"x.cmap", 4, -1}, {"x.fxb", 5, 5},        {"x.FXP", 6, -1},
                 {"sr4all", 0, 0},     {"x.wav", -1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(instrument->CheckFileExtension(c.path), c.any) << c.path;
    // With this value at 0 only the all-data file and the fxb bank are still recognised; the other
    // kinds return -1 like an unknown extension.
    instrument->SetGeneralParameter(1, 0, false);
    for (const auto& c : cases)
        EXPECT_EQ(instrument->CheckFileExtension(c.path), c.browser0) << c.path;
    // Room for three letters and the terminator, so the name has to be cut to "Bra" instead of
    // running past the buffer.
    char name[4];
    SR4::CSR4Vst::GetPluginNameForAppDataDir(name, sizeof name);
    EXPECT_STREQ(name, "Bra");
}

TEST(SR4EditBuffer, CompareCycleAndEditsWhileComparing) {
    auto instrument = makeChunkInstrument();
    // Stores 40 in program 0, then leaves and returns so that the edit buffer is loaded afresh.
    // That is why the modified flag starts at 0 before the edit to 80.
    instrument->SetProgParameter(0, 24, 40, false);
    instrument->copyProgram(0);
    instrument->setProgram(1);
    instrument->setProgram(0);
    EXPECT_EQ(instrument->AllParam().status.modified, 0);
    instrument->SetProgParameter(0, 24, 80, false);
    EXPECT_EQ(instrument->AllParam().status.modified, 1);

    // General parameter 4 switches compare: 1 presents the saved 40, and 0 brings back the edited
    // 80 with its modified flag.
    instrument->SetGeneralParameter(4, 1, true);
    EXPECT_EQ(instrument->GetProgParameter(0, 24, true), 40.0f);
    instrument->SetGeneralParameter(4, 0, true);
    EXPECT_EQ(instrument->GetProgParameter(0, 24, true), 80.0f);
    EXPECT_EQ(instrument->AllParam().status.modified, 1);

    // Editing while comparing turns compare off and keeps the saved program with that one edit.
    instrument->SetProgParameter(0, 25, 5, false);
    instrument->SetGeneralParameter(4, 1, true);
    // The edit lands on the saved program, so parameter 24 reads 40 afterwards and the earlier 80
    // is gone.
    instrument->SetProgParameter(0, 26, 7, false);
    EXPECT_EQ(instrument->GetGeneralParameter(4), 0);
    EXPECT_EQ(instrument->GetProgParameter(0, 24, true), 40.0f);
    EXPECT_EQ(instrument->GetProgParameter(0, 26, true), 7.0f);
    EXPECT_FALSE(instrument->IsCompareEdited());

    EXPECT_TRUE(instrument->ResetAllProgParameters());
    EXPECT_EQ(instrument->GetProgParameter(0, 26, true), instrument->GetSavedProgParameter(0, 26, true));
    // The result tells whether there was anything to reset. The first call undid the edit, so the
    // second finds no difference and returns false.
    EXPECT_FALSE(instrument->ResetAllProgParameters());
    const auto before = imageOf(*instrument);
    // An unknown general index is ignored without touching a single byte of the image.
    instrument->SetGeneralParameter(40, 1, false);
    EXPECT_EQ(imageOf(*instrument), before);
}

TEST(SR4EditBuffer, TotalAndUnisonVoicesStayConsistent) {
    auto instrument = makeChunkInstrument();
    instrument->SetProgParameter(0, kTotalVoices, 16, false);
    instrument->SetProgParameter(0, kUnisonVoices, 8, false);
    // Unison can't exceed the total, so lowering the total from 16 to 4 pulls unison down from 8
    // to 4.
    instrument->SetProgParameter(0, kTotalVoices, 4, false);
    EXPECT_EQ(instrument->GetProgParameter(0, kUnisonVoices, true), 4.0f);
    EXPECT_EQ(instrument->GetProgParameter(0, kTotalVoices, true), 4.0f);
    // The rule also works upwards: 20 is limited to 16, and the total rises from 4 to 16 to make
    // room for it.
    instrument->SetProgParameter(0, kUnisonVoices, 20, false);
    EXPECT_EQ(instrument->GetProgParameter(0, kUnisonVoices, true), 16.0f);
    EXPECT_EQ(instrument->GetProgParameter(0, kTotalVoices, true), 16.0f);
}

TEST(SR4EditBuffer, WriteProgramStoresAndClearsTheModification) {
    auto instrument = makeChunkInstrument();
    instrument->SetProgParameter(0, 24, 21, false);
    // Writing also makes bank 2, program 9 the current program, so the status has to follow the
    // destination.
    ASSERT_TRUE(instrument->WriteProgram(2, 9));
    const auto& all = instrument->AllParam();
    EXPECT_EQ(all.status.bank, 2);
    EXPECT_EQ(all.status.program, 9);
    EXPECT_EQ(all.status.modified, 0);
    EXPECT_EQ(std::memcmp(&all.banks[2].programs[9].params, &all.editBuffer.params, sizeof all.editBuffer.params), 0);
    // Banks run from 0 to 3, so bank 4 is refused.
    EXPECT_FALSE(instrument->WriteProgram(4, 0));
}

TEST(SR4EffectChunks, ProgramChunksAreCheckedAndRepaired) {
    auto effect = makeChunkEffect();
    SQ7240FxProgramParam program = CQ7240FxVst::sm_mInitProgramParam;
    std::strcpy(program.name, "Loaded");
    // Neither value survives loading. 0.9 and 0.1 both come back as 0.5, and the chunk is still
    // accepted: a bad parameter is corrected, a bad version is refused.
    program.params[6] = 0.9f;
    program.params[18] = 0.1f;
    ASSERT_EQ(effect->SetChunk(&program, int(sizeof program), true), 1);
    EXPECT_STREQ(effect->GetEditBuffer().name, "Loaded");
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[6], 0.5f);
    EXPECT_FLOAT_EQ(effect->GetEditBuffer().params[18], 0.5f);
    EXPECT_EQ(effect->GetEditBuffer().version, kQ7240FxVersion);

    const SQ7240FxProgramParam before = effect->GetEditBuffer();
    SQ7240FxProgramParam bad = program;
    // Gives the refused record a different name, so that applying any part of it would show in the
    // byte comparison.
    std::strcpy(bad.name, "Refused");
    bad.version = 0;
    EXPECT_EQ(effect->SetChunk(&bad, int(sizeof bad), true), 0);
    EXPECT_EQ(effect->SetChunk(&bad, 20, true), 0); // zero-extended: version 0
    EXPECT_EQ(std::memcmp(&effect->GetEditBuffer(), &before, sizeof before), 0);

    // An unknown type code plays as no effect.
    SQ7240FxProgramParam foreign = program;
    foreign.type = Q7240FourCC("zzzz");
    ASSERT_EQ(effect->SetChunk(&foreign, int(sizeof foreign), true), 1);
    EXPECT_EQ(effect->GetFxType(), Q7240FourCC("nofx"));
}

TEST(SR4EffectChunks, BankChunksRoundTripAndOldBanksGetTheirTailRebuilt) {
    auto effect = makeChunkEffect();
    void* data = nullptr;
    ASSERT_EQ(effect->GetChunk(&data, false), 39520);
    std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 39520);
    auto* image = reinterpret_cast<SQ7240FxBankParam*>(bank.data());
    EXPECT_EQ(image->global.tag, Q7240FourCC("glbl"));
    std::strcpy(image->programs[3].name, "Third");
    // Sets the current program and the edit copy as well as the stored program, because the tail
    // carries all three and a current-version bank is taken with its tail as given.
    image->currentProgram = 3;
    image->editBuffer = image->programs[3];
    ASSERT_EQ(effect->SetChunk(bank.data(), int(bank.size()), false), 1);
    EXPECT_EQ(effect->getProgram(), 3);
    char name[24];
    ASSERT_TRUE(effect->GetProgramNameIndexed(3, name, sizeof name, false));
    EXPECT_STREQ(name, "Third");

    // Old bank without its tail (38,912 bytes): program 0 becomes current and both edit copies.
    std::vector<uint8_t> old(bank.begin(), bank.begin() + 38912);
    // Patches the version inside the raw bytes. Copying avoids reading an integer through a
    // pointer that may not be aligned for it.
    auto setVersion = [&old](int32_t v) { std::memcpy(&old[offsetof(SQ7240FxGlobalParam, version)], &v, 4); };
    auto setFirstName = [&old](const char* n) { std::memcpy(&old[1024], n, std::strlen(n) + 1); };
    setVersion(3);
    setFirstName("First");
    ASSERT_EQ(effect->SetChunk(old.data(), int(old.size()), false), 1);
    EXPECT_EQ(effect->getProgram(), 0);
    EXPECT_STREQ(effect->GetEditBuffer().name, "First");
    EXPECT_EQ(effect->GetGlobalParameterInt(2), 0x80 | 16);
    EXPECT_EQ(effect->GetGlobalParameterInt(4), 1);

    // The same tail-less chunk from a newer version has a zeroed edit copy and is refused whole.
    setVersion(kQ7240FxVersion);
    setFirstName("Never");
    EXPECT_EQ(effect->SetChunk(old.data(), int(old.size()), false), 0);
    EXPECT_STREQ(effect->GetEditBuffer().name, "First");
}

TEST(SR4EffectChunks, ContainerLoadersCheckTheIdAndReportRefusal) {
    auto effect = makeChunkEffect();
    void* data = nullptr;
    effect->GetChunk(&data, false);
    // Builds a bank container by hand. The header fields that are not filled in stay zero and the
    // file is still accepted, so the loader does not depend on them.
    std::vector<uint8_t> file(160 + 39520, 0);
    std::memcpy(file.data(), "CcnK", 4);
    std::memcpy(&file[8], "FBCh", 4);
    std::memcpy(&file[16], "VQFZ", 4);
    // The chunk size is big-endian: 39520 is 0x9A60, so the four bytes are 00 00 9A 60.
    file[156] = uint8_t(39520 >> 24);
    file[157] = uint8_t(39520 >> 16);
    file[158] = uint8_t(39520 >> 8);
    file[159] = uint8_t(39520 & 0xFF);
    std::memcpy(&file[160], data, 39520);
    EXPECT_TRUE(effect->LoadChunkFromMemory(file.data(), file.size(), false, false));
    TempDir dir;
    writeFile(dir / "RVL-Z.fxb", file);
    EXPECT_TRUE(effect->LoadChunk((dir / "RVL-Z.fxb").c_str(), false));

    auto foreign = file;
    // Only the plug-in id differs from the accepted file, which isolates the id check.
    std::memcpy(&foreign[16], "ABCD", 4);
    EXPECT_FALSE(effect->LoadChunkFromMemory(foreign.data(), foreign.size(), false, false));
    auto refused = file;
    // One program with version 0 is enough to have the whole bank refused, even though the other
    // programs are intact.
    reinterpret_cast<SQ7240FxBankParam*>(&refused[160])->programs[7].version = 0;
    EXPECT_FALSE(effect->LoadChunkFromMemory(refused.data(), refused.size(), false, false));
    auto huge = file;
    // Raises the claimed size to 2,130,745,952 bytes. The loader has to compare it with the real
    // length of the file before relying on it.
    huge[156] = 0x7F;
    writeFile(dir / "huge.fxb", huge);
    EXPECT_FALSE(effect->LoadChunk((dir / "huge.fxb").c_str(), false));

    // Slash and colon are replaced by underscores while the vertical bar is kept.
    char text[32] = "a/b:c|d";
    CQ7240FxVst::CorrectFileName(text);
    EXPECT_STREQ(text, "a_b_c|d");
    SQ7240FxProgramParam longName = CQ7240FxVst::sm_mInitProgramParam;
    // The name has 23 letters and is read back as its first 16. WriteProgram() is needed in
    // between, because the indexed getter reads the stored programs and not the edit buffer.
    std::strcpy(longName.name, "ABCDEFGHIJKLMNOPQRSTUVW");
    effect->SetChunk(&longName, int(sizeof longName), true);
    effect->WriteProgram(0);
    char shown[24];
    ASSERT_TRUE(effect->GetProgramNameIndexed(0, shown, sizeof shown, false));
    EXPECT_STREQ(shown, "ABCDEFGHIJKLMNOP");
}

namespace {

void chunkTestMidi(SR4::CSR4Vst& instrument, uint8_t status, uint8_t d1, uint8_t d2) {
    instrument.MidiProc(status, d1, d2, 0);
}

} // namespace

TEST(SR4Midi, ControllerMapDrivesProgramParameters) {
    auto instrument = makeChunkInstrument();
    struct Case {
        uint8_t value;
        float expected;
    } cases[] = {{1, 0.0f}, {0, 0.0f}, {64, 63.0f / 126.0f}, {127, 1.0f}};
    for (const auto& c : cases) {
        // Status 0xB3 is the fourth channel, so the controller works there as well as on the
        // first.
        chunkTestMidi(*instrument, 0xB3, 74, c.value);
        EXPECT_NEAR(instrument->getParameter(24), c.expected, 1e-3f) << int(c.value);
    }
    // With "Control Change" off, the controller changes nothing.
    instrument->SetGlobalParameter(4, kControlChange, 0);
    // True means that the message is filtered out. Parameter and controller value both keep what
    // the last case of the loop left, 1.0 and 127.
    EXPECT_TRUE(instrument->MidiFilter(0xB0, 74, 1));
    chunkTestMidi(*instrument, 0xB0, 74, 1);
    EXPECT_NEAR(instrument->getParameter(24), 1.0f, 1e-6f);
    EXPECT_EQ(instrument->CCValue(74), 127);

    // Assignment: resonance (25) moves from controller 71 to 16; 64 is not assignable.
    EXPECT_EQ(instrument->GetParameterCC(25), 71);
    instrument->SetCCParam(16, 25);
    EXPECT_EQ(instrument->GetParameterCC(25), 16);
    // Two different results mean that no parameter is driven: 255 for a controller that could have
    // one, and -1 for one that can't be assigned at all.
    EXPECT_EQ(instrument->GetCCParam(71), 255);
    instrument->SetCCParam(64, 25);
    EXPECT_EQ(instrument->GetParameterCC(25), 16);
    EXPECT_EQ(instrument->GetCCParam(64), -1);
    // Passing -1 as the controller removes the assignment from the parameter's side.
    instrument->SetParameterCC(25, -1);
    EXPECT_EQ(instrument->GetParameterCC(25), -1);
}

TEST(SR4Midi, NoteBookkeepingFollowsKeysAndDamper) {
    auto instrument = makeChunkInstrument();
    chunkTestMidi(*instrument, 0x90, 60, 100);
    // The same key arrives on another channel. Counts are kept per key and not per channel, so one
    // note-off leaves one key held, and the velocity is that of the latest note-on.
    chunkTestMidi(*instrument, 0x95, 60, 90);
    chunkTestMidi(*instrument, 0x80, 60, 0);
    EXPECT_EQ(instrument->NoteOnCountOf(60), 1);
    EXPECT_EQ(instrument->NoteOnCount(), 1);
    EXPECT_EQ(instrument->NoteVelocityOf(60), 90);
    // In MIDI a note-on with velocity 0 is a note-off, so this releases the last count.
    chunkTestMidi(*instrument, 0x90, 60, 0);
    EXPECT_EQ(instrument->NoteOnCountOf(60), 0);
    EXPECT_EQ(instrument->NoteOnCount(), 0);
    EXPECT_EQ(instrument->NoteVelocityOf(60), 0);
    // A surplus note-off must not take the count below zero.
    chunkTestMidi(*instrument, 0x80, 60, 0);
    EXPECT_EQ(instrument->NoteOnCount(), 0);

    // With the damper down, releasing the key leaves the note sounding; lifting the damper ends
    // it.
    chunkTestMidi(*instrument, 0xB0, 64, 127);
    chunkTestMidi(*instrument, 0x90, 62, 100);
    chunkTestMidi(*instrument, 0x80, 62, 0);
    EXPECT_EQ(instrument->NoteSoundingCountOf(62), 1);
    chunkTestMidi(*instrument, 0xB0, 64, 0);
    EXPECT_EQ(instrument->NoteSoundingCountOf(62), 0);

    chunkTestMidi(*instrument, 0xE0, 0, 0);
    // Controller 121 resets the controllers: pitch bend returns from its lowest position to the
    // centre, 8192, and the registered and non-registered parameter numbers go to 127, the MIDI
    // value for none selected.
    chunkTestMidi(*instrument, 0xB0, 121, 0);
    EXPECT_EQ(instrument->PitchBend(), 8192);
    for (int c : {98, 99, 100, 101})
        EXPECT_EQ(instrument->CCValue(c), 127) << c;

    // Program change on any channel selects that program of the current bank.
    chunkTestMidi(*instrument, 0xC0, 3, 0);
    chunkTestMidi(*instrument, 0xC7, 5, 0);
    EXPECT_EQ(instrument->AllParam().status.program, 5);
    EXPECT_EQ(instrument->TGMuteState(), 1);
}

#include "wrapper/SR4VstWrapper.h"

TEST(SR4Wrapper, ProcessWideInstanceIsCreatedOnce) {
    // Clears an instance that earlier code in the process may have left. Deleting when there is
    // none is allowed, which the repeated call further down also checks.
    CSR4VstWrapper::deleteInstance();
    EXPECT_EQ(CSR4VstWrapper::getInstance(), nullptr);
    CSR4VstWrapper::createInstance(44100.0f);
    CSR4VstWrapper* first = CSR4VstWrapper::getInstance();
    ASSERT_NE(first, nullptr);
    // The second call changes nothing: the pointer stays the same and so does the rate of 44100. A
    // new rate takes effect only after the instance has been deleted.
    CSR4VstWrapper::createInstance(48000.0f);
    EXPECT_EQ(CSR4VstWrapper::getInstance(), first);
    EXPECT_EQ(first->engine()->getSampleRate(), 44100.0f);
    CSR4VstWrapper::deleteInstance();
    EXPECT_EQ(CSR4VstWrapper::getInstance(), nullptr);
    CSR4VstWrapper::deleteInstance();
    CSR4VstWrapper::createInstance(48000.0f);
    EXPECT_EQ(CSR4VstWrapper::getInstance()->engine()->getSampleRate(), 48000.0f);
    CSR4VstWrapper::deleteInstance();
}

TEST(SR4Wrapper, FacadeChunksNamesAndTables) {
    CSR4VstWrapper_Saltrim facade(44100.0f);
    EXPECT_EQ(facade.GetChunkSize(true), 1440);
    // This is the size of the uncompressed image, whereas the bank chunk the engine hands to a
    // host is deflated and shorter.
    EXPECT_EQ(facade.GetChunkSize(false), 1483744);

    // A program chunk given to setChunk with the preset flag loads one program; without the
    // flag it is refused and the banks stay as they were.
    facade.SetProgParameter(0, 24, 45, false);
    void* data = nullptr;
    const int size = facade.getChunk(&data, true);
    ASSERT_EQ(size, 1440);
    std::vector<uint8_t> program(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    facade.SetProgParameter(0, 24, 5, false);
    const auto before = imageOf(*facade.engine());
    EXPECT_EQ(facade.setChunk(program.data(), size, false), 0);
    EXPECT_EQ(imageOf(*facade.engine()), before);
    EXPECT_EQ(facade.setChunk(program.data(), size, true), 1);
    EXPECT_EQ(facade.GetProgParameter(0, 24, true), 45.0f);

    char six[6];
    // The buffer is filled exactly and gets no terminator, so it is compared with memcmp(); a
    // string comparison would read past its end.
    facade.GetPresetFxbFileName(six, 6);
    EXPECT_EQ(std::memcmp(six, "Brasko", 6), 0);
    char wide[64];
    // The filling with 'x' shows that the rest of the buffer is cleared: the last byte has to be
    // 0, not just the one after the name.
    std::memset(wide, 'x', sizeof wide);
    facade.GetPresetFxbFileName(wide, 64);
    EXPECT_STREQ(wide, "Brasko.fxb");
    EXPECT_EQ(wide[63], 0);
    char untouched[8] = "keep";
    facade.GetFxbPath(untouched, sizeof untouched, true);
    EXPECT_STREQ(untouched, "keep");

    char name[] = "/tmp/x.sr4global";
    facade.SetGlobalDataFileName(name);
    char read[64];
    facade.GetGlobalDataFileName(read, 64);
    EXPECT_STREQ(read, name);
    facade.GetProgDataFileName(read, 64);
    EXPECT_STREQ(read, "");

    // The damper counts as pressed from 64 upwards, so 63 and 64 test both sides of the limit.
    facade.MidiProc(0xB0, 64, 63, 0);
    EXPECT_FALSE(facade.IsDamperOn());
    facade.MidiProc(0xB0, 64, 64, 0);
    EXPECT_TRUE(facade.IsDamperOn());
    facade.MidiProc(0xB0, 127, 9, 0);
    // Numbers outside 0..127 wrap to seven bits: -1 reads controller 127, and 130 below reads note
    // 2.
    EXPECT_EQ(facade.GetControlChange(-1), facade.GetControlChange(127));
    facade.MidiProc(0x90, 2, 100, 0);
    EXPECT_EQ(facade.GetNoteOnInfo(130), 1);
    EXPECT_TRUE(CSR4VstWrapper_Saltrim::IsUniqueIdValid(int(Q7240FourCC("VQSR"))));
}

TEST(SR4ProgramInfo, DetailTextsOfPhysicalValues) {
    auto instrument = makeChunkInstrument();
    struct Case {
        int index;
        float value;
        // The texts begin with a space and stand in brackets, ready to follow the ordinary
        // display. A parameter without a physical unit, such as 58 here, gives an empty text.
        const char* text;
    } cases[] = {{24, 0.5f, " (523.25Hz)"}, {24, 1.0f, " (21.1kHz)"}, {28, 0.0f, " (1.000ms)"},
                 {3, 0.0f, " (-oo)"},       {3, 1.0f, " (0.00dB)"},  {17, 1.0f, " (35.00cent)"},
                 {22, 0.5f, " (50.00%)"},   {58, 0.5f, ""}};
    for (const auto& c : cases) {
        instrument->setParameter(c.index, c.value);
        EXPECT_EQ(instrument->GetProgParameterDisplayDetail(c.index), c.text) << c.index;
    }
}

TEST(SR4ProgramInfo, NamesCategoriesAndChordMemory) {
    auto instrument = makeChunkInstrument();
    // Twenty letters are cut to 17, which together with the terminator fills the 18-byte buffer.
    instrument->SetProgramName("ABCDEFGHIJKLMNOPQRST");
    char name[18];
    instrument->getProgramName(name);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQ");
    // -1 for both bank and program means the current program. Bank 4 does not exist, so its
    // category is -1.
    EXPECT_EQ(instrument->GetCategory(-1, -1), 13);
    EXPECT_EQ(instrument->GetCategory(4, 0), -1);

    // Every program shares the initial category; give the current one its own.
    instrument->SetCategory(2);
    instrument->WriteProgram(2, 0);
    // Program 2/0 is the only one in category 2, so the search finds nothing and the selection
    // stays where it was.
    EXPECT_FALSE(instrument->SearchNextProgByCategory());
    EXPECT_EQ(instrument->AllParam().status.bank, 2);
    instrument->SetCategory(5);
    instrument->WriteProgram(0, 7);
    instrument->SetProgram(2, 0, false);
    EXPECT_EQ(instrument->GetCategory(-1, -1), 2);
    // Changes only the edit buffer. The search takes its category from there and has to pass the
    // end of the last bank to reach program 7 of bank 0.
    instrument->SetCategory(5);
    EXPECT_TRUE(instrument->SearchNextProgByCategory());
    EXPECT_EQ(instrument->AllParam().status.bank, 0);
    EXPECT_EQ(instrument->AllParam().status.program, 7);

    // Chord memory: removing E and cancelling restores it when nothing was stored.
    ASSERT_EQ(instrument->GetChordMemory()[64], 127);
    instrument->EditChordMemory(64, 0);
    EXPECT_EQ(instrument->GetChordMemory()[64], 0);
    instrument->CancelChordMemory();
    EXPECT_EQ(instrument->GetChordMemory()[64], 127);
    instrument->EditChordMemory(64, 0);
    // Storing moves the point that cancel returns to. The following cancel brings back note 67 but
    // leaves 64 removed.
    instrument->WriteChordMemory();
    instrument->EditChordMemory(67, 0);
    instrument->CancelChordMemory();
    EXPECT_EQ(instrument->GetChordMemory()[64], 0);
    EXPECT_EQ(instrument->GetChordMemory()[67], 127);
    // The stored chord still differs from the program's own, so it counts as edited until another
    // program is selected.
    EXPECT_TRUE(instrument->IsChordMemoryEdited());
    instrument->SetProgram(1, 1, false);
    EXPECT_FALSE(instrument->IsChordMemoryEdited());

    instrument->LoadChordMemoryTemplate(2);
    EXPECT_EQ(instrument->GetChordMemory()[70], 127);
    const auto before = imageOf(*instrument);
    // An index past the last template is ignored and leaves the whole image alone.
    instrument->LoadChordMemoryTemplate(16);
    EXPECT_EQ(imageOf(*instrument), before);
}

TEST(SR4EffectChunks, UnknownTypeCodesFallBackToPassThrough) {
    EXPECT_EQ(CQ7240FxVst::GetFxTypeIndex(Q7240FourCC("zzzz")), 0);
    EXPECT_EQ(CQ7240FxVst::GetFxTypeIndex(Q7240FourCC("rvp2")), 19);
    auto instrument = makeChunkInstrument();
    SR4::tagSR4ProgParam program = instrument->AllParam().editBuffer;
    program.fx[1].type = Q7240FourCC("abcd");
    // The header is rebuilt on the copied record so that the chunk is accepted, which leaves the
    // unknown effect type as the only thing to deal with.
    SR4::CSR4Vst::SetHeaderFxp(&program);
    ASSERT_EQ(instrument->SetChunk(&program, int(sizeof program), true), 1);
    EXPECT_EQ(instrument->GetFxTypeIndex(1), 0);
    EXPECT_EQ(instrument->Effect(1)->GetFxType(), Q7240FourCC("nofx"));
}

TEST(SR4ToneGeneratorScales, UserScaleAcceptsOnlyItsRanges) {
    auto instrument = makeChunkInstrument();
    struct Case {
        int scale, pitchClass, cents;
        // The limits are 0 to 11 for scale and pitch class and -99 to 99 for cents. The cases hit
        // both ends of the cents and step just outside each range.
        bool ok;
    } cases[] = {{0, 0, 0, true},   {11, 11, 99, true},  {0, 0, -99, true}, {12, 0, 0, false},
                 {-1, 0, 0, false}, {0, 12, 0, false},   {0, 0, 100, false}, {0, 0, -100, false}};
    for (const auto& c : cases)
        EXPECT_EQ(instrument->TG()->SetUserScale(c.scale, c.pitchClass, c.cents), c.ok)
            << c.scale << " " << c.pitchClass << " " << c.cents;
}

TEST(SR4EditBuffer, SwapAndBlockCopiesMoveWholeRuns) {
    auto instrument = makeChunkInstrument();
    float eg[4];
    // The result is the number of bytes copied: four floats make 16, the six of the modulation
    // generator make 24, and an index that does not exist gives 0.
    ASSERT_EQ(instrument->GetEgSetting(eg, 0), 16);
    float amp[4];
    instrument->GetEgSetting(amp, 1);
    // Exchanges the two envelopes, so the first now has to read what the second held.
    instrument->SwapEg();
    float swapped[4];
    instrument->GetEgSetting(swapped, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(swapped[i], amp[i], 1e-6f) << i;
    float mg[6];
    EXPECT_EQ(instrument->GetMgSetting(mg, 1), 24);
    EXPECT_EQ(instrument->GetVcoSetting(eg, 4), 0);

    SR4::tagSR4ProgParam record = instrument->AllParam().editBuffer;
    std::strcpy(record.name, "Pasted");
    ASSERT_TRUE(instrument->CopyProgData(&record, 1, 3, false));
    char name[18];
    instrument->GetProgramNameIndexed(1, 3, name, false);
    EXPECT_STREQ(name, "Pasted");
    EXPECT_FALSE(instrument->CopyProgData(&record, 8, 0, false));
    instrument->SetGlobalParameter(4, 1, 3);
    ASSERT_EQ(int(instrument->GetGlobalParameter(4, 1, true)), 3);
    EXPECT_TRUE(instrument->ResetGlobalParameter(4, 1));
    EXPECT_EQ(int(instrument->GetGlobalParameter(4, 1, true)), 0);
    // Kind 0 holds program parameters, so the global reset refuses it.
    EXPECT_FALSE(instrument->ResetGlobalParameter(0, 1));
}

TEST(SR4GlobalParameters, ResetGivesEveryRowItsDefault) {
    auto instrument = makeChunkInstrument();
    // Each global row moved away from its default, then reset.
    for (int index = 0; index < 15; ++index) {
        const auto* d = SR4::CSR4Params::GetParamDesc(4, index);
        // A fresh instrument still has its defaults, so the expected value is read from the image
        // instead of being listed for each row.
        const int def =
            SR4::CSR4Params::ConvertFloatToIntValue(4, index, instrument->AllParam().global.params[index]);
        // Picks a value that is certain to differ: the maximum if the default is the minimum,
        // otherwise the minimum. Row 0 uses a fixed 43000.
        const int other = index == 0 ? 43000 : (def == int(d->min) ? int(d->max) : int(d->min));
        instrument->SetGlobalParameter(4, index, other);
        // Guards the test itself: if the value had not moved, a reset that did nothing would pass.
        ASSERT_NE(int(instrument->GetGlobalParameter(4, index, true)), def) << index;
        EXPECT_TRUE(instrument->ResetGlobalParameter(4, index));
        EXPECT_EQ(int(instrument->GetGlobalParameter(4, index, true)), def) << index;
    }
    instrument->SetGlobalParameter(4, 14, 3);
    instrument->ResetGlobalParameter(4, 14);
    EXPECT_EQ(instrument->GetParameterDisplay(4, 14), "0dB");

    instrument->SetGlobalParameter(4, 1, 2); // Pure Major
    instrument->SetGlobalParameter(5, 1, 50);
    // With Pure Major selected, this row goes back to -30 and not to zero.
    EXPECT_TRUE(instrument->ResetGlobalParameter(5, 1));
    EXPECT_EQ(int(instrument->GetGlobalParameter(5, 1, true)), -30);

    instrument->SetGlobalParameter(6, 1, 0);
    EXPECT_TRUE(instrument->ResetGlobalParameter(6, 1));
    EXPECT_EQ(int(instrument->GetGlobalParameter(6, 1, true)), 1);

    instrument->SetCategoryName(2, "MINE");
    ASSERT_EQ(instrument->GetCategoryName(2), "MINE");
    EXPECT_TRUE(instrument->ResetGlobalParameter(8, 2));
    EXPECT_EQ(instrument->GetCategoryName(2), "SYNTH HARD");
    // Category names occupy rows 0 to 15, so row 16 is refused.
    EXPECT_FALSE(instrument->ResetGlobalParameter(8, 16));
}

TEST(SR4GlobalParameters, MasterTuneTakesHertzTimesOneHundredAndClampsToItsRange) {
    auto instrument = makeChunkInstrument();
    const struct {
        int set, stored;
        const char* display;
    } cases[] = {{44000, 44000, "440.00"}, {44400, 44400, "444.00"}, {42000, 42000, "420.00"},
                 {46000, 46000, "460.00"}, {50000, 46000, "460.00"}, {440, 42000, "420.00"}};
    for (const auto& c : cases) {
        instrument->SetGlobalParameter(4, 0, c.set);
        EXPECT_EQ(int(instrument->GetGlobalParameter(4, 0, true)), c.stored) << c.set;
        EXPECT_GE(instrument->GetGlobalParameter(4, 0, false), 0.0f) << c.set;
        EXPECT_EQ(instrument->GetParameterDisplay(4, 0), c.display) << c.set;
    }
    EXPECT_EQ(SR4::CSR4Params::NormalizeGlobalParameter(4, 0, 44400), 44400);
    EXPECT_EQ(SR4::CSR4Params::NormalizeGlobalParameter(4, 1, 40), 15);
}

TEST(SR4Chunks, HostileImagesLoadWithoutFaults) {
    auto instrument = makeChunkInstrument();
    // Read as floats, these fills give NaN, a value near 3.4e38 and a tiny negative one; read as
    // integers, they give -1, a huge positive and a huge negative number.
    for (uint8_t fill : {uint8_t(0xFF), uint8_t(0x7F), uint8_t(0x80)}) {
        std::vector<uint8_t> image(1483744, fill);
        // A valid header gets the image past the checks, so the nonsense reaches the code that has
        // to bring it into range.
        SR4::CSR4Vst::SetHeaderFxb(image.data());
        ASSERT_EQ(instrument->SetChunk(image.data(), int(image.size()), false), 1) << int(fill);
        std::vector<float> left(256), right(256);
        float* out[2] = {left.data(), right.data()};
        instrument->MidiProc(0x90, 60, 100, 0);
        // Renders a block with a note held, because an index or value left out of range may show
        // only when it is used. The instrument gets no input buffers.
        instrument->processReplacing(nullptr, out, 256);
        instrument->MidiProc(0xB0, 74, 100, 0);
        char text[64];
        for (int i = 0; i < SR4::kNumHostParams; ++i)
            instrument->getParameterDisplay(i, text);
        EXPECT_GE(instrument->AllParam().status.bank, 0);
        EXPECT_LE(instrument->AllParam().status.bank, 3);
        std::vector<uint8_t> program(1440, fill);
        SR4::CSR4Vst::SetHeaderFxp(program.data());
        EXPECT_EQ(instrument->SetChunk(program.data(), int(program.size()), true), 1);
        instrument->processReplacing(nullptr, out, 256);
    }
}

TEST(SR4ProgramInfo, GlobalDisplays) {
    auto instrument = makeChunkInstrument();
    EXPECT_EQ(instrument->GetParameterDisplay(4, 0), "440.00");
    // The trailing space belongs to the text and keeps it as wide as a name with a sharp.
    EXPECT_EQ(instrument->GetParameterDisplay(4, 2), "C ");
    EXPECT_EQ(instrument->GetParameterDisplay(4, 7), "CC 2:Breath");
    instrument->SetGlobalParameter(4, 7, -1);
    EXPECT_EQ(instrument->GetParameterDisplay(4, 7), "No Assign");
    EXPECT_EQ(instrument->GetParameterDisplay(4, 3), "ENABLE");
    EXPECT_EQ(instrument->GetParameterDisplay(8, 1), "BASS");
    EXPECT_EQ(instrument->GetParameterDisplay(10, 0), "");
}

TEST(SR4ProgramInfo, ShortValueNames) {
    auto instrument = makeChunkInstrument();
    EXPECT_EQ(instrument->GetParameterString(0, 61, 0), "UP/DW");
    EXPECT_EQ(instrument->GetParameterString(0, 72, 2), "SVCO Pitch");
    EXPECT_EQ(instrument->GetParameterString(0, 64, 11), "Breath");
    EXPECT_EQ(instrument->GetParameterString(0, 64, 25), "VCFEG+ * CC02");
    EXPECT_EQ(instrument->GetParameterString(0, 64, 15), "VCFEG+ * Velo+");
    // The tab at the end is part of the expected text, as is the control character in the loop
    // name below, so trimming either would fail.
    EXPECT_EQ(instrument->GetParameterString(0, 64, 157), "Noise * VCFEG+\t");
    EXPECT_EQ(instrument->GetParameterString(0, 64, 113), "MG2+ * P.Bend");
    EXPECT_EQ(instrument->GetParameterString(3, 1, 31), std::string("Intro Loop   \x01"));
}

TEST(SR4ProgramInfo, ShortNamesShowTheValueAskedFor) {
    auto instrument = makeChunkInstrument();
    // The stored values stay at their defaults; the texts follow the value argument.
    const struct {
        int kind, index, value;
        const char* text;
    } cases[] = {{3, 0, 1, "B (5-8)"},
                 {3, 2, 0, "-24"},
                 {3, 2, 24, "+00"},
                 {3, 2, 48, "+24"},
                 {3, 2, 49, ""},
                 {3, 1, 92, ""},
                 {4, 1, 2, "Pure Major"},
                 {4, 2, 1, "C#"},
                 {4, 3, 0, "DISABLE"},
                 {4, 6, 0, "No Assign"},
                 {4, 6, 2, "CC 1:Modulation"},
                 {4, 12, 0, "+"},
                 {4, 14, 0, "-12dB"},
                 {4, 14, 3, "+6dB"},
                 {4, 14, 4, ""},
                 {4, 0, 0, ""},
                 {6, 1, 0, "DISABLE"},
                 {7, 3, 1, "ENABLE"},
                 {7, 2, 1, "ENABLE"}};
    for (const auto& c : cases)
        EXPECT_EQ(instrument->GetParameterString(c.kind, c.index, c.value), c.text)
            << c.kind << "/" << c.index << "=" << c.value;
}

TEST(SR4ProgramInfo, CategoryNameRowsHaveNamesAndDefaults) {
    auto instrument = makeChunkInstrument();
    EXPECT_EQ(instrument->GetParameterName(8, 0), "Category Name 1");
    // Rows count from 0 and their names from 1, so row 15 is "Category Name 16" and row 16 has no
    // name.
    EXPECT_EQ(instrument->GetParameterName(8, 15), "Category Name 16");
    EXPECT_EQ(instrument->GetParameterName(8, 16), "");
    const auto* d = SR4::CSR4Params::GetCategoryNameParamDesc(12);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->displayType, 28);
    EXPECT_STREQ(d->defaultText, "DRUM/PERC");
    // Category names have a descriptor table of their own. The general lookup returns null for
    // kind 8, so its result can't be used without a check.
    EXPECT_EQ(SR4::CSR4Params::GetParamDesc(8, 0), nullptr);
    // Starts with a letter so that an empty result shows the call wrote a terminator.
    char label[8] = {'x'};
    instrument->GetParameterLabel(8, 3, label);
    EXPECT_STREQ(label, "");
}

TEST(SR4EffectChunks, ChunkOfTheOtherKindIsRefusedWithTheStateIntact) {
    auto effect = makeChunkEffect();
    void* data = nullptr;
    ASSERT_EQ(effect->GetChunk(&data, false), 39520);
    std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 39520);
    ASSERT_EQ(effect->GetChunk(&data, true), 296);
    std::vector<uint8_t> program(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 296);
    ASSERT_EQ(effect->GetChunk(&data, false), 39520);
    // Taken after the other chunks have been fetched, directly before the refused calls, and
    // copied because data is handed out again below.
    const std::vector<uint8_t> before(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 39520);

    EXPECT_EQ(effect->SetChunk(program.data(), int(program.size()), false), 0);
    // A chunk that is too short is extended with zeros, but one longer than the 296 bytes of a
    // program is refused and not cut down.
    EXPECT_EQ(effect->SetChunk(bank.data(), int(bank.size()), true), 0);
    ASSERT_EQ(effect->GetChunk(&data, false), 39520);
    EXPECT_EQ(std::memcmp(data, before.data(), before.size()), 0);
}
