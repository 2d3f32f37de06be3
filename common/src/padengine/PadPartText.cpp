/*
 * Turns the stored values of a part into display strings, choosing the format by field number.
 * padPartText picks the case and leaves number formatting to streamText for floats and the length,
 * and to fixedText for values kept in hundredths or tenths. It keeps no state, and an unknown
 * field number gives an empty string.
 */
#include "padengine/PadPartText.h"

#include <cstdio>
#include <sstream>

#include "padengine/PadPartFields.h"

namespace velmar::sorvik::plugin::corvo {

namespace {

std::string streamText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The buffer holds every scaled 32-bit field: the longest text, such as -21474836.48, takes 12
// characters.
std::string fixedText(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

std::string padPartText(int field, const PadPartValues& v, int sends) {
    switch (field) {
    case kSample:
        return std::to_string(v.sample);
    case kMute:
        return v.mute == 1 ? "On" : v.mute == 0 ? "Off" : "";
    case kTrigMode:
        return v.trigMode == 0 ? "One-Shot" : v.trigMode == 1 ? "Gate" : "";
    case kRepeatType:
        return v.repeat == 0 ? "Off" : std::to_string(v.repeat);
    case kExAssign:
        return v.exAssign == 0 ? "Off" : std::to_string(v.exAssign);
    case kDirection:
        return v.direction == 0 ? "Forward" : v.direction == 1 ? "Backward" : "";
    case kStart:
        return streamText(v.start);
    case kEnd:
        return streamText(v.end);
    case kLength:
        return streamText(float(v.length));
    case kTranspose:
        // Hundredths become units: 1250 gives +12.50, and -50 gives -0.50, whose minus sign comes
        // from the number itself.
        return (v.transpose > 0 ? "+" : "") + fixedText(v.transpose / 100.0, 2);
    case kTune:
        return padSignedText(v.tune);
    case kAttack:
        // Tenths of a millisecond become milliseconds: 15 gives 1.5.
        return fixedText(v.attack * 0.1, 1);
    case kHold:
        return fixedText(v.hold * 0.1, 1);
    case kDecay:
        return fixedText(v.decay * 0.1, 1);
    case kRelease:
        return fixedText(v.release * 0.1, 1);
    case kSustain:
        return std::to_string(v.sustain);
    case kLevel:
        return std::to_string(v.level);
    case kPan:
        return std::to_string(v.pan);
    case kSend:
        return v.send == 0 ? "Bypass" : "MFX" + (sends > 1 ? std::to_string(v.send) : std::string());
    default:
        return {};
    }
}

} // namespace velmar::sorvik::plugin::corvo
