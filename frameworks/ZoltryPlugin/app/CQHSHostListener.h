#pragma once

// An editor object that hears the host's notices. The host calls these in the order
// given (by position); every notice defaults to nothing, so a listener overrides only
// the ones it shows.

#include <string>

class CQHSHostListener {
public:
    virtual ~CQHSHostListener() = default;
    virtual void OnHostReserved2() {}
    virtual void OnModeChanged(int /*newMode*/, int /*oldMode*/) {}
    virtual void OnPageChanged(int /*newPage*/, int /*oldPage*/) {}
    virtual void OnAllDataLoaded() {}
    virtual void OnGlobalParameterChanged(int, int, int, int) {}
    virtual void OnHostReserved7() {}
    virtual void OnNoteOn(int /*note*/, int /*velocity*/) {}
    virtual void OnNoteOff(int /*note*/, int /*velocity*/) {}
    virtual void OnAllSoundOff() {}
    virtual void OnAllNotesOff() {}
    virtual void OnControlChange(int /*controller*/, int /*value*/) {}
    virtual void OnModulationWheel(int /*controller*/, int /*value*/) {}
    virtual void OnPitchBend(int /*data1*/, int /*data2*/) {}
    virtual void OnHostReserved15() {}
    virtual void OnHostReserved16() {}
    virtual void OnHostReserved17() {}
    virtual void OnHostReserved18() {}
    virtual void OnCombinationNameChanged(const std::string&) {}
    virtual void OnDrumEditKeyboardChase(int /*part*/, bool /*on*/) {}
    virtual void OnCurrentMasterEffect(int) {}
    virtual void OnCurrentInsertEffect(int) {}
    virtual void OnEasyEditFilter(int /*part*/, int /*number*/) {}
    virtual void OnEasyEditFilterEG(int /*part*/, int /*number*/) {}
    virtual void OnEasyEditAmpEG(int /*part*/, int /*number*/) {}
    virtual void OnHostReserved26() {}
    virtual void OnEverythingCleared() {}
    virtual void OnPartCleared(int /*part*/) {}
    virtual void OnSysExImported(int, int) {}
    virtual void OnTimbreSwitched(int /*part*/) {}
    virtual void OnTrackParameterChanged(int /*part*/, int /*id*/) {}
    virtual void OnProgramParameterChanged(int /*part*/, int /*id*/) {}
    virtual void OnMasterFxRoutingChanged(int, int) {}
    virtual void OnMasterFxParameterChanged(int, int, int) {}
    virtual void OnInsertFxRoutingChanged(int /*part*/, int /*row*/) {}
    virtual void OnInsertFxParameterChanged(int /*part*/, int /*effect*/, int /*parameter*/) {}
    virtual void OnTrackProgramNameChanged(int /*part*/, const std::string&) {}
    virtual void OnCurrentTrackChanged(int, int, int) {}
    virtual void OnDrumKitNameChanged(int /*kit*/, const std::string&) {}
    virtual void OnHostReserved40() {}
    virtual void OnCombinationLoaded(int /*bank*/, int /*number*/) {}
    virtual void OnCombinationNameForDisplay(int /*part*/, const std::string&) {}
    virtual void OnHostReserved43() {}
    virtual void OnProgramLoaded(int /*part*/, int /*bank*/, int /*number*/) {}
    virtual void OnProgramNameForDisplay(int /*part*/, const std::string&) {}
    virtual void OnHostReserved46() {}
    virtual void OnMultisound1Loaded(int /*part*/, const std::string&) {}
    virtual void OnMultisound2Loaded(int /*part*/, const std::string&) {}
    virtual void OnDrumSoundLoaded(int /*part*/, int /*index*/, const std::string&) {}
    virtual void OnMidiMessageReceived(unsigned /*message*/) {}
    virtual void OnKeyZoneNoteOn(int /*part*/, int /*note*/) {}
    virtual void OnKeyZoneNoteOff(int /*part*/, int /*note*/) {}
    virtual void OnVelocityZoneNoteOn(int /*part*/, int /*velocity*/) {}
    virtual void OnVelocityZoneNoteOff(int /*part*/, int /*velocity*/) {}
    virtual void OnTrackControlAssignChanged(bool, int, int) {}
    virtual void OnBrowserLayerType(int, int) {}
    virtual void OnBrowserDataType(int, int) {}
    virtual void OnPreviewSolo(bool) {}
    virtual void OnKeyWindowTopNote(int, int) {}
    virtual void OnKeyWindowBottomNote(int, int) {}
    virtual void OnVelocityWindowTop(int, int) {}
    virtual void OnVelocityWindowBottom(int, int) {}
    virtual void OnFilter1KeyTrackCentre(int, int) {}
    virtual void OnFilter2KeyTrackCentre(int, int) {}
    virtual void OnAmp1KeyTrackCentre(int, int) {}
    virtual void OnAmp2KeyTrackCentre(int, int) {}
};
