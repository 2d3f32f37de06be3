// The exported facades through which a program drives one Saltrim engine directly:
// `CSR4VstWrapper` (with a process-wide instance) and `CSR4VstWrapper_Saltrim`. Each owns
// one engine, created and started by its constructor; nearly every member forwards.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/SR4Vst.h"

// Keeps the marked classes visible to programs linking the library, even when it is built with
// hidden symbols by default.
#define SR4_EXPORT __attribute__((visibility("default")))

namespace SR4 {

// The shared body of both facades; `Main` adds the members only the first one offers.
template <bool Main> class SR4_EXPORT CSR4VstFacade {
public:
    // Owns the engine and deletes it with itself. sampleRate is written by the constructor;
    // neither setSampleRate nor SetSampleRate updates it, so after a rate change it still holds
    // the starting rate.
    struct Impl {
        float sampleRate = 44100.0f;
        CSR4Vst* engine = nullptr;
        ~Impl() { delete engine; }
    };

    // Always creates an engine, but sets its rate and resumes it only when Initialize succeeds.
    // The caller gets no failure result, as the constructor reports none.
    explicit CSR4VstFacade(float rate);
    // Not virtual, so an object has to be deleted through its own class rather than through a
    // pointer to this base.
    ~CSR4VstFacade() { delete m_pImpl; }
    // A copy would share m_pImpl and delete the same engine twice, so copying is ruled out.
    CSR4VstFacade(const CSR4VstFacade&) = delete;
    CSR4VstFacade& operator=(const CSR4VstFacade&) = delete;

    // A borrowed pointer: the facade still owns it, and it dies with the facade.
    Impl* impl() { return m_pImpl; }
    const Impl* impl() const { return m_pImpl; }
    // Returns a non-const engine from a const member, which is what lets the const members below
    // call engine methods that are not const. The pointer is set before the constructor ends and
    // stays valid until destruction, so the forwarding members do not test it.
    CSR4Vst* engine() const { return m_pImpl->engine; }

    // VST-style calls.
    void processReplacing(float** in, float** out, int frames) { engine()->processReplacing(in, out, frames); }
    int processEvents(VstEvents* events) { return engine()->processEvents(events); }
    // The lower-case calls take one flat host index. The capitalised parameter calls further down
    // take a kind and an index within that kind, so the two numberings must not be mixed.
    void setParameter(int index, float value) { engine()->setParameter(index, value); }
    float getParameter(int index) { return engine()->getParameter(index); }
    void getParameterName(int index, char* text) { engine()->getParameterName(index, text); }
    void getParameterDisplay(int index, char* text) { engine()->getParameterDisplay(index, text); }
    void getParameterLabel(int index, char* text) { engine()->getParameterLabel(index, text); }
    bool canParameterBeAutomated(int index) { return engine()->canParameterBeAutomated(index); }
    // Passes a single number to the engine's own setProgram. SetProgram(int) differs from this by
    // more than its capital: it adds the current bank and goes through the engine's bank and
    // program call.
    void setProgram(int program) { engine()->setProgram(program); }
    int getProgram() { return engine()->getProgram(); }
    void setProgramName(char* name) { engine()->setProgramName(name); }
    void getProgramName(char* name) { engine()->getProgramName(name); }
    // The first number goes on as a category; GetProgramNameIndexed takes a bank in that place and
    // has a further flag.
    bool getProgramNameIndexed(int category, int index, char* text) {
        return engine()->getProgramNameIndexed(category, index, text);
    }
    bool copyProgram(int destination) { return engine()->copyProgram(destination); }
    // The preset flag is passed on, so a program chunk never goes down the bank path.
    int setChunk(void* data, int size, bool isPreset) { return engine()->setChunk(data, size, isPreset); }
    int getChunk(void** data, bool isPreset) { return engine()->getChunk(data, isPreset); }
    // SetSampleRate ends in the same engine call, so either name has the same effect.
    void setSampleRate(float rate) { engine()->setSampleRate(rate); }
    void setBlockSize(int frames) { engine()->setBlockSize(frames); }
    void resume() { engine()->resume(); }
    void suspend() { engine()->suspend(); }
    bool getEffectName(char* name) { return engine()->getEffectName(name); }
    bool getVendorString(char* text) { return engine()->getVendorString(text); }
    bool getProductString(char* text) { return engine()->getProductString(text); }
    int getVendorVersion() { return engine()->getVendorVersion(); }
    bool getOutputProperties(int index, VstPinProperties* p) { return engine()->getOutputProperties(index, p); }
    int canDo(char* text) { return engine()->canDo(text); }

    // Rendering.
    void Process(float** in, float** out, int frames) { engine()->process(in, out, frames); }
    // Differs from processReplacing only in the capital letter, yet it reaches a separate engine
    // method. Check the spelling when changing a render call.
    void ProcessReplacing(float** in, float** out, int frames) { engine()->ProcessReplacing(in, out, frames); }
    bool IsInProcess() const { return engine()->IsInProcess(); }

    // Parameters.
    void SetProgParameter(int kind, int index, int value, bool fromController) {
        engine()->SetProgParameter(kind, index, value, fromController);
    }
    // Turns the value into the parameter's integer form first and reports no controller. A call
    // with three arguments always lands here, so SetProgParameter(kind, index, 5) converts 5 to
    // 5.0f and runs it through the conversion; an integer meant as such needs the fourth argument.
    void SetProgParameter(int kind, int index, float value) {
        engine()->SetProgParameter(kind, index, CSR4Params::ConvertFloatToIntValue(kind, index, value), false);
    }
    // Unlike SetProgParameter, hands the float on without converting it to an integer.
    void SetProgFxParameter(int kind, int index, float value) { engine()->SetProgFxParameter(kind, index, value); }
    // asInt chooses the form of the value, but the return type stays float. The last argument is
    // accepted and ignored.
    float GetProgParameter(int kind, int index, bool asInt, int = 0) const {
        return engine()->GetProgParameter(kind, index, asInt);
    }
    float GetSavedProgParameter(int kind, int index, bool asInt) const {
        return engine()->GetSavedProgParameter(kind, index, asInt);
    }
    static int GetNumProgParamStatic() { return kNumHostParams; }
    bool ResetAllProgParameters() { return engine()->ResetAllProgParameters(); }
    bool ResetProgParameter(int kind, int index) { return engine()->ResetProgParameter(kind, index); }
    void SetProgParamModified(bool modified) { engine()->SetProgParamModified(modified); }
    // The status field is an integer; any value other than 0 counts as modified.
    bool IsProgParamModified() const { return engine()->AllParam().status.modified != 0; }
    // The type of value alone picks between this and the float overload: 1 is stored as given,
    // while 1.0f is converted first. A double such as 1.0 matches both equally well and does not
    // compile.
    void SetGlobalParameter(int kind, int index, int value) { engine()->SetGlobalParameter(kind, index, value); }
    void SetGlobalParameter(int kind, int index, float value) {
        engine()->SetGlobalParameter(kind, index, CSR4Params::ConvertFloatToIntValue(kind, index, value));
    }
    float GetGlobalParameter(int kind, int index, bool asInt) const {
        return engine()->GetGlobalParameter(kind, index, asInt);
    }
    // Points into the engine's live parameters, so what it shows changes with them. It must not be
    // kept beyond the life of the facade.
    const tagSR4GlobalParam* GetGlobalParameterAddress() const { return &engine()->AllParam().global; }
    // Reads index 1 of the global kind. The engine returns a float even when asked for the integer
    // form, hence the cast.
    int GetTuningScaleType() const { return int(engine()->GetGlobalParameter(kKindGlobal, 1, true)); }
    void SetGeneralParameter(int index, int value, bool skipIfSame) {
        engine()->SetGeneralParameter(index, value, skipIfSame);
    }
    int GetGeneralParameter(int index) const { return engine()->GetGeneralParameter(index); }
    bool ResetAllGlobalParameters() { return true; }
    void RefreshAllParameters(bool mute) { engine()->RefreshAllParameters(mute); }
    // Static, so it works without an engine. keep arrives as an int, and any value other than 0
    // counts as true.
    static int NormalizeProgParameter(int keep, int index, int value) {
        return CSR4Params::NormalizeProgParameter(keep != 0, index, value);
    }
    static int NormalizeGlobalParameter(int kind, int index, int value) {
        return CSR4Params::NormalizeGlobalParameter(kind, index, value);
    }
    void SetProgParamToTG(int index, float value) { engine()->SetProgParamToTG(index, value); }
    void SetGlobalParamToTG(int kind, int index, float value) {
        engine()->SetGlobalParamToTG(kind, index, value);
    }
    // Carries the value in both float and integer form; the engine decides which of them to
    // compare.
    bool IsParameterSameValue(int kind, int index, float value, int integer) const {
        return engine()->IsParameterSameValue(kind, index, value, integer);
    }

    // Complex-parameter handlers.
    void ProcIfComplexParameter(int kind, int index, int value) {
        engine()->ProcIfComplexParameter(kind, index, value);
    }
    void ProcComplexArpeggiator(int index, int value) { engine()->ProcComplexArpeggiator(index, value); }
    void ProcComplexChordMemory(int index, int value) { engine()->ProcComplexChordMemory(index, value); }
    void ProcComplexTotalVoice(int index, int value) { engine()->ProcComplexTotalVoice(index, value); }
    void ProcComplexUnisonVoice(int index, int value) { engine()->ProcComplexUnisonVoice(index, value); }
    void ProcComplexProgFx1Switch(int value) { engine()->ProcComplexProgFx1Switch(value); }
    void ProcComplexProgFx2Switch(int value) { engine()->ProcComplexProgFx2Switch(value); }
    void ProcComplexScaleType(int index, int value) { engine()->ProcComplexScaleType(index, value); }
    void ProcComplexExtModPolarity(int index, int value) {
        engine()->ProcComplexExtModPolarity(index, value);
    }
    void ProcComplexExtModSrcMidi(int index, int value) { engine()->ProcComplexExtModSrcMidi(index, value); }
    void ProcComplexGlobalFx1Switch(int value) { engine()->ProcComplexGlobalFx1Switch(value); }
    void ProcComplexGlobalFx2Switch(int value) { engine()->ProcComplexGlobalFx2Switch(value); }
    void ProcComplexKeyFocus(int value) { engine()->ProcComplexKeyFocus(value); }
    void ProcComplexToolTipFadeOut(int value) { engine()->ProcComplexToolTipFadeOut(value); }
    void ProcComplexCCAssign(int value) { engine()->ProcComplexCCAssign(value); }
    void ProcComplexCompare(int value) { engine()->ProcComplexCompare(value); }
    void ProcComplexProgramInfo(int value) { engine()->ProcComplexProgramInfo(value); }
    void ProcComplexChordMemoryEdit(int value) { engine()->ProcComplexChordMemoryEdit(value); }

    // Descriptions and conversions.
    std::string GetParameterName(int universal) const { return engine()->GetParameterName(universal); }
    std::string GetParameterDisplay(int universal) const { return engine()->GetParameterDisplay(universal); }
    std::string GetParameterName(int kind, int index) const { return engine()->GetParameterName(kind, index); }
    std::string GetProgParameterDisplay(int kind, int index) const {
        return engine()->GetProgParameterDisplay(kind, index);
    }
    // This and ConvertFloatToIntValue need the kind and index because the conversion belongs to
    // the parameter, not to the bare number. They are static and can be used before a facade
    // exists.
    static float ConvertIntToFloatValue(int kind, int index, int v) {
        return CSR4Params::ConvertIntToFloatValue(kind, index, v);
    }
    static int ConvertFloatToIntValue(int kind, int index, float x) {
        return CSR4Params::ConvertFloatToIntValue(kind, index, x);
    }
    // Splitting a universal number takes two calls, this one for the kind and
    // ConvertUnivToIndivIndex for the index; ConvertIndivToUnivIndex goes the other way.
    static int ConvertUnivToIndivType(int u) { return CSR4Params::ConvertUnivToIndivType(u); }
    static int ConvertUnivToIndivIndex(int u) { return CSR4Params::ConvertUnivToIndivIndex(u); }
    static int ConvertIndivToUnivIndex(int kind, int index) { return CSR4Params::ConvertIndivToUnivIndex(kind, index); }
    static const tagSR4ParamDesc* GetParamDesc(int kind, int index) { return CSR4Params::GetParamDesc(kind, index); }
    static bool IsVstParameter(int kind, int index) { return CSR4Params::IsVstParameter(kind, index); }
    static void GetProgParamNameStatic(int index, char* text, int size) {
        CSR4Params::GetProgParamNameStatic(index, text, size);
    }
    static bool IsParameterString(int kind, int index) { return CSR4Params::IsParameterString(kind, index); }
    static bool IsRandomParameter(int kind, int index) { return CSR4Params::IsRandomParameter(kind, index); }
    static float GetMinValueOfParam(int kind, int index) {
        return CSR4Params::GetMinValueOfParam(kind, index);
    }
    static float GetMaxValueOfParam(int kind, int index) {
        return CSR4Params::GetMaxValueOfParam(kind, index);
    }
    static int GetNumValuesOfParam(int kind, int index) {
        return CSR4Params::GetNumValuesOfParam(kind, index);
    }
    static bool IsIndexInRange(int kind, int index) { return CSR4Params::IsIndexInRange(kind, index); }
    // Four banks, 0 to 3, each with programs 0 to 127, both counted from zero. These two tests
    // only report; NormalizeBank and NormalizeProgram give back a number instead.
    static bool IsBankInRange(int bank) { return bank >= 0 && bank <= 3; }
    static bool IsProgramInRange(int program) { return program >= 0 && program <= 127; }

    // Banks, programs and compare.
    void SetBank(int bank) { engine()->SetProgram(bank, engine()->getProgram(), false); }
    int GetBank() const { return engine()->AllParam().status.bank; }
    // The mirror of SetBank: the bank stays and the program changes, again with keep false and the
    // result dropped.
    void SetProgram(int program) { engine()->SetProgram(GetBank(), program, false); }
    int GetProgram() const { return engine()->AllParam().status.program; }
    // Writes to the slot that is current at the time of the call. If the selection may have moved
    // since editing, use the overload that names bank and program.
    bool WriteProgram() { return engine()->WriteProgram(GetBank(), GetProgram()); }
    bool SetProgram(int bank, int program, bool keep) { return engine()->SetProgram(bank, program, keep); }
    bool CopyProgram(int bank, int program) { return engine()->CopyProgram(bank, program); }
    bool WriteProgram(int bank, int program) { return engine()->WriteProgram(bank, program); }
    // Read from the edit buffer, whereas GetCategory asks the engine about the given bank and
    // program.
    int GetCurCategory() const { return engine()->AllParam().editBuffer.category; }
    void SetCategory(int category) { engine()->SetCategory(category); }
    int GetCategory(int bank, int program) const { return engine()->GetCategory(bank, program); }
    void InitializeEditBuffer(bool refresh, bool keep, bool recheck) {
        engine()->InitializeEditBuffer(refresh, keep, recheck);
    }
    void SetProgramName(const char* name) { engine()->SetProgramName(name); }
    // No buffer size travels with text, so the caller must provide room for the longest name the
    // engine writes. The author and comment getters share this rule.
    bool GetProgramNameIndexed(int bank, int program, char* text, bool useEdit) const {
        return engine()->GetProgramNameIndexed(bank, program, text, useEdit);
    }
    std::string GetCategoryName(int category) const { return engine()->GetCategoryName(category); }
    std::string GetCategoryName() const { return engine()->GetCategoryName(); }
    void SetCategoryName(int category, const char* text) { engine()->SetCategoryName(category, text); }
    void SetAuthor(const char* text) { engine()->SetAuthor(text); }
    void GetAuthor(char* text) const { engine()->GetAuthor(text); }
    void SetComment(const char* text) { engine()->SetComment(text); }
    void GetComment(char* text) const { engine()->GetComment(text); }
    void GetAuthorIndexed(int bank, int program, char* text, bool useEdit) const {
        engine()->GetAuthorIndexed(bank, program, text, useEdit);
    }
    void GetCommentIndexed(int bank, int program, char* text, bool useEdit) const {
        engine()->GetCommentIndexed(bank, program, text, useEdit);
    }
    // Stored in the engine rather than here, so a get through the facade asks the engine again
    // each time.
    void SetProgramSelectMode(int mode) { engine()->SetProgramSelectMode(mode); }
    int GetProgramSelectMode() const { return engine()->GetProgramSelectMode(); }
    bool SearchNextProgByCategory() { return engine()->SearchNextProgByCategory(); }
    bool SearchPrevProgByCategory() { return engine()->SearchPrevProgByCategory(); }
    void SetChordMemory(void* chord) { engine()->SetChordMemory(chord); }
    const int8_t* GetChordMemory() { return engine()->GetChordMemory(); }
    void EditChordMemory(int note, int velocity) { engine()->EditChordMemory(note, velocity); }
    void WriteChordMemory() { engine()->WriteChordMemory(); }
    void CancelChordMemory() { engine()->CancelChordMemory(); }
    void ClearTempChordMemory() { engine()->ClearTempChordMemory(); }
    void LoadChordMemoryTemplate(int index) { engine()->LoadChordMemoryTemplate(index); }
    void RetrieveProgramToCurrent(int bank, int program) { engine()->RetrieveProgramToCurrent(bank, program); }
    void RememberCurrentProgram(int bank, int program) { engine()->RememberCurrentProgram(bank, program); }
    void ClearTempProgramParams() { engine()->ClearTempProgramParams(); }
    bool IsChordMemoryEdited() const { return engine()->IsChordMemoryEdited(); }
    void SynchronizeChordMemoryFromTG() { engine()->SynchronizeChordMemoryFromTG(); }
    std::string GetParameterDisplay(int kind, int index) const { return engine()->GetParameterDisplay(kind, index); }
    std::string GetParameterString(int kind, int index, int value) const {
        return engine()->GetParameterString(kind, index, value);
    }
    std::string GetGlobalParameterDisplay(int kind, int index) const {
        return engine()->GetGlobalParameterDisplay(kind, index);
    }
    void GetParameterLabel(int kind, int index, char* text) { engine()->GetParameterLabel(kind, index, text); }
    std::string GetProgParameterDisplayDetail(int index) const {
        return engine()->GetProgParameterDisplayDetail(index);
    }
    bool CompareEditBuffer() { return engine()->CompareEditBuffer(); }
    // Sets general parameter 4 to 0. The last argument asks the engine to skip the change when the
    // value is already 0.
    void ResetCompare() { engine()->SetGeneralParameter(4, 0, true); }
    static int NormalizeBank(int b) { return CSR4Params::NormalizeBank(b); }
    static int NormalizeProgram(int p) { return CSR4Params::NormalizeProgram(p); }
    void LoadTemplateProgram(int index) { engine()->LoadTemplateProgram(index); }
    // Looks up the current bank and program and uses the indexed getter, so useEdit means the same
    // in both.
    bool GetProgramName(char* text, bool useEdit) {
        return engine()->GetProgramNameIndexed(GetBank(), GetProgram(), text, useEdit);
    }

    // Controllers.
    void SetParameterCC(int parameter, int controller) { engine()->SetParameterCC(parameter, controller); }
    int GetParameterCC(int parameter) const { return engine()->GetParameterCC(parameter); }
    void SetCCParam(int controller, int parameter) { engine()->SetCCParam(controller, parameter); }
    int GetCCParam(int controller) const { return engine()->GetCCParam(controller); }
    // Defined in the source file, where the controller name table is included, and masks the
    // number to 7 bits, so 200 names controller 72.
    std::string GetCCNameLong(int controller) const;
    void ShowCCAssign(bool flag) { engine()->ShowCCAssign(flag); }
    bool IsCCAssignShown() const { return engine()->IsShowCCAssign(); }
    // The constraint removes this member from the facade with Main false, and explicit
    // instantiation of that variant passes over it.
    static bool IsAssignableCC(int controller)
        requires Main
    {
        return CSR4Vst::IsAssignableCC(controller);
    }

    // Initialisation, copying and swapping.
    bool Initialize() { return engine()->Initialize(); }
    void InitializeTG() { engine()->InitializeTG(); }
    // Fills a caller's program record with the defaults; refresh refreshes without mute.
    void InitializeProgParams(void* record, bool refresh) {
        if (record)
            CSR4Params::InitializeProgParams(*static_cast<tagSR4ProgParam*>(record));
        if (refresh)
            engine()->RefreshAllParameters(false);
    }
    void InitializeAllParams(bool refresh) { engine()->InitializeAllParams(refresh); }
    void InitializeBankParams(int bank, bool refresh) { engine()->InitializeBankParams(bank, refresh); }
    void InitializeProgParams(int bank, int program, bool refresh) {
        engine()->InitializeProgParams(bank, program, refresh);
    }
    void InitializeProgParamsFromBrowser(int bank, int program, bool refresh) {
        engine()->InitializeProgParamsFromBrowser(bank, program, refresh);
    }
    void InitializeGlobalParams(bool refresh) { engine()->InitializeGlobalParams(refresh); }
    void InitializeUnusedValues() { engine()->InitializeUnusedValues(); }
    // Zeroes exactly 32 bytes and ignores null, so header has to point to at least that much
    // writable memory.
    static void InitializeHeader(void* header) {
        if (header)
            std::memset(header, 0, 32);
    }
    void ResetEditBuffer() { engine()->ResetEditBuffer(); }
    bool ResetGlobalParameter(int kind, int index) { return engine()->ResetGlobalParameter(kind, index); }
    // The record overload works on the slot given by bank and program; CopyEditBufferProgData
    // names no slot.
    bool CopyProgData(const tagSR4ProgParam* record, int bank, int program, bool alsoEdit) {
        return engine()->CopyProgData(record, bank, program, alsoEdit);
    }
    void CopyEditBufferProgData(const tagSR4ProgParam* record) { engine()->CopyEditBufferProgData(record); }
    bool CopyBankData(const tagSR4BankParam* record, int bank) { return engine()->CopyBankData(record, bank); }
    void CopyCurBankData(const tagSR4BankParam* record) { engine()->CopyCurBankData(record); }
    void CopyVcoData(const float* vco, int n) { engine()->CopyVcoData(vco, n); }
    // eg is read as an array of float, so the caller has to pass n floats although the type would
    // accept anything. SetMgData makes the same cast, while CopyVcoData asks for floats openly.
    void SetEgData(void* eg, int n) { engine()->SetEgData(static_cast<const float*>(eg), n); }
    void SetMgData(void* mg, int n) { engine()->SetMgData(static_cast<const float*>(mg), n); }
    int GetVcoSetting(float* out, int n) const { return engine()->GetVcoSetting(out, n); }
    int GetEgSetting(float* out, int n) const { return engine()->GetEgSetting(out, n); }
    int GetMgSetting(float* out, int n) const { return engine()->GetMgSetting(out, n); }
    void CopyEffectData(const SQ7240FxProgramParam* block, int slot) { engine()->CopyEffectData(block, slot); }
    void CopyChordMemoryData(const int8_t* chord) { engine()->CopyChordMemoryData(chord); }
    void SwapEg() { engine()->SwapEg(); }
    void SwapMg() { engine()->SwapMg(); }
    // Nothing in the facade unlocks by itself, so a caller that locks must also unlock on each way
    // out, early returns included.
    bool LockMutex() { return engine()->LockMutex(); }
    bool UnlockMutex() { return engine()->UnlockMutex(); }
    void SetControlChangeFilter(bool on) { engine()->SetControlChangeFilter(on); }
    bool GetControlChangeFilter() const { return engine()->GetControlChangeFilter(); }
    // Picks one bit out of the tone generator's status mask: a mask of 5 gives 1, 0, 1, 0 for n =
    // 0 to 3. The range test comes first, so a negative or large n returns 0 and is never used as
    // a shift count.
    int GetVcoLedStatus(int n) const { return n >= 0 && n <= 3 ? (engine()->TG()->GetVcoLedStatus() >> n) & 1 : 0; }
    float GetMg1LedStatus() const { return engine()->TG()->GetMg1LedStatus(); }
    float GetMg2LedStatus() const { return engine()->TG()->GetMg2LedStatus(); }
    // The second argument of these checks is ignored. They are static and look only at the image
    // they are given, so a file can be examined without an engine.
    static bool CheckFxbParam(void* image, bool) { return CSR4Vst::CheckFxbParam(image); }
    static bool CheckFxpParam(void* image, bool) { return CSR4Vst::CheckFxpParam(image); }
    static bool CheckAllParam(void* image, bool) { return CSR4Vst::CheckAllParam(image); }
    static bool CheckBankParam(void* image, bool) { return CSR4Vst::CheckBankParam(image); }
    static bool CheckProgParam(void* image, bool) { return CSR4Vst::CheckProgParam(image); }
    static bool CheckGlobalParam(void* image, bool) { return CSR4Vst::CheckGlobalParam(image); }
    static bool CheckCCMapParam(void* image, bool) { return CSR4Vst::CheckCCMapParam(image); }
    static void SetHeaderFxb(void* image) { CSR4Vst::SetHeaderFxb(image); }
    static void SetHeaderFxp(void* image) { CSR4Vst::SetHeaderFxp(image); }
    static void SetHeaderAllData(void* image) { CSR4Vst::SetHeaderAllData(image); }
    static void SetHeaderBankData(void* image) { CSR4Vst::SetHeaderBankData(image); }
    static void SetHeaderProgData(void* image) { CSR4Vst::SetHeaderProgData(image); }
    static void SetHeaderGlobalData(void* image) { CSR4Vst::SetHeaderGlobalData(image); }
    static void SetHeaderCCMapData(void* image) { CSR4Vst::SetHeaderCCMapData(image); }

    // Chunks and images.
    int SetChunk(void* data, int size, bool isPreset) { return engine()->SetChunk(data, size, isPreset); }
    int GetChunk(void** data, bool isPreset) { return engine()->GetChunk(data, isPreset); }
    int SetChunkAllData(void* data, int size) { return engine()->SetChunkAllData(data, size); }
    int GetChunkAllData(void** data) { return engine()->GetChunkAllData(data); }
    int SetChunkProgData(void* data, int size, bool check) { return engine()->SetChunkProgData(data, size, check); }
    int GetChunkProgData(void** data, bool stamp) { return engine()->GetChunkProgData(data, stamp); }
    int SetChunkBankProg(void* data, int size, int bank, int program) {
        return engine()->SetChunkBankProg(data, size, bank, program);
    }
    int GetChunkBankProg(void** data, int bank, int program) { return engine()->GetChunkBankProg(data, bank, program); }
    // Literal sizes, the smaller for one preset and the larger for the whole set. They are not
    // derived from a structure, so a change to the chunk layout has to be repeated here.
    static int GetChunkSize(bool isPreset) { return isPreset ? 1440 : 1483744; }
    // The image is a whole VST file of `length` bytes.
    bool LoadChunkFromMemory(void* data, unsigned long length, bool isPreset, bool checkOnly) {
        return engine()->LoadChunkFromMemory(data, length, isPreset, checkOnly);
    }
    bool LoadChunkFromResource(int, bool, bool) { return false; }
    bool SetAllData(void* data, int size) { return engine()->SetAllData(data, size); }
    int GetAllData(void** data) { return engine()->GetAllData(data); }
    bool SetBankData(void* data, int size) { return engine()->SetBankData(data, size); }
    int GetBankData(void** data) { return engine()->GetBankData(data); }
    bool SetProgData(void* data, int size) { return engine()->SetProgData(data, size); }
    int GetProgData(void** data) { return engine()->GetProgData(data); }
    // Adds a bank and program to the call. The overload with two arguments names no slot and
    // leaves the target to the engine.
    bool SetProgData(void* data, int size, int bank, int program) {
        return engine()->SetProgData(data, size, bank, program);
    }
    int GetProgData(void** data, int bank, int program) { return engine()->GetProgData(data, bank, program); }
    bool SetGlobalData(void* data, int size) { return engine()->SetGlobalData(data, size); }
    int GetGlobalData(void** data) { return engine()->GetGlobalData(data); }
    bool SetCCMapData(void* data, int size) { return engine()->SetCCMapData(data, size); }
    int GetCCMapData(void** data) { return engine()->GetCCMapData(data); }
    static int GetUnnecessaryDataSize() { return 8; }
    bool CompressAllData(const unsigned char* image, int size) {
        return engine()->CompressAllData(image, size);
    }
    bool DecompressAllData(const unsigned char* data, int size, tagSR4AllParam* out) {
        return engine()->DecompressAllData(data, size, out);
    }
    // Byte-order hooks: the images are little-endian, as are the hosts this engine runs on.
    static void SwapIfBigEndianAllParam(void*) {}
    static void SwapIfBigEndianBankParam(void*) {}
    static void SwapIfBigEndianProgParam(void*) {}
    static void SwapIfBigEndianGlobalParam(void*) {}
    static void SwapIfBigEndianEditBuffer(void*) {}
    static void SwapIfBigEndianHeader(void*) {}

    // Files.
    bool LoadChunkFromFile(char* path, bool isPreset) { return engine()->LoadChunkFromFile(path, isPreset); }
    // bank and program come in as long and are narrowed to int. The argument count separates this
    // from the preset overload: two arguments select that one, three select this one.
    bool LoadChunkFromFile(char* path, long bank, long program) {
        return engine()->LoadChunkFromFile(path, int(bank), int(program));
    }
    bool LoadAllDataFromFile(char* path, bool checkOnly) { return engine()->LoadAllDataFromFile(path, checkOnly); }
    bool LoadBankDataFromFile(char* path, bool checkOnly) { return engine()->LoadBankDataFromFile(path, checkOnly); }
    bool LoadProgDataFromFile(char* path, bool checkOnly) { return engine()->LoadProgDataFromFile(path, checkOnly); }
    bool LoadProgDataFromFile(char* path, long bank, long program, bool checkOnly) {
        return engine()->LoadProgDataFromFile(path, int(bank), int(program), checkOnly);
    }
    bool LoadGlobalDataFromFile(char* path, bool checkOnly) {
        return engine()->LoadGlobalDataFromFile(path, checkOnly);
    }
    bool LoadCCMapDataFromFile(char* path, bool checkOnly) { return engine()->LoadCCMapDataFromFile(path, checkOnly); }
    // The last flag is passed on for remembering the file name; the overload with a bank and
    // program has no such choice.
    bool SaveChunkToFile(char* path, bool isPreset, bool remember) {
        return engine()->SaveChunkToFile(path, isPreset, remember);
    }
    bool SaveChunkToFile(char* path, long bank, long program) {
        return engine()->SaveChunkToFile(path, int(bank), int(program));
    }
    bool SaveAllDataToFile(char* path) { return engine()->SaveAllDataToFile(path); }
    bool SaveBankDataToFile(char* path) { return engine()->SaveBankDataToFile(path); }
    bool SaveProgDataToFile(char* path) { return engine()->SaveProgDataToFile(path); }
    bool SaveGlobalDataToFile(char* path) { return engine()->SaveGlobalDataToFile(path); }
    bool SaveCCMapDataToFile(char* path, bool remember) { return engine()->SaveCCMapDataToFile(path, remember); }
    void SetChunkFileName(char* name, bool isPreset) { engine()->SetChunkFileName(name, isPreset); }
    void GetChunkFileName(char* text, int size, bool isPreset) { engine()->GetChunkFileName(text, size, isPreset); }
    // Remembered names are kept under numbers in the engine: 1 all data, 2 bank, 3 program, 4
    // global, 5 controller map. A setter and its getter must use the same number, or one kind of
    // file would show the name of another.
    void SetAllDataFileName(char* name) { engine()->SetRememberedFileName(1, name); }
    void GetAllDataFileName(char* text, int size) const { CopyName(text, size, engine()->GetRememberedFileName(1)); }
    void SetBankDataFileName(char* name) { engine()->SetRememberedFileName(2, name); }
    void GetBankDataFileName(char* text, int size) const { CopyName(text, size, engine()->GetRememberedFileName(2)); }
    void SetProgDataFileName(char* name) { engine()->SetRememberedFileName(3, name); }
    void GetProgDataFileName(char* text, int size) const { CopyName(text, size, engine()->GetRememberedFileName(3)); }
    void SetGlobalDataFileName(char* name) { engine()->SetRememberedFileName(4, name); }
    void GetGlobalDataFileName(char* text, int size) const {
        CopyName(text, size, engine()->GetRememberedFileName(4));
    }
    void SetCCMapDataFileName(char* name) { engine()->SetRememberedFileName(5, name); }
    void GetCCMapDataFileName(char* text, int size) const { CopyName(text, size, engine()->GetRememberedFileName(5)); }
    // Fixed name, copied under the CopyName rule: with size 16 the ten characters are followed by
    // six zeros, but with size 4 the text is "Bras" and has no terminator.
    static void GetPresetFxbFileName(char* text, int size) { CopyName(text, size, "Brasko.fxb"); }
    static void GetPresetCCMapFileName(char* text, int size) { CopyName(text, size, "Brasko.cmap"); }
    static bool SaveUserPresetFxb() { return false; }
    static bool SaveUserPresetCCMap() { return false; }
    static void GetFxbPath(char*, unsigned long, bool) {}
    static void GetCCMapPath(char*, unsigned long, bool) {}
    void GetPluginSupportPath(char* text, unsigned long size, bool flag) {
        engine()->GetPluginSupportPath(text, size, flag);
    }
    // size is narrowed to int for the engine class; GetPluginSupportPath passes it on unchanged.
    static void GetPluginNameForAppDataDir(char* text, unsigned long size) {
        CSR4Vst::GetPluginNameForAppDataDir(text, int(size));
    }
    // Takes a writable string and no size, and is handled by the effects' class rather than the
    // engine.
    static void CorrectFileName(char* text) { CQ7240FxVst::CorrectFileName(text); }
    int CheckFileExtension(char* path) const { return engine()->CheckFileExtension(path); }
    static int StringCompareNCS(const char* a, const char* b, int n) { return CSR4Vst::StringCompareNCS(a, b, n); }

    // MIDI and note state.
    void MidiProc(uint8_t s, uint8_t d1, uint8_t d2, int offset) { engine()->MidiProc(s, d1, d2, offset); }
    void MidiProcInternal(uint8_t s, uint8_t d1, uint8_t d2, int offset) {
        engine()->MidiProcInternal(s, d1, d2, offset);
    }
    bool MidiFilter(uint8_t s, uint8_t d1, uint8_t d2) const { return engine()->MidiFilter(s, d1, d2); }
    // The argument is accepted for the signature and not used; the same holds for AllNoteOff and
    // ResetAllControllers.
    void AllSoundOff(int) { engine()->AllSoundOff(); }
    void AllNoteOff(int) { engine()->AllNoteOff(); }
    void ResetAllControllers(int) { engine()->ResetAllControllers(); }
    void ClearNoteInfos() { engine()->ClearNoteInfos(); }
    // Only records the controller value in the engine, with both bytes masked to 7 bits so that
    // neither leaves 0 to 127. The query members GetControlChange and IsDamperOn read such stored
    // values.
    void MidiPostProcCC(uint8_t, uint8_t controller, uint8_t value, int) {
        engine()->SetCCValue(controller & 0x7F, value & 0x7F);
    }
    void MidiProcAllSoundOff(uint8_t, uint8_t, uint8_t, int) { engine()->AllSoundOff(); }
    void MidiProcResetAllControllers(uint8_t, uint8_t, uint8_t, int) { engine()->ResetAllControllers(); }
    void MidiProcAllNoteOff(uint8_t, uint8_t, uint8_t, int) { engine()->AllNoteOff(); }
    void MidiProcPolyPressure(uint8_t, uint8_t, uint8_t, int) {}
    // The engine keeps four number registers: 0 and 1 for the high and low NRPN bytes, 2 and 3 for
    // RPN. Only the third byte, the controller's value, is used, and it is not masked here.
    void MidiProcNrpnMsb(uint8_t, uint8_t, uint8_t value, int) { engine()->SetParameterNumberRegister(0, value); }
    void MidiProcNrpnLsb(uint8_t, uint8_t, uint8_t value, int) { engine()->SetParameterNumberRegister(1, value); }
    void MidiProcRpnMsb(uint8_t, uint8_t, uint8_t value, int) { engine()->SetParameterNumberRegister(2, value); }
    void MidiProcRpnLsb(uint8_t, uint8_t, uint8_t value, int) { engine()->SetParameterNumberRegister(3, value); }
    void MidiProcDataEntryMsb(uint8_t, uint8_t, uint8_t, int) {}
    void MidiProcPitchBend(uint8_t, uint8_t, uint8_t, int) {}
    void MidiProcCCModulation(uint8_t, uint8_t, uint8_t, int) {}
    void MidiProcCCExtModSrc(uint8_t, uint8_t, uint8_t, int) {}
    void MidiProcPitchBendExtModSrc(uint8_t, uint8_t, uint8_t, int) {}
    // Channel pressure has a single data byte, so the value is the second argument, not the third
    // as in the controller handlers.
    float MidiProcChannelPressure(uint8_t status, uint8_t value, uint8_t, int) {
        return CSR4Vst::MidiProcChannelPressure(status, value);
    }
    float MidiProcChannelPressureExtModSrc(uint8_t status, uint8_t value) {
        return CSR4Vst::MidiProcChannelPressureExtModSrc(status, value);
    }
    void MidiProcNoteOn(uint8_t s, uint8_t note, uint8_t velocity, int) { engine()->MidiProcNoteOn(s, note, velocity); }
    // The release velocity is dropped; the engine gets the status byte and the note.
    void MidiProcNoteOff(uint8_t s, uint8_t note, uint8_t, int) { engine()->MidiProcNoteOff(s, note); }
    void MidiPreProcCC(uint8_t s, uint8_t c, uint8_t v, int) { engine()->MidiPreProcCC(s, c, v); }
    void MidiProcCC(uint8_t s, uint8_t c, uint8_t v, int) { engine()->MidiProcCC(s, c, v); }
    void MidiProcDamper(uint8_t s, uint8_t c, uint8_t v, int) { engine()->MidiProcDamper(s, c, v); }
    void MidiProcDamperChanged(bool down, int n) { engine()->MidiProcDamperChanged(down, n); }
    // A program change message has one data byte, so the third argument is unused.
    void MidiProcProgramChange(uint8_t s, uint8_t program, uint8_t, int) { engine()->MidiProcProgramChange(s, program); }
    bool SetCpuOptimizeType(int type) { return engine()->SetCpuOptimizeType(type); }
    int GetCpuOptimizeType() const { return engine()->GetCpuOptimizeType(); }
    void InitializeBrowserStatus() { engine()->InitializeBrowserStatus(); }
    void InitializeFileName() { engine()->InitializeFileName(); }
    void MidiProcLocalControl(uint8_t, uint8_t, uint8_t, int) {}
    static int GetExtModSrcParamIndex(int) { return 64; }
    int GetNumNoteOns() const { return engine()->NoteOnCount(); }
    int GetNumNoteOnsDamper() const { return engine()->NoteOnCountWithDamper(); }
    // Masking keeps the lookup within 128 notes, so 130 reads note 2 instead of running past the
    // end. The three note getters and GetControlChange all do this.
    int GetNoteOnInfo(int note) const { return engine()->NoteOnCountOf(note & 127); }
    int GetNoteOnInfoDamper(int note) const { return engine()->NoteSoundingCountOf(note & 127); }
    int GetNoteVelocity(int note) const { return engine()->NoteVelocityOf(note & 127); }
    int GetControlChange(int controller) const { return engine()->CCValue(controller & 127); }
    // Follows the MIDI rule for the damper, controller 64: values of 64 to 127 are on and 0 to 63
    // are off.
    bool IsDamperOn() const { return engine()->CCValue(64) > 63; }

    // Tempo, status and running.
    void SetHostTempo(float bpm) { engine()->SetHostTempo(bpm); }
    float GetHostTempo() const { return engine()->GetHostTempo(); }
    void SetSampleRate(float rate) { engine()->setSampleRate(rate); }
    void SetBlockSize(int) {}
    void Resume() { engine()->resume(); }
    void Suspend() { engine()->suspend(); }
    static bool keysRequired() { return true; }
    void UpdateDisplay(bool flag) { engine()->UpdateDisplay(flag); }
    bool CheckUpdateDisplay() { return engine()->CheckUpdateDisplay(); }

    // Effects.
    void SynchronizeEffects() { engine()->SynchronizeEffects(); }
    int GetFxTypeIndex(int slot) const { return engine()->GetFxTypeIndex(slot); }
    int GetFxSide(void* ram) const { return engine()->GetFxSide(ram); }
    void GetFxLevel(FxLevel* levels) const { engine()->GetFxLevel(levels); }
    void SetFxProgram(int slot, int program) { engine()->SetFxProgram(slot, program); }
    // Answers in two ways: details go into info and a float is returned as well.
    float Get4BandEQInfo(int slot, FxEQInfo* info) const { return engine()->Get4BandEQInfo(slot, info); }
    float Get3BandEQInfo(int slot, FxEQInfo* info) const { return engine()->Get3BandEQInfo(slot, info); }
    void SwapEffect() { engine()->SwapEffect(); }
    // The message value is 64 bits wide here and is cast to intptr_t for the engine, and the
    // result is widened back.
    static long long EffectMasterCallback(AEffect* effect, int opcode, int index, long long value, void* ptr,
                                          float opt) {
        return (long long)CSR4Vst::EffectMasterCallback(effect, opcode, index, intptr_t(value), ptr, opt);
    }
    void AutomatedParameter(void* object, int index, float value) {
        engine()->AutomatedParameter(object, index, value);
    }
    // The last two arguments are not forwarded, so a caller cannot pass extra data this way.
    long long VendorSpecific(void* object, int index, int value, void*, float) {
        return (long long)engine()->VendorSpecific(object, index, value);
    }
    bool BeginEditFx(void* object, int index) { return engine()->BeginEditFx(object, index); }
    bool EndEditFx(void* object, int index) { return engine()->EndEditFx(object, index); }
    // Exists only where Main is true, like IsAssignableCC.
    float GetCurrentDModValue(int slot, int index) const
        requires Main
    {
        return engine()->GetCurrentDModValue(slot, index);
    }

    // Identity.
    static bool GetPluginName(char* text, bool) { return CopyText(text, "Brasko"); }
    static bool GetVendorString(char* text) { return CopyText(text, "VELMAR"); }
    static bool GetProductString(char* text) { return CopyText(text, "Brasko"); }
    bool GetOutputProperties(int index, VstPinProperties* p) {
        return engine()->getOutputProperties(index, p);
    }
    static int GetVersion() { return 0x01010000; }
    // Four characters packed into one integer. IsUniqueIdValid accepts this exact value and
    // nothing else, so changing it makes that check refuse ids stored earlier.
    static int GetUniqueId() { return int(Q7240FourCC("VQSR")); }
    static bool IsUniqueIdValid(int id) { return id == GetUniqueId(); }

private:
    // Copies at most `size` bytes and zero-fills the rest; terminated whenever there is room.
    static void CopyName(char* text, int size, const char* name);
    // Returns false for a null text and otherwise copies the whole value, terminator included,
    // without a size limit.
    static bool CopyText(char* text, const char* value);

    // Sole owner of the engine's holder. As the only data member it keeps the facade one pointer
    // in size, so Impl can gain fields without changing the size of the exported classes.
    Impl* m_pImpl;
};

// Stops each including file from instantiating the facades itself; the wrapper's source file
// provides both. A new value of Main is not possible, but a member defined there must be covered
// by those two instantiations.
extern template class CSR4VstFacade<true>;
extern template class CSR4VstFacade<false>;

} // namespace SR4

