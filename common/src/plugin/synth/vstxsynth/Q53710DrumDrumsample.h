// The two tables of a drum data folder: "sampleparam.bin" (12-byte records: start and end
// word offset in the pool, ends inclusive, and sample rate) and "drumparam.bin" (24-byte
// records: channel mode 1 mono or 2 stereo, a 12-byte name, the sample-parameter records of
// the left and the right channel). Integers are little-endian; the record index of
// "drumparam.bin" is the drum sample number a lane's Wave parameter holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmar::sorvik::plugin::cadrix {

class Q53710DrumDrumsample {
public:
    static constexpr char kSampleParameterFileName[] = "sampleparam.bin";
    static constexpr char kDrumsampleFileName[] = "drumparam.bin";
    static constexpr char kCategoryFileName[] = "drumparam_category.bin";
    static constexpr size_t kSampleParameterRecordSize = 12;
    static constexpr size_t kDrumsampleRecordSize = 24;
    static constexpr size_t kNameSize = 12;
    static constexpr int32_t kMono = 1;
    static constexpr int32_t kStereo = 2;
    static constexpr int32_t kDefaultSampleRate = 44100;
    // Records of a rate outside 1..this are not valid.
    static constexpr int32_t kMaximumSampleRate = 384000;

    struct SampleParameter {
        int32_t start = 0;
        int32_t end = 0;
        int32_t sampleRate = 0;
    };
    struct Drumsample {
        std::string name;
        int32_t channelMode = 0;
        int32_t leftIndex = 0;
        int32_t rightIndex = 0;
    };

    // The result of one lookup; not valid (offsets 0, rate 44,100, empty name) for an index
    // outside the table, a mode other than 1 or 2, a sample-parameter index outside its table,
    // a run of words that does not lie inside the pool, or a rate outside 1..384,000 Hz.
    class Retriver {
    public:
        Retriver(Q53710DrumDrumsample& tables, int32_t index);
        void Set(int32_t index);
        const std::string& GetName() const { return name; }
        // Frames of the left (mono: the only) channel and of the right channel; 0 when not valid.
        uint32_t leftFrames() const;
        uint32_t rightFrames() const;

        Q53710DrumDrumsample* tables = nullptr;
        bool valid = false;
        int32_t leftStart = 0;
        int32_t rightStart = 0;
        int32_t leftEnd = 0;
        int32_t rightEnd = 0;
        int32_t sampleRate = kDefaultSampleRate;
        std::string name;
        int32_t channelMode = kMono;
    };

    // Loads both tables of the folder below the resource directory. Runs of words are not
    // checked against a pool.
    explicit Q53710DrumDrumsample(const std::string& folder);
    // The same, with the pool's size in words: a run that does not lie inside it is not valid.
    Q53710DrumDrumsample(const std::string& folder, std::optional<uint64_t> poolWords);

    // Append the records of "sampleparam.bin" and "drumparam.bin" (nothing when the file is
    // missing or shorter than one record; trailing bytes are ignored).
    void LoadDefaultSampleParameters();
    void LoadDefaultDrumsampleParameters();

    int32_t GetNumberOfDrumsamples();

    const std::string& folder() const { return folder_; }
    // The full path of a file of the folder.
    std::string pathOf(const std::string& fileName) const;
    const std::vector<SampleParameter>& sampleParameters() const { return sampleParameters_; }
    const std::vector<Drumsample>& drumsamples() const { return drumsamples_; }

private:
    void loadIfNeeded_();

    bool loaded_ = false;
    std::vector<SampleParameter> sampleParameters_;
    std::vector<Drumsample> drumsamples_;
    std::string folder_;
    std::optional<uint64_t> poolWords_;
};

} // namespace velmar::sorvik::plugin::cadrix
