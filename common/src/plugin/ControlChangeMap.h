#pragma once

// Which macro parameter a MIDI control change (keys 0 to 127) or pitch bend
// (key 224) drives. The main thread owns the map. The render thread looks keys
// up in its own copy, handed over through a triple buffer, and hands the
// results of MIDI learn back through a ring, so the map is never changed on
// one thread while it is read on another.

#include "plugin/RingBuffer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace velmar::pelk {

class ControlChangeMap {
public:
    static constexpr int kPitchBendKey = 224;
    static constexpr uint64_t kUnassigned = ~uint64_t(0);

    ControlChangeMap();
    ControlChangeMap(const ControlChangeMap&) = delete;
    ControlChangeMap& operator=(const ControlChangeMap&) = delete;

    // Main thread. Each of these first takes in what learn changed on the
    // render side.
    std::map<uint8_t, uint64_t> entries();
    uint64_t parameterForKey(uint8_t key);
    // The lowest key that drives the parameter (224 included), or -1.
    int keyForParameter(uint64_t parameter);
    void clear();
    void set(uint8_t key, uint64_t parameter);
    void remove(uint8_t key);
    // Keys named in decimal (no leading zeros) whose members are numbers;
    // other members are skipped. The map is not cleared first.
    void setFromJson(const nlohmann::json& value);
    // Adds "cc_map" (every key but pitch bend) and "pitch_bend" (number or null).
    void store(nlohmann::json& state);
    // Replaces the map by the "cc_map" and "pitch_bend" members of a state.
    void restore(const nlohmann::json& state);
    // Reads a map file. The instruments that always bend through parameter 54
    // are named by `instrumentName`. A missing, unreadable or malformed file is
    // reported on standard error and leaves the map as it was.
    bool load(const std::string& path, const std::string& instrumentName);
    // Learn on the main thread: cc 0 to 127 assigns it to the parameter, -1
    // takes the parameter's lowest key away. True when the map changed.
    bool learn(int cc, uint64_t parameter);

    // Render thread.
    bool isAssigned(uint8_t key) noexcept;
    uint64_t parameter(uint8_t key) noexcept;
    // Learn of a received control change; the result reaches the main thread's
    // map later. True when the map changed.
    bool learnOnRender(uint8_t cc, uint64_t parameter) noexcept;

private:
    struct Table {
        std::array<uint64_t, 256> parameters{};
        uint64_t learnsConsumed = 0; // render learns the main map had taken in
    };
    struct Learn {
        int32_t cc = 0;
        uint64_t parameter = 0;
    };
    static constexpr size_t kLearnCapacity = 64;
    static constexpr unsigned kFresh = 4;

    static int keyOf_(const Table& table, uint64_t parameter) noexcept;
    static bool apply_(Table& table, int cc, uint64_t parameter) noexcept;
    void drain_();
    void publish_();
    void adopt_() noexcept;

    // Main side.
    Table map_;
    unsigned back_ = 2;
    // Shared: the triple buffer and the learn ring.
    std::array<Table, 3> buffers_{};
    std::atomic<unsigned> middle_{1};
    RingBuffer<Learn> learns_{kLearnCapacity};
    // Render side: the table in use and the learns not yet seen in a handed-over table.
    unsigned front_ = 0;
    uint64_t learnsProduced_ = 0;
    uint64_t learnsAdopted_ = 0;
    std::array<Learn, kLearnCapacity> learnLog_{};
};

} // namespace velmar::pelk
