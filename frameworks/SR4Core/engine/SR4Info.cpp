// Program names, author and comment, categories and their search, the chord-memory edit
// cycle, and the detailed physical value of program parameters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "effects/FxUtility.h"
#include "engine/SR4Strings.h"
#include "engine/SR4Vst.h"

namespace SR4 {

namespace {

// The field is zeroed in full first, so no bytes of a longer old text stay behind, and a null text
// leaves it empty. A text of limit characters or more gets no terminator from the copy itself,
// which is why the readers below use strnlen. The limit must not exceed the capacity, and text
// must not point into target because the memset would wipe it before the copy.
void copyBounded(char* target, size_t capacity, const char* text, size_t limit) {
    std::memset(target, 0, capacity);
    if (text)
        std::memcpy(target, text, strnlen(text, limit));
}

// The pattern must hold exactly one conversion for a double; output beyond 63 characters is cut by
// snprintf.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Takes seconds and drops decimals as the value grows: 12.5 gives "12.50s", 0.25 gives "250.0ms"
// and 0.05 gives "50.00ms". Below one millisecond the result is empty, which makes the caller show
// no detail, unless portamento is set.
std::string timeText(double t, bool portamento) {
    if (t >= 10.0)
        return format("%0.2fs", t);
    if (t >= 1.0)
        return format("%0.3fs", t);
    if (t >= 0.1)
        return format("%0.1fms", t * 1000.0);
    if (t >= 0.01)
        return format("%0.2fms", t * 1000.0);
    if (t >= 0.001 || portamento)
        return format("%0.3fms", t * 1000.0);
    return {};
}

// From 10 cents up one decimal is dropped: 35 gives "35.00cent" and 3.5 gives "3.500cent".
std::string centText(double c) {
    return format(c >= 10.0 ? "%0.2fcent" : "%0.3fcent", c);
}

std::string percentText(double p) {
    return format(p < 100.0 ? "%0.2f%%" : "%0.1f%%", p);
}

} // namespace

// The caller's buffer needs 18 bytes, 17 for the name and one for the terminator. On a false
// return the buffer is untouched.
bool CSR4Vst::GetProgramNameIndexed(int bank, int program, char* text, bool useEdit) const {
    if (!text || bank < 0 || bank > 3 || program < 0 || program > 127)
        return false;
    // The edit buffer stands in for a stored program only when the requested slot is the selected
    // one, so unsaved edits show up there and nowhere else.
    const bool edit = useEdit && bank == m_pAll->status.bank && program == curProgram;
    const char* name = edit ? m_pAll->editBuffer.name : m_pAll->banks[bank].programs[program].name;
    // A stored name may fill its 17 characters without a terminator, so the length is bounded here
    // and the terminator is added by hand.
    const size_t n = strnlen(name, 17);
    std::memcpy(text, name, n);
    text[n] = '\0';
    return true;
}

// Names that differ only after the 17th character count as equal and cause no write. After a write
// the modified state is worked out again by comparison, not simply switched on.
void CSR4Vst::SetProgramName(const char* name) {
    if (!name || std::strncmp(name, m_pAll->editBuffer.name, 17) == 0)
        return;
    copyBounded(m_pAll->editBuffer.name, sizeof m_pAll->editBuffer.name, name, 17);
    SetProgParamModified(!CompareEditBuffer());
}

// A null text clears the field, because copyBounded zeroes it before looking at the source.
void CSR4Vst::SetAuthor(const char* text) {
    copyBounded(m_pAll->editBuffer.author, sizeof m_pAll->editBuffer.author, text, 24);
}

void CSR4Vst::SetComment(const char* text) {
    copyBounded(m_pAll->editBuffer.comment, sizeof m_pAll->editBuffer.comment, text, 24);
}

// The buffer needs 25 bytes, as up to 24 characters are followed by a terminator.
void CSR4Vst::GetAuthor(char* text) const {
    if (!text)
        return;
    const size_t n = strnlen(m_pAll->editBuffer.author, 24);
    std::memcpy(text, m_pAll->editBuffer.author, n);
    text[n] = '\0';
}

void CSR4Vst::GetComment(char* text) const {
    if (!text)
        return;
    const size_t n = strnlen(m_pAll->editBuffer.comment, 24);
    std::memcpy(text, m_pAll->editBuffer.comment, n);
    text[n] = '\0';
}

// Uses the same choice between edit buffer and stored program as GetProgramNameIndexed. There is
// no result to test: with a bad index the buffer keeps its old content, so a caller should preset
// it. It needs 25 bytes.
void CSR4Vst::GetAuthorIndexed(int bank, int program, char* text, bool useEdit) const {
    if (!text || bank < 0 || bank > 3 || program < 0 || program > 127)
        return;
    const bool edit = useEdit && bank == m_pAll->status.bank && program == curProgram;
    const char* author = edit ? m_pAll->editBuffer.author : m_pAll->banks[bank].programs[program].author;
    const size_t n = strnlen(author, 24);
    std::memcpy(text, author, n);
    text[n] = '\0';
}

void CSR4Vst::GetCommentIndexed(int bank, int program, char* text, bool useEdit) const {
    if (!text || bank < 0 || bank > 3 || program < 0 || program > 127)
        return;
    const bool edit = useEdit && bank == m_pAll->status.bank && program == curProgram;
    const char* comment = edit ? m_pAll->editBuffer.comment : m_pAll->banks[bank].programs[program].comment;
    const size_t n = strnlen(comment, 24);
    std::memcpy(text, comment, n);
    text[n] = '\0';
}

// The pair -1, -1 selects the edit buffer; any other index outside the four banks of 128 programs
// yields -1.
int CSR4Vst::GetCategory(int bank, int program) const {
    if (bank == -1 && program == -1)
        return m_pAll->editBuffer.category;
    if (bank < 0 || bank > 3 || program < 0 || program > 127)
        return -1;
    return m_pAll->banks[bank].programs[program].category;
}

// A 16-character name may lack a terminator, so the string is built with an explicit length.
std::string CSR4Vst::GetCategoryName(int category) const {
    if (category < 0 || category > 15)
        return {};
    const char* name = m_pAll->global.categoryNames[category];
    return std::string(name, strnlen(name, 16));
}

// Unlike SetAuthor, a null text is refused here; an empty string is what clears a name.
void CSR4Vst::SetCategoryName(int category, const char* text) {
    if (category < 0 || category > 15 || !text)
        return;
    copyBounded(m_pAll->global.categoryNames[category], sizeof m_pAll->global.categoryNames[category], text, 16);
}

// The category looked for is that of the edit buffer, so an unsaved category change steers the
// search, while the candidates are judged by their stored category. The result is that of
// SetProgram, or false when no other program matches.
bool CSR4Vst::SearchNextProgByCategory() {
    const int category = m_pAll->editBuffer.category;
    const int bank = CSR4Params::NormalizeBank(m_pAll->status.bank);
    const int program = curProgram;
    // Every other program once, forward from the current one, wrapping through the banks.
    for (int step = 1; step < 4 * 128; ++step) {
        // Bank and program become one number from 0 to 511. From bank 3, program 127, step 1 gives
        // 512, which wraps to 0, so bank 0, program 0. Stopping at step 511 leaves out the current
        // program.
        const int flat = (bank * 128 + program + step) % (4 * 128);
        if (m_pAll->banks[flat / 128].programs[flat % 128].category == category)
            return SetProgram(flat / 128, flat % 128, false);
    }
    return false;
}

bool CSR4Vst::SearchPrevProgByCategory() {
    const int category = m_pAll->editBuffer.category;
    const int bank = CSR4Params::NormalizeBank(m_pAll->status.bank);
    const int program = curProgram;
    for (int step = 1; step < 4 * 128; ++step) {
        // The remainder of a negative number is negative in C++, so 512 is added and the remainder
        // taken again. From bank 0, program 0, step 1 gives -1, then 511, which is bank 3, program
        // 127.
        const int flat = ((bank * 128 + program - step) % (4 * 128) + 4 * 128) % (4 * 128);
        if (m_pAll->banks[flat / 128].programs[flat % 128].category == category)
            return SetProgram(flat / 128, flat % 128, false);
    }
    return false;
}

// The chord goes to the tone generator first and is then read back, so the edit buffer holds what
// the generator reports and not the raw input. Callers in this file pass 128 bytes, one velocity
// per note number.
void CSR4Vst::SetChordMemory(const void* chord) {
    if (!chord)
        return;
    m_pTG->SetChordMemory(static_cast<const char*>(chord));
    m_pTG->GetChordMemory(reinterpret_cast<char*>(m_pAll->editBuffer.chordMemory));
}

// Synchronizes before returning, so the call can change the edit buffer and the temporary copy.
// The pointer leads into the edit buffer itself, and later edits show through it.
const int8_t* CSR4Vst::GetChordMemory() {
    SynchronizeChordMemoryFromTG();
    return m_pAll->editBuffer.chordMemory;
}

// The tone generator is the source here. When its chord differs from the edit buffer, it also
// becomes the state that CancelChordMemory restores; when both agree, that restore point is left
// alone.
void CSR4Vst::SynchronizeChordMemoryFromTG() {
    int8_t chord[128];
    m_pTG->GetChordMemory(reinterpret_cast<char*>(chord));
    if (std::memcmp(chord, m_pAll->editBuffer.chordMemory, sizeof chord) != 0) {
        std::memcpy(m_aiTempChordMemory.data(), chord, sizeof chord);
        m_bChordMemoryEdited = true;
    }
    std::memcpy(m_pAll->editBuffer.chordMemory, chord, sizeof chord);
}

// Changes one note in both the edit buffer and the tone generator, where velocity 0 is accepted
// too. The temporary copy is not touched, so CancelChordMemory can still undo the edit.
void CSR4Vst::EditChordMemory(int note, int velocity) {
    if (note < 0 || note > 127 || velocity < 0 || velocity > 127)
        return;
    m_pAll->editBuffer.chordMemory[note] = int8_t(velocity);
    m_pTG->SetEditChordMemoryData(note, velocity);
    SetProgParamModified(!CompareEditBuffer());
}

// Makes the present chord the new restore point. The temporary copy is taken before
// SetChordMemory, which overwrites the edit buffer with the generator's answer.
void CSR4Vst::WriteChordMemory() {
    std::memcpy(m_aiTempChordMemory.data(), m_pAll->editBuffer.chordMemory, 128);
    m_bChordMemoryEdited = true;
    SetChordMemory(m_pAll->editBuffer.chordMemory);
    SetProgParamModified(!CompareEditBuffer());
}

void CSR4Vst::CancelChordMemory() {
    // With no restore point noted since the last ClearTempChordMemory, the chord of the saved
    // program is used instead.
    const int8_t* source = m_bChordMemoryEdited ? m_aiTempChordMemory.data() : m_pAll->savedProgram.chordMemory;
    std::memmove(m_pAll->editBuffer.chordMemory, source, 128);
    SetChordMemory(m_pAll->editBuffer.chordMemory);
    SetProgParamModified(!CompareEditBuffer());
}

void CSR4Vst::LoadChordMemoryTemplate(int index) {
    // Entries are MIDI note numbers: 60, 64, 67 is a major triad on middle C. The table is built
    // once, on the first call.
    static const std::vector<int> kTemplates[16] = {
        {60, 64, 67},         {60, 64, 67, 69},         {60, 64, 67, 70},         {60, 64, 67, 71},
        {60, 63, 67},         {60, 63, 67, 69},         {60, 63, 67, 70},         {60, 63, 66},
        {60, 64, 68},         {60, 65, 67},             {60, 65, 67, 70},         {60, 64, 67, 71, 74},
        {60, 63, 67, 70, 74}, {48, 58, 62, 65, 69, 74}, {48, 55, 62, 63, 70, 77}, {24, 36, 48, 60, 72, 84, 96, 108}};
    if (index < 0 || index > 15)
        return;
    // Starting from all zeros means the template replaces the former chord and does not add to it;
    // template 0 sets notes 60, 64 and 67 to 127 and leaves the other 125 at 0.
    int8_t chord[128] = {};
    for (int note : kTemplates[index])
        chord[note] = 127;
    SetChordMemory(chord);
    SynchronizeEffects();
    RefreshAllParameters(false);
}

// Dropping the flag sends a later CancelChordMemory back to the saved program.
void CSR4Vst::ClearTempChordMemory() {
    m_bChordMemoryEdited = false;
    if (m_pAll->general[8] != 0)
        SetGeneralParameter(8, 0, true);
    m_aiTempChordMemory.fill(0);
}

// Returns the text in brackets with a leading space, ready to append to a plain value display.
// Rows without a physical unit, and values that have none to show, give an empty string with no
// brackets.
std::string CSR4Vst::GetProgParameterDisplayDetail(int index) const {
    if (index < 0 || index > 108)
        return {};
    const double a = m_pAll->editBuffer.params[index];
    std::string text;
    switch (index) {
    case 3:
    case 7:
    case 11:
    case 15:
    case 23:
    case 94:
    case 96: {
        // The logarithm of zero has no finite value, so silence gets its own text.
        if (a <= 0.0) {
            text = "-oo";
            break;
        }
        // The parameter is squared before conversion: 0.5 gives 0.25 and "-12.0dB", 1.0 gives
        // "0.00dB". Decimals shrink as the level falls, to none from -100 dB down.
        const double level = 20.0 * std::log10(a * a);
        text = format(level <= -100.0 ? "%0.0fdB" : (level < -9.99 ? "%0.1fdB" : "%0.2fdB"), level);
        break;
    }
    case 16:
        // The portamento flag keeps the shortest time visible: at 0 the text is "0.000ms" where
        // other rows would show nothing. At 1.0 it is "4.716s".
        text = timeText((2000000.0 * a * a + 0.001) * 2.56e-7 * 9.2103405, true);
        break;
    case 17:
        text = centText(35.0 * a);
        break;
    case 19:
    case 40:
        text = a > 0.0 ? "+-" : "+";
        break;
    case 21:
        text = percentText(50.0 * a + 50.0);
        break;
    case 22:
        text = percentText(100.0 * a);
        break;
    case 24: {
        // The range is 64 semitones either side of the middle: 0.5 gives "523.25Hz" and 0 gives
        // "12.978Hz". The top value is tested before the 10 kHz branch, so it reads "21.1kHz" with
        // one decimal.
        const double f = 523.2511306011972 * std::pow(2.0, (a - 0.5) * 128.0 / 12.0);
        if (a >= 1.0)
            text = format("%0.1fkHz", f / 1000.0);
        else if (f >= 10000.0)
            text = format("%0.2fkHz", f / 1000.0);
        else if (f >= 1000.0)
            text = format("%0.3fkHz", f / 1000.0);
        else
            text = format(f >= 100.0 ? "%0.2fHz" : "%0.3fHz", f);
        break;
    }
    case 28:
    case 32:
        // The fourth power gives fine steps at short times: 0.5 gives "1.192s". The added 0.001
        // keeps a value of 0 at "1.000ms", just inside the range that timeText prints.
        text = timeText(13.0 * 1.4663371 * a * a * a * a + 0.001, false);
        break;
    case 29:
    case 31:
    case 33:
    case 35:
        text = timeText(25.0 * 4.6051702 * a * a * a * a + 0.001, false);
        break;
    case 44:
    case 50: {
        const double f = 0.5 * 199.9 * a * a * a + 0.01;
        text = format(f >= 100.0 ? "%0.1fHz" : (f >= 10.0 ? "%0.2fHz" : "%0.3fHz"), f);
        break;
    }
    case 90:
        text = centText(50.0 * a);
        break;
    default:
        if (index >= 80 && index <= 87) {
            // Rows 80 to 87 are amounts whose destination sits eight rows earlier, so row 80 reads
            // row 72. Only destinations 1 to 6 are shown in semitones.
            const int destination =
                CSR4Params::ConvertFloatToIntValue(kKindProgram, index - 8, m_pAll->editBuffer.params[index - 8]);
            if (destination >= 1 && destination <= 6) {
                // The middle position 0.5 is zero and 0.75 gives "+24.00semi". The sign is printed
                // apart from the padded number, so -3 reads "- 3.00semi" and the digits stay
                // aligned.
                const double s = 96.0 * a - 48.0;
                text = s >= 0.0 ? format("+%5.2fsemi", s) : format("-%5.2fsemi", -s);
            }
        }
        break;
    }
    return text.empty() ? text : " (" + text + ")";
}

namespace {

// Entry i of the value list of a global, host or editor row; empty for rows without a list
// and for entries past its end.
std::string GlobalListEntry(int kind, int index, int i) {
    static const char* const kScaleTypes[16] = {
        "Equal Temperament", "Equal Temp Random", "Pure Major",     "Pure Minor",     "User Scale 1",
        "User Scale 2",      "User Scale 3",      "User Scale 4",   "User Scale 5",   "User Scale 6",
        "User Scale 7",      "User Scale 8",      "User Scale 9",   "User Scale 10",  "User Scale 11",
        "User Scale 12"};
    static const char* const kKeys[12] = {"C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B "};
    static const char* const kEnable[2] = {"DISABLE", "ENABLE"};
    static const char* const kPolarity[2] = {"+", "+-"};
    static const char* const kOutputGain[4] = {"-12dB", "-6dB", "0dB", "+6dB"};
    // An index outside the chosen list gives an empty string, so callers may probe values without
    // knowing the list length.
    auto pick = [i](const auto& list) -> std::string {
        return i >= 0 && i < int(std::size(list)) ? list[i] : "";
    };
    if (kind == kKindHost)
        return index <= 2 ? pick(kEnable) : "";
    if (kind == kKindEditor)
        return index <= 3 ? pick(kEnable) : "";
    if (kind != kKindGlobal)
        return {};
    if (index == 1)
        return pick(kScaleTypes);
    if (index == 2)
        return pick(kKeys);
    if (index >= 3 && index <= 5)
        return pick(kEnable);
    // The four MIDI source rows list "No Assign" (controller -1) and then controllers 0..95.
    if (index >= 6 && index <= 9)
        return i >= 0 && i <= 96 ? CSR4Strings::CCLongName(i == 0 ? 127 : i - 1) : "";
    if (index >= 10 && index <= 13)
        return pick(kPolarity);
    if (index == 14)
        return pick(kOutputGain);
    return {};
}

} // namespace

std::string CSR4Vst::GetGlobalParameterDisplay(int kind, int index) const {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return {};
    const tagSR4GlobalParam& g = m_pAll->global;
    switch (kind) {
    case kKindGlobal: {
        const auto* d = CSR4Params::GetParamDesc(kind, index);
        const float x = g.params[index];
        // Row 0 is continuous and is scaled between its described limits; the other rows are
        // turned into a position in a value list.
        if (index == 0)
            return format("%2.2f", double(Q7240::CParameter::Convert(x, d->min, d->max)));
        if (d->numValues <= 0)
            return {};
        return GlobalListEntry(kind, index, Q7240::CParameter::QuantizeToInt(x, d->numValues, 0));
    }
    case kKindTune: {
        const int v = int(GetGlobalParameter(kKindTune, index, true));
        char text[16];
        // The sign is written separately so that the number keeps two places: -5 reads "- 5" and
        // 12 reads "+12".
        std::snprintf(text, sizeof text, "%s%2d", v < 0 ? "-" : "+", v < 0 ? -v : v);
        return text;
    }
    case kKindHost:
    case kKindEditor: {
        const uint8_t* bytes = kind == kKindHost ? g.host : g.editor;
        // Any nonzero byte counts as enabled. Passing row 0 picks the on/off list whatever the
        // index.
        return GlobalListEntry(kind, 0, bytes[index > 7 ? 0 : index] ? 1 : 0);
    }
    case kKindCategoryName:
        return GetCategoryName(index);
    default:
        return {};
    }
}

// Names the value passed in, not the one currently set, so a menu can be filled without changing
// the parameter.
std::string CSR4Vst::GetParameterString(int kind, int index, int value) const {
    if (!CSR4Params::IsIndexInRange(kind, index))
        return {};
    if (kind == kKindProgram) {
        // The texts of program rows can depend on the controllers assigned to the four patch MIDI
        // sources, so these are collected from consecutive global rows first.
        int cc[4];
        for (int k = 0; k < 4; ++k)
            cc[k] = int(GetGlobalParameter(kKindGlobal, kPatchMidi1CC + k, true));
        return CSR4Strings::ProgShortString(index, value, cc);
    }
    if (kind == kKindMisc) {
        if (index == 0)
            return value == 0 ? "A (1-4)" : (value == 1 ? "B (5-8)" : "");
        if (index == 1)
            return value >= 0 && value <= 91 ? CSR4Strings::AuditionRiffName(value) : "";
        if (index == 2) {
            // "Audition Transpose" lists the 49 semitone names of "VCO 1 Semitone" (row 2).
            const char* name = CSR4Strings::ProgValueName(2, value);
            return name ? name : "";
        }
        return {};
    }
    if (kind >= kKindGlobal && kind <= kKindEditor)
        return GlobalListEntry(kind, index, value);
    return {};
}

// The range tests rely on the order of the kind constants; a kind added between these bounds is
// routed here without further change.
std::string CSR4Vst::GetParameterDisplay(int kind, int index) const {
    if (kind >= kKindProgram && kind <= kKindMisc)
        return GetProgParameterDisplay(kind, index);
    if (kind >= kKindGlobal && kind <= kKindCategoryName)
        return GetGlobalParameterDisplay(kind, index);
    return {};
}

// The buffer needs at least 8 bytes, since a bad index clears that many. Effect kinds are answered
// by the effect itself, and the slot number is the kind minus one.
void CSR4Vst::GetParameterLabel(int kind, int index, char* text) {
    if (!text)
        return;
    if (!CSR4Params::IsIndexInRange(kind, index)) {
        std::memset(text, 0, 8);
        return;
    }
    if (kind == kKindFx1 || kind == kKindFx2) {
        Effect(kind - 1)->getParameterLabel(index, text);
        return;
    }
    const auto* d = CSR4Params::GetParamDesc(kind, index);
    // A row without a description gets an empty label, and stopping at 7 characters leaves room
    // for the terminator.
    const size_t n = d ? strnlen(d->label, 7) : 0;
    if (n > 0)
        std::memcpy(text, d->label, n);
    text[n] = '\0';
}

} // namespace SR4
