/*
 * Checks resource lookup, localized strings, the replaceable main bundle and the parser for
 * strings files. The fixture builds a small bundle in a temporary folder before each of its tests,
 * and the parser tests work on text in memory. The main bundle and the preferred languages are set
 * through static calls, so those tests set the value before they read it.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "foundation/Bundle.h"
#include "foundation/Data.h"
#include "foundation/FileManager.h"

using fnd::Bundle;

namespace {

void writeFile(const std::string& path, const std::string& text) {
    // The parent folder must exist before the write. A failed ASSERT_TRUE returns only from this
    // helper; the calling test records the failure but carries on.
    fnd::FileManager::defaultManager().createDirectory(std::filesystem::path(path).parent_path().string());
    ASSERT_TRUE(fnd::Data::fromString(text).writeToFile(path));
}

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir / "App/Resources/Factory2.prog", "bank");
        writeFile(dir / "App/Resources/Palvio/Palvio.ccmap", "{}");
        writeFile(dir / "App/Resources/Palvio/Palvio.native_mode_map", "{}");
        writeFile(
            dir / "App/Resources/en.lproj/Localizable.strings",
            "/* Editor texts */\n\"Save\" = \"Save\";\n// line comment\n\"Delete\" = \"Delete program\";\n");
        writeFile(dir / "App/Resources/ja.lproj/Localizable.strings",
                  "\"Save\" = \"\xE4\xBF\x9D\xE5\xAD\x98\";\n");
        writeFile(dir / "App/Resources/en.lproj/Browser.strings", "\"Title\" = \"Programs\";");
        writeFile(dir / "App/Info.json",
                  R"({"CFBundleVersion":"3.1","CFBundleIdentifier":"com.example.app"})");
        // This lies beside App, not in it, so the lookups that climb out of the bundle point at a
        // file that exists.
        writeFile(dir / "secret.txt", "outside");
    }

    TempDir dir;
};

} // namespace

TEST_F(BundleTest, FindsResourcesByNameTypeAndSubfolder) {
    const Bundle bundle(dir / "App");
    const std::string resources = dir / "App/Resources";
    EXPECT_EQ(bundle.resourcePath(), resources);
    // An empty expected path means not found. The extension may be part of the name or passed as
    // the type. From App/Resources, "../../secret" with "txt" leads to the real secret.txt, so an
    // empty answer there shows that the path was refused, not that the file was absent.
    const struct {
        std::string name, type, subdirectory, expected;
    } cases[] = {
        {"Factory2", "prog", "", resources + "/Factory2.prog"},
        {"Factory2.prog", "", "", resources + "/Factory2.prog"},
        {"Palvio", "", "", resources + "/Palvio"}, // folders are resources too
        {"Palvio", "ccmap", "Palvio", resources + "/Palvio/Palvio.ccmap"},
        {"en", "lproj", "", resources + "/en.lproj"},
        {"Factory2", "bank", "", ""},
        {"Missing", "", "", ""},
        {"", "prog", "", ""},
        {"../../secret", "txt", "", ""},
        {"secret.txt", "", "../..", ""},
        {"/etc/passwd", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bundle.pathForResource(c.name, c.type, c.subdirectory), c.expected)
            << c.name << "|" << c.type;

    // Vectors compare in order, so this also fixes the order of the results: en before ja.
    EXPECT_EQ(bundle.pathsForResources("lproj"),
              (std::vector<std::string>{resources + "/en.lproj", resources + "/ja.lproj"}));
    // An empty type matches any extension, which gives both files in the Palvio folder; an unknown
    // folder gives an empty list, not an error.
    EXPECT_EQ(bundle.pathsForResources("", "Palvio").size(), 2u);
    EXPECT_TRUE(bundle.pathsForResources("prog", "Nowhere").empty());
}

TEST_F(BundleTest, LocalizedStringsByLanguageAndTable) {
    Bundle bundle(dir / "App");
    EXPECT_EQ(bundle.localizedString("Delete"), "Delete program");
    EXPECT_EQ(bundle.localizedString("Title", "", "Browser"), "Programs");
    // A missing key returns the given fallback or, without one, the key itself.
    EXPECT_EQ(bundle.localizedString("Unknown", "fallback"), "fallback");
    EXPECT_EQ(bundle.localizedString("Unknown"), "Unknown");
    // The same object has already answered from the English table, so the switch must take effect
    // on later lookups. The Japanese table has no Delete entry, and English is not consulted for
    // it.
    bundle.setLanguage("ja");
    EXPECT_EQ(bundle.localizedString("Save"), "\xE4\xBF\x9D\xE5\xAD\x98");
    EXPECT_EQ(bundle.localizedString("Delete"), "Delete"); // not in Japanese: the key itself

    // A language folder opened as a bundle of its own holds its tables directly.
    const Bundle english(bundle.pathForResource("en", "lproj"));
    EXPECT_EQ(english.localizedString("Delete", ""), "Delete program");
}

TEST_F(BundleTest, MainBundleIsReplaceableAndReadsInfo) {
    Bundle::setMain(dir / "App");
    EXPECT_EQ(Bundle::main().bundlePath(), dir / "App");
    EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("CFBundleVersion").asString(), "3.1");
    EXPECT_TRUE(Bundle::main().objectForInfoDictionaryKey("Missing").isNull());
    EXPECT_NE(Bundle::main().pathForResource("Factory2", "prog"), "");
}

TEST(StringsFormat, ParsesEscapesCommentsAndBareWords) {
    const auto entries =
        Bundle::parseStrings("/* multi\n line */ \"a\" = \"x\\ny\\t\\\"q\\\"\\\\\";\n"
                             "\"uni\" = \"\\U00e9\\u20AC\\ud83c\\udfb9\";  // trailing comment\n"
                             "bare_key = bare.value;\n"
                             "\"alone\";\n"
                             "\"semi\" = \"a;b = c\";\n");
    const std::map<std::string, std::string> expected{
        {"a", "x\ny\t\"q\"\\"},     {"uni", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9"},
        {"bare_key", "bare.value"}, {"alone", "alone"},
        {"semi", "a;b = c"},
    };
    EXPECT_EQ(entries, expected);
}

TEST(StringsFormat, ReadsUtf16AndStopsAtBrokenSyntax) {
    const std::string utf8 = "\"k\" = \"\xC3\xA9\";";
    // FF FE is the little-endian byte order mark, so each unit is appended low byte first: U+00E9
    // becomes E9 00.
    std::string utf16 = "\xFF\xFE";
    for (const char16_t unit : std::u16string(u"\"k\" = \"\u00e9\";")) {
        utf16 += char(unit & 0xFF);
        utf16 += char(unit >> 8);
    }
    EXPECT_EQ(Bundle::parseStrings(utf16), Bundle::parseStrings(utf8));
    EXPECT_EQ(Bundle::parseStrings(utf8).at("k"), "\xC3\xA9");

    // Entries before a syntax error are kept; an unterminated string adds nothing.
    const auto partial = Bundle::parseStrings("\"ok\" = \"1\";\n\"bad\" = ;\n\"late\" = \"2\";");
    // The missing value of "bad" stops the parser, so "late" is lost although it is well formed.
    EXPECT_EQ(partial, (std::map<std::string, std::string>{{"ok", "1"}}));
    EXPECT_TRUE(Bundle::parseStrings("\"open\" = \"never closed;").empty());
}

TEST(PreferredLanguages, OverrideWins) {
    Bundle::setPreferredLanguages({"pt-BR", "en"});
    EXPECT_EQ(Bundle::preferredLanguages(), (std::vector<std::string>{"pt-BR", "en"}));
}
