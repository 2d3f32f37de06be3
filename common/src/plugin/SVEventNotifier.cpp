/*
 * Carries queued messages to the default notification center. A repeating timer on the main run
 * loop empties the two queue buffers; each message's id is then looked up in a fixed table, whose
 * fields say which parts of the message go into the user info and under which keys. An id without
 * a table entry posts nothing. The timer drives this delivery, so messages stay queued while it is
 * suspended, unless a reset discards them.
 */
#include "plugin/SVEventNotifier.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/RunLoop.h"

using velmar::ostin::core::boxed;
using velmar::pelk::content;

namespace {

// Where a user-info value comes from and what kind the message must hold there.
enum class Source { First, Second, SecondPairFirst, SecondPairSecond, NoteNumber, NoteVelocity, Constant };
enum class Kind { Int, Unsigned, Float, Text };

// One user-info entry. The kind is consulted only for First and Second: the pair and note sources
// test for their own types, and Constant takes its value from the last member without looking at
// the message.
struct Field {
    const char* key = nullptr;
    Source source = Source::First;
    Kind kind = Kind::Int;
    int constant = 0;
};

struct Event {
    const char* name = nullptr;
    // Guarded events post nothing when a value has another kind; the others leave
    // that key out, so a message never reads a kind it does not hold.
    bool guarded = false;
    // When false, the notification goes out with a null user info. When true, it carries a
    // dictionary, which is empty if an unguarded event had to leave out each of its keys.
    bool hasUserInfo = true;
    std::vector<Field> fields;
};

constexpr const char* kTrackKey = "SVEventInfoTrackKey";
constexpr const char* kPluginId = "SVEventInfoPluginID";

// The table is built on the first call and shared by the later ones. Its keys are compared with
// the message id as a whole, not bit by bit: 0x30 is an entry of its own, not 0x10 and 0x20
// together.
const std::map<std::int32_t, Event>& events() {
    static const std::map<std::int32_t, Event> table = [] {
        const std::vector<Field> trackKey{{kTrackKey, Source::First, Kind::Text}};
        const std::vector<Field> trackAndPlugin{{kTrackKey, Source::First, Kind::Text},
                                                {kPluginId, Source::Second, Kind::Int}};
        const std::vector<Field> pluginPair{{kTrackKey, Source::First, Kind::Text},
                                            {"SVEventInfoPluginIDFrom", Source::SecondPairFirst, Kind::Int},
                                            {"SVEventInfoPluginIDTo", Source::SecondPairSecond, Kind::Int}};
        const std::vector<Field> region{{"trackKey", Source::First, Kind::Text},
                                        {"regionNumber", Source::Second, Kind::Unsigned}};
        // The status is a constant of the table entry, not part of the message. Two ids post the
        // same notification name, and observers tell them apart by this value, 144 or 128.
        auto note = [](int status) {
            return std::vector<Field>{{"SVEventInfoMidi", Source::Constant, Kind::Int, status},
                                      {kPluginId, Source::First, Kind::Int},
                                      {"SVEventInfoMidiNoteNumber", Source::NoteNumber, Kind::Int},
                                      {"SVEventInfoMidiNoteVelocity", Source::NoteVelocity, Kind::Int}};
        };
        auto plain = [](const char* name) { return Event{name, false, false, {}}; };
        auto with = [](const char* name, std::vector<Field> fields) {
            return Event{name, false, true, fields};
        };
        // For events that make no sense with a value missing: one field of the wrong kind holds
        // back the whole notification.
        auto guarded = [](const char* name, std::vector<Field> fields) {
            return Event{name, true, true, fields};
        };

        // Names and keys are posted exactly as spelled here, so changing one also changes what
        // observers have to listen for or read.
        return std::map<std::int32_t, Event>{
            {0x1, with("SVEventTrackAdded", trackKey)},
            {0x2, with("SVEventTrackDeleted", trackKey)},
            {0x3, with("SVEventTrackDuplicated", {{"SVEventInfoTrackKeyTo", Source::First, Kind::Text},
                                                  {"SVEventInfoTrackKeyFrom", Source::Second, Kind::Text}})},
            {0x4, with("SVEventTrackReordered", {{"SVEventInfoTrackKeyFrom", Source::First, Kind::Text},
                                                 {"SVEventInfoTrackKeyTo", Source::Second, Kind::Text}})},
            {0x5, guarded("DidFreeze", trackKey)},
            {0x6, guarded("DidUnFreeze", trackKey)},
            {0x7, with("SVEventTrackAudioInConnectionChanged", trackKey)},
            {0x8, with("SVEventTrackTypeSwapped", trackKey)},
            {0x9, guarded("SVEvenTrackColorChanged", trackKey)},
            {0x10, with("SVEventPluginAdded", trackAndPlugin)},
            {0x20, with("SVEventPluginDeleted", trackAndPlugin)},
            {0x30, with("SVEventPluginReordered", pluginPair)},
            {0x40, with("SVEventPluginReplaced", trackAndPlugin)},
            {0x50, plain("SVEventPluginConnectionAdded")},
            {0x60, plain("SVEventPluginConnectionRemoved")},
            {0x70, with("SVEventPluginDuplicated", pluginPair)},
            {0x100, plain("seqRun")},
            {0x200, plain("seqRec")},
            {0x300, plain("seqRewinded")},
            {0x400, guarded("seqRegionNote", region)},
            {0x500, guarded("seqNumAutomationChanged", region)},
            {0x600, guarded("seqTrackDuplicated", {{"trackKey", Source::First, Kind::Text}})},
            {0x700, plain("seqRegionAdded")},
            {0x800, guarded("seqRegionParamChanged", {{"regionNumber", Source::First, Kind::Unsigned}})},
            {0x900, guarded("seqClipParamChanged", region)},
            {0xA00, guarded("seqClipMuteChanged", region)},
            {0xB00, plain("seqDataLoaded")},
            {0xC00, plain("seqDataCleared")},
            {0xD00, guarded("seqRegionAutomation", region)},
            {0xE00, plain("seqTempoChanged")},
            {0xF00, plain("seqLoop")},
            {0x1000, plain("seqQuantize")},
            {0x1100, plain("SVEventSeqSyncModeChanged")},
            {0x1200, guarded("SVEventSeqPrecountAbletonLinkSync",
                             {{"beat", Source::First, Kind::Int}, {"count", Source::Second, Kind::Int}})},
            {0x1300, plain("SVEventSeqAbletonLinkSyncConnectedChanged")},
            {0x1400, with("SVEventSeqAbletonLinkSyncTempoChanged", {{"tempo", Source::First, Kind::Float}})},
            {0x1500, with("SVEventSeqPrecountProgressChanged",
                          {{"progress", Source::First, Kind::Float}, {"count", Source::Second, Kind::Int}})},
            {0x1600, with("SVEventSeqMidiInputSettingChanged", trackKey)},
            {0x1700, with("SVEventSeqArpeggioSwitchChanged", trackKey)},
            {0x1800, plain("SVEventSeqMetronomeSwitchChanged")},
            {0x1900, with("SVEventSeqSubSequenceChanged", trackKey)},
            {0x10000, with(SVEventPluginParameterUpdated, {{"PluginID", Source::First, Kind::Int}})},
            {0x20000, with(SVEventMacroParameterUpdated, {{"PluginID", Source::First, Kind::Int},
                                                          {"Parameter", Source::Second, Kind::Int}})},
            {0x30000, with(SVEventMacroProgramChanged,
                           {{"PluginID", Source::First, Kind::Int}, {"Program", Source::Second, Kind::Int}})},
            {0x40000, with("SVEventMidiEventProceeded", note(144))},
            {0x50000, with("SVEventMidiEventProceeded", note(128))},
            {0x100000, plain("SVEventProjectDidLoaded")},
            {0x200000, plain("SVEventAudioInputDeviceChanged")},
            {0x1000000, plain("UndoChanged")},
        };
    }();
    return table;
}

// A key as text: read as a C string (up to the first NUL), with invalid UTF-8
// sequences replaced by U+FFFD so that every posted key is valid text.
std::string keyText(const std::string& raw) {
    // Building from the C string drops the first NUL and all that follows it.
    const std::string bytes(raw.c_str());
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Sequence length and smallest code point it may encode (overlong forms are invalid).
        std::size_t length = 0;
        std::uint32_t smallest = 0;
        // A byte that matches none of these patterns, such as a stray continuation byte 0x82,
        // leaves the length at 0 and so counts as invalid.
        if (lead < 0x80) {
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            smallest = 0x10000;
        }
        // A sequence cut off by the end of the text is refused here, which also keeps the loop
        // below from reading past the end.
        bool valid = length != 0 && i + length <= bytes.size();
        // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        std::uint32_t code = length == 1 ? lead : (lead & (0x7Fu >> length));
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits. C3 A9 starts with 3, and (3 << 6) | 0x29 gives
            // 0xE9.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Refuses overlong forms, surrogates and values beyond the Unicode range. C0 80, for
        // example, decodes to 0, which is below the 0x80 that two bytes must reach.
        valid = valid && code >= smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out.append(bytes, i, length);
            i += length;
        } else {
            // Only one byte is skipped, so a good character after a broken lead survives: E2 41
            // becomes U+FFFD followed by "A". A cut-off E2 82 gives two replacements.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// Tells whether the box can be read as the given kind; read asks this before it calls get with the
// matching type.
bool holds(const boxed& box, Kind kind) {
    switch (kind) {
    case Kind::Int:
        return box.is<int>();
    case Kind::Unsigned:
        return box.is<unsigned int>();
    case Kind::Float:
        return box.is<float>();
    case Kind::Text:
        return box.is<std::string>();
    }
    return false;
}

// The value of one field, or a null value when the message holds another kind there.
fnd::Value read(const content& message, const Field& field) {
    using Pair = std::tuple<int, int>;
    switch (field.source) {
    case Source::Constant:
        return fnd::Value(field.constant);
    case Source::First:
    case Source::Second: {
        const boxed& box = field.source == Source::First ? message.first : message.second;
        // The null value returned here is what parseEventsFromAudio takes as "missing", so a
        // mismatch is handled there by the event's guarded flag.
        if (!holds(box, field.kind))
            return {};
        switch (field.kind) {
        case Kind::Int:
            return fnd::Value(box.get<int>());
        case Kind::Unsigned:
            return fnd::Value(box.get<unsigned int>());
        case Kind::Float:
            return fnd::Value(box.get<float>());
        case Kind::Text:
            return fnd::Value(keyText(box.get<std::string>()));
        }
        return {};
    }
    case Source::SecondPairFirst:
        if (!message.second.is<Pair>())
            return {};
        return fnd::Value(std::get<0>(message.second.get<Pair>()));
    case Source::SecondPairSecond:
        if (!message.second.is<Pair>())
            return {};
        return fnd::Value(std::get<1>(message.second.get<Pair>()));
    case Source::NoteNumber:
        if (!message.second.is<int>())
            return {};
        // Note number and velocity are packed into one int, the note in bits 8 to 14 and the
        // velocity in bits 0 to 6. 0x3C64 gives note 60 and velocity 100.
        return fnd::Value((message.second.get<int>() >> 8) & 0x7F);
    case Source::NoteVelocity:
        if (!message.second.is<int>())
            return {};
        return fnd::Value(message.second.get<int>() & 0x7F);
    }
    return {};
}

// Pops until the buffer reports that it is empty. Without a poster the messages are thrown away,
// which is how a reset clears the queues.
void drain(velmar::pelk::MessageQueue::Buffer& buffer, SVEventNotifier* poster) {
    content message;
    while (buffer.pop(message)) {
        if (poster != nullptr)
            poster->parseEventsFromAudio(&message);
        // Each pop starts from an empty message, so nothing of the previous one can carry over.
        message = content{};
    }
}

} // namespace

// The instance is never deleted, so the pointer captured by the timer's callback stays valid until
// the process ends.
SVEventNotifier& SVEventNotifier::sharedInstance() {
    static auto* instance = new SVEventNotifier();
    return *instance;
}

// The queue is installed before the timer starts, so it is in place by the first tick.
SVEventNotifier::SVEventNotifier() {
    setNotificator(new velmar::pelk::MessageQueue());
    resumeTimer();
}

// Does nothing while a timer exists, so repeated calls never leave two timers draining the same
// buffers.
void SVEventNotifier::resumeTimer() {
    if (eventTimer_)
        return;
    // About 33 milliseconds, or 30 ticks a second. The division is done in float and then widened.
    const double interval = static_cast<double>(1.0f / 30.0f);
    setEventTimer(
        fnd::RunLoop::main().scheduleTimer(interval, true, [this](fnd::Timer& timer) { timerFired(timer); }));
}

void SVEventNotifier::suspendTimer() {
    if (!eventTimer_)
        return;
    // Invalidating comes first, while the pointer is still held. Clearing it afterwards is what
    // lets resumeTimer schedule a new timer.
    eventTimer_->invalidate();
    setEventTimer(nullptr);
}

// Stops the ticks without a last drain, so messages still queued at this point are not posted by
// it.
void SVEventNotifier::appWillTerminate(const fnd::Notification&) {
    suspendTimer();
}

// Each tick empties the ordinary buffer before the realtime one, so the order of posting between
// the two does not show which message was queued first.
void SVEventNotifier::timerFired(fnd::Timer&) {
    drain(velmar::pelk::MessageQueue::pullMessages(), this);
    drain(velmar::pelk::MessageQueue::pullRealtimeMessages(), this);
}

void SVEventNotifier::parseEventsFromAudio(const content* message) {
    if (message == nullptr)
        return;
    const auto& table = events();
    const auto found = table.find(message->id);
    if (found == table.end())
        return;
    const Event& event = found->second;

    fnd::Value userInfo;
    if (event.hasUserInfo) {
        fnd::Value::Dictionary values;
        for (const Field& field : event.fields) {
            fnd::Value value = read(*message, field);
            // Text in the second box shows both cases: id 0x400 posts nothing, while id 0x10 still
            // posts with the track key alone.
            if (value.isNull()) {
                if (event.guarded)
                    return;
                continue;
            }
            values.emplace(field.key, std::move(value));
        }
        userInfo = fnd::Value(std::move(values));
    }
    // The notification names no sender, so observers have only its name and user info to go by.
    fnd::NotificationCenter::defaultCenter().post(event.name, nullptr, userInfo);
}

// The timer is stopped before the buffers are emptied and started anew afterwards, so the next
// tick comes a full interval later and finds none of the discarded messages.
void SVEventNotifier::resetForTesting() {
    suspendTimer();
    drain(velmar::pelk::MessageQueue::pullMessages(), nullptr);
    drain(velmar::pelk::MessageQueue::pullRealtimeMessages(), nullptr);
    resumeTimer();
}
