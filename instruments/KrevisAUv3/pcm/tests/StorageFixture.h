// A storage over banks written into a temporary bundle, and voices read through it.
#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "KrevisBankFixtures.h"
#include "pcm/PelluxPCMStorage.h"
#include "TempDir.h"
#include "bastel/BastelBankNames.h"
#include "foundation/Bundle.h"
#include "foundation/Containers.h"

class StorageFixture : public ::testing::Test {
protected:
    using Storage = velmar::pellux::PCM::PelluxPCMStorage;

    // Both roots are set before a test can build a storage, and the resources directory is created
    // here because writeBank writes into it. A derived fixture that writes banks in its own SetUp
    // has to call this one first.
    void SetUp() override {
        fnd::Containers::setRoot(root_ / "root");
        fnd::Bundle::setMain(root_ / "bundle");
        std::filesystem::create_directories(resources());
    }
    std::string resources() const { return root_ / "bundle/Resources"; }
    // A failed ASSERT here leaves only this helper: the test is marked failed but its body runs
    // on.
    void writeBank(int bank, const velmar::pellux::PCM::KrevisBankWriter& writer) {
        ASSERT_TRUE(writer.write(resources(), velmar::pellux::PCM::bankBaseName(bank)));
    }
    std::unique_ptr<Storage> makeStorage(int32_t maxStreams = 240) {
        return std::make_unique<Storage>(velmar::pellux::PCM::keyboardBankDescriptors(), 16, 1760, maxStreams);
    }

    // A voice on a zone of the multisample in a slot, at a playback speed (1 = recorded).
    static velmar::pellux::PCM::VoiceLane startVoice(Storage& storage, int32_t slot, int32_t zone, int32_t note,
                                                     double speed = 1.0) {
        // A zone index past the slot's zones leaves position, loopStart and end at the lane's
        // defaults.
        const auto zones = storage.slotZones(slot);
        velmar::pellux::PCM::VoiceLane lane;
        lane.slot = slot;
        storage.beginRenderBlock();
        lane.handle = storage.startVoice(slot, zone, note);
        storage.endRenderBlock();
        if (size_t(zone) < zones.size()) {
            // Positions carry 13 fraction bits, so a zone starting at sample 100 gives 819200.
            lane.position = int64_t(zones[size_t(zone)].start) << 13;
            lane.loopStart = zones[size_t(zone)].loopStart;
            lane.end = zones[size_t(zone)].end;
        }
        // One recorded frame is 8192 steps, and adding 0.5 rounds a positive speed to the nearest
        // step: 2.5 gives 20480.
        lane.increment[0] = lane.increment[1] = int64_t(speed * 8192.0 + 0.5);
        return lane;
    }
    // Reads frames of a lane inside render blocks of at most 512 frames.
    static std::vector<float> render(Storage& storage, velmar::pellux::PCM::VoiceLane& lane, size_t frames) {
        std::vector<float> out;
        out.reserve(frames);
        while (out.size() < frames) {
            storage.beginRenderBlock();
            // The last block may be short: 1000 frames are read as 512 and then 488.
            for (size_t i = 0; i < 512 && out.size() < frames; ++i) {
                bool reachedEnd = false;
                out.push_back(storage.readLaneSample(lane, reachedEnd));
            }
            storage.endRenderBlock();
        }
        return out;
    }

    // Outlives a storage held in a test body, because the fixture is destroyed after the body
    // returns.
    TempDir root_;
};
