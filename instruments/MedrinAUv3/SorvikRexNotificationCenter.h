// The loop player's notifications on the default notification centre, each carrying the
// processor's instance id under "uuid". Loader threads post their own at once; what the
// render thread raises goes into a lock-free queue and is posted from the main run loop,
// so the render thread never allocates or waits for observers.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "foundation/Timer.h"
#include "plugin/Mailbox.h"

namespace Tessaro {

extern const char* const RexReceivedLoopTrigger;
extern const char* const RexTooManySlices;
extern const char* const RexPreviewDidFinish;
extern const char* const RexEngineTriggeredSliceOn;
extern const char* const RexEngineTriggeredSliceOff;
extern const char* const RexEngineTransposeFromKeypress;
extern const char* const RexEngineFileLoadFinished;
extern const char* const SVRexFileImportRexFileSelected;
extern const char* const LoopTriggerLoopNumber;
extern const char* const TriggeredSliceOnNoteNumber;
extern const char* const TriggeredSliceOnLoopNumber;
extern const char* const TriggeredSliceOffNoteNumber;
extern const char* const TransposeValue;
extern const char* const FileLoadLoopSlot;

class SorvikRexNotificationCenter {
public:
    enum class Raised : int { LoopTrigger, SliceOn, SliceOff, Transpose, PreviewDidFinish };

    SorvikRexNotificationCenter();
    virtual ~SorvikRexNotificationCenter();
    SorvikRexNotificationCenter(const SorvikRexNotificationCenter&) = delete;
    SorvikRexNotificationCenter& operator=(const SorvikRexNotificationCenter&) = delete;

    void setInstanceId(std::string id) { instanceId_ = std::move(id); }
    const std::string& instanceId() const { return instanceId_; }

    // Posts at once on the calling thread (never the render thread). Values hold int or text.
    void postNotification(const std::string& name, const std::map<std::string, std::any>& values,
                          const void* sender = nullptr);
    // Render thread: queues a notification; dropped when the queue is full.
    void raise(Raised kind, int first = 0, int second = 0) noexcept;
    // Main thread: posts everything raised so far, oldest first (the run loop's timer does it).
    void postRaised();

private:
    struct RaisedNote {
        Raised kind = Raised::LoopTrigger;
        int first = 0;
        int second = 0;
    };

    std::string instanceId_;
    velmar::ostin::core::Mailbox<RaisedNote> raised_{1024};
    std::shared_ptr<fnd::Timer> timer_;
};

} // namespace Tessaro
