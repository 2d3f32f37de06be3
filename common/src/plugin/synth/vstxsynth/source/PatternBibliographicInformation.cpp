/*
 * Stores, formats and compares a drum pattern's catalogue data. The name, author and tag orderings
 * share one text comparison, while favourites compare as numbers.
 */
#include "plugin/synth/vstxsynth/source/PatternBibliographicInformation.h"

#include <cctype>
#include <cstdio>

namespace {

int CompareWithoutCase(const std::string& a, const std::string& b) {
    // Compares byte by byte up to the shorter length. If all of that matches, the shorter text
    // comes first, so "Kick" sorts before "kick 2".
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

PatternBibliographicInformation PatternBibliographicInformation::initWithCoder(const fnd::Value& coder) {
    // The other fields keep their defaults: empty texts, tempo 0 and favourite 0.
    PatternBibliographicInformation info;
    info.identifier = coder["identifier"].asString();
    return info;
}

void PatternBibliographicInformation::encodeWithCoder(fnd::Value& coder) const {
    coder["identifier"] = fnd::Value(identifier);
}

std::string PatternBibliographicInformation::patternBpm() const {
    char text[48];
    std::snprintf(text, sizeof text, "%3d.%1d", int(patternTempo / 10), int(patternTempo % 10));
    return text;
}

int PatternBibliographicInformation::sortByName(const PatternBibliographicInformation& other) const {
    return CompareWithoutCase(patternName, other.patternName);
}

int PatternBibliographicInformation::sortByAuthor(const PatternBibliographicInformation& other) const {
    return CompareWithoutCase(patternAuthor, other.patternAuthor);
}

int PatternBibliographicInformation::sortByTags(const PatternBibliographicInformation& other) const {
    return CompareWithoutCase(patternTags, other.patternTags);
}

int PatternBibliographicInformation::sortByFavorite(const PatternBibliographicInformation& other) const {
    if (favorite == other.favorite)
        return 0;
    // Compared rather than subtracted, as the unsigned 0 - 1 would wrap to a huge positive number.
    return favorite < other.favorite ? -1 : 1;
}
