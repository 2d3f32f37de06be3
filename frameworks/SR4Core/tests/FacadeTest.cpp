#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wrapper/SR4VstWrapper.h"

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

namespace {

using SR4::kKindEditor;
using SR4::kKindFx1;
using SR4::kKindFx2;
using SR4::kKindGeneral;
using SR4::kKindGlobal;
using SR4::kKindHost;
using SR4::kKindMisc;
using SR4::kKindProgram;
using SR4::kKindTune;

std::vector<uint8_t> facadeImage(CSR4VstWrapper_Saltrim& facade) {
    void* data = nullptr;
    const int size = facade.GetAllData(&data);
    return {static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size};
}

struct HostRecord {
    int opcode;
    int index;
};
std::vector<HostRecord> gFacadeHostCalls;

long long facadeRecordingHost(AEffect*, int opcode, int index, long long, void*, float) {
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit)
        gFacadeHostCalls.push_back({opcode, index});
    return 0;
}

struct FacadeEngineDeleter {
    void operator()(SR4::CSR4Vst* p) const { delete p; }
};

} // namespace

TEST(SR4Facade, ComplexHandlersActOnTheirOwn) {
    using Step = std::function<void(CSR4VstWrapper_Saltrim&)>;
    using Check = std::function<bool(CSR4VstWrapper_Saltrim&)>;
    struct Case {
        const char* name;
        Step setup;
        Step act;
        Check check;
    } cases[] = {
        {"arpeggiator releases hold",
         [](auto& f) { f.SetProgParameter(kKindProgram, kKeyAssignHold, 1, false); },
         [](auto& f) { f.ProcComplexArpeggiator(kArpSwitch, 1); },
         [](auto& f) { return f.GetProgParameter(kKindProgram, kKeyAssignHold, true) == 0.0f; }},
        {"key assign releases hold",
         [](auto& f) { f.SetProgParameter(kKindProgram, kKeyAssignHold, 1, false); },
         [](auto& f) { f.ProcComplexChordMemory(kKeyAssignMode, kPoly); },
         [](auto& f) { return f.GetProgParameter(kKindProgram, kKeyAssignHold, true) == 0.0f; }},
        {"total below unison lowers unison",
         [](auto& f) {
             f.SetProgParameter(kKindProgram, kTotalVoices, 16, false);
             f.SetProgParameter(kKindProgram, kUnisonVoices, 8, false);
         },
         [](auto& f) { f.ProcComplexTotalVoice(kTotalVoices, 4); },
         [](auto& f) { return f.GetProgParameter(kKindProgram, kUnisonVoices, true) == 4.0f; }},
        {"unison above total raises total",
         [](auto& f) {
             f.SetProgParameter(kKindProgram, kTotalVoices, 4, false);
             f.SetProgParameter(kKindProgram, kUnisonVoices, 4, false);
         },
         [](auto& f) { f.ProcComplexUnisonVoice(kUnisonVoices, 8); },
         [](auto& f) { return f.GetProgParameter(kKindProgram, kTotalVoices, true) == 8.0f; }},
        {"global effect 2 switch off", [](auto&) {}, [](auto& f) { f.ProcComplexGlobalFx2Switch(0); },
         [](auto& f) { return !f.engine()->IsFxGlobalOn(1) && f.engine()->IsFxGlobalOn(0); }},
        {"global effect 1 switch back on", [](auto& f) { f.ProcComplexGlobalFx1Switch(0); },
         [](auto& f) { f.ProcComplexGlobalFx1Switch(1); },
         [](auto& f) { return f.engine()->IsFxGlobalOn(0); }},
        {"controller assign shown", [](auto&) {}, [](auto& f) { f.ProcComplexCCAssign(1); },
         [](auto& f) { return f.IsCCAssignShown(); }},
        {"MIDI source takes its controller from the others",
         [](auto& f) { f.SetGlobalParameter(kKindGlobal, 7, 20); },
         [](auto& f) { f.ProcComplexExtModSrcMidi(6, 20); },
         [](auto& f) {
             return f.GetGlobalParameter(kKindGlobal, 7, true) == -1.0f &&
                    (f.engine()->Effect(0)->GetGlobalParameterInt(0) & 0x7F) == 20 &&
                    (f.engine()->Effect(1)->GetGlobalParameterInt(0) & 0x7F) == 20;
         }},
        {"polarity is bit 7 of both effects", [](auto&) {},
         [](auto& f) { f.ProcComplexExtModPolarity(11, 1); },
         [](auto& f) {
             return (f.engine()->Effect(0)->GetGlobalParameterInt(1) & 0x80) != 0 &&
                    (f.engine()->Effect(1)->GetGlobalParameterInt(1) & 0x80) != 0;
         }},
        {"program info closes the riff and file modes",
         [](auto& f) {
             f.SetGeneralParameter(3, 1, true);
             f.SetGeneralParameter(6, 1, true);
         },
         [](auto& f) { f.ProcComplexProgramInfo(1); },
         [](auto& f) { return f.GetGeneralParameter(3) == 0 && f.GetGeneralParameter(6) == 0; }},
        {"program info off changes nothing",
         [](auto& f) {
             f.SetGeneralParameter(3, 1, true);
             f.SetGeneralParameter(6, 1, true);
         },
         [](auto& f) { f.ProcComplexProgramInfo(0); },
         [](auto& f) { return f.GetGeneralParameter(3) == 1 && f.GetGeneralParameter(6) == 1; }},
        {"chord memory edit closes the file mode", [](auto& f) { f.SetGeneralParameter(3, 1, true); },
         [](auto& f) { f.ProcComplexChordMemoryEdit(0); },
         [](auto& f) { return f.GetGeneralParameter(3) == 0; }},
        {"compare shows the saved program and returns to the edit",
         [](auto& f) { f.SetProgParameter(kKindProgram, 24, 45, false); },
         [](auto& f) { f.ProcComplexCompare(1); },
         [](auto& f) {
             const bool saved = f.GetProgParameter(kKindProgram, 24, false) ==
                                f.GetSavedProgParameter(kKindProgram, 24, false);
             f.ProcComplexCompare(0);
             return saved && f.GetProgParameter(kKindProgram, 24, true) == 45.0f;
         }},
    };
    for (const auto& c : cases) {
        CSR4VstWrapper_Saltrim facade(44100.0f);
        c.setup(facade);
        c.act(facade);
        EXPECT_TRUE(c.check(facade)) << c.name;
    }

    // The offered no-op handlers, and handlers given an index outside their rows, change nothing.
    CSR4VstWrapper_Saltrim facade(44100.0f);
    const auto before = facadeImage(facade);
    facade.ProcComplexKeyFocus(1);
    facade.ProcComplexToolTipFadeOut(1);
    facade.ProcComplexExtModSrcMidi(14, 5);
    facade.ProcComplexExtModPolarity(-1, 1);
    facade.ProcComplexScaleType(1, 99);
    facade.ProcIfComplexParameter(kKindGlobal, 30, 1);
    EXPECT_EQ(facadeImage(facade), before);
}

