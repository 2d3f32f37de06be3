/*
 * Runs a mono cabinet whose sound comes from the data handed to SetUpModel. Parameters arrive
 * normalised, are kept as integers or floats in their descriptions' own ranges, and become filter
 * coefficients that go to ram_ through AddEventFloat. ProcessReplacing reads those coefficients
 * for every sample and keeps its signal memory in ram_, ring_ and history_. SetUpModel has to come
 * before parameter or audio calls, because until then the descriptions and taps are all zero.
 */
#include "models/CQRFXCabVst.h"

#include "models/ModelKernels.h"
#include "plugin/CParameter.h"

namespace velmar::tallock::cabinet {

CQRFXCabVst::CQRFXCabVst(audioMasterCallback audioMaster) : CQRFXVst(audioMaster) {
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(size_t(kHeadWords) + 100);
    InitializeCabCommonRam();
}

void CQRFXCabVst::InitializeCabCommonRam() {
    ring_.fill(0.0f);
}

// The order matters. The fresh Ram wipes image, coefficients and filter state, so the image goes
// in after it, and the descriptions must be in place before the defaults, which SetParameter maps
// through them.
void CQRFXCabVst::SetUpModel(const CabImage& image, std::span<const CQRFXParamDesc, kParameters> descriptions,
                             const float* taps) {
    ram_ = Ram{};
    ram_.image = image;
    for (int i = 0; i < kParameters; ++i)
        desc_[i] = descriptions[size_t(i)];
    for (int i = 0; i < kTaps; ++i)
        taps_[i] = taps[i];
    for (float& h : history_)
        h = 0.0f;
    historyPos_ = 0;
    SetSampleRate(getSampleRate());
    // SetParameter expects a normalised value, so each default is normalised here and converted
    // back there. A band is computed three times in this loop and has its final coefficients only
    // after its third parameter.
    for (int i = 0; i < kParameters; ++i)
        SetParameter(i, CParameter::Regulate(desc_[i].defaultValue, desc_[i].minimum, desc_[i].maximum), 0);
}

void CQRFXCabVst::SetParameter(int index, float x, int sampleOffset) {
    if (OutOfRange(index))
        return;
    const CQRFXParamDesc& d = desc_[index];
    if (IsInteger(index))
        ival_[index] = CParameter::QuantizeToInt(x, d.steps, int(d.minimum));
    else
        fval_[index] = CParameter::Convert(x, d.minimum, d.maximum);
    SEQCoefficients c;
    if (index == 0) {
        CalculateHpfCoeffs(float(ival_[0]), &c);
        AddEventFloat(sampleOffset, &ram_.hpf.b0, c.b0);
        AddEventFloat(sampleOffset, &ram_.hpf.b1, c.b1);
        AddEventFloat(sampleOffset, &ram_.hpf.a1, c.a1);
        return;
    }
    // Parameters 1 to 12 form four bands of three. Index 8 gives band 2 and first 7, so values 7,
    // 8 and 9 are all used again, whichever of them changed.
    const int band = (index - 1) / 3, first = 1 + 3 * band;
    CalculatePEqCoeffs(float(ival_[first]), fval_[first + 1], fval_[first + 2], &c);
    SEQCoefficients& s = ram_.bands[band];
    AddEventFloat(sampleOffset, &s.b0, c.b0);
    AddEventFloat(sampleOffset, &s.b1, c.b1);
    AddEventFloat(sampleOffset, &s.b2, c.b2);
    AddEventFloat(sampleOffset, &s.a1, c.a1);
    AddEventFloat(sampleOffset, &s.a2, c.a2);
}

float CQRFXCabVst::GetParameter(int index) {
    if (OutOfRange(index))
        return 0.0f;
    const CQRFXParamDesc& d = desc_[index];
    if (IsInteger(index))
        return CParameter::RegulateFromInt(ival_[index], d.steps, int(d.minimum));
    return CParameter::Regulate(fval_[index], d.minimum, d.maximum);
}

void CQRFXCabVst::SetParameterFromGui(int index, float value) {
    if (OutOfRange(index))
        return;
    SetParameter(index, CParameter::Regulate(value, desc_[index].minimum, desc_[index].maximum), 0);
}

void CQRFXCabVst::GetParameterFromGui(int index, float* out) {
    if (OutOfRange(index))
        return;
    *out = CParameter::Convert(GetParameter(index), desc_[index].minimum, desc_[index].maximum);
}

void CQRFXCabVst::GetParameterDescription(int index, int field, void* out) {
    if (OutOfRange(index) || field < 0 || field > 7)
        return;
    CopyDescriptionField(desc_[index], field, out);
}

// A group other than 0 or 1 leaves out untouched.
void CQRFXCabVst::GetNumParameters(int group, int* out) {
    if (group == 0)
        *out = 0;
    if (group == 1)
        *out = kParameters;
}

std::string CQRFXCabVst::GetParameterName(int index) {
    return OutOfRange(index) ? std::string() : std::string(desc_[index].name);
}

std::string CQRFXCabVst::GetParameterLabel(int index) {
    return OutOfRange(index) ? std::string() : std::string(desc_[index].label);
}

std::string CQRFXCabVst::GetParameterDisplay(int index) {
    if (OutOfRange(index))
        return {};
    if (IsInteger(index))
        return Format("%d", ival_[index]);
    return Format("%f", double(fval_[index]));
}

std::string CQRFXCabVst::GetParameterString(int index) {
    if (OutOfRange(index))
        return {};
    return GetParameterDisplay(index) + desc_[index].label;
}

// The image, coefficients and parameter values stay, so no parameter has to be sent again
// afterwards.
void CQRFXCabVst::ClearDspRam() {
    for (float& v : ram_.state)
        v = 0.0f;
    ram_.hpfX1 = 0.0f;
    ram_.prevResponse = 0.0f;
    ram_.counter = 0;
    ring_.fill(0.0f);
}

void CQRFXCabVst::ProcessReplacing(float** inputs, float** outputs, int frames) {
    if (frames < 1)
        return;
    Ram& r = ram_;
    float* st = r.state;
    const uint32_t m = r.mask;
    for (int i = 0; i < frames; ++i) {
        const float x = GuardInput(inputs[0][i]);
        const uint32_t w = r.counter;
        // The ring receives the previous sample's response, so a tap delay of 100 yields the
        // response from 101 samples ago. Counter and delays are unsigned, and the mask keeps the
        // index valid when the subtraction wraps.
        ring_[w & m] = r.prevResponse;
        const float t1 = ring_[(w - uint32_t(r.image.tap1Delay)) & m];
        // The two delays add up, and their sum must not exceed 1023, the oldest entry the ring
        // holds.
        const float t2 = ring_[(w - uint32_t(r.image.tap1Delay) - uint32_t(r.image.tap2Delay)) & m];

        // The response: the scaled input joins the history window, newest first.
        const float u = x * r.image.inputGain;
        // Each input is stored twice, 20 places apart, so the 20 values from historyPos_ on are
        // contiguous. At position 19 the copies go to 19 and 39, and the window is 19 to 38.
        history_[historyPos_] = u;
        history_[historyPos_ + kTaps] = u;
        const float y = Limit(kernels::Dot(taps_, history_ + historyPos_, kTaps / 4));
        historyPos_ = historyPos_ == 0 ? kTaps - 1 : historyPos_ - 1;
        r.prevResponse = y;

        const float d = Limit(y + r.image.tap1Gain * t1 + r.image.tap2Gain * t2);
        // st[0] still holds the last high-pass output here; the first pass of the loop below
        // replaces it with p. Feedback terms are added, so a1 carries its own sign.
        const float p = Limit(r.hpf.b0 * d + r.hpf.b1 * r.hpfX1 + r.hpf.a1 * st[0]);
        r.hpfX1 = d;
        // Four sections in a chain: each section's two last outputs are the next one's inputs.
        float x1 = p;
        for (int k = 0; k < 4; ++k) {
            const SEQCoefficients& c = r.bands[k];
            float* m = st + 2 * k;
            // m[2] and m[3] are this section's last two outputs. They must be read before the next
            // pass shifts them as its inputs.
            const float o = Limit(c.b0 * x1 + c.b1 * m[0] + c.b2 * m[1] + c.a1 * m[2] + c.a2 * m[3]);
            m[1] = m[0];
            m[0] = x1;
            x1 = o;
        }
        // No section follows the fourth one to shift its outputs, so that is done here.
        st[9] = st[8];
        st[8] = x1;
        const float o3 = x1;
        outputs[0][i] = Limit(16.0f * o3);
        r.counter = w + 1;
    }
}

} // namespace velmar::tallock::cabinet
