/*
 * Checks the redraw rule of the value control, the toolkit's fonts and the lookup of localized
 * strings. The string tests write their own small tables into a temporary folder and make it the
 * main bundle, so their results depend only on the text written here.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "foundation/Bundle.h"
#include "ui/SVLocalizableStrings.h"
#include "ui/UIFontSorvik.h"
#include "ui/VIControl.h"

TEST(VIControl, StartsAtZeroAndRedrawsOnlyForChangedNumbers)
{
    VIControl control(cg::Rect(0, 0, 40, 40));
    EXPECT_EQ(control.value(), 0.0f);
    EXPECT_EQ(control.minimum(), 0.0f);
    EXPECT_EQ(control.maximum(), 0.0f);

    struct Case {
        const char* name;
        void (VIControl::*setter)(float);
        float number;
        bool redraws;
    };
    // The cases share one control and run in order: each "same" row relies on the starting 0 and
    // must come before the "new" row for that setter.
    const Case cases[] = {
        {"same value", &VIControl::setValue, 0.0f, false},
        {"new value", &VIControl::setValue, 0.5f, true},
        {"same minimum", &VIControl::setMinimum, 0.0f, false},
        {"new minimum", &VIControl::setMinimum, -1.0f, true},
        {"same maximum", &VIControl::setMaximum, 0.0f, false},
        {"new maximum", &VIControl::setMaximum, 2.0f, true},
    };
    for (const auto& c : cases) {
        // Clears the redraw request left by the case before, so that the flag read afterwards
        // comes from this setter alone.
        control.displayIfNeeded();
        ASSERT_FALSE(control.needsDisplay());
        (control.*c.setter)(c.number);
        EXPECT_EQ(control.needsDisplay(), c.redraws) << c.name;
    }
    // The three numbers are stored independently, each holding what its own setter was last given.
    EXPECT_EQ(control.value(), 0.5f);
    EXPECT_EQ(control.minimum(), -1.0f);
    EXPECT_EQ(control.maximum(), 2.0f);
}

TEST(UIFontSorvik, FacesKeepTheirSizeAndWeightWhenFallingBack)
{
    const ui::Font regular = UIFontSorvik::defaultFontOfSize(14);
    const ui::Font bold = UIFontSorvik::defaultBoldFontOfSize(16);
    const ui::Font italic = UIFontSorvik::defaultItalicFontOfSize(11);
    // The font reports the requested name even when another family draws it, so weight is compared
    // between the fonts instead of against a fixed number.
    EXPECT_EQ(regular.fontName(), "Avenir-Medium");
    EXPECT_EQ(bold.fontName(), "Avenir-Heavy");
    EXPECT_EQ(regular.pointSize(), 14);
    EXPECT_EQ(bold.pointSize(), 16);
    EXPECT_EQ(italic.pointSize(), 11);
    EXPECT_GT(bold.weight(), regular.weight());
    EXPECT_TRUE(italic.isItalic());
    // Whatever family draws them, text can be measured.
    EXPECT_GT(bold.sizeOfString("Cutoff").width, 0);
}

class LocalizableStringsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One key is in English only and the other in both tables with different texts, so a
        // result shows which table it came from.
        writeStrings("en", "\"only.en\" = \"Only English\";\n\"both\" = \"Both (en)\";\n");
        writeStrings("ja", "\"both\" = \"Both (ja)\";\n");
        fnd::Bundle::setMain(dir.path());
    }
    // The preferred languages are shared by the whole process and would otherwise reach later
    // tests.
    void TearDown() override { fnd::Bundle::setPreferredLanguages({}); }

    void writeStrings(const std::string& lang, const std::string& text)
    {
        const std::string folder = dir / ("Resources/" + lang + ".lproj");
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the table is complete before
        // a lookup.
        std::ofstream(folder + "/Localizable.strings") << text;
    }

    TempDir dir;
};

TEST_F(LocalizableStringsTest, PreferredLanguageIsTheLanguagePartOfTheFirstEntry)
{
    struct Case {
        std::vector<std::string> preferred;
        std::string language;
        bool japanese;
    };
    // Only the first entry counts: "pt-BR" before "ja" gives "pt" and is not Japanese. An entry
    // with nothing before the hyphen gives English.
    const Case cases[] = {
        {{"ja-JP", "en"}, "ja", true},
        {{"en-GB"}, "en", false},
        {{"pt-BR", "ja"}, "pt", false},
        {{"-x"}, "en", false},
    };
    for (const auto& c : cases) {
        fnd::Bundle::setPreferredLanguages(c.preferred);
        EXPECT_EQ(SVLocalizableStrings::retrievePreferredLanguage(), c.language) << c.preferred.front();
        EXPECT_EQ(SVLocalizableStrings::isPreferredLanguageJapanese(), c.japanese) << c.preferred.front();
    }
}

TEST_F(LocalizableStringsTest, LookupFallsBackToEnglishThenToTheKey)
{
    struct Case {
        std::string preferred;
        std::string key;
        std::optional<std::string> text;
    };
    // "only.en" is missing from the Japanese table and comes from the English one; a key in
    // neither table comes back as itself. French has no table, so English is used. A language
    // containing path parts also ends at the English text.
    const Case cases[] = {
        {"ja-JP", "both", "Both (ja)"},
        {"ja-JP", "only.en", "Only English"},
        {"ja-JP", "missing", "missing"},
        {"fr-FR", "both", "Both (en)"},
        {"../Resources/en", "both", "Both (en)"},
    };
    for (const auto& c : cases) {
        fnd::Bundle::setPreferredLanguages({c.preferred});
        EXPECT_EQ(SVLocalizableStrings::localizableString(c.key), c.text) << c.preferred << " " << c.key;
    }
    // Asking for a given language directly does not fall back: the key exists in English, yet
    // French yields nothing.
    EXPECT_EQ(SVLocalizableStrings::retrieveLocalizableString("both", "fr"), std::nullopt);
}

TEST_F(LocalizableStringsTest, BundleWithoutEnglishYieldsNothingForAnUnknownLanguage)
{
    // The Japanese table is still present but does not stand in for English. With neither a German
    // nor an English table, not even the key is returned.
    std::filesystem::remove_all(dir / "Resources/en.lproj");
    fnd::Bundle::setPreferredLanguages({"de"});
    EXPECT_EQ(SVLocalizableStrings::localizableString("both"), std::nullopt);
}
