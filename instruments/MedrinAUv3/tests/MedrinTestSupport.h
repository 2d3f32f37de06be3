// Fixtures of the loop player's tests: loop files written by the loop writer into a
// temporary folder, a recorder of the engine's notifications, and block rendering.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LoopWriter.h"
#include "RexPlugin.h"
#include "SorvikRexEngine.h"
#include "TempDir.h"
#include "foundation/NotificationCenter.h"
#include "rex/RexLibrary.h"

namespace medrin_test {

inline loopwriter::LoopCut loopCut(int slices, int channels = 1, int bits = 16, int rate = 44100) {
    return loopwriter::evenCut(slices, channels, bits, rate);
}

inline std::string writeLoopFile(const TempDir& folder, const std::string& name,
                                 const loopwriter::LoopCut& cut) {
    const std::string path = folder.file(name);
    EXPECT_TRUE(loopwriter::writeFile(path, loopwriter::writeLoop(cut)));
    return path;
}

inline std::string writeBytes(const TempDir& folder, const std::string& name,
                              const std::vector<uint8_t>& bytes) {
    const std::string path = folder.file(name);
    EXPECT_TRUE(loopwriter::writeFile(path, bytes));
    return path;
}

// Every notification of the loop player's names, in order, with its user info.
class NotificationRecorder {
public:
    NotificationRecorder() {
        for (const char* name :
             {Tessaro::RexEngineFileLoadFinished, Tessaro::RexTooManySlices, Tessaro::RexPreviewDidFinish,
              Tessaro::RexReceivedLoopTrigger, Tessaro::RexEngineTriggeredSliceOn,
              Tessaro::RexEngineTriggeredSliceOff, Tessaro::RexEngineTransposeFromKeypress})
            fnd::NotificationCenter::defaultCenter().addObserver(
                name, nullptr,
                [this](const fnd::Notification& n) {
                    std::lock_guard lock(mutex_);
                    seen_.push_back(n);
                },
                this);
    }
    ~NotificationRecorder() { fnd::NotificationCenter::defaultCenter().removeObserversOf(this); }

    std::vector<fnd::Notification> named(const std::string& name) const {
        std::lock_guard lock(mutex_);
        std::vector<fnd::Notification> out;
        for (const fnd::Notification& n : seen_)
            if (n.name == name)
                out.push_back(n);
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        seen_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<fnd::Notification> seen_;
};

inline int64_t intOf(const fnd::Notification& n, const std::string& key) {
    return n.userInfo.asDictionary().at(key).asInt();
}

// Renders `frames` frames through the engine in calls of `block` frames.
inline std::vector<float> render(Tessaro::SorvikRexEngine& engine, int frames, int block = 64,
                                 std::vector<float>* right = nullptr) {
    std::vector<float> left(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        float* outputs[2] = {left.data() + at, r.data() + at};
        engine.processReplacing(nullptr, outputs, n);
    }
    if (right)
        *right = r;
    return left;
}

// An engine with its own centre, out of deferred mode, and the library initialised.
struct EngineFixture {
    std::shared_ptr<Tessaro::SorvikRexNotificationCenter> centre =
        std::make_shared<Tessaro::SorvikRexNotificationCenter>();
    Tessaro::SorvikRexEngine engine{centre, nullptr};
    explicit EngineFixture(bool leaveDeferred = true) {
        rex::REXInitializeDLL();
        NSDSPTableTools::EnsureTables();
        InitializeInterpolationTables();
        if (leaveDeferred)
            engine.runDeferredLoads();
    }
    void load(int slot, const std::string& path) {
        engine.loadFileFromPath(slot, path);
        engine.waitUntilIdle();
        render(engine, 64); // the render thread takes the new record
    }
};

} // namespace medrin_test
