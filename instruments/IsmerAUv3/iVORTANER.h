// The Ismer sound engine: four drum voices on the notes 36..39, a dry and an effect bus in
// 16 bits, the insert-effect slot on the effect bus, a fixed master gain and a soft
// clipper. It holds the edit program, the program number and the chunk, and reaches the
// program store its adapter attaches. The effect slot and the stages after it run on whole
// blocks of kEffectGrid frames counted from the start, so the output never depends on how
// the host splits its render calls; the engine's output is that many frames late.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IsmerProgram.h"
#include "IsmerProgramDataProvider.h"
#include "IsmerSnareSynth.h"
#include "effects/CadrixMultiEffector.h"
#include "plugin/MidiMessage.h"

namespace velmar::sorvik::plugin::ismer {

struct IsmerSeqEvent {
    uint32_t frame = 0;
    int32_t kind = 0; // 0 = trigger
    int32_t voice = 0;
    int32_t velocity = 0;
};

// Q15 gain of 1.6128 (about +4.2 dB).
struct IsmerMasterVolume {
    int32_t gain = 52849;
};

class iVORTANER {
public:
    static constexpr uint32_t kMaxFrames = 2048;
    static constexpr int kFirstNote = 36;
    static constexpr int32_t kLoudAmpScale = 134217724;
    static constexpr int32_t kSoftAmpScale = 114085067;
    static constexpr uint32_t kEffectGrid = 64;

    explicit iVORTANER(float sampleRate);
    virtual ~iVORTANER();
    iVORTANER(const iVORTANER&) = delete;
    iVORTANER& operator=(const iVORTANER&) = delete;

    void attachProgramStore(IsmerDataProvider* store) noexcept { store_ = store; }

    void processEvents(std::vector<velmar::pelk::MidiMessage>* messages) noexcept;
    // The note-ons 36..39 stamped begin..end - 1 become triggers at their frame - begin.
    void addTriggers(const std::vector<velmar::pelk::MidiMessage>& messages, uint64_t begin,
                     uint64_t end) noexcept;
    void AddSeqNoteOnEvent(uint64_t time, int voice, int velocity);
    // One block of n <= 2,048 frames into out[0] (left) and out[1] (right).
    void processAudio(int16_t** out, unsigned n) noexcept;
    // The voices' n frames at `offset` of the dry and effect buses.
    void RenderAudio(unsigned offset, unsigned n) noexcept;
    // One output sample from the dry and the effect bus: summed, the master gain with its
    // saturation, then the soft clipper (a parabola meeting full scale with zero slope).
    static int16_t MasterSample(int32_t dry, int32_t effect) noexcept;

    int setParameter(int voice, int index, int value) noexcept;
    int getParameter(int voice, int index) const noexcept;
    const IsmerParameterDescription* getParameterDescription(int voice, int index) const noexcept;
    int setFxParameter(int slot, int index, int value) noexcept;
    int getFxParameter(int slot, int index) const noexcept;
    const IsmerParameterDescription* getFxParameterDescription(int slot, int index) noexcept;
    std::string getFxParameterValueExpression(int slot, int index, int value);
    std::string getParameterValueExpression(int voice, int index, int value) const;

    void setTempo(float bpm) noexcept;
    void resume() noexcept;
    void suspend() noexcept {}
    void setSampleRate(float) noexcept {}

    void applySynthParameterIntoComponents(const std::array<sp2, kIsmerVoices>& voices) noexcept;
    int numPrograms() const noexcept;
    void setProgram(int program) noexcept;
    int getProgram() const noexcept { return program_; }
    void writeProgram(int program) noexcept;
    void setProgramName(const std::string& name) noexcept;
    std::string getProgramName() const;
    std::string getProgramName(int program) const;

    unsigned long getChunk(void** out);
    // Takes a chunk of 98,576 bytes, or of 96,512 in the older layout; false (and nothing
    // changed) for any other size or a null pointer.
    bool setChunk(const void* data, unsigned long size);

    const IsmerProgram& editProgram() const noexcept { return edit_; }
    IsmerGlobalParam& globals() noexcept { return globals_; }
    IsmerSnareSynth& voice(int index) noexcept { return *voices_[size_t(index)]; }
    velmar::sorvik::plugin::cadrix::effects::CadrixMultiEffector& effect() noexcept { return effect_; }

private:
    float sampleRate_;
    std::vector<std::unique_ptr<IsmerSnareSynth>> voices_;
    IsmerGlobalParam globals_;
    std::array<std::vector<int16_t>, 4> work_; // dry left, dry right, effect left, effect right
    IsmerBusPair buses_{};
    velmar::sorvik::plugin::cadrix::effects::CadrixMultiEffector effect_;
    IsmerDataProvider* store_ = nullptr;
    IsmerProgram edit_;
    int32_t program_ = 0;
    std::vector<IsmerSeqEvent> triggers_;
    IsmerParameterDescription fxDescription_;
    std::vector<uint8_t> chunk_;

    // Frames of both buses waiting for the effect grid, and the finished output waiting
    // to be handed out (it starts with kEffectGrid frames of silence).
    void feedGrid_(unsigned n) noexcept;
    void runGrid_() noexcept;
    void resetGrid_() noexcept;
    std::array<std::array<int16_t, kEffectGrid>, 4> grid_{};
    uint32_t gridFill_ = 0;
    std::array<std::vector<int16_t>, 2> waiting_;
    uint32_t waitingCount_ = 0;
};

} // namespace velmar::sorvik::plugin::ismer