// The variant with Main true. Its constructor is public, so further wrappers can exist beside the
// shared instance; they have their own engines and are not found by getInstance.
class SR4_EXPORT CSR4VstWrapper : public SR4::CSR4VstFacade<true> {
public:
    explicit CSR4VstWrapper(float rate) : CSR4VstFacade(rate) {}
    // Creates the shared wrapper if there is none; otherwise the existing one stays, with the rate
    // it already has.
    static void createInstance(float rate);
    // Null before createInstance and after deleteInstance, so test the result. The pointer is
    // borrowed, and deleteInstance ends its life for all holders at once.
    static CSR4VstWrapper* getInstance() { return instance; }
    static void deleteInstance();
    // Offered by this class alone. record is writable and receives its contents from the engine.
    void PasteEditBufferProgData(SR4::tagSR4ProgParam* record) const { engine()->PasteEditBufferProgData(record); }

private:
    // Owned by the class: set by createInstance, and deleted and reset to null by deleteInstance,
    // which allows a later create.
    static CSR4VstWrapper* instance;
};

// The variant with Main false: it has no shared instance and lacks the constrained members, so its
// owner creates and deletes it directly.
class SR4_EXPORT CSR4VstWrapper_Saltrim : public SR4::CSR4VstFacade<false> {
public:
    explicit CSR4VstWrapper_Saltrim(float rate) : CSR4VstFacade(rate) {}
};