TEST(SR4Facade, SameValueChecksAndNormalizers) {
    CSR4VstWrapper_Saltrim facade(44100.0f);
    facade.SetProgParameter(kKindProgram, 24, 45, false);
    facade.SetGlobalParameter(kKindTune, 2, 17);
    facade.SetGlobalParameter(kKindHost, 3, 1);
    facade.SetGeneralParameter(6, 1, true);
    const float prog = facade.GetProgParameter(kKindProgram, 24, false);
    const float global = facade.GetGlobalParameter(kKindGlobal, 0, false);
    struct Case {
        int kind, index;
        float value;
        int integer;
        bool same;
    } cases[] = {
        {kKindProgram, 24, prog, -7, true},
        {kKindProgram, 24, prog + 0.25f, 45, false},
        {kKindGlobal, 0, global, -7, true},
        {kKindTune, 2, 0.0f, 17, true},
        {kKindTune, 2, 17.0f, 16, false},
        {kKindHost, 3, 0.0f, 1, true},
        {kKindEditor, 3, 0.0f, 1, false},
        {kKindGeneral, 6, 0.0f, 1, true},
        {kKindMisc, 0, 0.0f, int(facade.GetProgParameter(kKindMisc, 0, true)), true},
        {kKindFx1, 0, facade.GetProgParameter(kKindFx1, 0, false), 0, false},
        {8, 0, 0.0f, 0, false},
        {kKindProgram, 109, 0.0f, 0, false},
        {kKindGeneral, -1, 0.0f, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(facade.IsParameterSameValue(c.kind, c.index, c.value, c.integer), c.same)
            << c.kind << "/" << c.index;

    const int maxTotal = int(CSR4VstWrapper_Saltrim::GetMaxValueOfParam(kKindProgram, kTotalVoices));
    const int minTotal = int(CSR4VstWrapper_Saltrim::GetMinValueOfParam(kKindProgram, kTotalVoices));
    struct Norm {
        int result, expected;
    } norms[] = {
        {CSR4VstWrapper_Saltrim::NormalizeProgParameter(1, kTotalVoices, 999), 999},
        {CSR4VstWrapper_Saltrim::NormalizeProgParameter(0, kTotalVoices, 999), maxTotal},
        {CSR4VstWrapper_Saltrim::NormalizeProgParameter(0, kTotalVoices, -999), minTotal},
        {CSR4VstWrapper_Saltrim::NormalizeProgParameter(0, 500, 999), 999},
        {CSR4VstWrapper_Saltrim::NormalizeGlobalParameter(kKindTune, 0, 500), 99},
        {CSR4VstWrapper_Saltrim::NormalizeGlobalParameter(kKindTune, 0, -500), -99},
        {CSR4VstWrapper_Saltrim::NormalizeGlobalParameter(kKindGlobal, 1, 999),
         int(CSR4VstWrapper_Saltrim::GetMaxValueOfParam(kKindGlobal, 1))},
        {CSR4VstWrapper_Saltrim::NormalizeGlobalParameter(kKindHost, 0, 500), 500},
        {CSR4VstWrapper_Saltrim::NormalizeGlobalParameter(kKindGlobal, 99, 500), 500},
    };
    for (size_t i = 0; i < std::size(norms); ++i)
        EXPECT_EQ(norms[i].result, norms[i].expected) << i;

    // The tone-generator sends write no record and ignore indices outside their tables.
    const auto before = facadeImage(facade);
    facade.SetProgParamToTG(24, 0.1f);
    facade.SetProgParamToTG(109, 0.5f);
    facade.SetProgParamToTG(-1, 0.5f);
    facade.SetGlobalParamToTG(kKindGlobal, 0, 0.3f);
    facade.SetGlobalParamToTG(kKindTune, 12, 5.0f);
    facade.SetGlobalParamToTG(kKindHost, 0, 5.0f);
    EXPECT_EQ(facadeImage(facade), before);
}

TEST(SR4Facade, CompressedImageRoundTripsAndDamageIsRefused) {
    CSR4VstWrapper_Saltrim facade(44100.0f);
    facade.SetProgParameter(kKindProgram, 24, 45, false);
    const auto image = facadeImage(facade);
    ASSERT_EQ(image.size(), 1483744u);

    ASSERT_TRUE(facade.CompressAllData(image.data(), int(image.size())));
    const uint8_t* packed = facade.engine()->CompressedData();
    const int packedSize = facade.engine()->CompressedSize();
    ASSERT_LT(packedSize, int(image.size()));
    uint32_t sizeField = 0, flags = 0;
    std::memcpy(&sizeField, packed + 4, 4);
    std::memcpy(&flags, packed + 12, 4);
    EXPECT_EQ(sizeField, uint32_t(packedSize - 8));
    EXPECT_EQ(flags & 1u, 1u);
    const std::vector<uint8_t> chunk(packed, packed + packedSize);

    auto out = std::make_unique<SR4::tagSR4AllParam>();
    ASSERT_TRUE(facade.DecompressAllData(chunk.data(), int(chunk.size()), out.get()));
    std::vector<uint8_t> restored(image.size());
    std::memcpy(restored.data(), out.get(), restored.size());
    // The inflated image carries its own size field (the data after the id and size words).
    auto expectedImage = image;
    const uint32_t inflatedSize = 1483744 - 8;
    std::memcpy(expectedImage.data() + 4, &inflatedSize, 4);
    EXPECT_EQ(restored, expectedImage);

    std::memset(out.get(), 0xAB, sizeof *out);
    const auto untouched = std::vector<uint8_t>(reinterpret_cast<uint8_t*>(out.get()),
                                                reinterpret_cast<uint8_t*>(out.get()) + sizeof *out);
    std::vector<uint8_t> damaged = chunk;
    damaged[40] ^= 0xFF;
    struct Bad {
        const uint8_t* data;
        int size;
    } bad[] = {{chunk.data(), packedSize / 2},
               {chunk.data(), 31},
               {nullptr, packedSize},
               {damaged.data(), packedSize},
               {image.data(), int(image.size())}};
    for (const auto& b : bad) {
        EXPECT_FALSE(facade.DecompressAllData(b.data, b.size, out.get())) << b.size;
        EXPECT_EQ(std::memcmp(out.get(), untouched.data(), untouched.size()), 0);
    }
    EXPECT_FALSE(facade.CompressAllData(nullptr, 1000));
    EXPECT_FALSE(facade.CompressAllData(image.data(), 31));
}

TEST(SR4Facade, EffectRequestsReachTheInstrumentAndTheHost) {
    gFacadeHostCalls.clear();
    AEffect* effect = VSTPluginMain(&facadeRecordingHost);
    ASSERT_NE(effect, nullptr);
    std::unique_ptr<SR4::CSR4Vst, FacadeEngineDeleter> engine(
        static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(effect->object)));
    void* fx1 = static_cast<AudioEffect*>(engine->Effect(0));
    void* fx2 = static_cast<AudioEffect*>(engine->Effect(1));

    engine->BeginEditFx(fx1, 5);
    engine->EndEditFx(fx1, 5);
    engine->BeginEditFx(fx2, 5);
    engine->EndEditFx(fx2, 5);
    engine->AutomatedParameter(fx2, 3, 0.25f);
    const std::vector<std::pair<int, int>> expected = {{audioMasterBeginEdit, 114},
                                                       {audioMasterEndEdit, 114},
                                                       {audioMasterBeginEdit, 178},
                                                       {audioMasterEndEdit, 178},
                                                       {audioMasterAutomate, 176}};
    ASSERT_EQ(gFacadeHostCalls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(gFacadeHostCalls[i].opcode, expected[i].first) << i;
        EXPECT_EQ(gFacadeHostCalls[i].index, expected[i].second) << i;
    }
    EXPECT_EQ(engine->GetProgParameter(kKindFx2, 3, false), 0.25f);

    const auto type = intptr_t(engine->AllParam().editBuffer.fx[0].type);
    EXPECT_EQ(engine->VendorSpecific(fx1, 0, type), 0);
    EXPECT_EQ(engine->VendorSpecific(fx1, 16, 5), 0);
    EXPECT_EQ(engine->VendorSpecific(fx1, 0, type + 1), type + 1);

    // An effect that reset its own parameters is read back, and the program shows as modified.
    std::unique_ptr<SR4::CSR4Vst, FacadeEngineDeleter> fresh(
        static_cast<SR4::CSR4Vst*>(static_cast<AudioEffect*>(VSTPluginMain(&facadeRecordingHost)->object)));
    ASSERT_EQ(fresh->AllParam().status.modified, 0);
    const float old = fresh->GetProgParameter(kKindFx1, 20, false);
    fresh->Effect(0)->SetParameter(20, old > 0.5f ? 0.0f : 1.0f, 0);
    EXPECT_EQ(fresh->VendorSpecific(static_cast<AudioEffect*>(fresh->Effect(0)), 4, 0), 0);
    EXPECT_NE(fresh->GetProgParameter(kKindFx1, 20, false), old);
    EXPECT_EQ(fresh->AllParam().status.modified, 1);
}

TEST(SR4Facade, PluginSupportPathNeverWritesAPath) {
    CSR4VstWrapper_Saltrim facade(44100.0f);
    for (bool flag : {false, true}) {
        char buffer[32] = "../../etc/passwd";
        facade.GetPluginSupportPath(buffer, sizeof buffer, flag);
        EXPECT_STREQ(buffer, "../../etc/passwd");
        facade.GetPluginSupportPath(nullptr, 0, flag);
    }
}

TEST(SR4Facade, IndexedTextsAndParameterNames) {
    CSR4VstWrapper_Saltrim facade(44100.0f);
    // A stored program whose author and comment fill their whole fields, as a loaded file may.
    SR4::tagSR4ProgParam record{};
    facade.engine()->PasteEditBufferProgData(&record);
    std::memset(record.author, 'a', sizeof record.author);
    std::memset(record.comment, 'c', sizeof record.comment);
    ASSERT_TRUE(facade.CopyProgData(&record, 1, 5, false));
    facade.SetAuthor("Editor");
    facade.SetComment("Edited");

    char text[64];
    facade.GetAuthorIndexed(1, 5, text, false);
    EXPECT_EQ(std::string(text), std::string(24, 'a'));
    facade.GetCommentIndexed(1, 5, text, true);
    EXPECT_EQ(std::string(text), std::string(24, 'c'));
    const int bank = facade.GetBank(), program = facade.GetProgram();
    facade.GetAuthorIndexed(bank, program, text, true);
    EXPECT_STREQ(text, "Editor");
    facade.GetCommentIndexed(bank, program, text, true);
    EXPECT_STREQ(text, "Edited");
    for (auto [b, p] : {std::pair{4, 0}, std::pair{0, 128}, std::pair{-1, 0}}) {
        std::strcpy(text, "keep");
        facade.GetAuthorIndexed(b, p, text, false);
        facade.GetCommentIndexed(b, p, text, true);
        EXPECT_STREQ(text, "keep") << b << "/" << p;
    }

    char full[40];
    CSR4VstWrapper_Saltrim::GetProgParamNameStatic(24, full, sizeof full);
    EXPECT_EQ(std::string(full), facade.GetParameterName(kKindProgram, 24));
    char shortName[4] = {'x', 'x', 'x', 'x'};
    CSR4VstWrapper_Saltrim::GetProgParamNameStatic(24, shortName, 4);
    EXPECT_EQ(std::string(shortName), std::string(full).substr(0, 3));
    CSR4VstWrapper_Saltrim::GetProgParamNameStatic(500, full, sizeof full);
    EXPECT_STREQ(full, "");
    CSR4VstWrapper_Saltrim::GetProgParamNameStatic(24, shortName, 0);
    EXPECT_EQ(facade.GetCategoryName(), facade.GetCategoryName(facade.GetCurCategory()));

    // A caller's record takes the defaults of a fresh program; the engine's records stay.
    const auto before = facadeImage(facade);
    std::memset(&record, 0x5A, sizeof record);
    facade.InitializeProgParams(&record, false);
    EXPECT_STREQ(record.name, "Init Program");
    EXPECT_EQ(record.category, 13);
    EXPECT_EQ(facadeImage(facade), before);
}

TEST(SR4Facade, ListedParametersAreStrings) {
    std::vector<int> listedProgramRows = {1,  2,  5,  6,  9,  10, 13, 14, 18, 19, 20, 36,
                                          37, 38, 40, 41, 43, 45, 46, 47, 48, 49, 51, 52,
                                          53, 54, 56, 57, 58, 59, 60, 61, 62, 63, 93, 95};
    for (int row = 64; row <= 79; ++row)
        listedProgramRows.push_back(row); // patch sources and destinations
    for (int row = 0; row < 109; ++row) {
        const bool listed =
            std::find(listedProgramRows.begin(), listedProgramRows.end(), row) != listedProgramRows.end();
        EXPECT_EQ(CSR4VstWrapper_Saltrim::IsParameterString(kKindProgram, row), listed) << row;
    }
    struct Case {
        int kind, index;
        bool string;
    } cases[] = {{kKindMisc, 1, true},    {kKindMisc, 3, false},   {kKindGlobal, 0, false},
                 {kKindGlobal, 1, true},  {kKindGlobal, 14, true}, {kKindGlobal, 15, false},
                 {kKindTune, 0, false},   {kKindHost, 2, true},    {kKindHost, 3, false},
                 {kKindEditor, 3, true},  {kKindEditor, 4, false}, {kKindGeneral, 200, true},
                 {kKindFx1, 0, false},    {8, 0, false},           {kKindProgram, 109, false},
                 {kKindGlobal, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CSR4VstWrapper_Saltrim::IsParameterString(c.kind, c.index), c.string)
            << c.kind << "/" << c.index;
}

TEST(SR4Facade, HostIndexTextsAtFullLength) {
    CSR4VstWrapper_Saltrim facade(44100.0f);
    EXPECT_EQ(facade.GetParameterName(24), "VCF Cutoff");
    EXPECT_EQ(facade.GetParameterName(41), "VCO Mod Freq Mod Source"); // longer than the host's seven
    EXPECT_EQ(facade.GetParameterName(109), "FX1 ON/OFF");
    EXPECT_EQ(facade.GetParameterName(57), "Unknown"); // "Auto Damp Switch" is no host parameter
    EXPECT_EQ(facade.GetParameterName(238), "Unknown");
    EXPECT_EQ(facade.GetParameterName(241), "Unknown");
    EXPECT_EQ(facade.GetParameterDisplay(1), facade.GetProgParameterDisplay(kKindProgram, 1));
    EXPECT_EQ(facade.GetParameterDisplay(1), "SAW");
    EXPECT_EQ(facade.GetParameterDisplay(-1), "---");
    char text[16];
    facade.getParameterName(41, text);
    EXPECT_STREQ(text, "VCO Mod");
}

TEST(SR4Facade, ProgramNameOfTheEditBufferOrTheStoredProgram) {
    CSR4VstWrapper_Saltrim facade(44100.0f);
    facade.SetProgram(1, 3, false);
    facade.SetProgramName("Edited Name");
    char text[32];
    ASSERT_TRUE(facade.GetProgramName(text, true));
    EXPECT_STREQ(text, "Edited Name");
    ASSERT_TRUE(facade.GetProgramName(text, false));
    EXPECT_STREQ(text, "Init Program");
}

TEST(SR4Facade, ModifiedCheckCountsOnlyComparedEffectParameters) {
    CSR4VstWrapper_Saltrim facade(44100.0f);
    ASSERT_TRUE(facade.CompareEditBuffer());
    // Parameters without the compare flag: unused ones, DMod values, the slot number.
    for (int index : {7, 9, 12, 18, 19, 31}) {
        facade.engine()->SetProgFxParameter(kKindFx2, index, 0.25f);
        EXPECT_TRUE(facade.CompareEditBuffer()) << index;
        EXPECT_FALSE(facade.IsProgParamModified()) << index;
    }
    facade.engine()->SetProgFxParameter(kKindFx2, 2, 0.25f);
    EXPECT_FALSE(facade.CompareEditBuffer());
    EXPECT_TRUE(facade.IsProgParamModified());
}

TEST(SR4Facade, InitializeResetsTheBrowserRecords) {
    CSR4VstWrapper_Saltrim facade(44100.0f);
    for (int which = 0; which < 4; ++which) {
        const auto& record = facade.engine()->GetBrowserStatus(which);
        EXPECT_EQ(record.program, -1);
        EXPECT_EQ(record.bank, -1);
        EXPECT_EQ(record.mode, 255);
        EXPECT_EQ(record.last, 31);
    }
}
