/*
 * Checks the table of 18 parameters that one drum lane owns: the text shown for a value, clamping,
 * defaults, name lookup, and when a new wave is passed on. Each test calls makeDomain first,
 * because the table is built on the domain and the domain on the ROM. The domain's three
 * wave-change steps are swapped for recorders that share one call list, so a test can compare the
 * order, lane and value of what the table sends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrumFolderFixture.h"
#include "plugin/synth/vstxsynth/Q53710DrumPCMDomainData.h"
#include "plugin/synth/vstxsynth/Q53710DrumParameterInfo.h"

using namespace velmar::sorvik::plugin::cadrix;
using Info = Q53710DrumParameterInfo;

namespace {

struct Call {
    int step;
    int32_t lane, value;
    bool operator==(const Call&) const = default;
};

// A wave-change step that records what it is sent.
class RecordingStep : public IParameter {
public:
    // The recorders share one list by reference, so calls from different steps land in the order
    // they were made.
    RecordingStep(std::vector<Call>& calls, int step) : calls_(calls), step_(step) {}
    int32_t getNumParameter() override { return 8; }
    void setParameter(int32_t lane, int32_t& value) override { calls_.push_back({step_, lane, value}); }
    int32_t getParameter(int32_t) override { return 0; }
    std::string getValueExpression(int32_t, int32_t) override { return {}; }
    const ParameterDescription* getParameterDescription(int32_t) override { return nullptr; }
    int32_t getIdFromName(const std::string&) override { return 0; }

private:
    std::vector<Call>& calls_;
    int step_;
};

class ParameterInfoTest : public ::testing::Test, protected DrumFolderFixture {
protected:
    // A ROM of `count` drum samples whose wave changes are recorded instead of run.
    void makeDomain(int count) {
        std::vector<drum_rom_gen::DrumSound> sounds;
        for (int i = 0; i < count; ++i)
            sounds.push_back(monoSound("Drum " + std::to_string(i), ramp(16)));
        // The folder has to be written before the ROM object is built from it.
        writeSounds("TestPCM", sounds);
        rom_ = std::make_unique<DrumPCMROM>("TestPCM");
        domain_ = std::make_unique<Q53710DrumPCMDomainData>(rom_.get(), 8, 64);
        // The steps are swapped in before a test builds its Info, because the Info constructor
        // already sends wave 0.
        for (int i = 0; i < 3; ++i)
            domain_->waveChangeSteps[i] = &steps_[i];
    }

    // Declaration order matters: the recorders refer to calls_ and the domain uses the ROM, so
    // destruction in reverse order drops each user before what it uses.
    std::vector<Call> calls_;
    RecordingStep steps_[3] = {{calls_, 0}, {calls_, 1}, {calls_, 2}};
    std::unique_ptr<DrumPCMROM> rom_;
    std::unique_ptr<Q53710DrumPCMDomainData> domain_;
};

} // namespace

TEST_F(ParameterInfoTest, ValueTexts) {
    makeDomain(3);
    Info info(nullptr, 0, domain_.get());
    struct Case {
        int index, value;
        const char* text;
    };
    // Signed texts are the stored value less its centre: pitch 0 - 24 gives "-24", fine pitch 101
    // - 100 gives "+01". Pan is centred on 64, and 0 would be 64 steps to the left, so it shares
    // "L63" with value 1. A value past the range or an index outside 0..17 gives an empty text,
    // while a wave past the last sample keeps its number and loses its name.
    const Case cases[] = {
        {Info::kPitch, 24, "000"},      {Info::kPitch, 0, "-24"},         {Info::kPitch, 48, "+24"},
        {Info::kPitchFine, 0, "-100"},  {Info::kPitchFine, 101, "+01"},   {Info::kPan, 64, "Center"},
        {Info::kPan, 0, "L63"},         {Info::kPan, 1, "L63"},           {Info::kPan, 63, "L01"},
        {Info::kPan, 127, "R63"},       {Info::kPan, 65, "R01"},          {Info::kPan, 128, ""},
        {Info::kModDepth, 65, "+01"},   {Info::kModDepth, 64, "000"},     {Info::kLevel, 5, "005"},
        {Info::kLevel, 100, "100"},     {Info::kMute, 1, "001"},          {Info::kExAssign, 7, "007"},
        {Info::kMotionSeq, 2, "Trig Hold"}, {Info::kMotionSeq, 3, ""},    {Info::kEGMode, 0, "One Shot"},
        {Info::kEGMode, 1, "Gate"},     {Info::kReverse, 1, "Reverse"},   {Info::kModType, 3, "Sample&Hold"},
        {Info::kModType, 6, ""},        {Info::kWave, 2, "Drum 2 : 002"}, {Info::kWave, 3, " : 003"},
        {18, 0, ""},                    {-1, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info.getValueExpression(c.index, c.value), c.text) << c.index << " " << c.value;
}

TEST_F(ParameterInfoTest, ValuesAreClampedAndWrittenBack) {
    makeDomain(3);
    Info info(nullptr, 0, domain_.get());
    struct Case {
        int index, value, stored;
    };
    // Each value is pulled to the nearest end of its own range. Fine pitch 150 survives because
    // that range reaches 200, and wave 9 becomes 2 because the ROM has three samples.
    const Case cases[] = {
        {Info::kLevel, 200, 127}, {Info::kPitch, -3, 0},     {Info::kModType, 5, 0}, {Info::kExAssign, 16, 15},
        {Info::kPitchFine, 150, 150}, {Info::kWave, 9, 2},   {Info::kWave, -4, 0},   {Info::kMotionSeq, 3, 2},
    };
    for (const Case& c : cases) {
        // setParameter takes the value by reference and writes the stored one back, so each case
        // works on its own copy.
        int value = c.value;
        info.setParameter(c.index, value);
        EXPECT_EQ(value, c.stored) << c.index;
        EXPECT_EQ(info.getParameter(c.index), c.stored) << c.index;
        EXPECT_EQ(info.getParametersRef()[c.index], c.stored) << c.index;
    }
    int value = 5;
    info.setParameter(18, value);  // ignored
    EXPECT_EQ(value, 5);
    EXPECT_EQ(info.getParameter(18), 0);
}

TEST_F(ParameterInfoTest, DefaultsNamesAndDescriptions) {
    makeDomain(3);
    Info info(nullptr, 0, domain_.get());
    // These are stored values, not displayed ones: the 100 at index 5 is the middle of the 0..200
    // fine pitch range.
    const int defaults[] = {0, 0, 0, 0, 24, 100, 0, 127, 100, 64, 0, 0, 0, 1, 1, 64, 0, 0};
    for (int i = 0; i < Info::kNumParameters; ++i)
        EXPECT_EQ(info.getParameter(i), defaults[i]) << i;
    EXPECT_EQ(info.getNumParameter(), 18);
    EXPECT_EQ(info.getIdFromName("Low Boost"), 10);
    // A name has to match in case and in full length; anything else gives -1.
    EXPECT_EQ(info.getIdFromName("low boost"), -1);
    EXPECT_EQ(info.getIdFromName("Low Boos"), -1);
    EXPECT_EQ(info.getIdFromName("Mod Type"), 17);
    const auto* wave = info.getParameterDescription(Info::kWave);
    ASSERT_NE(wave, nullptr);
    EXPECT_STREQ(wave->name, "Wave");
    // The wave's maximum follows the ROM: three samples give 2.
    EXPECT_EQ(wave->maximum, 2);
    const auto* pitch = info.getParameterDescription(Info::kPitchFine);
    ASSERT_NE(pitch, nullptr);
    EXPECT_STREQ(pitch->name, "PitchFine");
    EXPECT_EQ(pitch->maximum, 200);
    EXPECT_EQ(pitch->defaultValue, 100);
    EXPECT_EQ(info.getParameterDescription(18), nullptr);
}

TEST_F(ParameterInfoTest, WaveChangesRunOnlyForANewValueAndAlwaysTheFirstTime) {
    makeDomain(4);
    // Lane 5 differs from the step numbers and the wave values used here, so a swapped argument
    // would show up.
    Info info(nullptr, 5, domain_.get());
    // Construction sends drum sample 0 through the three steps in order.
    EXPECT_EQ(calls_, (std::vector<Call>{{0, 5, 0}, {1, 5, 0}, {2, 5, 0}}));
    calls_.clear();
    // Construction already stored wave 0, so setting it again sends nothing.
    int value = 0;
    info.setParameter(Info::kWave, value);
    EXPECT_TRUE(calls_.empty());
    value = 3;
    info.setParameter(Info::kWave, value);
    // The second call repeats wave 3 and must add nothing to the list.
    info.setParameter(Info::kWave, value);
    EXPECT_EQ(calls_, (std::vector<Call>{{0, 5, 3}, {1, 5, 3}, {2, 5, 3}}));
    // Clamped to 3, which the lane already has.
    calls_.clear();
    value = 7;
    info.setParameter(Info::kWave, value);
    EXPECT_TRUE(calls_.empty());
    // Without the second step the third is not run either.
    domain_->waveChangeSteps[1] = nullptr;
    value = 1;
    info.setParameter(Info::kWave, value);
    EXPECT_EQ(calls_, (std::vector<Call>{{0, 5, 1}}));
}

TEST_F(ParameterInfoTest, WithNoDrumSamplesWaveIsMinusOneAndNothingIsSent) {
    // With no samples the maximum is 0 - 1 = -1, and that upper limit wins even over -7 and 0, so
    // -1 is what gets stored.
    makeDomain(0);
    Info info(nullptr, 0, domain_.get());
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(info.getParameter(Info::kWave), -1);
    EXPECT_EQ(info.getParameterDescription(Info::kWave)->maximum, -1);
    for (int v : {0, 5, -7}) {
        int value = v;
        info.setParameter(Info::kWave, value);
        EXPECT_EQ(value, -1);
    }
    EXPECT_TRUE(calls_.empty());
    // The lane plays silence.
    EXPECT_EQ(domain_->pcmData.entry(0).length, 0);
}
