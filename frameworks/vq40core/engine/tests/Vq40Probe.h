// The engine with its internal state opened for the tests.
#pragma once

#include <vector>

#include "engine/CVq40Dsp.h"

class Vq40Probe : public CVq40Dsp {
public:
    explicit Vq40Probe(float fs = 44100.0f, int numPoly = 1) : CVq40Dsp(fs, numPoly) {}

    using CVq40Dsp::BlockRunning;
    using CVq40Dsp::CvToSemitones;
    using CVq40Dsp::kSmSustain;
    using CVq40Dsp::m_active;
    using CVq40Dsp::m_analogMixer;
    using CVq40Dsp::m_block;
    using CVq40Dsp::m_eg1AttackTbl;
    using CVq40Dsp::m_fade;
    using CVq40Dsp::m_fadeFixed;
    using CVq40Dsp::m_fbCoefTbl;
    using CVq40Dsp::m_fineTbl;
    using CVq40Dsp::m_hpfCoefTbl;
    using CVq40Dsp::m_inc1;
    using CVq40Dsp::m_inc2;
    using CVq40Dsp::m_keyLed;
    using CVq40Dsp::m_levelTbl;
    using CVq40Dsp::m_lpfPoleTbl;
    using CVq40Dsp::m_masterLevel;
    using CVq40Dsp::m_mgA;
    using CVq40Dsp::m_mgB;
    using CVq40Dsp::m_mgLed;
    using CVq40Dsp::m_mgPhase;
    using CVq40Dsp::m_mgSyncInc;
    using CVq40Dsp::m_mixOut;
    using CVq40Dsp::m_multipleTrigger;
    using CVq40Dsp::m_mute;
    using CVq40Dsp::m_noteInc;
    using CVq40Dsp::m_numPoly;
    using CVq40Dsp::m_pending;
    using CVq40Dsp::m_row1;
    using CVq40Dsp::m_smooth;
    using CVq40Dsp::m_syncPeriod;
    using CVq40Dsp::m_triggerOut;
    using CVq40Dsp::m_vcaGain;
    using CVq40Dsp::m_vcaInc;
    using CVq40Dsp::m_vco1Kernel;
    using CVq40Dsp::m_vco1Kernels;
    using CVq40Dsp::m_voicesInUse;
    using CVq40Dsp::m_voltage;
    using CVq40Dsp::MIXER;
    using CVq40Dsp::SourcePointer;
    using CVq40Dsp::VCA;

    VOICE_PARAM& voice() { return *m_block[0]; }

    // Renders through the float path into fresh buffers.
    std::vector<float> render(int frames, std::vector<float>* right = nullptr) {
        std::vector<float> l(frames), r(frames);
        float* outs[2] = {l.data(), r.data()};
        Process(nullptr, outs, frames);
        if (right)
            *right = r;
        return l;
    }
    // The same through the 16-bit path.
    std::vector<short> renderShort(int frames) {
        std::vector<short> l(frames), r(frames);
        short* outs[2] = {l.data(), r.data()};
        ProcessReplacing(nullptr, outs, frames);
        return l;
    }
};
