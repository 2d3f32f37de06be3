/*
 * Sets the interface through which a plug-in drives its engine and keeps the state common to
 * engine hosts. Derived classes must supply the process calls, GUI MIDI input, names and version;
 * many other operations default to doing nothing or to returning zero, false or an empty string.
 * Notices go out through Notify, which walks the counted listener array, while requests to the
 * plug-in go through the owner pointer. The two locks are handed out by reference, so the calling
 * code decides how long each is held.
 */
#pragma once

// Generic base of an engine host object: its owner, the editor listeners and their
// notices, the engine rate and block size, mode and page, and the two recursive locks
// (tone generator, effects) the render path and the editing operations share.

#include <cstdint>
#include <mutex>
#include <string>

#include "app/CQHSHostListener.h"
#include "app/CQHSHostOwner.h"

using PMode = int32_t;
using PPage = int32_t;

class CQHSHost {
public:
    explicit CQHSHost(CQHSHostOwner* owner);
    virtual ~CQHSHost();
    // A copy would share the owner and the raw listener array with its source, and the mutex
    // members cannot be copied in any case.
    CQHSHost(const CQHSHost&) = delete;
    CQHSHost& operator=(const CQHSHost&) = delete;

    virtual void VstProcess(float** in, float** out, int n) = 0;
    virtual void VstProcessReplacing(float** in, float** out, int n) = 0;
    virtual void MidiInFromOwner(unsigned char, unsigned char, unsigned char, int) {}
    virtual void MidiInFromGUI(unsigned char, unsigned char, unsigned char, int) = 0;
    virtual void MidiInProc(unsigned char, unsigned char, unsigned char, int) {}
    virtual void PostMidiIn(int, unsigned char, unsigned char, unsigned char, int) {}
    virtual void SetParameter(int, float, int) {}
    virtual void SetParameterAutomated(int index, float value, int offset);
    virtual float GetParameter(int) { return 0.0f; }
    virtual std::string GetParameterName(int) { return {}; }
    virtual std::string GetParameterDisplay(int) { return {}; }
    virtual void GetParameterLabel(int, char* text, int size);
    virtual bool BeginEdit(int index);
    virtual bool EndEdit(int index);
    virtual void SetProgram(int, int) {}
    virtual int GetProgram() { return 0; }
    virtual void SetProgramName(const char*) {}
    virtual std::string GetProgramName() { return {}; }
    virtual int GetChunk(void**, bool) { return 0; }
    virtual int SetChunk(void*, int, bool) { return 0; }
    virtual void Resume() {}
    virtual void Suspend() {}
    virtual float GetSampleRate() { return m_fSampleRate; }
    // Only stores the value; a derived class that must recompute anything for a new rate overrides
    // this.
    virtual void SetSampleRate(float rate) { m_fSampleRate = rate; }
    virtual int GetBlockSize() { return m_iBlockSize; }
    virtual void SetBlockSize(int n) { m_iBlockSize = n; }
    virtual void GetVendorName(char* text, int size) = 0;
    virtual void GetPluginName(char* text, int size) = 0;
    virtual int GetVersion() = 0;
    virtual void SetMode(PMode mode, bool force);
    virtual void PostSetMode(PMode newMode, PMode oldMode);
    // Refuses every mode by default, so a derived class has to override this to name the modes it
    // supports.
    virtual bool IsModeValid(PMode) { return false; }
    virtual void SetPage(PPage page, bool force);
    virtual void SetPageNoneAuthorized(PPage page, bool force);
    virtual void PostSetPage(PPage newPage, PPage oldPage);
    virtual PPage GetPage() { return m_iPage; }
    virtual bool IsPageValid(PPage) { return false; }
    virtual void OnPostSetMode(PMode, PMode) {}
    virtual void OnPostSetPage(PPage, PPage) {}

    PMode GetMode() const noexcept { return m_iMode; }
    CQHSHostOwner* GetOwner() const noexcept { return m_pOwner; }

    // False (list unchanged) when the array cannot grow.
    bool AddListener(CQHSHostListener* listener);
    bool RemoveListener(CQHSHostListener* listener);
    void RemoveAllListeners();
    int GetListenerCount() const noexcept { return m_iListenerNum; }

    // Delivers a notice to every listener, last registered first, on the calling thread.
    template <typename F> void Notify(F&& notice) {
        // With three listeners the indexes run 2, 1, 0. With none, i starts at -1 and the array,
        // which may still be null, is not touched.
        for (int i = m_iListenerNum - 1; i >= 0; --i)
            notice(*m_ppListeners[i]);
    }

    // Being recursive, the lock can be taken again by a thread that already holds it, so a locked
    // operation may call another that locks too; each lock needs its own unlock.
    std::recursive_mutex& ToneGeneratorLock() noexcept { return m_TGLock; }
    std::recursive_mutex& EffectLock() noexcept { return m_FxLock; }

    static int32_t sm_iRefCount;

private:
    // May be null, so code that reaches it through GetOwner tests it first, as GetAllData and
    // SetAllData do.
    CQHSHostOwner* m_pOwner = nullptr;
    CQHSHostListener** m_ppListeners = nullptr;
    int32_t m_iListenerNum = 0;
    float m_fSampleRate = 48000.0f;
    int32_t m_iBlockSize = 1024;
    // Private, so derived classes read it through GetMode and cannot assign it directly.
    PMode m_iMode = 0;
    PPage m_iPage = 0;
    std::recursive_mutex m_TGLock;
    std::recursive_mutex m_FxLock;
};
