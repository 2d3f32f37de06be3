/*
 * Keeps one object per scale type and turns the chosen one into the note and chord tables that the
 * lookups read. A new type or step count rebuilds the tables through RefreshScaleNotes before the
 * listener is told. A key change needs no rebuild, because GetNote and GetSorvikChord add the key
 * on each call. Octave position and range are only stored here; the lookups take their octave as
 * an argument.
 */
#include "scale/ScaleHost.h"

#include "scale/ChordScale.h"
#include "scale/ChromaticScale.h"
#include "scale/DiatonicScale.h"
#include "scale/RagaScale.h"
#include "scale/UlmarChordScale.h"

#include <algorithm>

namespace scale {

namespace {

template <typename... Scales> std::array<std::unique_ptr<ScaleConcept>, sizeof...(Scales)> makeScales() {
    return {std::make_unique<Scales>()...};
}

// One object per scale type, in scale-type order.
std::array<std::unique_ptr<ScaleConcept>, kScaleTypeCount> createScales() {
    // The array is as long as this list, so a list without exactly 51 types does not compile.
    // Order is not checked: a misplaced scale compiles and answers for another type.
    return makeScales<ChromaticScale, IonianScale, DorianScale, PhrygianScale, LydianScale, MixolydianScale,
                      AeolianScale, LocrianScale, HarmonicMinorScale, MelodicMinorScale, MajorBluesScale,
                      MinorBluesScale, DiminishScale, CombinationDiminishScale, MajorPentatonicScale,
                      MinorPentatonicScale, RagaBhairavScale, RagaGamanasramaScale, RagaTodiScale,
                      ArabicScale, SpanishScale, GypsyScale, EgyptianScale, HawaiianScale,
                      BaliIslandPelogScale, JapaneseScale, RyukyuScale, ChineseScale, BassLineScale,
                      WholeToneScale, Minor3rdScale, Major3rdScale, Interval4thScale, Interval5thScale,
                      OctaveScale, UlmarMajor1Scale, UlmarMajor2Scale, UlmarMajor3Scale, UlmarMajor4Scale,
                      UlmarMajor5Scale, UlmarMajor6Scale, UlmarMajor7Scale, UlmarMajor8Scale,
                      UlmarMinor1Scale, UlmarMinor2Scale, UlmarMinor3Scale, UlmarMinor4Scale,
                      UlmarMinor5Scale, UlmarMinor6Scale, UlmarMinor7Scale, UlmarMinor8Scale>();
}

} // namespace

ScaleHost::ScaleHost(ScaleHostListener* listener) : listener(listener), scales(createScales()) {
    scaleSteps = std::min<uint64_t>(scales[ScaleTypeChromatic]->GetScaleSize(), 12);
    // Must come before the first report: a listener may call the lookups at once, and splitIndex_
    // divides by the table length.
    RefreshScaleNotes();
    if (listener)
        listener->OnScaleTypeChanged();
}

ScaleHost::~ScaleHost() = default;

void ScaleHost::SetScaleType(ScaleType type) {
    scaleType = ClampScaleType(type);
    // requestedScaleSteps stays as it was, so a small scale does not lose the request: with 12
    // requested, Ionian uses 7 and a return to chromatic uses 12 again.
    scaleSteps = std::min(currentScale_().GetScaleSize(), requestedScaleSteps);
    RefreshScaleNotes();
    if (listener)
        listener->OnScaleTypeChanged();
}

void ScaleHost::SetKeyType(KeyType key) {
    keyType = ClampKeyType(key);
    if (listener)
        listener->OnKeyTypeChanged();
}

void ScaleHost::SetOctavePosition(int32_t position) {
    octavePosition = position;
    if (listener)
        listener->OnOctavePositionChanged();
}

void ScaleHost::SetOctaveRange(uint64_t range) {
    octaveRange = range;
    if (listener)
        listener->OnOctaveRangeChanged();
}

void ScaleHost::SetScaleSteps(uint64_t steps) {
    const uint64_t size = currentScale_().GetScaleSize();
    // No steps would leave nothing to play; treat it as the whole scale, as a restored state does.
    const uint64_t used = steps == 0 ? size : std::min(size, steps);
    scaleSteps = used;
    // Stored after the cap: asking for 12 on a seven-note scale stores 7, and a later switch to
    // chromatic also uses 7.
    requestedScaleSteps = used;
    RefreshScaleNotes();
    if (listener)
        listener->OnScaleStepsChanged();
}

uint64_t ScaleHost::GetCurrentScaleSize() const {
    return currentScale_().GetScaleSize();
}

int32_t ScaleHost::GetNote(int32_t index, int32_t octave) const {
    int32_t octaves = 0;
    size_t step = 0;
    splitIndex_(index, octaves, step);
    // Key C, Ionian with 7 steps, index -1 in octave 4: octave -1 and step 6 give (4 - 1) * 12 +
    // 11 = 47.
    return (octave + octaves) * 12 + scaleNotes[step] + static_cast<int32_t>(keyType);
}

Chord ScaleHost::GetSorvikChord(int32_t index, int32_t octave) const {
    int32_t octaves = 0;
    size_t step = 0;
    splitIndex_(index, octaves, step);
    Chord chord = scaleChords[step];
    const auto key = static_cast<int32_t>(keyType);
    const std::span<const uint8_t> drone = currentScale_().GetSorvikDrone();
    const int32_t shift = (octaves + octave) * 12;
    const int32_t count = std::clamp(chord.Count, 0, kMaxChordNotes);
    // Every note follows the key; drone notes keep their register when the octave changes.
    for (int32_t k = 0; k < count; ++k) {
        // With key D and a shift of 48, the raga chord 4, 36, 43, 52 becomes 54, 38, 45, 54:
        // unordered and with a repeat, so Optimize has to come last.
        int32_t note = chord.Notes[k] + key;
        if (static_cast<size_t>(k) >= drone.size() || drone[k] == 0)
            note += shift;
        chord.Notes[k] = static_cast<int16_t>(note);
    }
    chord.Key += key + shift;
    return chord.Optimize();
}

void ScaleHost::RefreshScaleNotes() {
    const ScaleConcept& scale = currentScale_();
    // The setters keep the step count within the scale; this also guards a count written directly.
    scaleSteps = std::clamp<uint64_t>(scaleSteps, 1, scale.GetScaleSize());
    const auto steps = static_cast<size_t>(scaleSteps);
    chordOrder.assign(steps, 0);
    scaleNotes.assign(steps, 0);
    scaleChords.assign(steps, Chord{});

    // The head of each priority order holds the degrees that matter most.
    const std::span<const int32_t> notePriority = scale.GetPriorityOrder();
    const std::span<const int32_t> chordPriority = scale.GetChordPriorityOrder();
    // Ionian with 5 steps takes note degrees 0, 4, 5, 2, 1 but chord degrees 0, 3, 4, 5, 2. After
    // sorting, step 1 plays note 2 while its chord is that of degree 2, so a step's note and chord
    // root can differ.
    for (size_t i = 0; i < steps; ++i) {
        scaleNotes[i] = scale.GetNote(notePriority[i]);
        chordOrder[i] = chordPriority[i];
        scaleChords[i] = scale.GetSorvikChord(chordOrder[i]);
    }

    // Priority decides only which degrees are in use; sorting puts them back in rising order for
    // the step index.
    std::sort(chordOrder.begin(), chordOrder.end());
    std::sort(scaleNotes.begin(), scaleNotes.end());
    std::stable_sort(scaleChords.begin(), scaleChords.end(),
                     [](const Chord& a, const Chord& b) { return a.Key < b.Key; });
}

const ScaleConcept& ScaleHost::currentScale_() const {
    // scaleType is a public field, so it is clamped again before it indexes the array.
    return *scales[ClampScaleType(scaleType)];
}

void ScaleHost::splitIndex_(int32_t index, int32_t& octaves, size_t& step) const {
    // The tables hold scaleSteps entries each, never fewer than one.
    const auto steps = static_cast<int32_t>(scaleNotes.size());
    // Division rounds toward zero, so a negative remainder borrows an octave: with 7 steps, index
    // -8 gives -1 and rest -1, corrected to octave -2 and step 6.
    octaves = index / steps;
    int32_t rest = index - octaves * steps;
    if (rest < 0) {
        rest += steps;
        --octaves;
    }
    step = static_cast<size_t>(rest);
}

} // namespace scale
