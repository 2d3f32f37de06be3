// Kernel set-up: which macro parameters the host sees, how values land on a
// parameter's steps, the per-instrument file naming, the program banks and the
// extension's own set-up steps.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "plugin/SMSorvikPath.h"

namespace {

using namespace kernel_test;

// A step count of n divides the range into n - 1 equal intervals, and align moves a value to the
// nearest boundary. With 128 steps, 64 * 0.007874016 lies at about 64.0 intervals and gives
// 64/127; with 49 steps over -24 to 24 the spacing is 1, so 3.4 becomes 3. The remaining rows
// cover ties, values outside the range, NaN and counts or ranges that leave nothing to divide.
TEST(KernelAlignment, ValuesLandOnTheParametersSteps) {
    using D = SorvikAUv3DSPKernel::Description;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        D description;
        float value;
        float expected;
        const char* what;
    } cases[] = {
        {{"", 0, 1, 128}, 64 * 0.007874016f, 64.0f / 127.0f, "controller value 64"},
        {{"", 0, 1, 3}, 0.25f, 0.5f, "halfway goes up"},
        {{"", 0, 1, 3}, 0.24f, 0.0f, "below halfway goes down"},
        {{"", 0, 1, 5}, -3.0f, 0.0f, "below the range"},
        {{"", 0, 1, 5}, 7.0f, 1.0f, "above the range"},
        {{"", -24, 24, 49}, 3.4f, 3.0f, "a bipolar range"},
        {{"", 0.2f, 0.8f, 1}, 0.7f, 0.2f, "a single step gives the minimum"},
        {{"", 0.2f, 0.8f, 0.5f}, 0.7f, 0.2f, "less than one step"},
        {{"", 0.2f, 0.8f, nan}, 0.7f, 0.2f, "no step count"},
        {{"", 0, 1, 128}, nan, 0.0f, "no value"},
        {{"", 0.5f, 0.5f, 10}, 0.3f, 0.3f, "an empty range keeps the value"},
        {{"", 0, 1, 1e30f}, 0.3f, 0.3f, "a count beyond float resolution"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.description.align(c.value), c.expected, 1e-6f) << c.what;
}

class KernelSetupTest : public ::testing::Test {
protected:
    // Points the app's folders and main bundle at the test program's temporary folder again before
    // each case, since other cases in the same program may have moved them.
    void SetUp() override { sandbox(); }
};

// A parameter's address is its index among all macro parameters, not its place in the host's list.
// With parameter 3 hidden, list entry 3 has address 4, and the addresses of later parameters do
// not shift.
TEST_F(KernelSetupTest, BlacklistedParametersStayOffTheHostsList) {
    InstrumentSetup spec;
    spec.parameters = plainParameters(10);
    spec.parameters[2].steps = 0;
    spec.parameters[5] = {"Cutoff", 0.0f, 1.0f, 8.0f};
    spec.blacklist = {3};
    auto kernel = makeKernel(spec);

    std::vector<uint64_t> addresses;
    for (size_t i = 0; i < kernel->getNumberOfAUParameters(); ++i)
        addresses.push_back(kernel->getAUParameterAddress(i));
    EXPECT_EQ(addresses, (std::vector<uint64_t>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    // Nine entries remain, so index 9 is the first past the end and yields the largest 64-bit
    // value instead of an address.
    EXPECT_EQ(kernel->getAUParameterAddress(9), std::numeric_limits<uint64_t>::max());

    EXPECT_EQ(kernel->getAUParameterName(5), "Cutoff");
    // These are the hidden parameter, the first address past the ten, and one whose low 32 bits
    // are zero, which would reach parameter 0 if the address were cut to 32 bits.
    for (const uint64_t address : {uint64_t(3), uint64_t(10), uint64_t(1) << 40}) {
        EXPECT_EQ(kernel->getAUParameterName(address), "N/A");
        EXPECT_EQ(kernel->getAUParameterMinimum(address), 0.0f);
        EXPECT_EQ(kernel->getAUParametermaximum(address), 1.0f);
        EXPECT_EQ(kernel->getAUParameter(address), 0.0f);
        // The value comes back unaligned: 128 steps would have turned 0.37 into 47/127, about
        // 0.37008.
        EXPECT_EQ(kernel->setAUParameter(address, 0.37f), 0.37f) << "not an AU parameter: ignored";
    }
    EXPECT_FLOAT_EQ(kernel->setAUParameter(2, 64 * 0.007874016f), 64.0f / 127.0f) << "no step count: 128";
    // Eight steps make seven intervals, so 0.5 lies at 3.5 and the tie goes up to 4.
    EXPECT_FLOAT_EQ(kernel->setAUParameter(5, 0.5f), 4.0f / 7.0f);
}

TEST_F(KernelSetupTest, ParameterTextComesFromTheTooltipProviderOrTheParameter) {
    // Answers for parameter 0 only. The number in its text comes from getParameter, so "at 25"
    // shows that the provider sees the value being asked about and not the parameter's initial 0.
    struct Provider : velmar::sorvik::tooltip::SorvikTooltipProvider {
        std::string getTooltip(unsigned long index) override {
            return index == 0 ? "at " + std::to_string(int(getParameter(0) * 100)) : "";
        }
    };
    InstrumentSetup spec;
    spec.parameters = plainParameters(2);
    auto descriptor = makeDescriptor(spec);
    auto kernel = std::make_unique<SorvikAUv3DSPKernel>(descriptor);
    kernel->initialize();
    const auto* control = kernel->getProcessor()->getController()->getControl(1);
    EXPECT_EQ(kernel->getAUParameterExpression(1, 0.5f), control->getParameterDisplay(0.5f));
    // No parameter has address 7, so the text is the plain number with six decimals.
    EXPECT_EQ(kernel->getAUParameterExpression(7, 0.5f), "0.500000");

    descriptor->createTooltipProvider = [] { return std::make_shared<Provider>(); };
    auto withProvider = std::make_unique<SorvikAUv3DSPKernel>(descriptor);
    withProvider->initialize();
    EXPECT_EQ(withProvider->getAUParameterExpression(0, 0.25f), "at 25");
    // control belongs to the first kernel, which therefore has to stay alive until this
    // comparison.
    EXPECT_EQ(withProvider->getAUParameterExpression(1, 0.5f), control->getParameterDisplay(0.5f))
        << "an empty tooltip leaves the parameter's own text";
}

TEST_F(KernelSetupTest, UserProgramFileIsNamedAfterTheInstrument) {
    const std::string directory = *SMSorvikPath::directoryForKey(nsSorvikDirectory_UserProgram);
    ASSERT_NE(directory.find("prog"), std::string::npos) << "the sandbox puts \"prog\" into the folder too";
    // A derived extension is the name in lower case without its space, followed by "_programs";
    // one given by the descriptor is used as it stands. The file name keeps the name as written,
    // as in "Fis Kel_User.fiskel_programs".
    const struct {
        std::string name;
        std::string extension;
        std::string expectedExtension;
    } cases[] = {
        {"Fis Kel", "", "fiskel_programs"},
        {"Palvio", "", "palvio_programs"},
        {"Odd", "odd_banks", "odd_banks"},
    };
    for (const auto& c : cases) {
        auto descriptor = std::make_shared<ExtensionDescriptor>();
        descriptor->name = c.name;
        descriptor->programFileExtension = c.extension;
        // The kernel is not initialized here, because both answers depend on the descriptor and
        // the user folder alone.
        SorvikAUv3DSPKernel kernel(descriptor);
        EXPECT_EQ(kernel.getProgramFileExtension(), c.expectedExtension);
        EXPECT_EQ(kernel.getUserProgramFilePath(), directory + "/" + c.name + "_User." + c.expectedExtension);
    }
}

TEST_F(KernelSetupTest, LoadsTheFactoryAndUserBanksThatExist) {
    InstrumentSetup spec;
    spec.name = "Banked";
    spec.parameters = plainParameters(2);
    // A temporary kernel is asked for the path, so the file is written exactly where the next
    // kernel will look for it.
    const std::string user = SorvikAUv3DSPKernel(makeDescriptor(spec)).getUserProgramFilePath();
    writeProgramFile(user, 2, {{"Mine", {0.5f, 0.5f}}});
    {
        auto kernel = makeKernel(spec);
        const auto& controller = *kernel->getProcessor()->getController();
        EXPECT_EQ(controller.numPrograms(1), 0u) << "no factory file";
        ASSERT_EQ(controller.numPrograms(2), 1u);
        // The pair is program first, then bank: program 0 of bank 2, the user bank. Bank 1 holds
        // the factory programs.
        EXPECT_EQ(controller.getProgramName({0, 2}), "Mine");
    }
    const std::string factory = resources() + "/Factory2.prog";
    writeProgramFile(factory, 2, {{"F1", {0, 0}}, {"F2", {1, 1}}});
    {
        // Banks are read during initialization, so a new kernel is needed to see the factory file
        // written since the last one.
        auto kernel = makeKernel(spec);
        const auto& controller = *kernel->getProcessor()->getController();
        EXPECT_EQ(controller.numPrograms(1), 2u);
        EXPECT_EQ(controller.numPrograms(2), 1u);
    }
    // The sandbox lasts for the whole test program, so a file left behind could give later kernels
    // a bank they do not expect.
    std::filesystem::remove(factory);
    std::filesystem::remove(user);
}

// The descriptor has no hook that loads parameters, so the macro parameters, their values and the
// blacklist have to come from readme.json and the macro file beside it. Both lie in a resource
// folder that bears the instrument's name.
TEST_F(KernelSetupTest, ManifestConfiguresTheEngineAndScaleStateReplacesKeyboardSettings) {
    const std::string folder = resources() + "/Manifested";
    std::filesystem::create_directories(folder);
    std::vector<std::vector<uint8_t>> controls;
    for (int i = 0; i < 3; ++i)
        controls.push_back(describedControl(i, {"M" + std::to_string(i), 0.0f, 1.0f, 0.0f}));
    const auto chunk =
        plugin_test::macroChunk(0x500, controls, plugin_test::programChunk(3, {}), {0.25f, 0.5f, 0.75f});
    std::ofstream(folder + "/macro.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(chunk.size()));
    // The stream is a temporary and closes at the end of the statement, so the manifest is
    // complete on disk before the kernel reads it.
    std::ofstream(folder + "/readme.json")
        << R"({"processor":{"plugin_chunk":"","macro_chunk":"macro.bin","automation":{"blacklist":[1]}},)"
        << R"("controller":{"scale_steps":"7","oct_range":"5","oct_position":"1","scale_mode":"2",)"
        << R"("key_bottom":"36"}})";

    auto descriptor = std::make_shared<ExtensionDescriptor>();
    descriptor->name = "Manifested";
    descriptor->createGenerator = [] { return std::make_unique<KernelTestGenerator>(3); };
    SorvikAUv3DSPKernel kernel(descriptor);
    kernel.initialize();
    EXPECT_EQ(kernel.getNumberOfAUParameters(), 2u);
    EXPECT_EQ(kernel.getAUParameterName(2), "M2");
    EXPECT_EQ(kernel.getAUParameterName(1), "N/A");
    EXPECT_FLOAT_EQ(kernel.getAUParameter(2), 0.75f);
    // The control's linear curve from 0 to 1 passes the value on unchanged, which shows that the
    // loaded values reach the engine and not just the parameter list.
    EXPECT_FLOAT_EQ(generatorOf(kernel).values[0], 0.25f);

    const auto& model = *kernel.getPlugin()->getController();
    const auto setting = [&](const char* key) { return plugin_test::boxedInt(model.getParameter(key)); };
    // These four differ from the manifest, which asks for 7, 5, 1 and 2. Of its keyboard settings
    // only key_bottom comes through, as the key range offset of 36.
    EXPECT_EQ(setting(SVPlugin_Parameter_ScaleSteps), 12);
    EXPECT_EQ(setting(SVPlugin_Parameter_OctRange), 2);
    EXPECT_EQ(setting(SVPlugin_Parameter_OctPosition), 3);
    EXPECT_EQ(setting(SVPlugin_Parameter_ScaleMode), 0);
    EXPECT_EQ(setting(SVPlugin_Parameter_KeyRangeOffset), 36);
    EXPECT_FALSE(model.hasParameter(SVPlugin_Parameter_ChordPadMode));
}

TEST_F(KernelSetupTest, ExtensionStepsRunInTheirPlace) {
    std::vector<std::string> steps;
    InstrumentSetup spec;
    spec.parameters = plainParameters(1);
    auto descriptor = makeDescriptor(spec);
    // The descriptor's own functions are kept and called from the replacements, since they build
    // the test engine and load its macro parameters. The count of 1 in the last step depends on
    // that.
    const auto create = descriptor->createGenerator;
    const auto wrap = descriptor->afterWrappingEngine;
    // The hooks hold references to steps, which is declared before the kernel and so outlives it.
    descriptor->beforeCreatingEngine = [&] { steps.push_back("before"); };
    descriptor->createGenerator = [&, create] {
        steps.push_back("engine");
        return create();
    };
    descriptor->afterWrappingEngine = [&, wrap](ExtensionDescriptor::Processor& processor) {
        steps.push_back("wrapped " + processor.getName());
        wrap(processor);
    };
    descriptor->afterLoadingBanks = [&](ExtensionDescriptor::Processor& processor) {
        steps.push_back("banks " + std::to_string(processor.getController()->numParameters()));
    };
    SorvikAUv3DSPKernel kernel(descriptor);
    kernel.initialize();
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "engine", "wrapped Tester", "banks 1"}));
    EXPECT_EQ(kernel.getProcessor()->getDelegate(), &kernel);
    EXPECT_NE(kernel.getProcessor()->getPublisher(), nullptr);
}

TEST_F(KernelSetupTest, KernelWithoutAnEngineRendersSilence) {
    // The engine can be absent in two ways: the descriptor has no factory at all, or its factory
    // returns null. Both must leave the kernel without a processor.
    for (const bool factory : {false, true}) {
        auto descriptor = std::make_shared<ExtensionDescriptor>();
        descriptor->name = "Empty";
        if (factory)
            descriptor->createGenerator = [] { return std::unique_ptr<Generator<float>>(); };
        SorvikAUv3DSPKernel kernel(descriptor);
        kernel.initialize();
        EXPECT_EQ(kernel.getProcessor(), nullptr);
        EXPECT_EQ(kernel.getNumberOfAUParameters(), 0u);
        TestHost host(kernel);
        host.render(128);
        EXPECT_EQ(host.sample(0, 127), 0.0f);
        // Nothing is asserted from here on; the program change, the note-on and the second render
        // only have to return normally without an engine.
        kernel.loadProgram({1, 0});
        kernel.pushMidiEvent({0x90, 60, 100});
        host.render(128);
    }
}

TEST_F(KernelSetupTest, DefaultKernelServesTheRegisteredExtension) {
    InstrumentSetup spec;
    spec.name = "Registered";
    spec.parameters = plainParameters(3);
    ExtensionDescriptor descriptor = *makeDescriptor(spec);
    registerExtension(descriptor);
    // A kernel built without a descriptor takes the one registered last, so registration has to
    // come before this line.
    SorvikAUv3DSPKernel kernel;
    kernel.initialize();
    EXPECT_EQ(kernel.getDescriptor().name, "Registered");
    EXPECT_EQ(kernel.getNumberOfAUParameters(), 3u);
    // The registration is shared by the whole program. Putting an empty descriptor in its place
    // keeps this instrument out of later cases.
    registerExtension(ExtensionDescriptor{});
}

TEST_F(KernelSetupTest, SampleLibraryImportsOnlyBundleFilesThatExist) {
    // Accepts every path and records it. A false result below therefore comes from the import
    // function and not from the library, and paths shows which files got through.
    struct Library : SampleLibrary {
        bool import(const std::string& path) override {
            paths.push_back(path);
            return true;
        }
        std::vector<std::string> paths;
    };
    struct WithLibrary : KernelTestGenerator {
        WithLibrary() : KernelTestGenerator(1) {}
        SampleLibrary* getSampleLibrary() override { return &library; }
        Library library;
    };
    std::filesystem::create_directories(resources() + "/DrumPCM");
    std::ofstream(resources() + "/Tester_mspara.bin.mod") << "x";
    std::ofstream(resources() + "/DrumPCM/drumparam.bin") << "x";

    WithLibrary engine;
    EXPECT_TRUE(importBundleResourceIntoSampleLibrary(engine, "Tester_mspara.bin.mod"));
    // The folder exists but this file does not. The next call differs only in the name and
    // succeeds, as name, extension and folder combine to DrumPCM/drumparam.bin.
    EXPECT_FALSE(importBundleResourceIntoSampleLibrary(engine, "drumparam_category", "bin", "DrumPCM"));
    EXPECT_TRUE(importBundleResourceIntoSampleLibrary(engine, "drumparam", "bin", "DrumPCM"));
    EXPECT_FALSE(importBundleResourceIntoSampleLibrary(engine, "DrumPCM")) << "a folder is no file";
    EXPECT_EQ(engine.library.paths, (std::vector<std::string>{resources() + "/Tester_mspara.bin.mod",
                                                              resources() + "/DrumPCM/drumparam.bin"}));
    // This engine offers no sample library, so the import is refused although the file exists.
    KernelTestGenerator without(1);
    EXPECT_FALSE(importBundleResourceIntoSampleLibrary(without, "Tester_mspara.bin.mod"));
}

TEST_F(KernelSetupTest, HostRateMustBeARate) {
    InstrumentSetup spec;
    auto kernel = makeKernel(spec);
    kernel->reset(48000.0f, 1);
    EXPECT_EQ(kernel->hostSampleRate(), 48000.0f);
    EXPECT_EQ(kernel->hostChannelCount(), 1u);
    // NaN fails every ordered comparison and infinity is greater than zero, so a simple test for
    // rates at or below zero would let both through. A refused rate leaves the last good one in
    // force.
    for (const float refused :
         {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        kernel->reset(refused, 2);
        EXPECT_EQ(kernel->hostSampleRate(), 48000.0f);
    }
}

} // namespace
