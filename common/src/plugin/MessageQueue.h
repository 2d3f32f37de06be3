// The engine-to-editor message queue: every publisher event becomes one message of
// an id and two boxed values in one of two process-wide mailboxes, which the event
// notifier drains on the main thread. The realtime mailbox carries the render
// thread's events; the message mailbox carries track, sequencer and project events.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/BoxedValue.h"
#include "plugin/Mailbox.h"
#include "plugin/UIEventPublisher.h"

namespace velmar::pelk {

// An aggregate that append fills by position, so the order of the fields matters. Mailbox asserts
// that its message type moves without throwing, so a member added here must be nothrow movable
// too. Being default constructible, it lets a consumer declare one for pop to fill.
struct content {
    // Decides how the two values are to be read: 0x10 comes with a key and an int plugin id,
    // 0x1400 with a float tempo and an unused 0.
    std::int32_t id = 0;
    velmar::ostin::core::boxed first;
    velmar::ostin::core::boxed second;
};

// Adapts the virtual publisher interface to the static append functions. It has no fields, so
// creating or destroying an instance leaves queued messages untouched, and code without an
// instance can still publish through the static functions.
class MessageQueue : public UIEventPublisher {
public:
    using Buffer = velmar::ostin::core::Mailbox<content>;

    // Pool sizes. Pushes beyond them (no editor draining for a long while) are
    // dropped and counted by the mailbox rather than allocating on the render thread.
    static constexpr std::size_t kRealtimeCapacity = 4096;
    // Nodes go back to the pool only when the last message of a taken batch has been popped. If
    // the consumer takes 1000 messages and has read 999, just 24 nodes are free until it pops the
    // last one.
    static constexpr std::size_t kMessageCapacity = 1024;

    ~MessageQueue() override {}

    // May be called from several threads at once, since the mailbox accepts many producers. The
    // message holds its own copies of the boxes.
    static void appendMessage(int id, const velmar::ostin::core::boxed& first,
                              const velmar::ostin::core::boxed& second);
    // The callbacks in the .cpp pass only ints through here; a value whose box allocates would
    // bring that allocation onto the render thread.
    static void appendRealtimeMessage(int id, const velmar::ostin::core::boxed& first,
                                      const velmar::ostin::core::boxed& second);
    // Drain by calling pop until it returns false, from one thread only, because the mailbox's
    // read cursor is not atomic.
    static Buffer& pullMessages();
    static Buffer& pullRealtimeMessages();

    void trackAdded(const std::string& trackKey) override;
    void trackDeleted(const std::string& trackKey) override;
    void trackReordered(const std::string& trackKey) override;
    void trackReordered(const std::string& fromKey, const std::string& toKey) override;
    void trackDuplicated(const std::string& trackKey) override;
    void trackDuplicated(const std::string& toKey, const std::string& fromKey) override;
    void trackFrozen(const std::string& trackKey) override;
    void trackUnfrozen(const std::string& trackKey) override;
    void trackTypeSwapped(const std::string& trackKey) override;
    void trackColorChanged(const std::string& trackKey) override;
    void pluginAdded(const std::string& trackKey, int pluginId) override;
    void pluginDeleted(const std::string& trackKey, int pluginId) override;
    // Callbacks without parameters send just an id, with int 0 in both places, so the reader has
    // to look up the current state itself.
    void pluginReordered() override;
    void pluginReordered(const std::string& trackKey, int fromId, int toId) override;
    void pluginReplaced(const std::string& trackKey, int pluginId) override;
    void pluginDuplicated(const std::string& trackKey, int fromId, int toId) override;
    void pluginConnectionAdded() override;
    void pluginConnectionRemoved() override;
    void trackAudioInConnectionChanged(const std::string& trackKey) override;
    void sequencerRunChanged() override;
    void sequencerRecordChanged() override;
    void sequencerRewound() override;
    void regionNoteChanged(const std::string& trackKey, unsigned int region) override;
    void regionAutomationChanged(const std::string& trackKey, unsigned int region) override;
    void automationCountChanged(const std::string& trackKey, unsigned int region) override;
    void sequencerTrackDuplicated(const std::string& trackKey) override;
    void regionAdded() override;
    void regionParameterChanged(unsigned int region) override;
    void clipParameterChanged(const std::string& trackKey, unsigned int region) override;
    void clipMuteChanged(const std::string& trackKey, unsigned int region) override;
    void sequenceDataLoaded() override;
    void sequenceDataCleared() override;
    void sequencerTempoChanged() override;
    void sequencerLoopChanged() override;
    void sequencerQuantizeChanged() override;
    void metronomeSwitchChanged() override;
    void arpeggioSwitchChanged(const std::string& trackKey) override;
    void syncModeChanged() override;
    void precountLinkSync(int beat, int count) override;
    void linkConnectionChanged() override;
    void linkTempoChanged(float tempo) override;
    void precountProgressChanged(float progress, int count) override;
    void midiInputSettingChanged(const std::string& trackKey) override;
    void subSequenceChanged(const std::string& trackKey) override;
    void projectLoaded() override;
    void undoChanged() override;
    void audioInputDeviceChanged() override;

    // An exception leaving one of these noexcept callbacks would end the process, so their
    // arguments should stay types that box without throwing.
    void pluginParameterUpdated() noexcept override;
    void pluginParameterUpdated(int pluginId) noexcept override;
    void macroParameterUpdated(int pluginId, int parameterIndex) noexcept override;
    void macroProgramChanged(int pluginId, int programNumber) noexcept override;
    void midiNoteOnProceeded(int pluginId, int noteAndVelocity) noexcept override;
    void midiNoteOffProceeded(int pluginId, int noteAndVelocity) noexcept override;
};

} // namespace velmar::pelk
