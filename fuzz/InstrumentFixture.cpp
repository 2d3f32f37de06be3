/*
 * Builds instruments on a private copy of the resources. The first call to instrumentFolder()
 * redirects the app's folders and main bundle and copies the data; later calls return the same
 * path. makeInstrument() gives each new processor the one shared queue, then configures its
 * component from that folder.
 */
#include "InstrumentFixture.h"

#include <filesystem>

#include "FuzzSupport.h"
#include "PluginTestFixtures.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"
#include "plugin/MessageQueue.h"
#include "plugin/SVMockController.h"
#include "plugin/SetupManifest.h"

namespace fuzz {
namespace {

constexpr char kInstrument[] = "TestSynth";

// The app's folders and the main bundle live in the scratch folder, so nothing a target
// reads or writes touches the user's own.
std::string prepare() {
    namespace fs = std::filesystem;
    const std::string root = scratchFolder();
    fnd::Containers::setRoot(root + "/home");
    fnd::Bundle::setMain(root + "/TestSynthAUv3.bundle");
    const std::string folder = root + "/TestSynthAUv3.bundle/Resources/" + kInstrument;
    fs::create_directories(folder);
    // With an error_code passed, a copy that fails in the file system doesn't throw, so the path
    // is still returned; create_directories above does throw.
    std::error_code ec;
    fs::copy(std::string(FUZZ_TESTSYNTH_RESOURCES) + "/" + kInstrument, folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    fs::copy(FUZZ_TESTSYNTH_RESOURCES, root + "/TestSynthAUv3.bundle/Resources",
             fs::copy_options::overwrite_existing, ec);
    return folder;
}

velmar::pelk::MessageQueue& queue() {
    // Built during the first makeInstrument() call, so it is destroyed after a static instrument
    // initialised from that call, whose processor holds its address.
    static velmar::pelk::MessageQueue messages;
    return messages;
}

} // namespace

const std::string& instrumentFolder() {
    static const std::string folder = prepare();
    return folder;
}

std::unique_ptr<Component> makeInstrument() {
    auto processor =
        std::make_unique<Processor>(kInstrument, std::make_unique<plugin_test::RecordingGenerator>(32));
    // Must precede the std::move below, which leaves `processor` null.
    processor->setPublisher(&queue());
    auto component = std::make_unique<Component>(std::move(processor), nullptr,
                                                 std::make_unique<velmar::pelk::SVMockController>());
    velmar::pelk::readSetupManifest(*component, instrumentFolder(), true, true);
    return component;
}

void drainMessages() {
    velmar::pelk::content message;
    while (velmar::pelk::MessageQueue::pullRealtimeMessages().pop(message)) {
    }
}

} // namespace fuzz
