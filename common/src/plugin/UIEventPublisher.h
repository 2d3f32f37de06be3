// The events that engine-side code reports to the editors. The render thread uses
// the plug-in parameter, macro and note operations, which must not block or allocate;
// the track, sequencer and project events come from the main thread.
#pragma once

#include <string>

namespace velmar::pelk {

// A pure interface: an implementation must supply every overload before it can be instantiated.
// Most main-thread events name their subject by track key, plug-in id or region number, and those
// without arguments say that something changed but not what, so a receiver has to read the new
// state elsewhere.
class UIEventPublisher {
public:
    virtual ~UIEventPublisher() = default;

    virtual void trackAdded(const std::string& trackKey) = 0;
    virtual void trackDeleted(const std::string& trackKey) = 0;
    virtual void trackReordered(const std::string& trackKey) = 0;
    // The source comes first here, while the two-key trackDuplicated takes the destination first.
    // Both arguments are strings, so a swapped call still compiles.
    virtual void trackReordered(const std::string& fromKey, const std::string& toKey) = 0;
    virtual void trackDuplicated(const std::string& trackKey) = 0;
    // Destination first, then source, the reverse of the two-key trackReordered and of
    // pluginDuplicated.
    virtual void trackDuplicated(const std::string& toKey, const std::string& fromKey) = 0;
    virtual void trackFrozen(const std::string& trackKey) = 0;
    virtual void trackUnfrozen(const std::string& trackKey) = 0;
    virtual void trackTypeSwapped(const std::string& trackKey) = 0;
    virtual void trackColorChanged(const std::string& trackKey) = 0;
    virtual void pluginAdded(const std::string& trackKey, int pluginId) = 0;
    virtual void pluginDeleted(const std::string& trackKey, int pluginId) = 0;
    virtual void pluginReordered() = 0;
    virtual void pluginReordered(const std::string& trackKey, int fromId, int toId) = 0;
    virtual void pluginReplaced(const std::string& trackKey, int pluginId) = 0;
    // Source id first, then the id of the copy, both within the one track named by the key.
    virtual void pluginDuplicated(const std::string& trackKey, int fromId, int toId) = 0;
    virtual void pluginConnectionAdded() = 0;
    virtual void pluginConnectionRemoved() = 0;
    virtual void trackAudioInConnectionChanged(const std::string& trackKey) = 0;
    virtual void sequencerRunChanged() = 0;
    virtual void sequencerRecordChanged() = 0;
    virtual void sequencerRewound() = 0;
    virtual void regionNoteChanged(const std::string& trackKey, unsigned int region) = 0;
    virtual void regionAutomationChanged(const std::string& trackKey, unsigned int region) = 0;
    virtual void automationCountChanged(const std::string& trackKey, unsigned int region) = 0;
    virtual void sequencerTrackDuplicated(const std::string& trackKey) = 0;
    virtual void regionAdded() = 0;
    // Carries the region number alone, unlike the clip and region note events, which also name the
    // track.
    virtual void regionParameterChanged(unsigned int region) = 0;
    virtual void clipParameterChanged(const std::string& trackKey, unsigned int region) = 0;
    virtual void clipMuteChanged(const std::string& trackKey, unsigned int region) = 0;
    virtual void sequenceDataLoaded() = 0;
    virtual void sequenceDataCleared() = 0;
    virtual void sequencerTempoChanged() = 0;
    virtual void sequencerLoopChanged() = 0;
    virtual void sequencerQuantizeChanged() = 0;
    virtual void metronomeSwitchChanged() = 0;
    virtual void arpeggioSwitchChanged(const std::string& trackKey) = 0;
    virtual void syncModeChanged() = 0;
    virtual void precountLinkSync(int beat, int count) = 0;
    virtual void linkConnectionChanged() = 0;
    virtual void linkTempoChanged(float tempo) = 0;
    // The progress is a float, whereas precountLinkSync reports its beat as an int; both pass a
    // count second.
    virtual void precountProgressChanged(float progress, int count) = 0;
    virtual void midiInputSettingChanged(const std::string& trackKey) = 0;
    virtual void subSequenceChanged(const std::string& trackKey) = 0;
    virtual void projectLoaded() = 0;
    virtual void undoChanged() = 0;
    virtual void audioInputDeviceChanged() = 0;

    // Render-thread events.
    virtual void pluginParameterUpdated() noexcept = 0;
    // The render-thread events take plain ints, so making a call builds no string. Overrides must
    // be noexcept too, and an exception that escapes one ends the program.
    virtual void pluginParameterUpdated(int pluginId) noexcept = 0;
    virtual void macroParameterUpdated(int pluginId, int parameterIndex) noexcept = 0;
    virtual void macroProgramChanged(int pluginId, int programNumber) noexcept = 0;
    // `noteAndVelocity` is the note number times 256 plus the velocity.
    virtual void midiNoteOnProceeded(int pluginId, int noteAndVelocity) noexcept = 0;
    // Uses the same packing as the note-on: note 60 at velocity 100 arrives as 60 * 256 + 100 =
    // 15460, and dividing by 256 gives back 60 with a remainder of 100.
    virtual void midiNoteOffProceeded(int pluginId, int noteAndVelocity) noexcept = 0;
};

} // namespace velmar::pelk
