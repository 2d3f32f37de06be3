#pragma once

// The processor's model of the instrument's macro parameters and programs:
// the macro parameter controls, the program banks, the current program, the
// control-change map and the parameters kept off the host's list. It loads
// the manifest's macro chunk and program files, and on the render thread
// turns a program change into sample-accurate parameter changes.
//
// Threads: loading, the bank operations and the current-program setters run
// on the main thread; enqueueProgramChange, enqueueParameterChange,
// enqueueIdParameterChange and the control-change lookups on the render
// thread. The render thread reads banks only through published copies, and
// the control-change map through its own handed-over copy. The controls are
// built once at set-up, before rendering starts.

#include "plugin/ControlChangeMap.h"
#include "plugin/MacroCurrentProgram.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/MacroParameterControlListener.h"
#include "plugin/MacroProgramDatabase.h"
#include "plugin/MacroProgramDatabaseDelegate.h"
#include "plugin/MacroProgramIndex.h"
#include "plugin/MacroRenderBanks.h"
#include "plugin/ProcessDataStructure.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmar::pelk {

class MacroControllerBase : public MacroProgramDatabaseDelegate, public MacroParameterControlListener {
public:
    static constexpr uint32_t kMacroChunkVersion = 0x500;

    explicit MacroControllerBase(unsigned long numberOfBanks);
    ~MacroControllerBase() override;
    MacroControllerBase(const MacroControllerBase&) = delete;
    MacroControllerBase& operator=(const MacroControllerBase&) = delete;

    // Current program.
    MacroProgramIndex getProgram() const;
    void setProgramIndex(MacroProgramIndex index);
    std::string getCurrentProgramName() const;
    // Names are kept to 95 bytes, as programs store them.
    void setProgramName(const std::string& name);
    std::string getCurrentProgramCreator() const;
    int32_t getCurrentModifiedTime() const;

    // Banks.
    unsigned long numBanks() const { return static_cast<unsigned long>(banks_.size()); }
    const MacroProgramDatabase* getBank(unsigned long bank) const;
    unsigned long numPrograms(unsigned long bank) const;
    std::string getProgramName(MacroProgramIndex index) const;
    // The bank operations do nothing (false) for a bank or program that does not exist.
    bool addProgramWithCurrentState(unsigned long bank);
    bool updateProgramWithCurrentState(MacroProgramIndex index);
    // The same program stays current when one before it goes; removing the
    // current program makes the one before it current (the new first one when
    // it was the first).
    bool removeProgram(MacroProgramIndex index);
    // Moves a program within a bank; the current program stays current.
    bool reorderProgram(unsigned long bank, unsigned long from, unsigned long to);
    void resizePrograms(unsigned long bank);
    unsigned long getProgramChunkSize(unsigned long bank);
    // Writes getProgramChunkSize(bank) bytes.
    void writeProgramBlock(unsigned long bank, void* out) const;
    // A chunk stored with `count` parameters. Banks are brought to this
    // controller's parameter count; parameters a bank lacked take their
    // defaults. A refused chunk leaves the bank as it was.
    bool loadProgramChunk(unsigned long bank, const void* chunk, unsigned long count, unsigned long size,
                          bool keep);
    // A program block file: version, parameter count, chunk size, then the chunk
    // at offset 20 (versions above 0x300) or 16. A file that cannot hold this
    // instrument's programs (see foreignBankReason) is refused with one line and
    // the bank stays as it was.
    bool loadProgramFile(const std::string& path, unsigned long bank);
    // Why a bank chunk stored with `count` parameters belongs to another instrument, or
    // empty when it may be this one's. The format names no instrument, so only what an
    // own bank never holds counts: more parameters than this instrument has (its banks
    // hold all of them, older ones fewer), or sample identifiers when none of this
    // instrument's programs and controls takes one. A chunk that does not parse is left
    // to the loader to refuse.
    std::string foreignBankReason(const void* chunk, unsigned long size, unsigned long count) const;

    // Macro chunk, versions 0x200 to 0x500. The chunk is checked whole before
    // anything changes; a short, corrupt or unknown chunk is refused with a
    // message on standard error and the controller stays as it was.
    bool loadMacroChunk(const void* data, size_t size, bool createControls);
    // The controller as a macro chunk of the current version.
    std::vector<uint8_t> getMacroChunk();

    // Macro parameters.
    unsigned long numParameters() const { return static_cast<unsigned long>(controls_.size()); }
    MacroParameterControl* getControl(unsigned long index) const;
    float getDefaultParameter(unsigned long index) const;
    const std::vector<uint64_t>& getExcludedParameters() const { return excludedParameters_; }
    void setExcludedParameters(std::vector<uint64_t> parameters) {
        excludedParameters_ = std::move(parameters);
    }
    bool isExcludedParameter(uint64_t index) const;
    // Main thread. The value program `index` stores for macro parameter `control` (its default
    // where the program holds fewer parameters), and the value that gives engine parameter
    // `engineIndex` through the first control driving it; nullopt for a program, control or
    // engine parameter that does not exist.
    std::optional<float> getProgramParameter(MacroProgramIndex index, unsigned long control) const;
    std::optional<float> getProgramEngineValue(MacroProgramIndex index, int engineIndex) const;

