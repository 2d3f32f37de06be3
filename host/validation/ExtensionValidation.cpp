/*
 * Puts a loaded extension through the checks a host's use of it amounts to: creation, rendering at
 * many rates and call lengths, events, parameters, saved states, damaged files, and a render
 * thread watched for allocations and locks. SetUp makes a scratch folder and points HOME into it
 * before a test calls load(), which hands back an extension that is sure to have an audio unit.
 * The tests wrap that unit in a ValidationHost, allocate it, then pass event lists to render() and
 * read the status and output after the calls. Helpers return AssertionResult, so a failure deep in
 * a render loop reaches the test with its message. Saved states are compared as the JSON held
 * under "kernelData", not as whole host states.
 */
#include "ExtensionValidation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "ConcurrentValidation.h"
#include "RenderThreadMonitor.h"
#include "ValidationHost.h"
#include "audiounit/ParameterTree.h"
#include "audiounit/RenderEventList.h"
#include "foundation/Data.h"
#include "foundation/Value.h"
#include "host/ExtensionLoader.h"

namespace fs = std::filesystem;

namespace validation {

namespace {

constexpr double kSampleRates[] = {22050, 44100, 48000, 88200, 96000, 192000};
// Crossed with the six rates above this makes 30 allocations of one audio unit, from single-frame
// calls up to calls longer than the 0.1 s chord itself at 22050 Hz.
constexpr uint32_t kBlockSizes[] = {1, 64, 480, 2048, 4096};

// An audio unit without a parameter tree gives an empty list, so the loops over parameters simply
// do nothing for it. A test that needs the tree has to assert it separately.
std::vector<std::shared_ptr<au::Parameter>> parametersOf(const au::AudioUnit& unit) {
    const std::shared_ptr<au::ParameterTree> tree = unit.parameterTree();
    return tree ? tree->allParameters() : std::vector<std::shared_ptr<au::Parameter>>{};
}

// The program state inside a host state, or null when there is none or it is not JSON.
nlohmann::json kernelJson(const fnd::Value& state) {
    if (!state.isDictionary() || !state.contains("kernelData") || !state["kernelData"].isData())
        return nullptr;
    const std::vector<uint8_t>& bytes = state["kernelData"].asData().bytes();
    // The last argument turns parse exceptions off: malformed bytes give a discarded value, for
    // which is_object() is false, and the test goes on to its own checks instead of ending in a
    // throw.
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

// Takes any value, not just data, so a test can also put a wrong type under the key that
// kernelJson reads. The state has no other key.
fnd::Value stateWithKernelData(const fnd::Value& data) {
    fnd::Value::Dictionary state;
    state["kernelData"] = data;
    return fnd::Value(std::move(state));
}

// The text becomes raw bytes, the form kernelJson accepts. A plain fnd::Value(text) would be a
// string value, which is one of the damaged cases below.
fnd::Value dataValue(const std::string& text) {
    return fnd::Value(fnd::Data::fromString(text));
}

::testing::AssertionResult inRange(const au::Parameter& parameter) {
    // Read once, so the value tested is also the value reported. Both limits are allowed values;
    // the finite check also turns away an infinity that an infinite limit would let through.
    const float value = parameter.value();
    if (std::isfinite(value) && value >= parameter.minValue() && value <= parameter.maxValue())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << parameter.identifier() << " holds " << value << ", outside "
                                         << parameter.minValue() << ".." << parameter.maxValue();
}

// Renders `seconds` with a held chord; returns false on the first bad call.
::testing::AssertionResult renderChord(ValidationHost& host, uint32_t block, double seconds, double rate,
                                       float* peak = nullptr) {
    // Both notes carry the host's present sample time, so they start on the first frame of the
    // first call below. `block` must be no longer than the length the host was allocated for.
    au::RenderEventList events;
    events.addMIDI(host.sampleTime(), {0x90, 60, 100});
    events.addMIDI(host.sampleTime(), {0x90, 67, 90});
    // At least four full blocks are rendered however short the time is: 0.1 s at 22050 Hz is about
    // 2205 frames, but with blocks of 4096 the total becomes 16384.
    const uint64_t total = std::max<uint64_t>(uint64_t(seconds * rate), uint64_t(block) * 4);
    float loudest = 0.0f;
    for (uint64_t done = 0; done < total;) {
        // The last call takes what is left: 2205 frames in blocks of 64 are 34 full calls and one
        // of 29, so a length that differs from the allocated one is tried as well.
        const uint32_t n = uint32_t(std::min<uint64_t>(block, total - done));
        // Just the first call gets the notes. Passing the list again would hand over events whose
        // times already lie in the past.
        const au::AUAudioUnitStatus status = host.render(n, done == 0 ? events.head() : nullptr);
        if (status != 0)
            return ::testing::AssertionFailure() << "render of " << n << " frames returned " << status;
        if (!host.canariesIntact())
            return ::testing::AssertionFailure() << "a render of " << n << " frames wrote outside its buffer";
        if (!host.lastOutputFinite())
            return ::testing::AssertionFailure() << "a render of " << n << " frames left NaN, infinity or "
                                                 << "unwritten frames";
        loudest = std::max(loudest, host.lastPeak());
        done += n;
    }
    // The chord is released in an extra call of one frame, so a caller that goes on with the same
    // host does not start with these keys held. The early returns above skip this, and callers
    // stop the test on them.
    au::RenderEventList off;
    off.addMIDI(host.sampleTime(), {0x80, 60, 0});
    off.addMIDI(host.sampleTime(), {0x80, 67, 0});
    if (host.render(1, off.head()) != 0)
        return ::testing::AssertionFailure() << "note-off render failed";
    // Written on success alone, and without the one-frame release call. After a failure the
    // caller's variable keeps its old value.
    if (peak)
        *peak = loudest;
    return ::testing::AssertionSuccess();
}

// A dense phrase: 32 overlapping notes over the keys lowest..highest (the first at frame
// 0, others at odd frames) with their note-offs, the mod wheel and a pitch bend, over about
// 0.8 s; every note is off by then.
struct PhraseEvent {
    // Counted from the start of the phrase, in seconds rather than frames, so one phrase serves
    // every sample rate; renderPhrase turns it into frames.
    double seconds = 0.0;
    std::vector<uint8_t> bytes;
};

std::vector<PhraseEvent> densePhrase(uint8_t lowest, uint8_t highest) {
    // At least one key, since the count is a divisor below: a range given the wrong way round,
    // such as 60 to 59, would otherwise make it zero.
    const int keys = std::max(1, int(highest) - int(lowest) + 1);
    std::vector<PhraseEvent> phrase;
    for (int n = 0; n < 32; ++n) {
        // Notes start 25 ms apart, pushed later by up to 1.8 ms so that the starts do not form an
        // even grid. Note 8, for example, starts at 0.2003 s, which is frame 9614 at 48000 Hz.
        const double on = 0.025 * n + 0.0003 * (n % 7);
        // Steps of seven keys, wrapped into the range: for keys 48 to 71 the phrase goes 48, 55,
        // 62, 69, 52. Seven and 24 share no factor, so all 24 keys come up before one repeats.
        const uint8_t key = uint8_t(lowest + (n * 7) % keys);
        phrase.push_back({on, {0x90, key, uint8_t(70 + n % 50)}});
        // Notes last from 11 to 27 ms. Those of 27 ms run into the next: note 4 is held from
        // 0.1012 to 0.1282 s, while note 5 starts at 0.1265 s.
        phrase.push_back({on + 0.011 + 0.004 * (n % 5), {0x80, key, 0}});
    }
    // The second data byte is the high one, so 80 means 80 * 128 = 10240, above the centre of
    // 8192. The later bend with 64 is the centre again, and the mod wheel also returns to 0, so
    // the tail is rendered with both at rest.
    phrase.push_back({0.2, {0xE0, 0, 80}});
    phrase.push_back({0.3001, {0xB0, 1, 90}});
    phrase.push_back({0.4, {0xE0, 0, 64}});
    phrase.push_back({0.6002, {0xB0, 1, 0}});
    // renderPhrase walks the list once with a single index and needs rising times, but note-offs
    // were added before later, earlier-sounding notes. A stable sort keeps events of equal time in
    // the order they were added.
    std::stable_sort(phrase.begin(), phrase.end(),
                     [](const PhraseEvent& a, const PhraseEvent& b) { return a.seconds < b.seconds; });
    return phrase;
}

// Renders the phrase and `tailSeconds` after it in calls of `block` frames, each call
// given the events of its own frames; returns the left and right channels.
::testing::AssertionResult renderPhrase(ValidationHost& host, const ExtensionUnderTest& extension,
                                        double rate, uint32_t block, double tailSeconds,
                                        std::vector<float>& left, std::vector<float>& right) {
    const std::vector<PhraseEvent> phrase = densePhrase(extension.lowestKey, extension.highestKey);
    // The phrase's times count from zero, while event times are absolute; this is the offset
    // between the two, also for a host that has rendered before.
    const int64_t start = host.sampleTime();
    // The length depends on the rate and not on `block`, which is what makes two renders
    // comparable frame by frame. The last note-off is at 0.7909 s, so a 0.25 s tail at 48000 Hz
    // gives 49963 frames: 97 calls of 512 and one of 299.
    const uint64_t total = uint64_t((phrase.back().seconds + tailSeconds) * rate);
    left.clear();
    right.clear();
    size_t next = 0;
    for (uint64_t done = 0; done < total;) {
        const uint32_t n = uint32_t(std::min<uint64_t>(block, total - done));
        au::RenderEventList events;
        // An event belongs to the call that holds its frame, cut down to a whole number exactly as
        // in the time stamp below. The note at 0.0253 s falls on frame 1214 at 48000 Hz: the third
        // call of 512 frames, or the call for that one frame when calls have length 1. An event on
        // frame 512 waits for the second call of 512.
        while (next < phrase.size() && uint64_t(phrase[next].seconds * rate) < done + n) {
            const std::vector<uint8_t>& bytes = phrase[next].bytes;
            events.addMIDI(start + int64_t(phrase[next].seconds * rate), bytes.data(), bytes.size());
            ++next;
        }
        const au::AUAudioUnitStatus status = host.render(n, events.head());
        if (status != 0)
            return ::testing::AssertionFailure() << "render of " << n << " frames returned " << status;
        if (!host.lastOutputFinite())
            return ::testing::AssertionFailure() << "a render of " << n << " frames left bad samples";
        // The output is joined call by call into one stretch per channel, so the seams between
        // calls no longer show in the data and a comparison sees only the samples.
        left.insert(left.end(), host.channel(0).begin(), host.channel(0).end());
        right.insert(right.end(), host.channel(1).begin(), host.channel(1).end());
        done += n;
    }
    return ::testing::AssertionSuccess();
}

// A bank and an index within it, in the order that selectProgram takes them.
struct ProgramNumber {
    uint64_t bank = 0;
    uint64_t index = 0;
};

// Per extension, a factory program whose sound passes through its insert effects, so
// that the block-length test covers the effects too; none for an extension without them.
std::optional<ProgramNumber> effectsProgramOf(const std::string& extension) {
    // The numbers depend on the order of the factory programs. A program that cannot be selected
    // fails the test, but one that no longer uses effects would go unnoticed, so an entry has to
    // follow any reordering.
    static const std::map<std::string, ProgramNumber> programs = {
        {"Dallow", {0, 1}},  {"Glenth", {0, 1}}, {"Jaspin", {0, 1}},
        {"Palvio", {0, 11}}, {"Wenlo", {0, 3}},  {"Yorvin", {0, 3}},
    };
    const auto found = programs.find(extension);
    // An extension not in the table gives an empty optional, and the caller then skips the effects
    // pass. The explicit type is needed because nullopt and a ProgramNumber have no common type of
    // their own.
    return found == programs.end() ? std::nullopt : std::optional<ProgramNumber>(found->second);
}

double rms(const std::vector<float>& samples) {
    // Summed in double, because adding tens of thousands of small squares in float would lose the
    // smallest. An empty signal counts as level 0 instead of dividing zero by zero.
    double sum = 0.0;
    for (float sample : samples)
        sum += double(sample) * double(sample);
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// Success when `got` holds exactly the samples of `expected`; otherwise where they first
// differ and how loud the difference is beside the expected signal.
::testing::AssertionResult sameSamples(const std::vector<float>& expected, const std::vector<float>& got,
                                       double rate) {
    // The sizes must be compared first: std::mismatch is given no end for `got` and would read
    // past it if it were the shorter.
    if (got.size() != expected.size())
        return ::testing::AssertionFailure() << got.size() << " frames instead of " << expected.size();
    // Samples are compared with ==, without any tolerance. By that rule 0.0 equals -0.0, and a NaN
    // would differ even from itself.
    const auto [first, other] = std::mismatch(expected.begin(), expected.end(), got.begin());
    if (first == expected.end())
        return ::testing::AssertionSuccess();
    std::vector<float> difference(expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        difference[i] = got[i] - expected[i];
    // The level is relative to the expected signal: a difference a thousandth as strong reads as
    // -60 dB. The small floor stands in for a silent expected signal, which would otherwise be a
    // division by zero.
    const double level = 20.0 * std::log10(rms(difference) / std::max(rms(expected), 1.0e-30));
    const size_t at = size_t(first - expected.begin());
    return ::testing::AssertionFailure()
           << "differs from frame " << at << " (" << double(at) / rate << " s: " << *other << " instead of "
           << *first << "), the difference at " << level << " dB";
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so anything else
// becomes an underscore. Names have to stay distinct after that: "A-B" and "A B" would both turn
// into "A_B". The cast is there because isalnum must not be given a negative char.
std::string readableName(const ExtensionUnderTest& extension) {
    std::string name;
    for (char c : extension.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace

// GoogleTest finds this printer through the type's namespace, which is why it stands outside the
// unnamed one. Without it a failing case would be shown as the bytes of the struct.
void PrintTo(const ExtensionUnderTest& extension, std::ostream* out) {
    *out << extension.name << " in " << extension.directory;
}

std::string extensionName(const testing::TestParamInfo<ExtensionUnderTest>& info) {
    return readableName(info.param);
}

void ExtensionValidation::SetUp() {
    // mkdtemp writes the folder's real name over the six X's, so the pattern has to be a writable
    // string of our own.
    std::string pattern = (fs::temp_directory_path() / "sorvik-validation-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Stored only once the folder exists. If mkdtemp fails, the assertion leaves SetUp with
    // scratch_ empty and TearDown has nothing to remove.
    scratch_ = pattern;
    // The extensions keep their containers (the installed factory samples, user programs)
    // under HOME: here a folder of the test's own, so damaged resources never reach the
    // user's files. Each case runs in a process of its own, before any extension is loaded.
    const fs::path home = fs::path(scratch_) / "home";
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
}

void ExtensionValidation::TearDown() {
    // The form with an error code does not throw, so a failed cleanup does not change a test's
    // result. Links are removed as links: the extension files that a copy points to stay where
    // they are.
    std::error_code ignored;
    if (!scratch_.empty())
        fs::remove_all(scratch_, ignored);
}

// `directory` is the folder that holds the bundle, not the bundle: for an extension named Fiskel
// in /x the result is /x/FiskelAUv3.
std::string ExtensionValidation::bundlePath(const std::string& directory) const {
    return (fs::path(directory) / (GetParam().name + "AUv3")).string();
}

// An empty `directory` stands for the one the test was given. A failure is recorded here without
// ending the test, as an ASSERT cannot be used in a function that returns a value; callers
// therefore assert the returned pointer before using it.
std::unique_ptr<host::Extension> ExtensionValidation::load(const std::string& directory) const {
    host::ExtensionLoader loader(directory.empty() ? GetParam().directory : directory);
    std::string error;
    std::unique_ptr<host::Extension> extension = loader.load(GetParam().name, error);
    EXPECT_TRUE(extension) << "cannot load " << GetParam().name << ": " << error;
    if (extension) {
        EXPECT_TRUE(extension->audioUnit()) << GetParam().name << " made no audio unit";
    }
    // An extension without an audio unit is dropped and null returned, so a caller that got a
    // pointer can dereference audioUnit() without another check.
    return extension && extension->audioUnit() ? std::move(extension) : nullptr;
}

std::string ExtensionValidation::copyExtension() const {
    // Counted for the whole process, so each call gets a folder of its own inside the scratch
    // folder: copy1, then copy2.
    static int copies = 0;
    const fs::path directory = fs::path(scratch_) / ("copy" + std::to_string(++copies));
    const fs::path from = bundlePath(GetParam().directory);
    const fs::path to = bundlePath(directory.string());
    fs::create_directories(to);
    // Folders are made; files (the library included) are links to the original's.
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() != "Resources") {
            // A relative link target would be looked up from the link's own folder, hence the
            // absolute path. Whatever lies beside Resources is linked as one piece, a folder too.
            fs::create_symlink(fs::absolute(entry.path()), to / entry.path().filename());
            continue;
        }
        fs::create_directories(to / "Resources");
        for (const auto& resource : fs::recursive_directory_iterator(entry.path())) {
            // The path is worked out from the text alone, so a resource that is itself a link
            // keeps its place below Resources. A folder is visited before what it contains, so the
            // parent of each link is there already.
            const fs::path relative = resource.path().lexically_relative(entry.path());
            const fs::path target = to / "Resources" / relative;
            if (resource.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(fs::absolute(resource.path()), target);
        }
    }
    // The folder above the bundle is returned, which is what load() and bundlePath() expect.
    return directory.string();
}

TEST_P(ExtensionValidation, IsCreatedAndDestroyedRepeatedly) {
    // At the end of each round the two hosts go first and the extensions after them, in reverse
    // order of declaration, so no host outlives the extension whose audio unit it was given.
    for (int round = 0; round < 8; ++round) {
        std::unique_ptr<host::Extension> first = load();
        ASSERT_TRUE(first);
        std::unique_ptr<host::Extension> second = load();
        ASSERT_TRUE(second);
        const au::AudioUnit& unit = *first->audioUnit();
        ASSERT_TRUE(unit.parameterTree());
        for (const std::shared_ptr<au::Parameter>& parameter : parametersOf(unit)) {
            // Identifiers follow from the address: the parameter at address 12 must be called
            // "param12".
            EXPECT_EQ(parameter->identifier(), "param" + std::to_string(parameter->address()));
            EXPECT_LE(parameter->minValue(), parameter->maxValue()) << parameter->identifier();
            EXPECT_TRUE(inRange(*parameter));
        }
        // Two audio units of the same extension render side by side.
        ValidationHost a(first->audioUnit());
        ValidationHost b(second->audioUnit());
        std::string error;
        // The two units get different rates and block lengths. For both, 0.01 s is shorter than
        // four blocks, so they render 1024 and 512 frames.
        ASSERT_TRUE(a.allocate(48000, 256, error)) << error;
        ASSERT_TRUE(b.allocate(44100, 128, error)) << error;
        ASSERT_TRUE(renderChord(a, 256, 0.01, 48000));
        ASSERT_TRUE(renderChord(b, 128, 0.01, 44100));
    }
}

TEST_P(ExtensionValidation, RendersAtEveryRateAndBlockSize) {
    std::unique_ptr<host::Extension> extension = load();
    ASSERT_TRUE(extension);
    const std::shared_ptr<au::AudioUnit> unit = extension->audioUnit();
    ASSERT_EQ(unit->outputBusses()->at(0)->format().channelCount(), ValidationHost::kChannels);
    ValidationHost host(unit);
    // The same audio unit is allocated again for each pair without being loaded anew, so a unit
    // that kept buffers or tables from the previous rate or length would be caught here too.
    for (double rate : kSampleRates) {
        for (uint32_t block : kBlockSizes) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << block);
            std::string error;
            ASSERT_TRUE(host.allocate(rate, block, error)) << error;
            float peak = 0.0f;
            ASSERT_TRUE(renderChord(host, block, 0.1, rate, &peak));
            EXPECT_LE(peak, 1.0f);
            // Some extensions may rightly stay silent on a plain chord. They are excused from this
            // check alone; the peak limit and the output checks still apply.
            if (GetParam().soundsOnNote) {
                EXPECT_GT(peak, 0.0f) << "a held chord made no sound";
            }
        }
    }
    // A host whose buffers carry no memory gets the audio unit's own.
    std::string error;
    ASSERT_TRUE(host.allocate(48000, 480, error)) << error;
    au::RenderEventList events;
    events.addMIDI(0, {0x90, 64, 110});
    float peak = 0.0f;
    // Twenty calls of 480 frames are 0.2 s, with the note started in the first. The last argument
    // of render asks for the buffers without memory.
    for (int call = 0; call < 20; ++call) {
        ASSERT_EQ(host.render(480, call == 0 ? events.head() : nullptr, true), 0);
        ASSERT_TRUE(host.lastOutputFinite());
        peak = std::max(peak, host.lastPeak());
    }
    if (GetParam().soundsOnNote) {
        EXPECT_GT(peak, 0.0f);
    }
}

TEST_P(ExtensionValidation, TakesNotesAndParameterEventsAtEveryOffset) {
    std::unique_ptr<host::Extension> extension = load();
    ASSERT_TRUE(extension);
    const auto parameters = parametersOf(*extension->audioUnit());
    ValidationHost host(extension->audioUnit());
    std::string error;
    constexpr uint32_t kBlock = 64;
    ASSERT_TRUE(host.allocate(44100, kBlock, error)) << error;
    // One call for each frame of the block, 64 in all, with every event of a call at the same
    // offset. Sample time runs on from call to call, so `at` is taken from the host each time.
    for (uint32_t offset = 0; offset < kBlock; ++offset) {
        SCOPED_TRACE(testing::Message() << "events at offset " << offset);
        const au::AUEventSampleTime at = host.sampleTime() + offset;
        const uint8_t key = uint8_t(48 + offset % 24);
        au::RenderEventList events;
        events.addMIDI(at, {0x90, key, uint8_t(1 + offset)});
        // This releases the key of the previous call. Where the keys wrap, at offset 24, it names
        // key 47, which was never pressed, while key 71 stays held: a note-off without its note
        // and a hanging note are part of the test.
        events.addMIDI(at, {0x80, uint8_t(key - 1), 64});
        // The modulo keeps controller numbers below 120, where MIDI's channel mode messages begin.
        // The velocity above starts at 1, because a note-on with velocity 0 would count as a
        // note-off.
        events.addMIDI(at, {0xB0, uint8_t(offset % 120), uint8_t(offset * 2)});
        events.addMIDI(at, {0xE0, uint8_t(offset), uint8_t(127 - offset)});
        for (size_t i = 0; i < parameters.size(); ++i) {
            const au::Parameter& p = *parameters[i];
            // Runs from 0 to 1 with both ends included, since the largest remainder, 63, is
            // divided by 63. The step of 7 per parameter spreads the values within one call.
            const float fraction = float((offset + i * 7) % kBlock) / float(kBlock - 1);
            // Even parameters jump to their value, odd ones get a ramp. The ramp fills the rest of
            // the block: 64 frames at offset 0 and one at offset 63, so its length is never zero.
            if (i % 2 == 0)
                events.addParameter(at, p.address(), p.minValue() + fraction * (p.maxValue() - p.minValue()));
            else
                events.addParameterRamp(at, p.address(),
                                        p.maxValue() - fraction * (p.maxValue() - p.minValue()),
                                        kBlock - offset);
        }
        ASSERT_EQ(host.render(kBlock, events.head()), 0);
        ASSERT_TRUE(host.canariesIntact());
        ASSERT_TRUE(host.lastOutputFinite());
    }
    // After the flood of events the extension still has to render a plain chord, and the
    // parameters are read only then.
    ASSERT_TRUE(renderChord(host, kBlock, 0.05, 44100));
    for (const auto& parameter : parameters)
        EXPECT_TRUE(inRange(*parameter));
}

// The output does not depend on how the host splits the render: the phrase from a freshly
// loaded extension (its first note included) rendered in calls of 1 to 4096 frames equals,
// bit for bit, the phrase rendered in 512-frame calls, at the engines' own rate and at
// rates the converter adapts. Calls of one to three frames often give the engine no frame
// between the rates; their events must reach the engine at the same engine frame all the
// same, neither lost nor moved.
TEST_P(ExtensionValidation, SoundsTheSameWhateverLengthsTheRenderCallsHave) {
    const auto render = [this](std::optional<ProgramNumber> program, double rate, uint32_t block,
                               std::vector<float>& left,
                               std::vector<float>& right) -> ::testing::AssertionResult {
        std::unique_ptr<host::Extension> extension = load();
        if (!extension)
            return ::testing::AssertionFailure() << "the extension did not load";
        // The program is chosen before the host allocates, so it is in place from the first
        // rendered frame.
        if (program && !extension->selectProgram(program->bank, program->index))
            return ::testing::AssertionFailure() << "no program " << program->bank << ":" << program->index;
        // Rendered offline, as a host bounces a song: an engine then waits for the samples
        // it loads instead of starting a note when they arrive, so only the call lengths differ.
        extension->audioUnit()->setRenderingOffline(true);
        ValidationHost host(extension->audioUnit());
        std::string error;
        if (!host.allocate(rate, block, error))
            return ::testing::AssertionFailure() << error;
        return renderPhrase(host, GetParam(), rate, block, 0.25, left, right);
    };
    // An ASSERT in this lambda leaves only the lambda. The rates that follow are still compared
    // after one has failed.
    const auto compare = [&](std::optional<ProgramNumber> program, double rate,
                             std::initializer_list<uint32_t> blocks) {
        SCOPED_TRACE(program ? testing::Message() << "program " << program->bank << ":" << program->index
                             : testing::Message() << "default program");
        std::vector<float> referenceLeft;
        std::vector<float> referenceRight;
        ASSERT_TRUE(render(program, rate, 512, referenceLeft, referenceRight))
            << rate << " Hz, calls of 512 frames";
        // Two silent renders would match perfectly, so the reference must be heard before a match
        // means anything.
        EXPECT_GT(rms(referenceLeft) + rms(referenceRight), 1.0e-4)
            << "the phrase made no sound at " << rate << " Hz";
        for (uint32_t block : blocks) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, calls of " << block << " frames against 512");
            std::vector<float> left;
            std::vector<float> right;
            ASSERT_TRUE(render(program, rate, block, left, right));
            EXPECT_TRUE(sameSamples(referenceLeft, left, rate)) << "left channel";
            EXPECT_TRUE(sameSamples(referenceRight, right, rate)) << "right channel";
        }
    };
    // The six lengths and the reference make seven renders per rate, 21 in all, each with a newly
    // loaded extension, so no voice or effect tail passes from one render to the next.
    for (double rate : {44100.0, 48000.0, 96000.0})
        compare(std::nullopt, rate, {1u, 2u, 3u, 64u, 480u, 4096u});
    // A factory program that plays through insert effects, at one rate.
    if (const std::optional<ProgramNumber> program = effectsProgramOf(GetParam().name))
        compare(program, 48000.0, {1u, 3u, 4096u});
}

// A user chooses --program from `sorvik-host programs`: every extension lists its
// programs, and every program listed can be selected.
TEST_P(ExtensionValidation, ListsEveryProgramItOffers) {
    std::unique_ptr<host::Extension> extension = load();
    ASSERT_TRUE(extension);
    const std::vector<host::Extension::Program> programs = extension->programs();
    ASSERT_FALSE(programs.empty()) << "the extension lists no programs";
    EXPECT_EQ(programs.front().bank, 0u);
    EXPECT_EQ(programs.front().index, 0u);
    for (const host::Extension::Program& program : programs) {
        EXPECT_FALSE(program.name.empty()) << program.bank << ":" << program.index;
        EXPECT_TRUE(extension->selectProgram(program.bank, program.index))
            << program.bank << ":" << program.index;
    }
    const host::Extension::Program& last = programs.back();
    // Selection has to refuse as well as accept: if the list ended at 1:127, then 1:128 must fail.
    // This holds the list to the true end of its last bank.
    EXPECT_FALSE(extension->selectProgram(last.bank, last.index + 1)) << "a program beyond the list";
}

TEST_P(ExtensionValidation, KeepsParametersInRangeWhateverValuesArrive) {
    std::unique_ptr<host::Extension> extension = load();
    ASSERT_TRUE(extension);
    const auto parameters = parametersOf(*extension->audioUnit());
    ValidationHost host(extension->audioUnit());
    std::string error;
    ASSERT_TRUE(host.allocate(48000, 256, error)) << error;

    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              -0.0f,
                              1.0e30f,
                              -1.0e30f,
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::denorm_min()};
    // A fixed seed, so a failing round comes back with the same values on the next run.
    std::mt19937 random(20261217);
    // As a fraction of the range, -2 to 3 puts about four values in five outside it. For a
    // parameter from 0 to 1 the values themselves lie between -2 and 3.
    std::uniform_real_distribution<float> wide(-2.0f, 3.0f);
    for (int round = 0; round < 40; ++round) {
        au::RenderEventList events;
        for (size_t i = 0; i < parameters.size(); ++i) {
            au::Parameter& p = *parameters[i];
            // One value in four is a special one. The sums that qualify are 0, 4, 8, 12, which
            // pick entries 0, 4, 8 and 3 of the nine; as 4 and 9 share no factor, 40 rounds bring
            // even a single parameter past all of them.
            const float value = (round + int(i)) % 4 == 0
                                    ? specials[(round + i) % std::size(specials)]
                                    : p.minValue() + wide(random) * (p.maxValue() - p.minValue());
            // Even rounds set the parameter directly, odd rounds send an event at a random frame
            // of the block, so both ways in must limit the value. The text conversion gets the raw
            // value, and only has to return.
            if (round % 2 == 0)
                p.setValue(value);
            else
                events.addParameter(host.sampleTime() + au::AUEventSampleTime(random() % 256), p.address(),
                                    value);
            (void)p.stringFromValue(&value);
        }
        // Eight notes, keys 40 to 75, are started over the rounds and not released, so that voices
        // are sounding while the values change.
        if (round % 5 == 0)
            events.addMIDI(host.sampleTime(), {0x90, uint8_t(40 + round), 100});
        ASSERT_EQ(host.render(256, events.head()), 0);
        ASSERT_TRUE(host.canariesIntact());
        ASSERT_TRUE(host.lastOutputFinite()) << "round " << round;
        ASSERT_LE(host.lastPeak(), 1.0f);
        for (const auto& parameter : parameters)
            EXPECT_TRUE(inRange(*parameter)) << "round " << round;
    }
}

TEST_P(ExtensionValidation, RestoresWhatItSaved) {
    std::unique_ptr<host::Extension> extension = load();
    ASSERT_TRUE(extension);
    au::AudioUnit& unit = *extension->audioUnit();
    const auto parameters = parametersOf(unit);
    ValidationHost host(extension->audioUnit());
    std::string error;
    ASSERT_TRUE(host.allocate(48000, 512, error)) << error;
    ASSERT_TRUE(host.renderFor(4096, 512));

    EXPECT_FALSE(unit.fullStateForDocument().contains("globalData"));
    const fnd::Value saved = unit.fullState();
    const nlohmann::json before = kernelJson(saved);
    // Kept beside the state because the JSON alone would not show a parameter whose visible value
    // failed to follow the restored state.
    std::vector<float> savedValues;
    for (const auto& parameter : parameters)
        savedValues.push_back(parameter->value());

    // Change everything the state holds: a program, then every parameter.
    extension->selectProgram(1, 0);
    // The result of selectProgram is not checked, since an extension need not have a bank 1.
    // Rendering between the steps gives the engine calls in which to take each change.
    ASSERT_TRUE(host.renderFor(2048, 512));
    for (size_t i = 0; i < parameters.size(); ++i) {
        au::Parameter& p = *parameters[i];
        // Moves each value 37 percent of its range away from the saved one, wrapping at the top:
        // in a range of 0 to 1, 0.2 becomes 0.57 and 0.8 becomes about 0.17. The tiny addition to
        // the divisor avoids fmod by zero for a parameter whose limits are equal.
        const float fraction =
            std::fmod(savedValues[i] - p.minValue() + 0.37f * (p.maxValue() - p.minValue()),
                      p.maxValue() - p.minValue() + 1e-6f);
        p.setValue(p.minValue() + fraction);
    }
    ASSERT_TRUE(host.renderFor(2048, 512));
    const nlohmann::json changed = kernelJson(unit.fullState());
    // If nothing had changed, the restore below would pass without doing anything. Without
    // parameters there may be no change to see.
    if (!parameters.empty()) {
        EXPECT_NE(changed, before) << "changing every parameter left the state as it was";
    }

    unit.setFullState(saved);
    ASSERT_TRUE(host.renderFor(2048, 512));
    const nlohmann::json after = kernelJson(unit.fullState());
    EXPECT_EQ(after, before);
    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_NEAR(parameters[i]->value(), savedValues[i], 1e-6) << parameters[i]->identifier();

    // The document form restores the same way.
    unit.setFullStateForDocument(unit.fullStateForDocument());
    ASSERT_TRUE(host.renderFor(1024, 512));
    EXPECT_EQ(kernelJson(unit.fullState()), before);
}

TEST_P(ExtensionValidation, RefusesDamagedStateAndKeepsItsOwn) {
    std::unique_ptr<host::Extension> extension = load();
    ASSERT_TRUE(extension);
    au::AudioUnit& unit = *extension->audioUnit();
    ValidationHost host(extension->audioUnit());
    std::string error;
    ASSERT_TRUE(host.allocate(44100, 512, error)) << error;
    ASSERT_TRUE(host.renderFor(2048, 512));
    const fnd::Value good = unit.fullState();
    const nlohmann::json expected = kernelJson(good);
    // An extension without a program state still needs some text to cut and misplace, so an empty
    // object serves.
    const std::string text = expected.is_null() ? std::string("{}") : expected.dump();

    std::vector<uint8_t> noise(257);
    std::mt19937 random(7);
    for (uint8_t& byte : noise)
        byte = uint8_t(random());
    // The cases work inwards: no dictionary, no "kernelData" in it, something other than data
    // there, bytes that are no JSON, and JSON that is no object. The explicit length of 10 keeps
    // the zero byte in the garbage string, which would otherwise end there.
    const std::vector<std::pair<const char*, fnd::Value>> damaged = {
        {"a number", fnd::Value(42)},
        {"a string", fnd::Value("kernelData")},
        {"an empty dictionary", fnd::Value(fnd::Value::Dictionary{})},
        {"empty data", stateWithKernelData(fnd::Value(fnd::Data()))},
        {"text instead of data", stateWithKernelData(fnd::Value(text))},
        {"truncated data", stateWithKernelData(dataValue(text.substr(0, text.size() / 2)))},
        {"garbage", stateWithKernelData(dataValue(std::string("\x7f\x00garbage\xff", 10)))},
        {"noise", stateWithKernelData(fnd::Value(fnd::Data(noise)))},
        {"a JSON array", stateWithKernelData(dataValue("[1,2,3]"))},
        {"a JSON string", stateWithKernelData(dataValue("\"param\""))},
    };
    for (const auto& [what, state] : damaged) {
        SCOPED_TRACE(what);
        // One audio unit takes all the cases in turn. As the state must equal `expected` after
        // each, the next case starts from the good state again.
        unit.setFullState(state);
        unit.setFullStateForDocument(state);
        ASSERT_TRUE(host.renderFor(1024, 512));
        EXPECT_EQ(kernelJson(unit.fullState()), expected);
    }

    // Values out of range or beyond a float are brought into range, never passed on.
    if (expected.is_object() && expected.contains("param") && expected["param"].is_object()) {
        nlohmann::json wild = expected;
        // 1.0e300 is far beyond the largest float, about 3.4e38, and 1.0e-300 is too small for one
        // and becomes 0. The five values are dealt out to the parameters in turn.
        const double values[] = {7.5, -3.0, 1.0e300, -1.0e300, 1.0e-300};
        size_t k = 0;
        for (auto& [key, value] : wild["param"].items())
            value = values[k++ % std::size(values)];
        unit.setFullState(stateWithKernelData(dataValue(wild.dump())));
        ASSERT_TRUE(host.renderFor(1024, 512));
        for (const auto& parameter : parametersOf(unit))
            EXPECT_TRUE(inRange(*parameter));
        const nlohmann::json restored = kernelJson(unit.fullState());
        for (const auto& [key, value] : restored["param"].items()) {
            // A NaN is written to JSON as null, so a value that slipped through would show up here
            // as something other than a number. The saved values must lie in 0 to 1 whatever
            // limits the parameter itself has.
            ASSERT_TRUE(value.is_number()) << key;
            EXPECT_GE(value.get<double>(), 0.0) << key;
            EXPECT_LE(value.get<double>(), 1.0) << key;
        }
    }
}

TEST_P(ExtensionValidation, SurvivesDamagedBankAndResourceFiles) {
    const fs::path resources = fs::path(bundlePath(GetParam().directory)) / "Resources";
    std::vector<fs::path> files;
    if (fs::is_directory(resources)) {
        // The editor's images are read only when an editor draws, which this test does not
        // do; damaging each of the hundreds of them would only load the engine again.
        for (const auto& entry : fs::recursive_directory_iterator(resources)) {
            if (entry.is_regular_file() && entry.path().extension() != ".png")
                files.push_back(fs::relative(entry.path(), resources));
        }
    }
    bool hasFactoryBank = false;
    {
        // The undamaged extension tells whether there is a bank 1 at all; without this, a refusal
        // after the damage would prove nothing. The block ends its life before the copies are
        // loaded.
        std::unique_ptr<host::Extension> intact = load();
        ASSERT_TRUE(intact);
        hasFactoryBank = intact->selectProgram(1, 0);
    }

    // One copy of the bundle whose files link to the original; each damaged file in turn
    // takes the place of its link, and the link comes back after the file's turn.
    const std::string copy = copyExtension();
    enum class Damage { Empty, Truncated, Garbage };
    for (const fs::path& file : files) {
        const fs::path target = fs::path(bundlePath(copy)) / "Resources" / file;
        const fs::path link = fs::read_symlink(target);
        std::optional<fnd::Data> original = fnd::Data::fromFile(target.string());
        ASSERT_TRUE(original);
        // The link has to go before anything is written: writing through it would change the
        // original bundle. Its target and the file's bytes were read just before, while the link
        // still stood.
        fs::remove(target);
        for (Damage damage : {Damage::Empty, Damage::Truncated, Damage::Garbage}) {
            SCOPED_TRACE(testing::Message() << file.string()
                                            << (damage == Damage::Empty       ? " emptied"
                                                : damage == Damage::Truncated ? " truncated"
                                                                              : " garbled"));
            // Each damage starts from the original bytes, not from the previous damage. Cut short,
            // 100 bytes become 53 and 8 become 4. Garbling keeps the first four bytes, then
            // changes bytes 4, 7, 10 and so on: the sum always alters a byte, as 30 times it plus
            // 17 is odd and so never 0 modulo 256. Files of four bytes or fewer stay as they are.
            std::vector<uint8_t> bytes = original->bytes();
            if (damage == Damage::Empty)
                bytes.clear();
            else if (damage == Damage::Truncated)
                bytes.resize(bytes.size() / 2 + (bytes.size() > 8 ? 3 : 0));
            else
                for (size_t i = 4; i < bytes.size(); i += 3)
                    bytes[i] = uint8_t(bytes[i] * 31 + 17);
            // A scratch copy needs no durable write.
            ASSERT_TRUE(fnd::Data(bytes).writeToFile(target.string(), false));

            std::unique_ptr<host::Extension> extension = load(copy);
            ASSERT_TRUE(extension);
            // A garbled bank may still have a readable layout, so refusal is demanded only for an
            // empty or shortened one.
            if (hasFactoryBank && file == "Factory2.prog" && damage != Damage::Garbage) {
                EXPECT_FALSE(extension->selectProgram(1, 0))
                    << "a damaged factory bank still offers programs";
            }
            ValidationHost host(extension->audioUnit());
            std::string error;
            ASSERT_TRUE(host.allocate(48000, 512, error)) << error;
            // No peak is asked for, so silence is accepted: a damaged sample file may cost the
            // sound, but not the render.
            ASSERT_TRUE(renderChord(host, 512, 0.05, 48000));
            for (const auto& parameter : parametersOf(*extension->audioUnit()))
                EXPECT_TRUE(inRange(*parameter));
        }
        fs::remove(target);
        fs::create_symlink(link, target);
    }
}

TEST_P(ExtensionValidation, RenderThreadNeitherAllocatesNorLocksNorOpensFilesInSteadyState) {
    ASSERT_TRUE(RenderThreadMonitor::installed())
        << "the program does not export the render-thread monitor's interposer";
    std::unique_ptr<host::Extension> extension = load();
    ASSERT_TRUE(extension);
    const auto parameters = parametersOf(*extension->audioUnit());
    ValidationHost host(extension->audioUnit());
    std::string error;
    constexpr uint32_t kBlock = 512;
    ASSERT_TRUE(host.allocate(48000, kBlock, error)) << error;

    // Every list is built and linked before counting starts; building one allocates.
    constexpr int kWarmUpCalls = 32;
    constexpr int kCountedCalls = 96;
    // The vector gets its full size at once and must not grow later, because `heads` points to
    // events that these lists own.
    std::vector<au::RenderEventList> lists(kWarmUpCalls + kCountedCalls);
    for (int call = 0; call < int(lists.size()); ++call) {
        // Times count from 0, so the lists fit a host that has not rendered yet and gets them in
        // this order, one per block.
        const au::AUEventSampleTime start = au::AUEventSampleTime(call) * kBlock;
        au::RenderEventList& events = lists[size_t(call)];
        const uint32_t offset = uint32_t(call * 37) % kBlock;
        events.addMIDI(start + offset, {0x90, uint8_t(48 + call % 24), 100});
        // Releases the key pressed four calls earlier: call 4 gives (4 + 20) % 24 = 0, the key of
        // call 0. So a few voices are held at a time while new ones keep starting.
        events.addMIDI(start + (offset + 200) % kBlock, {0x80, uint8_t(48 + (call + 20) % 24), 0});
        events.addMIDI(start + offset / 2, {0xB0, 1, uint8_t(call % 128)});
        events.addMIDI(start + offset / 3, {0xE0, 0, uint8_t(call % 128)});
        for (size_t i = 0; i < parameters.size(); ++i) {
            const au::Parameter& p = *parameters[i];
            events.addParameter(start + (offset + i * 11) % kBlock, p.address(),
                                p.minValue() + float((call + i) % 10) / 9.0f * (p.maxValue() - p.minValue()));
        }
    }
    std::vector<const au::AURenderEvent*> heads;
    for (au::RenderEventList& events : lists)
        heads.push_back(events.head());

    RenderThreadCounts total;
    for (int call = 0; call < int(lists.size()); ++call) {
        // Changes from the host's main thread arrive as scheduled events.
        if (!parameters.empty() && call % 3 == 0)
            parameters[size_t(call) % parameters.size()]->setValue(float(call % 7) / 6.0f);
        // The first 32 calls may still allocate as the engine settles; calls 32 to 127 are
        // counted. Arming comes directly before the render and disarming directly after, which
        // leaves out the parameter change above and the assertions below, both free to allocate.
        const bool counted = call >= kWarmUpCalls;
        if (counted)
            RenderThreadMonitor::arm();
        const au::AUAudioUnitStatus status = host.render(kBlock, heads[size_t(call)]);
        if (counted) {
            const RenderThreadCounts counts = RenderThreadMonitor::disarm();
            total.allocations += counts.allocations;
            total.frees += counts.frees;
            total.locks += counts.locks;
            total.fileOpens += counts.fileOpens;
        }
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(host.lastOutputFinite());
    }
    // The counts of all calls are added up and judged once, so the message shows the whole amount
    // rather than the first call that went wrong.
    EXPECT_TRUE(total.clean()) << "in " << kCountedCalls << " render calls: " << total.describe();
}

} // namespace validation

namespace validation {

// Forty rounds select programs 0 to 3 of bank 1 in turn and draw the editor in five of them, those
// divisible by 8. The parameter thread is held to four sweeps per round, at most 160.
TEST_P(ExtensionValidation, RendersWhileOtherThreadsChangeParametersProgramsScalesAndStates) {
    std::unique_ptr<host::Extension> extension = load();
    ASSERT_TRUE(extension);
    EXPECT_TRUE(renderWhileOtherThreadsChangeEverything(*extension, 40));
}

} // namespace validation
