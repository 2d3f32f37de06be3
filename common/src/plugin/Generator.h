#pragma once

// The processor interface every instrument engine is driven through. The
// processor that owns a generator registers itself as its listener and calls
// process2 once per render block; everything else is called by the kernel,
// the macro layer and the editors.

#include <cstdint>
#include <string>

#include "plugin/ParameterDescription.h"
#include "plugin/PluginListener.h"
#include "plugin/ProcessDataStructure.h"
#include "plugin/SampleLibrary.h"

namespace velmar::pelk {

template <typename T> class Generator {
public:
    virtual ~Generator() = default;

    virtual int numOutputs() = 0;
    virtual int numInputs() = 0;
    // Renders one block: consumes the block's MIDI and parameter changes.
    virtual void process2(ProcessDataStructure<T>& data) = 0;
    virtual int getType() const = 0;
    virtual int getSubType() const { return 0; }
    virtual int numParameters() = 0;
    // Plug-in parameter index, normalised value.
    virtual void setParameter(int index, float value) = 0;
    virtual float getParameter(int index) = 0;
    // Main thread, before `value` for `index` is handed to the render thread: makes ready
    // what applying it will need (an effect's memory), so that the render thread applies
    // it in the block it arrives in without allocating or waiting.
    virtual void prepareParameter(int, float) {}
    virtual bool getParameterDescription(int index, ParameterDescription* description) = 0;
    virtual std::string getParameterDisplay(int index) = 0;
    virtual void setTempo(float bpm) = 0;
    virtual void setSampleRate(float rate) = 0;
    virtual void setMasterTune(float) {}
    virtual void resume() = 0;
    virtual void suspend() = 0;
    // The engine's whole state; the data stays owned by the engine.
    virtual void getChunk(void** data, unsigned long& size) = 0;
    virtual void setChunk(void* data, unsigned long size) = 0;
    // Parameters that carry a 64-bit identifier (sample, multisound).
    virtual void setIdParameter(int, unsigned long long) {}
    virtual uint64_t getIdParameter(int) { return 0; }
    // True for a parameter whose state lives in its id value: a plain value change of it
    // reaches the engine together with the id value the macro control holds.
    virtual bool carriesIdValue(int) const { return false; }
    virtual int getProgram() = 0;
    virtual void setProgram(int program) = 0;
    virtual int numPrograms() = 0;
    // Stores the edit buffer as the given program.
    virtual void writeProgram(int) {}
    virtual void swapProgram(int, int) {}
    virtual std::string getProgramName(int) { return {}; }
    virtual void initializeEditBuffer() {}
    // The name of the current, edited program.
    virtual std::string getProgramName() { return {}; }
    virtual void setProgramName(const std::string&) {}
    // Engine status values the editor shows (LEDs and the like).
    virtual float getStatus(int) { return 0.0f; }
    virtual SampleLibrary* getSampleLibrary() { return nullptr; }
    virtual bool isThreadSafe() const { return false; }
    // After the interface's own operations: the chunk of a saved host state, restored before
    // the state's parameter values follow (by default as setChunk). An engine whose chunk
    // already holds what those values would select may keep it.
    virtual void restoreChunk(void* data, unsigned long size) { setChunk(data, size); }
    // Whether the host state carries the chunk: for the engines whose chunk holds what the
    // program state does not (stored kits and programs, globals, an image, an edit buffer).
    virtual bool savesChunkWithHostState() const { return false; }

    void setListener(PluginListener* listener) noexcept { listener_ = listener; }
    PluginListener* getListener() const noexcept { return listener_; }

protected:
    PluginListener* listener_ = nullptr;
};

} // namespace velmar::pelk
