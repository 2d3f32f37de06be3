// Maps one modulation-source value to several modulation-matrix values through simple
// response curves, one list of curve entries per registered source.
#pragma once

#include <cstdint>
#include <vector>

class BrenikMacro {
public:
    struct Entry {
        int32_t destination[2] = {}; // which value the entry feeds (the caller's business)
        int type = 0;
        float a = 0.0f; // from
        float b = 0.0f; // to
        float output = 0.0f;
    };

    // Registers the source when it is new and appends an entry to it. Not on the render thread.
    void AddEntry(int source, const Entry& entry);

    // Computes every entry of the source from x (normally 0..1); nothing for an unknown source.
    void process(float x, int source) noexcept;
    // Output of entry `index` of the source times scale; 0 for an unknown source or an index
    // outside its entries.
    float getValue(int source, int index, float scale) const noexcept;

    // The curve of one entry.
    static float Curve(int type, float a, float b, float x) noexcept;

private:
    int find_(int source) const noexcept;

    std::vector<int> sources_;
    std::vector<std::vector<Entry>> curves_;
};
