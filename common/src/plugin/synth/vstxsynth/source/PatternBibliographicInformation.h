#pragma once

// The catalogue data of one drum pattern: name, author, tags, tempo (times ten), favourite
// mark and identifier. Only the identifier is coded (under "identifier").

#include <cstdint>
#include <string>

#include "foundation/Value.h"

class PatternBibliographicInformation {
public:
    std::string patternName, patternAuthor, patternTags;
    int64_t patternTempo = 0;
    uint64_t favorite = 0;
    std::string identifier;

    static PatternBibliographicInformation initWithCoder(const fnd::Value& coder);
    void encodeWithCoder(fnd::Value& coder) const;
    // "%3d.%1d" of the tempo's whole and tenth: 1205 is "120.5", 5 is "  0.5".
    std::string patternBpm() const;

    // Orderings (-1, 0, 1): names, authors and tags without regard to case; favourites
    // ascending when the receiver's is smaller, descending otherwise.
    int sortByName(const PatternBibliographicInformation& other) const;
    int sortByAuthor(const PatternBibliographicInformation& other) const;
    int sortByTags(const PatternBibliographicInformation& other) const;
    int sortByFavorite(const PatternBibliographicInformation& other) const;
};
