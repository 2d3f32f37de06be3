/*
 * Names the loop player's notifications and the keys of their values, and posts them.
 * postNotification() converts a map of values into a dictionary and hands it to the default
 * centre. The render thread takes another path: raise() queues a kind and two ints, and the
 * repeating timer started in the constructor calls postRaised(), which turns each kind into its
 * name and keys and goes through postNotification() too.
 */
#include "SorvikRexNotificationCenter.h"

#include <cassert>
#include <cstdlib>

#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Value.h"

namespace Tessaro {

const char* const RexReceivedLoopTrigger = "RexReceivedLoopTrigger";
const char* const RexTooManySlices = "RexTooManySlices";
const char* const RexPreviewDidFinish = "RexPreviewDidFinish";
const char* const RexEngineTriggeredSliceOn = "RexEngineTriggeredSliceOn";
const char* const RexEngineTriggeredSliceOff = "RexEngineTriggeredSliceOff";
const char* const RexEngineTransposeFromKeypress = "RexEngineTransposeFromKeypress";
const char* const RexEngineFileLoadFinished = "RexEngineFileLoadFinished";
const char* const SVRexFileImportRexFileSelected = "SVRexFileImportRexFileSelected";
const char* const LoopTriggerLoopNumber = "CurrentLoop";
const char* const TriggeredSliceOnNoteNumber = "NoteNumber";
const char* const TriggeredSliceOnLoopNumber = "LoopNumber";
const char* const TriggeredSliceOffNoteNumber = "NoteNumber";
const char* const TransposeValue = "TranposeValue";
const char* const FileLoadLoopSlot = "FileLoadLoopSlot";

SorvikRexNotificationCenter::SorvikRexNotificationCenter() {
    // The timer repeats every 10 ms, so a raised note normally waits about that long at most. The
    // callback captures this, so the destructor must invalidate the timer.
    timer_ = fnd::RunLoop::main().scheduleTimer(0.01, true, [this](fnd::Timer&) { postRaised(); });
}

SorvikRexNotificationCenter::~SorvikRexNotificationCenter() {
    if (timer_)
        timer_->invalidate();
}

void SorvikRexNotificationCenter::postNotification(const std::string& name,
                                                   const std::map<std::string, std::any>& values,
                                                   const void*) {
    fnd::Value::Dictionary info;
    for (const auto& [key, value] : values) {
        if (const int* i = std::any_cast<int>(&value))
            info[key] = fnd::Value(*i);
        else if (const std::string* s = std::any_cast<std::string>(&value))
            info[key] = fnd::Value(*s);
        else {
            // std::any_cast matches the exact type, so a const char* or a long ends here, and
            // abort() stops the program even where assert is compiled out.
            assert(false && "a notification value is neither an int nor a text");
            std::abort();
        }
    }
    // Written after the values, so a value passed under "uuid" is replaced once an id is set.
    if (!instanceId_.empty())
        info["uuid"] = fnd::Value(instanceId_);
    fnd::NotificationCenter::defaultCenter().post(name, nullptr, fnd::Value(std::move(info)));
}

void SorvikRexNotificationCenter::raise(Raised kind, int first, int second) noexcept {
    raised_.push(RaisedNote{kind, first, second});
}

void SorvikRexNotificationCenter::postRaised() {
    RaisedNote note;
    // Runs until the queue is empty, so a note raised during the loop can still go out in the same
    // pass. What first and second mean depends on the kind.
    while (raised_.pop(note)) {
        switch (note.kind) {
        case Raised::LoopTrigger:
            postNotification(RexReceivedLoopTrigger, {{LoopTriggerLoopNumber, note.first}});
            break;
        case Raised::SliceOn:
            postNotification(RexEngineTriggeredSliceOn, {{TriggeredSliceOnNoteNumber, note.first},
                                                         {TriggeredSliceOnLoopNumber, note.second}});
            break;
        case Raised::SliceOff:
            postNotification(RexEngineTriggeredSliceOff, {{TriggeredSliceOffNoteNumber, note.first}});
            break;
        case Raised::Transpose:
            postNotification(RexEngineTransposeFromKeypress, {{TransposeValue, note.first}});
            break;
        case Raised::PreviewDidFinish:
            postNotification(RexPreviewDidFinish, {});
            break;
        }
    }
}

} // namespace Tessaro
