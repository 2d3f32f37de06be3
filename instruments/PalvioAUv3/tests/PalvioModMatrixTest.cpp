/*
 * Checks the two fixed pick lists that PalvioModMatrix offers, modulation sources and
 * destinations, against tables of long and short names kept here. One loop builds a list of each
 * kind and reads it mostly through its SampleLibrary base, so the order of the tables is the
 * expected index order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PalvioAUv3/PalvioModMatrix.h"

using velmar::pelk::PalvioModMatrix;

namespace {

struct Names {
    std::string longName, shortName;
};

// The position in this table is the index asked of the list, so an entry must sit at the same
// place in both.
const std::vector<Names> kSources = {
    {"No Assign", "No Assign"},  {"Mod Envelope", "Mod Env"},
    {"Amp Envelope", "Amp Env"}, {"LFO 1", "LFO 1"},
    {"LFO 2", "LFO 2"},          {"Noise Level", "Noise"},
    {"Velocity", "Velocity"},    {"Keyboard Track", "Key Track"},
};

const std::vector<Names> kDestinations = {
    {"No Assign", "No Assign"},       {"Pitch", "Pitch"},
    {"Portamento", "Portamento"},     {"Cutoff", "Cutoff"},
    {"Resonance", "Resonance"},       {"Envelope Amount", "Env Amount"},
    {"Noise Level", "Noise"},         {"Output Level", "Output"},
    {"Mod Env Attack", "Mod Env A"},  {"Mod Env Decay", "Mod Env D"},
    {"Mod Env Sustain", "Mod Env S"}, {"Mod Env Release", "Mod Env R"},
    {"Amp Env Attack", "Amp Env A"},  {"Amp Env Decay", "Amp Env D"},
    {"Amp Env Sustain", "Amp Env S"}, {"Amp Env Release", "Amp Env R"},
    {"LFO 1 Speed", "LFO 1 Speed"},   {"LFO 2 Speed", "LFO 2 Speed"},
};

} // namespace

TEST(PalvioModMatrix, ListsTheirEntriesInOrderWithShortNames) {
    struct Case {
        PalvioModMatrix::SourceOrDest which;
        const std::vector<Names>* names;
    };
    for (const Case& c :
         {Case{PalvioModMatrix::kSource, &kSources}, Case{PalvioModMatrix::kDest, &kDestinations}}) {
        PalvioModMatrix list(c.which);
        velmar::pelk::SampleLibrary& picker = list;
        const int count = int(c.names->size());
        // The count, 8 for the sources and 18 for the destinations, tells which list failed.
        SCOPED_TRACE(count);
        ASSERT_EQ(picker.numberOfSamples(), count);
        // The argument does not narrow the result: 5 still yields the full count, though the
        // entries report category 1.
        EXPECT_EQ(picker.numberOfSamples(5), count);
        EXPECT_EQ(picker.numberOfSampleCategories(), 1);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(picker.getSampleName(i), (*c.names)[size_t(i)].longName) << i;
            EXPECT_EQ(list.getShortSampleName(i), (*c.names)[size_t(i)].shortName) << i;
            EXPECT_EQ(picker.getSampleCategory(i), 1);
            EXPECT_EQ(picker.getSampleNumber(i), i);
            EXPECT_EQ(picker.getIndexForSample(i), i);
            EXPECT_EQ(picker.getSampleInfo(i, 0), "");
        }
        EXPECT_FALSE(picker.import("/nonexistent"));
        // A refused import must leave the list as long as before.
        EXPECT_EQ(picker.numberOfSamples(), count);
        EXPECT_EQ(picker.getSampleName(count), "");
        EXPECT_EQ(list.getShortSampleName(-1), "");
    }
}
