// The start-up settings file: echo lines, ignored values of the wrong type, and the cases that
// end the program before the window opens.
#include "gui/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"

namespace aem {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs ReadSettings on small JSON texts and checks its exit code, the filled Settings and the text
// on its two streams. Most tests go through readSettings, which writes the text to a temporary
// file, reads it once and returns all four results in a Read. An empty exit code means that
// start-up goes on, while a value is the code to end with. Each call starts from default Settings,
// so a field that still has its default shows that the key was not applied.
struct Read {
    std::optional<int> exitCode;
    Settings settings;
    std::string out;
    std::string err;
};

Read readSettings(const std::string& json) {
    // Declared before the write and alive until the return, because the file is written and read
    // by the same bare name.
    TempDir dir;
    TempDir::write("settings.json", json);
    Read r;
    std::ostringstream out;
    std::ostringstream err;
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
    // A missing file is no error: the result stays empty and start-up goes on.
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
    const Read r = readSettings(R"({"display scale": 2, "initial app position": {"x": 0, "y": 100},
        "initial app size": {"width": 800.5, "height": 600.4}, "testing": true,
        "font": "proggyclean", "basemap file": "C:\\maps\\a \"b\".png",
        "automatically plot after grid": false})");
    EXPECT_EQ(r.exitCode, std::nullopt);
    // Giving a display scale also switches off the automatic DPI scaling, which is on by default.
    EXPECT_FALSE(r.settings.dpiScaling);
    EXPECT_EQ(r.settings.displayScale, 2.0f);
    EXPECT_EQ(r.settings.positionX, 0);
    // Sizes are rounded to the nearest integer with halves going up: 800.5 gives 801 and 600.4
    // gives 600.
    EXPECT_EQ(r.settings.width, 801);
    EXPECT_EQ(r.settings.height, 600);
    EXPECT_TRUE(r.settings.testing);
    // The lower-case "proggyclean" gives false, and the choice is still echoed.
    EXPECT_FALSE(r.settings.useProggyClean);
    EXPECT_FALSE(r.settings.autoPlotAfterGrid);
    EXPECT_THAT(r.out, HasSubstr("  ... display scale: 2\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... initial app position: 0, 100\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... initial app size: 801, 600\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... testing: true\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... use ProggyClean font: false\n"));
    // JSON decoding turns the value into C:\maps\a "b".png, and the echo escapes backslashes and
    // quotes again.
    EXPECT_THAT(r.out, HasSubstr("  ... basemap file: \"C:\\\\maps\\\\a \\\"b\\\".png\"\n"));
    EXPECT_THAT(r.out, HasSubstr("  ... automatically plot after grid: false\n"));
}

TEST(SettingsTest, ValuesOfTheWrongTypeAreIgnoredSilently) {
    const Read r = readSettings(
        R"({"testing": "yes", "initial app position": {"x": 10}, "display scale": "2",
            "number of layers to show": true})");
    EXPECT_EQ(r.exitCode, std::nullopt);
    EXPECT_FALSE(r.settings.testing);
    // A position needs both coordinates: with "y" absent, the valid x of 10 is dropped too.
    EXPECT_EQ(r.settings.positionX, -1);
    EXPECT_TRUE(r.settings.dpiScaling);
    EXPECT_EQ(r.settings.numLayersToShow, 3);
    // Comparing the whole output proves that no ignored key left an echo line or a warning.
    EXPECT_EQ(r.out, "Reading 'settings.json' file ...\n");
}

TEST(SettingsTest, TheLayersToShowAreTruncatedAndKeptToTheSixLayers) {
    // Layers are cut off, not rounded as the window sizes are: 4.9 gives 4. The result is then
    // held to 1..6, so 7 becomes 6 with a message and 0 becomes 1.
    EXPECT_EQ(readSettings(R"({"number of layers to show": 4.9})").settings.numLayersToShow, 4);
    const Read seven = readSettings(R"({"number of layers to show": 7})");
    EXPECT_EQ(seven.settings.numLayersToShow, 6);
    EXPECT_THAT(seven.out,
                HasSubstr("The maximum number of layers in this version of ZYFON is 6."));
    EXPECT_EQ(readSettings(R"({"number of layers to show": 0})").settings.numLayersToShow, 1);
}

TEST(SettingsTest, DialogsAreNotReadFromAFileWhilePlaying) {
    const Read r =
        readSettings(R"({"play events file": "e.txt", "initialize dialogs from file": true})");
    EXPECT_EQ(r.exitCode, std::nullopt);
    // The conflicting flag is reset with a note, and start-up goes on, unlike the fatal pairs of
    // keys below.
    EXPECT_FALSE(r.settings.initializeDialogsFromFile);
    EXPECT_THAT(r.out, HasSubstr("      NOTE: dialogs cannot be initialized from a file while "
                                 "playing events;\n"));
}

// One settings text that ends the program, with a fragment expected on each stream. Any text
// contains the empty string, so an empty fragment leaves its stream unchecked.
struct FatalCase {
    const char* json;
    const char* out;
    const char* err;
};

TEST(SettingsTest, BadSettingsEndTheProgramWithExitCodeOne) {
    // Text that does not parse, or whose top level is no object, is reported on err; keys that
    // contradict or lack each other are reported on out.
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
        const Read r = readSettings(c.json);
        EXPECT_EQ(r.exitCode, 1) << c.json;
        EXPECT_THAT(r.out, HasSubstr(c.out)) << c.json;
        EXPECT_THAT(r.err, HasSubstr(c.err)) << c.json;
    }
}

}  // namespace
}  // namespace aem
