#pragma once

// The small query-and-load interface the hosting extension's editor uses to browse and
// pick sounds; every answer is read from the host object at the time of the call, and
// without a host object the queries answer 0 or empty.

#include <string>

namespace velmar::q9app {
class CQ9Host;
class CQ9Vst;
} // namespace velmar::q9app

namespace velmar::q9plugin {

class ZoltryHost {
public:
    explicit ZoltryHost(q9app::CQ9Vst* vst) : m_pVst(vst) {}

    int GetNumProgsInBank(int bank) const;
    std::string GetProgNameInBank(int bank, int index) const;
    // Clamps in place: the bank to 0..41, then the program to the bank's count.
    void ClipProgramIndex(int* bank, int* program) const;
    void LoadProgram(int part, int bank, int program, bool flag);
    int GetProgInst(int bank, int index) const;
    int GetIFxRoutingParameter(int part, int row, int sub, void* data) const;
    // True while the factory preset images are missing.
    bool IsDspLocked() const;
    int GetProgBank(int part) const;
    int GetProgNum(int part) const;
    int GetProgramParameter(int part, int id, int index, void* data) const;
    bool GetProgramNameIndexed(int category, int index, std::string& name) const;
    void SetCurDrumSampleIndex(int part, int index);
    int GetCurDrumSampleIndex(int part) const;
    int GetDrumSoundBank(int part) const;
    int GetDrumSoundNum(int part) const;
    int GetDrumSoundInst(int bank, int index) const;

private:
    q9app::CQ9Host* Host_() const noexcept;

    q9app::CQ9Vst* m_pVst = nullptr;
};

} // namespace velmar::q9plugin
