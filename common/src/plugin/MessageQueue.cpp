/*
 * Each publisher callback here picks an id, boxes its arguments, fills unused places with int 0
 * and ends in append, which pushes the result into a mailbox. The track, sequencer and project
 * callbacks go through appendMessage; the noexcept ones at the end go through
 * appendRealtimeMessage. The mailboxes are function-local statics, so all MessageQueue objects
 * share them, and the pull methods hand those same mailboxes to the consumer. Order holds within
 * one mailbox only: nothing in a message tells whether it came before one in the other mailbox.
 */
#include "plugin/MessageQueue.h"

#include <tuple>

namespace velmar::pelk {

using velmar::ostin::core::boxed;

namespace {

// Both mailboxes outlive every static destructor: a render thread may still
// publish while the process exits.
MessageQueue::Buffer& messageBuffer() {
    // Allocated with new and not deleted, so no destructor runs at exit. It is built on the first
    // call, so a static initialiser elsewhere may publish before buffersCreated has run.
    static auto* buffer = new MessageQueue::Buffer(MessageQueue::kMessageCapacity);
    return *buffer;
}

MessageQueue::Buffer& realtimeBuffer() {
    static auto* buffer = new MessageQueue::Buffer(MessageQueue::kRealtimeCapacity);
    return *buffer;
}

// Create both mailboxes at load time so that no audio thread ever builds them.
[[maybe_unused]] const bool buffersCreated = (messageBuffer(), realtimeBuffer(), true);

// Copies both values into a local message first, so the push itself only has to move them. The
// result of push is ignored: a caller does not learn that a full pool dropped its message, which
// shows only in the mailbox's dropped() count.
void append(MessageQueue::Buffer& buffer, int id, const boxed& first, const boxed& second) {
    content message{id, first, second};
    buffer.push(std::move(message));
}

} // namespace

void MessageQueue::appendMessage(int id, const boxed& first, const boxed& second) {
    append(messageBuffer(), id, first, second);
}

void MessageQueue::appendRealtimeMessage(int id, const boxed& first, const boxed& second) {
    append(realtimeBuffer(), id, first, second);
}

// Hands out the live mailbox, not a snapshot, so messages published while the caller is popping
// can still turn up in the same loop.
MessageQueue::Buffer& MessageQueue::pullMessages() {
    return messageBuffer();
}

MessageQueue::Buffer& MessageQueue::pullRealtimeMessages() {
    return realtimeBuffer();
}

// Ids are plain numbers to be compared whole, not bit flags: 0x3 means a duplicated track, not 0x1
// and 0x2 together.
void MessageQueue::trackAdded(const std::string& key) {
    appendMessage(0x1, key, 0);
}
void MessageQueue::trackDeleted(const std::string& key) {
    appendMessage(0x2, key, 0);
}
void MessageQueue::trackReordered(const std::string& key) {
    appendMessage(0x4, key, 0);
}
// Shares 0x4 with the one-key form; the second value tells them apart, a key here and int 0 there.
void MessageQueue::trackReordered(const std::string& from, const std::string& to) {
    appendMessage(0x4, from, to);
}
void MessageQueue::trackDuplicated(const std::string& key) {
    appendMessage(0x3, key, 0);
}
// The destination goes first and the source second, the reverse of the order in trackReordered.
void MessageQueue::trackDuplicated(const std::string& to, const std::string& from) {
    appendMessage(0x3, to, from);
}
void MessageQueue::trackFrozen(const std::string& key) {
    appendMessage(0x5, key, 0);
}
void MessageQueue::trackUnfrozen(const std::string& key) {
    appendMessage(0x6, key, 0);
}
void MessageQueue::trackTypeSwapped(const std::string& key) {
    appendMessage(0x8, key, 0);
}
void MessageQueue::trackColorChanged(const std::string& key) {
    appendMessage(0x9, key, 0);
}
void MessageQueue::pluginAdded(const std::string& key, int pluginId) {
    appendMessage(0x10, key, pluginId);
}
void MessageQueue::pluginDeleted(const std::string& key, int pluginId) {
    appendMessage(0x20, key, pluginId);
}
void MessageQueue::pluginReordered() {
    appendMessage(0x30, 0, 0);
}
// The key takes one of the two places, so both ids travel in one tuple, from before to. The form
// without arguments also sends 0x30 but with int 0 instead of a key, so a reader has to test the
// first value before using it as a string.
void MessageQueue::pluginReordered(const std::string& key, int fromId, int toId) {
    appendMessage(0x30, key, std::tuple<int, int>(fromId, toId));
}
void MessageQueue::pluginReplaced(const std::string& key, int pluginId) {
    appendMessage(0x40, key, pluginId);
}
void MessageQueue::pluginDuplicated(const std::string& key, int fromId, int toId) {
    appendMessage(0x70, key, std::tuple<int, int>(fromId, toId));
}
void MessageQueue::pluginConnectionAdded() {
    appendMessage(0x50, 0, 0);
}
void MessageQueue::pluginConnectionRemoved() {
    appendMessage(0x60, 0, 0);
}
void MessageQueue::trackAudioInConnectionChanged(const std::string& key) {
    appendMessage(0x7, key, 0);
}
void MessageQueue::sequencerRunChanged() {
    appendMessage(0x100, 0, 0);
}
void MessageQueue::sequencerRecordChanged() {
    appendMessage(0x200, 0, 0);
}
void MessageQueue::sequencerRewound() {
    appendMessage(0x300, 0, 0);
}
// The region is boxed from an unsigned int, while plugin ids are boxed from an int; changing a
// parameter type here can change what the reader has to unbox.
void MessageQueue::regionNoteChanged(const std::string& key, unsigned int region) {
    appendMessage(0x400, key, region);
}
void MessageQueue::regionAutomationChanged(const std::string& key, unsigned int region) {
    appendMessage(0xD00, key, region);
}
void MessageQueue::automationCountChanged(const std::string& key, unsigned int region) {
    appendMessage(0x500, key, region);
}
void MessageQueue::sequencerTrackDuplicated(const std::string& key) {
    appendMessage(0x600, key, 0);
}
void MessageQueue::regionAdded() {
    appendMessage(0x700, 0, 0);
}
// There is no track key, so the region moves to the first place instead of the second.
void MessageQueue::regionParameterChanged(unsigned int region) {
    appendMessage(0x800, region, 0);
}
void MessageQueue::clipParameterChanged(const std::string& key, unsigned int region) {
    appendMessage(0x900, key, region);
}
void MessageQueue::clipMuteChanged(const std::string& key, unsigned int region) {
    appendMessage(0xA00, key, region);
}
void MessageQueue::sequenceDataLoaded() {
    appendMessage(0xB00, 0, 0);
}
void MessageQueue::sequenceDataCleared() {
    appendMessage(0xC00, 0, 0);
}
void MessageQueue::sequencerTempoChanged() {
    appendMessage(0xE00, 0, 0);
}
void MessageQueue::sequencerLoopChanged() {
    appendMessage(0xF00, 0, 0);
}
void MessageQueue::sequencerQuantizeChanged() {
    appendMessage(0x1000, 0, 0);
}
void MessageQueue::metronomeSwitchChanged() {
    appendMessage(0x1800, 0, 0);
}
void MessageQueue::arpeggioSwitchChanged(const std::string& key) {
    appendMessage(0x1700, key, 0);
}
void MessageQueue::syncModeChanged() {
    appendMessage(0x1100, 0, 0);
}
void MessageQueue::precountLinkSync(int beat, int count) {
    appendMessage(0x1200, beat, count);
}
void MessageQueue::linkConnectionChanged() {
    appendMessage(0x1300, 0, 0);
}
// The type of the first value depends on the id: a float here and for 0x1500, an int for 0x1200, a
// string for the track messages.
void MessageQueue::linkTempoChanged(float tempo) {
    appendMessage(0x1400, tempo, 0);
}
void MessageQueue::precountProgressChanged(float progress, int count) {
    appendMessage(0x1500, progress, count);
}
void MessageQueue::midiInputSettingChanged(const std::string& key) {
    appendMessage(0x1600, key, 0);
}
void MessageQueue::subSequenceChanged(const std::string& key) {
    appendMessage(0x1900, key, 0);
}
// The append function decides the mailbox, not the size of the id: 0x100000 lies above the
// realtime ids 0x10000 to 0x50000 but travels with the ordinary messages.
void MessageQueue::projectLoaded() {
    appendMessage(0x100000, 0, 0);
}
void MessageQueue::undoChanged() {
    appendMessage(0x1000000, 0, 0);
}
void MessageQueue::audioInputDeviceChanged() {
    appendMessage(0x200000, 0, 0);
}

// Ints are boxed inline, so these neither allocate nor lock.
void MessageQueue::pluginParameterUpdated() noexcept {
    appendRealtimeMessage(0x10000, 0, 0);
}
void MessageQueue::pluginParameterUpdated(int pluginId) noexcept {
    appendRealtimeMessage(0x10000, pluginId, 0);
}
void MessageQueue::macroParameterUpdated(int pluginId, int parameterIndex) noexcept {
    appendRealtimeMessage(0x20000, pluginId, parameterIndex);
}
void MessageQueue::macroProgramChanged(int pluginId, int programNumber) noexcept {
    appendRealtimeMessage(0x30000, pluginId, programNumber);
}
// The combined int is passed on unchanged, so its layout is a matter between caller and reader.
// Whether the note went on or off is told by the id alone.
void MessageQueue::midiNoteOnProceeded(int pluginId, int noteAndVelocity) noexcept {
    appendRealtimeMessage(0x40000, pluginId, noteAndVelocity);
}
void MessageQueue::midiNoteOffProceeded(int pluginId, int noteAndVelocity) noexcept {
    appendRealtimeMessage(0x50000, pluginId, noteAndVelocity);
}

} // namespace velmar::pelk