    // Main thread, before a program change or a value is handed to the render thread: the
    // engine makes ready what applying the values will need (Generator::prepareParameter).
    void prepareProgramChange(MacroProgramIndex index) const;
    void prepareParameterChange(unsigned long index, float value) const;

    // Render thread.
    void enqueueProgramChange(MacroProgramIndex index, int offset,
                              ProcessDataStructure<float>& data) noexcept;
    void enqueueIdParameterChange(unsigned long index, uint64_t identifier, uint32_t offset,
                                  ProcessDataStructure<float>& data) noexcept;
    // A parameter as a program or a restored state holds it: its plain value and its id value,
    // 0 when it has none (the id value the control held goes).
    void enqueueStoredParameterChange(unsigned long index, float value, uint64_t identifier, uint32_t offset,
                                      ProcessDataStructure<float>& data) noexcept;
    void enqueueParameterChange(unsigned long index, uint32_t offset, ProcessDataStructure<float>& data,
                                float value) noexcept;

    // Control-change lookups, render thread.
    bool isConvertableFromCcToParameter(uint8_t cc) noexcept { return ccMap_.isAssigned(cc); }
    unsigned long ccToParameter(uint8_t cc) noexcept {
        return static_cast<unsigned long>(ccMap_.parameter(cc));
    }
    bool isConvertableFromPitchBendToParameter() noexcept {
        return ccMap_.isAssigned(ControlChangeMap::kPitchBendKey);
    }
    unsigned long pitchBendToParameter() noexcept {
        return static_cast<unsigned long>(ccMap_.parameter(ControlChangeMap::kPitchBendKey));
    }

    // Control-change map, main thread.
    ControlChangeMap& controlChangeMap() { return ccMap_; }
    void setControlChangeMap(const nlohmann::json& value) { ccMap_.setFromJson(value); }
    bool loadControlChangeMap(const std::string& path, const std::string& instrumentName) {
        return ccMap_.load(path, instrumentName);
    }

    // Program database delegate.
    float macroProgramDatabaseGetParameter(unsigned long index) override;
    uint64_t macroProgramDatabaseGetIdParameter(unsigned long index) override;
    std::string macroProgramDatabaseGetName() override { return getCurrentProgramName(); }
    std::string macroProgramDatabaseGetCreator() override { return getCurrentProgramCreator(); }
    int64_t macroProgramDatabaseGetModifiedTime() override { return getCurrentModifiedTime(); }

    // Curves of a control changed: the owner is told, except while a chunk's
    // controls are being built.
    void macroParameterControlChanged() final;
    // Tells the owning processor that the parameter set or the map changed.
    virtual void parametersChanged() = 0;

protected:
    // Where a new control sends its engine values.
    virtual std::unique_ptr<MacroParameterControlTarget> createControlTarget() = 0;
    // Deletes the controls (each target, then the control, last first); with
    // `notify`, banks 0 and 2 drop to no parameters and the owner is told.
    void clearControls_(bool notify);

private:
    struct MacroChunk;

    bool parseMacroChunk_(const uint8_t* data, size_t size, bool createControls, MacroChunk& chunk);
    // Controls that share an engine parameter: for each control, which of its
    // connections drive the one engine parameter of another control.
    void findFollowers_();
    // After control `index` sent `value`, the controls whose one engine parameter it
    // drives take the macro value that gives the engine's new value, reported in
    // `data` when given.
    void keepInStep_(unsigned long index, float value, uint32_t offset,
                     ProcessDataStructure<float>* data) noexcept;
    void conformBank_(unsigned long bank);
    void conformBanks_();
    // Whether any control or stored program of this instrument holds a sample identifier.
    bool takesIdentifiers_() const;
    void publishBank_(unsigned long bank);

    std::vector<std::unique_ptr<MacroProgramDatabase>> banks_;
    std::vector<uint64_t> excludedParameters_;
    ControlChangeMap ccMap_;
    std::vector<std::unique_ptr<MacroParameterControl>> controls_;
    std::vector<std::unique_ptr<MacroParameterControlTarget>> targets_;
    struct Follower {
        size_t connection = 0; // of the control that moves
        unsigned long control = 0;
    };
    std::vector<std::vector<Follower>> followers_;
    MacroCurrentProgram current_;
    MacroRenderBanks renderBanks_;
    bool buildingControls_ = false;
};

} // namespace velmar::pelk
