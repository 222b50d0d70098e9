// Where an element family's menu reports its own settings (the drawing switches, the boundary of
// leaky data, its tolerances and defaults): most go to the MESSAGES stream with the menu's
// headers, silent while a file is read and not held by SWITCH's OUTP file; the varels' node
// tolerance and the well areas' drawing switches go to the OUTPUT stream, which a command file
// shows and the OUTP file holds. The table holds every such report of the families' menus and
// their CHECK menus, with its stream.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"

namespace zyfon::batch::setting_reports {
namespace {

using SettingReports = CommandFileTest;

enum class Stream { kMessages, kOutput };

struct Report {
    std::string menu;   // the menu's lines, from the main menu and back to it
    std::string lines;  // what the reports say, in order, each line ended
    Stream stream = Stream::kMessages;
};

// The lines of a text, each with its end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    return lines;
}

const std::vector<Report>& reports() {
    static const std::vector<Report> table = {
        {"arel\ndraw resi bott on\ndraw off\nreturn\n",
         "DRAWING OF RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED\n"
         "DRAWING OF AREA ELEMENTS DISABLED\n"},
        {"arel\nlkup on\nreturn\n",
         "LEAKY ELEMENTS WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER\n"},
        {"atar\ndraw rres all on\ndraw off\nreturn\n",
         "DRAWING OF RRESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED\n"
         "DRAWING OF RRESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED\n"
         "DISPLAY OF AQUITARD POLYGONS DISABLED\n"},
        {"atar\nlkup off\nreturn\n",
         "LRESISTIVITY DATA WILL BE ENTERED AT THE LOWER BOUNDARY OF THE AQUIFER\n"},
        {"qvar\ndraw stor top on\ndraw off\nreturn\n",
         "DRAWING OF STORAGE ELEMENTS ENABLED\nDRAWING OF VAREL ELEMENTS DISABLED\n"},
        {"qvar\nlkup on\nreturn\n",
         "LEAKY ELEMENTS WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER\n"},
        {"qvar\nnode 0.25\nnode\nreturn\n",
         "TOLERANCE FOR NODES AS FRACTION OF LENGTH OF SIDE  2.50000E-01\n", Stream::kOutput},
        {"string\ndraw on\nstol 0.5\nreturn\n",
         "PLOTTING OF STRINGS IN LAYOUT ENABLED\n"
         "TOLERANCE FOR STRAIGHT LINE SEGMENTS:  5.00000E-01\n"},
        {"sd\ndrawnode on\ndof 4\noverspec 2\nreturn\n",
         "PLOTTING OF NODAL POINTS IN LAYOUT ENABLED\n"
         "DEFAULT DEGREES OF FREEDOM FOR CHEBYSHEV POLYNOMIALS:    4\n"
         "DEFAULT OVERSPECIFICATION FACTOR:  2.00000E+00\n"},
        {"ware\ndraw top on\nreturn\n", "Drawing of WARELS at the top enabled\n", Stream::kOutput},
        {"check\narel\nlkup off\nreturn\nreturn\n",
         "BOUNDARY FOR LEAKY ELEMENTS SET TO THE LOWER BOUNDARY OF THE AQUIFER\n"},
        {"check\natar\nlkup on\nreturn\nreturn\n",
         "DATA POINTS FOR LEAKAGE SET TO THE UPPER BOUNDARY OF THE AQUIFER\n"},
        {"check\nqvar\nlkup on\nreturn\nreturn\n",
         "BOUNDARY FOR LEAKY ELEMENTS SET TO THE UPPER BOUNDARY OF THE AQUIFER\n"},
    };
    return table;
}

TEST_F(SettingReports, EveryFamilysReportOfItsSettingsIsOnItsStream) {
    for (const Report& report : reports()) {
        SCOPED_TRACE(report.menu);
        const bool output = report.stream == Stream::kOutput;
        // Shown by a command file only on OUTPUT.
        const BatchRun shown = runFile(report.menu);
        EXPECT_EQ(shown.exitCode, 0) << shown.out;
        for (const std::string& line : linesOf(report.lines)) {
            EXPECT_EQ(shown.out.find(line) != std::string::npos, output) << shown.out;
        }
        // What the OUTP file holds: the reports on OUTPUT and nothing else.
        std::filesystem::remove(dir() / "out.txt");
        const BatchRun kept = runFile("switch\noutp out.txt\nreturn\n" + report.menu);
        EXPECT_EQ(kept.exitCode, 0) << kept.out;
        EXPECT_EQ(read("out.txt"), output ? report.lines : "") << kept.out;
    }
}

}  // namespace
}  // namespace zyfon::batch::setting_reports
