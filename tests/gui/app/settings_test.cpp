// The start-up settings file: echo lines, ignored values of the wrong type, and the cases that
// end the program before the window opens.
#include "gui/app/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <picojson.h>

#include "TempDir.h"

namespace aem {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// What one ReadSettings call leaves behind. The two streams are kept apart because the echo lines
// and the notes go to out, while a file that cannot be parsed is reported on err.
struct Read {
    // Empty when the program may go on to open its window, otherwise the code it has to end with.
    std::optional<int> exitCode;
    Settings settings;
    std::string out;
    std::string err;
};

Read readSettings(const std::string& json) {
    // Declared before the write and kept until the function returns, as the file is both written
    // and read by its bare name.
    TempDir dir;
    TempDir::write("settings.json", json);
    Read r;
    std::ostringstream out;
    std::ostringstream err;
    // The settings start at their defaults and are filled in place, so a key that is absent or
    // ignored leaves its default to be seen by the test.
    r.exitCode = ReadSettings("settings.json", r.settings, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(SettingsTest, WithoutAFileEveryDefaultHolds) {
    TempDir dir;
    Settings settings;
    std::ostringstream out;
    std::ostringstream err;
    // A missing file is no failure: there is no exit code, only a line that says so.
    EXPECT_EQ(ReadSettings("settings.json", settings, out, err), std::nullopt);
    EXPECT_EQ(out.str(),
              "Reading 'settings.json' file ...\n"
              "File 'settings.json' not found, using default settings.\n");
    EXPECT_TRUE(settings.dpiScaling);
    EXPECT_EQ(settings.width, 1130);
    EXPECT_EQ(settings.height, 625);
    EXPECT_EQ(settings.positionX, -1);
    EXPECT_EQ(settings.numLayersToShow, 3);
    EXPECT_TRUE(settings.autoPlotAfterGrid);
}

TEST(SettingsTest, AcceptedKeysAreEchoedWithTheirValues) {
    // The raw string hands the backslashes to the JSON parser as they stand, so the parsed path is
    // C:\maps\a "b".png with single backslashes.
    const Read r = readSettings(R"({"display scale": 2, "initial app position": {"x": 0, "y": 100},
        "initial app size": {"width": 800.5, "height": 600.4}, "testing": true,
        "font": "proggyclean", "basemap file": "C:\\maps\\a \"b\".png",
        "automatically plot after grid": false})");
    EXPECT_EQ(r.exitCode, std::nullopt);
    // No key here names DPI scaling: giving a display scale is what turns it off from its default
    // of true.
    EXPECT_FALSE(r.settings.dpiScaling);
    EXPECT_EQ(r.settings.displayScale, 2.0f);
    // Zero is a position like any other and must replace the default of -1.
    EXPECT_EQ(r.settings.positionX, 0);
    // Sizes are rounded to the nearest whole number, 800.5 to 801 and 600.4 to 600, and the echo
    // below shows the rounded values.
    EXPECT_EQ(r.settings.width, 801);
    EXPECT_EQ(r.settings.height, 600);
    EXPECT_TRUE(r.settings.testing);
    // The lower-case name is accepted as a string but does not switch the font on. The echo prints
    // the resulting flag, not the text that was given.
    EXPECT_FALSE(r.settings.useProggyClean);
    EXPECT_FALSE(r.settings.autoPlotAfterGrid);
    EXPECT_THAT(r.out, HasSubstr("  ... display scale: 2\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... initial app position: 0, 100\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... initial app size: 801, 600\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... testing: true\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... use ProggyClean font: false\n"));
    // The echo writes the path in its JSON form again, with each backslash and quote escaped; this
    // ordinary literal then needs a second layer of escapes.
    EXPECT_THAT(r.out, HasSubstr("  ... basemap file: \"C:\\\\maps\\\\a \\\"b\\\".png\"\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... automatically plot after grid: false\n"));
}

TEST(SettingsTest, ValuesOfTheWrongTypeAreIgnoredSilently) {
    const Read r = readSettings(
        R"({"testing": "yes", "initial app position": {"x": 10}, "display scale": "2",
            "number of layers to show": true})");
    EXPECT_EQ(r.exitCode, std::nullopt);
    EXPECT_FALSE(r.settings.testing);
    // A pair without its "y" is dropped as a whole, so the 10 given for "x" is not stored either.
    EXPECT_EQ(r.settings.positionX, -1);
    // A rejected display scale must not have the side effect of an accepted one, which turns DPI
    // scaling off.
    EXPECT_TRUE(r.settings.dpiScaling);
    EXPECT_EQ(r.settings.numLayersToShow, 3);
    // Compared in full rather than by substring, so an echo or a warning for an ignored value
    // would fail here.
    EXPECT_EQ(r.out, "Reading 'settings.json' file ...\n");
}

TEST(SettingsTest, TheLayersToShowAreTruncatedAndKeptToTheSixLayers) {
    // The fraction is cut off, unlike the window size, which is rounded: 4.9 gives 4, not 5.
    EXPECT_EQ(readSettings(R"({"number of layers to show": 4.9})").settings.numLayersToShow, 4);
    const Read seven = readSettings(R"({"number of layers to show": 7})");
    EXPECT_EQ(seven.settings.numLayersToShow, 6);
    EXPECT_THAT(seven.out,
                HasSubstr("The maximum number of layers in this version of ZYFON is 6."));
    // The lower bound is one layer, so 0 becomes 1.
    EXPECT_EQ(readSettings(R"({"number of layers to show": 0})").settings.numLayersToShow, 1);
}

TEST(SettingsTest, DialogsAreNotReadFromAFileWhilePlaying) {
    // Only settings.json is written, so "e.txt" does not exist: reading the settings does not
    // depend on the events file being there. The clash of the two keys is settled with a note and
    // a cleared flag, not with an exit code.
    const Read r =
        readSettings(R"({"play events file": "e.txt", "initialize dialogs from file": true})");
    EXPECT_EQ(r.exitCode, std::nullopt);
    EXPECT_FALSE(r.settings.initializeDialogsFromFile);
    EXPECT_THAT(r.out, HasSubstr("      NOTE: dialogs cannot be initialized from a file while "
                                 "playing events;\n"));
}

// Settings text that must be refused, with a fragment expected on each stream. Unparsable text and
// a top level that is not an object are reported on err, contradictory keys on out.
struct FatalCase {
    const char* json;
    const char* out;
    const char* err;
};

TEST(SettingsTest, BadSettingsEndTheProgramWithExitCodeOne) {
    const FatalCase cases[] = {
        {R"({"testing": tru})", "", "Error reading 'settings.json' file, error below:\n"},
        {R"([1, 2])", "", "Error reading 'settings.json' file, error below:\n"},
        {R"({"play events file": "a", "record events file": "b"})",
         "Error: cannot specify both \"play events file\" and \"record events file\" in "
         "'settings.json'.\n",
         ""},
        {R"({"hidden": true})",
         "Error: cannot specify \"hidden\" without also specifying \"play events file\" in "
         "'settings.json'.\n",
         ""},
    };
    for (const FatalCase& c : cases) {
        // The cases share these lines, so each check prints its JSON to tell which one failed.
        const Read r = readSettings(c.json);
        EXPECT_EQ(r.exitCode, 1) << c.json;
        EXPECT_THAT(r.out, HasSubstr(c.out)) << c.json;
        EXPECT_THAT(r.err, HasSubstr(c.err)) << c.json;
    }
}

// The README's settings.json blocks after their marker line.
std::string readmeBlock(const std::string& marker) {
    std::ifstream in(std::filesystem::path(ZYFON_SOURCE_DIR) / "README.md");
    std::string line;
    // The marker has to fill its line exactly. Without a match the loop runs to the end of the
    // file and the result is an empty block.
    while (std::getline(in, line) && line != "<!-- settings.json: " + marker + " -->") {
    }
    std::string block;
    // The fence must follow the marker directly and carry no language tag, or the block comes back
    // empty.
    if (!std::getline(in, line) || line != "```") return block;
    while (std::getline(in, line) && line != "```") block += line + "\n";
    return block;
}

std::vector<std::string> keysOf(const std::string& json) {
    picojson::value value;
    // picojson returns the error text, which is empty on success.
    EXPECT_EQ(picojson::parse(value, json), "") << json;
    std::vector<std::string> keys;
    // A failed EXPECT does not leave the function, so the type is checked before the object is
    // taken out of the value.
    if (!value.is<picojson::object>()) return keys;
    for (const auto& [key, member] : value.get<picojson::object>()) keys.push_back(key);
    return keys;
}

// The README lists every key with its default: the defaults block, read as a settings file,
// gives the settings of a missing file and echoes each key; each key of the block of keys
// without a default is taken and echoed alone; together they hold every key the reader reads.
TEST(SettingsTest, TheReadmeListsEveryKeyWithItsDefault) {
    // An empty object takes every default and echoes no key.
    EXPECT_EQ(readSettings("{}").out, "Reading 'settings.json' file ...\n");

    const std::string defaults = readmeBlock("every key at its default");
    const std::vector<std::string> defaultKeys = keysOf(defaults);
    // Without this, an empty block would let the loop over the keys pass with nothing checked.
    ASSERT_FALSE(defaultKeys.empty());
    const Read r = readSettings(defaults);
    EXPECT_EQ(r.exitCode, std::nullopt);
    // A default-constructed Settings is the reference. The members are compared one by one, so a
    // new setting needs its own line here.
    const Settings d;
    EXPECT_EQ(r.settings.displayScale, d.displayScale);
    EXPECT_EQ(r.settings.dpiScaling, d.dpiScaling);
    EXPECT_EQ(r.settings.positionX, d.positionX);
    EXPECT_EQ(r.settings.positionY, d.positionY);
    EXPECT_EQ(r.settings.width, d.width);
    EXPECT_EQ(r.settings.height, d.height);
    EXPECT_EQ(r.settings.testing, d.testing);
    EXPECT_EQ(r.settings.eventsFile, d.eventsFile);
    EXPECT_EQ(r.settings.playEvents, d.playEvents);
    EXPECT_EQ(r.settings.recordEvents, d.recordEvents);
    EXPECT_EQ(r.settings.initializeDialogsFromFile, d.initializeDialogsFromFile);
    EXPECT_EQ(r.settings.hidden, d.hidden);
    EXPECT_EQ(r.settings.useProggyClean, d.useProggyClean);
    EXPECT_EQ(r.settings.autoGridAfterSolve, d.autoGridAfterSolve);
    EXPECT_EQ(r.settings.autoPlotAfterGrid, d.autoPlotAfterGrid);
    EXPECT_EQ(r.settings.basemapFile, d.basemapFile);
    EXPECT_EQ(r.settings.numLayersToShow, d.numLayersToShow);
    EXPECT_EQ(r.settings.showBottomBoundary, d.showBottomBoundary);
    EXPECT_EQ(r.settings.autoToggleResultsMode, d.autoToggleResultsMode);
    for (const std::string& key : defaultKeys) {
        EXPECT_THAT(r.out, HasSubstr("  ... " + key + ": ")) << key;
    }

    const std::string others = readmeBlock("keys without a default");
    const std::vector<std::string> otherKeys = keysOf(others);
    ASSERT_FALSE(otherKeys.empty());
    picojson::value value;
    picojson::parse(value, others);
    for (const auto& [key, member] : value.get<picojson::object>()) {
        // Each key gets a file of its own because some exclude each other, as playing and
        // recording events do. A key that needs another beside it, such as "hidden", would fail
        // here. Serializing the value keeps the quotes around strings.
        const Read alone = readSettings("{\"" + key + "\": " + member.serialize() + "}");
        EXPECT_EQ(alone.exitCode, std::nullopt) << key;
        // The font is echoed under another label than its key, and the README's value must be one
        // that turns the flag on.
        const std::string echoed = key == "font" ? "use ProggyClean font: true" : key + ": ";
        EXPECT_THAT(alone.out, HasSubstr("  ... " + echoed)) << key;
    }

    // The keys the reader looks for, as its source names them.
    std::ifstream source(std::filesystem::path(ZYFON_SOURCE_DIR) / "gui" / "app" / "settings.cpp");
    // The braces matter: with parentheses this line could be parsed as the declaration of a
    // function.
    const std::string text{std::istreambuf_iterator<char>(source),
                           std::istreambuf_iterator<char>()};
    // Takes the literal that directly follows the opening parenthesis of one of these four calls:
    // boolean("testing") yields testing. A key read through a helper of another name would be
    // missed. The "re" delimiter is needed because the pattern itself contains a parenthesis
    // followed by a quote.
    const std::regex keyRead(R"re((?:find|boolean|string|pair)\("([^"]+)")re");
    // A set, so a key that the source names more than once counts once.
    std::set<std::string> read;
    // The iterator refers to text and keyRead without copying them, so both must outlive the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), keyRead);
         it != std::sregex_iterator(); ++it) {
        read.insert((*it)[1]);
    }
    std::set<std::string> listed(defaultKeys.begin(), defaultKeys.end());
    listed.insert(otherKeys.begin(), otherKeys.end());
    // Shows separately that the pattern still finds the calls, should the reader's helpers be
    // renamed.
    EXPECT_GE(read.size(), 15u);
    // Equality works both ways: a key read but not listed fails, and so does a listed key that the
    // reader no longer looks for.
    EXPECT_EQ(listed, read);
}

}  // namespace
}  // namespace aem
