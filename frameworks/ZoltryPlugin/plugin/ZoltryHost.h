#pragma once

// The small query-and-load interface the hosting extension's editor uses to browse and
// pick sounds; every answer is read from the host object at the time of the call.

namespace velmar::q9app {
class CQ9Vst;
}

namespace velmar::q9plugin {

class ZoltryHost {
public:
    explicit ZoltryHost(q9app::CQ9Vst* vst) : m_pVst(vst) {}

    int GetNumProgsInBank(int bank) const;
    // Clamps in place: the bank to 0..41, then the program to the bank's count.
    void ClipProgramIndex(int* bank, int* program) const;
    void LoadProgram(int part, int bank, int program, bool flag);
    // True while the factory preset images are missing.
    bool IsDspLocked() const;

private:
    q9app::CQ9Vst* m_pVst = nullptr;
};

} // namespace velmar::q9plugin
