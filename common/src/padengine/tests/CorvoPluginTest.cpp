// The processor facade: its answers, the change callback after a block that applied
// parameter changes, and the list of program samples that lie in the documents folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "PadFixtures.h"
#include "padengine/CorvoPlugin.h"
#include "plugin/PluginListener.h"
#include "plugin/RingBuffer.h"

namespace {

using namespace velmar::sorvik::plugin::corvo;
using namespace pad_fixtures;

struct CountingListener : velmar::pelk::PluginListener {
    int calls = 0;
    void parametersUpdated() override { ++calls; }
};

TEST(CorvoPlugin, AnswersTheProcessorInterface) {
    documentsFolder();
    // The first number is the longest attack in milliseconds. Parameter 11 is the attack of the
    // first part, so 1.0 picks that maximum: 2000 ms at 44100 Hz is 88200 frames, 5000 ms is
    // 220500.
    for (auto [attack, want] : {std::pair{2000, 88200u}, {5000, 220500u}}) {
        CorvoPlugin plugin("Fiskel", Corvo::EGTimeSettings{attack, 5000, 5000, 5000}, false, 10.0f);
        EXPECT_EQ(plugin.numOutputs(), 2);
        EXPECT_EQ(plugin.numInputs(), 0);
        EXPECT_EQ(plugin.numParameters(), 329);
        EXPECT_TRUE(plugin.isThreadSafe());
        EXPECT_EQ(plugin.getSampleLibrary(), &plugin.library());
        plugin.setParameter(11, 1.0f);
        EXPECT_EQ(plugin.engine().part(0).envelope().attackFrames(), want);
        void* data = nullptr;
        unsigned long size = 0;
        plugin.getChunk(&data, size);
        // The chunk has the same size under both time settings.
        EXPECT_EQ(size, 5196u);
    }
}

TEST(CorvoPlugin, CallsItsListenerOnceAfterABlockWithChanges) {
    CorvoPlugin plugin("Fiskel", Corvo::EGTimeSettings{}, false, 10.0f);
    CountingListener listener;
    plugin.setListener(&listener);
    velmar::pelk::RingBuffer<velmar::pelk::ValueChange<float>> ring(8);
    velmar::pelk::ProcessDataStructure<float> data;
    data.frames = 64;
    data.parameterChanges = &ring;
    plugin.process2(data);
    // A block whose ring is empty must not call the listener.
    EXPECT_EQ(listener.calls, 0);
    // Two changes, to the level and pan of the first part, go into one block. process2 tests the
    // engine's answer once per block, so the listener is called once.
    ring.push({16, 0.5f, 0, 0});
    ring.push({17, 0.5f, 3, 0});
    plugin.process2(data);
    EXPECT_EQ(listener.calls, 1);
}

TEST(CorvoPlugin, ListsProgramSamplesLyingDirectlyInTheDocumentsFolder) {
    writeConstant("top.wav", 100, 100);
    std::filesystem::create_directories(documentsFolder() + "/Kits");
    writeConstant("Kits/inner.wav", 100, 100);
    CorvoPlugin plugin("Fiskel", Corvo::EGTimeSettings{}, false, 10.0f);
    EXPECT_FALSE(plugin.existsExternalDependencies());
    // With 19 fields per part, indices 0, 19 and 38 are the sample fields of the first three
    // parts.
    plugin.setIdParameter(0, userIdentifier("top.wav"));
    plugin.setIdParameter(19, userIdentifier("top.wav"));
    plugin.setIdParameter(38, userIdentifier("Kits/inner.wav"));
    // The entry already present shows that the list is added to, not cleared.
    std::vector<std::string> files{"kept"};
    plugin.getListOfExternalFiles(&files);
    const std::string top = documentsFolder() + "/top.wav";
    // top.wav appears twice because two parts use it; Kits/inner.wav is absent because it lies in
    // a subfolder.
    EXPECT_EQ(files, (std::vector<std::string>{"kept", top, top}));
    EXPECT_TRUE(plugin.existsExternalDependencies());
}

} // namespace
