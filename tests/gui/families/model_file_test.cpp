// The Project menu's model files in a started window: Save As through the file dialog writes the
// model script and names the model, Open rebuilds the model in a fresh view, a failing save keeps
// the old file and the title and shows "Error", and overlong paths are refused. Models of several
// layers and models that change the modules' settings, read by "switch FILE" and saved, read back
// in the driver to the original's heads and come back the same from Open and Save; numbers are
// written in their lines' formats where those read back; the report counts what the file holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <imgui_internal.h>

#include "gui/bridge/linesink_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/bridge/reference_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/families/model_script.h"
#include "gui/reference/reference_objects.h"
#include "sre/ImGuiAddOn.h"
#include "tests/gui/families/model_file_fixture.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The engine's reference point of layer 1: position and head.
struct FileEngineReference {
    std::complex<double> point;
    double head = 0.0;
    static FileEngineReference ofLayer1() {
        FileEngineReference r;
        int layer = 1;
        int flag = 0;
        ENGNrfsend(&layer, &r.head, &r.point, &flag);
        return r;
    }
};

// "Open" with a model in memory asks first; "No" keeps the model, "Yes" resets the engine and the
// window's model and reads the file alone: the title names it, the engine holds only its well,
// and opening it again does not double it. "switch FILE" typed in the console adds the file.
TEST_F(ModelFileTest, OpenAsksBeforeDiscardingTheModelAndReadsTheFileAlone) {
    TempDir::write("one.dat",
                   "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\nreference\n"
                   "-3000 0 40\nreturn\nwell\ngive\n100 100 50 0.3 [ONE]\nreturn\n");
    typeLine("switch demo.dat");
    frames(2);
    ASSERT_EQ(engineGivenWells(), 1);
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    ASSERT_GT(ENGNlscount(), 0);

    openThroughMenu("one.dat");
    EXPECT_THAT(gui().view->PendingQuestionTexts(),
                ElementsAre("Discard the model in memory and open one.dat?"));
    answer("Discard Model?", false);
    frames(2);
    EXPECT_EQ(engineGivenWells(), 1);
    EXPECT_EQ(ENGNlscount(), 4);
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- New File");

    for (int round = 0; round < 2; ++round) {
        openThroughMenu("one.dat");
        EXPECT_THAT(gui().view->PendingQuestionNames(), ElementsAre("Discard Model?"));
        answer("Discard Model?", true);
        frames(3);
        EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- one.dat") << round;
        EXPECT_EQ(engineGivenWells(), 1) << round;
        EXPECT_THAT(engineWellLabels(1), ElementsAre("[ONE]")) << round;
        EXPECT_EQ(ENGNlscount(), 0) << round;
        EXPECT_EQ(gui().arrays->Wells().GivenWells().all.count, 1) << round;
    }

    // The console's SWITCH adds a file to the model in memory.
    typeLine("switch demo.dat");
    frames(2);
    EXPECT_EQ(engineGivenWells(), 2);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all.count, 2);
}

// Save writes what the model holds, through "Save As" and a bare name typed in its dialog (the
// ".dat" of the chosen filter is added): labels with blanks read back as the same labels, a layer
// whose properties were never given stays undefined (the driver still refuses to solve it), and
// the "window" line is the one the model was opened with. Opened again and saved again, the
// script is the same, line for line.
TEST_F(ModelFileTest, SaveWritesWhatTheModelHolds) {
    clearModel();
    TempDir::write("labels.dat",
                   "window -1600.00012 -1000 1600 1000.5\nreference\n-3000 0 40\nreturn\n"
                   "well\ngive\n0 0 800 0.3 [PW_1]\n"
                   "100 0 800 0.3 [A_VERY_LONG_LABEL_NAME_XYZ]\nreturn\n");
    typeLine("switch labels.dat");
    frames(2);
    const std::vector<std::string> stored = engineWellLabels(2);
    ASSERT_THAT(stored, ElementsAre("[PW 1]", "[A VERY LONG LA]"));

    ASSERT_TRUE(chooseMenuItem("Project", {"Save As"}));
    ASSERT_TRUE(typeInto("Save As##FileDialog", "##filename", "saved"));
    ASSERT_TRUE(clickItem("Save As##FileDialog", "OK"));
    frames(2);
    ASSERT_TRUE(fs::exists("saved.dat"));
    EXPECT_FALSE(fs::exists("saved"));
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- saved.dat");
    const std::vector<std::string> first = fileLines("saved.dat");
    EXPECT_THAT(linesStartingWith(first, "window"),
                ElementsAre("window -1600.00012 -1000.00000 1600.00000 1000.50000"));
    EXPECT_THAT(linesStartingWith(first, "  global"), ::testing::IsEmpty());

    const std::vector<std::string> read =
        driverLines("saved.dat", "check\nwell\nrange give 1 2\ndischarge\nreturn\nreturn\nsolve\n");
    const std::vector<std::string> listed = linesStartingWith(read, "NR,DISCHARGE");
    ASSERT_EQ(listed.size(), 2u) << TempDir::read("driver.txt");
    EXPECT_EQ(listed[0].substr(listed[0].find('[')), stored[0]);
    EXPECT_EQ(listed[1].substr(listed[1].find('[')), stored[1]);
    EXPECT_THAT(read, ::testing::Contains(::testing::HasSubstr("HAS NOT BEEN INITIALIZED")));

    openThroughMenu("saved.dat");
    answer("Discard Model?", true);
    frames(3);
    EXPECT_THAT(engineWellLabels(2), ElementsAre("[PW 1]", "[A VERY LONG LA]"));
    ASSERT_TRUE(chooseMenuItem("Project", {"Save As"}));
    ASSERT_TRUE(typeInto("Save As##FileDialog", "##filename", "again.dat"));
    ASSERT_TRUE(clickItem("Save As##FileDialog", "OK"));
    frames(2);
    EXPECT_EQ(fileLines("again.dat"), first);
}

// Elements typed in the console that no model file has lines for (double-root elements, measured
// heads, superblock boxes, Bessel wells) would be lost by a save: "Save As" asks first, naming
// them; "No" writes nothing, "Yes" writes the rest of the model, which the driver reads with the
// same wells and the same head as the window's model without those elements.
TEST_F(ModelFileTest, SaveAsksBeforeLeavingOutWhatOnlyTheEngineHolds) {
    TempDir::write("model.dat",
                   "aquifer\nperm 10\nthic 10\nbase 0\nreturn\nreference\n-3000 0 100\n"
                   "return\ngiven\nunif 1 0\nreturn\nwell\ngive\n300 0 50 0.3 [W]\nreturn\n"
                   "solve\n");
    typeLine("switch model.dat");
    // The line after the last header of a HEAD check: the layer, the point and the head.
    const auto headLine = [](const std::vector<std::string>& lines) {
        std::string found;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].rfind("LAYER", 0) == 0 && lines[i].find("HEAD") != std::string::npos) {
                found = lines[i + 1];
            }
        }
        return found;
    };
    const std::string withoutWall = headLine(engineAnswer("check\nhead 100 50\nreturn\n"));
    ASSERT_FALSE(withoutWall.empty());
    TempDir::write("wall.cmd", "droo\ndrai\n0 -20 200 -20\nretu\nsolve\n");
    typeLine("switch wall.cmd");
    ASSERT_EQ(ENGNdrcount(), 1) << ::testing::PrintToString(consoleLines());

    ASSERT_TRUE(chooseMenuItem("Project", {"Save As"}));
    ASSERT_TRUE(typeInto("Save As##FileDialog", "##filename", "wall.dat"));
    ASSERT_TRUE(clickItem("Save As##FileDialog", "OK"));
    frames(2);
    ASSERT_THAT(gui().view->PendingQuestionNames(), ElementsAre("Save Without?"));
    EXPECT_THAT(gui().view->PendingQuestionTexts().front(),
                ::testing::StartsWith("The model holds 1 double-root element, which only the "
                                      "engine keeps"));
    answer("Save Without?", false);
    frames(2);
    EXPECT_FALSE(fs::exists("wall.dat"));
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- New File");

    ASSERT_TRUE(chooseMenuItem("Project", {"Save As"}));
    ASSERT_TRUE(typeInto("Save As##FileDialog", "##filename", "wall.dat"));
    ASSERT_TRUE(clickItem("Save As##FileDialog", "OK"));
    frames(2);
    answer("Save Without?", true);
    frames(2);
    ASSERT_TRUE(fs::exists("wall.dat"));
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- wall.dat");
    const std::vector<std::string> read =
        driverLines("wall.dat",
                    "check\ndroo\nsumm\nretu\nwell\nsummary\nreturn\nreturn\nsolve\n"
                    "check\nhead 100 50\nreturn\n");
    EXPECT_THAT(read, ::testing::Not(::testing::Contains(
                          ::testing::HasSubstr("TOTAL NUMBER OF DOUBLE ROOT ELEMENTS"))));
    EXPECT_THAT(read, ::testing::Contains(::testing::HasSubstr("WITH GIVEN STRENGTH")));
    for (const std::string& line : read) {
        if (line.find("WITH GIVEN STRENGTH") == std::string::npos) continue;
        EXPECT_EQ(std::stoi(line.substr(line.find(':') + 1)), 1) << line;
    }
    EXPECT_EQ(headLine(read), withoutWall) << TempDir::read("driver.txt");
}

// The lines of a model of n layers whose last "layer" line names layer n - 1: a well on every
// layer, then an aquitard block on layer n - 1.
std::string layersTouchedLast(int n) {
    std::string m;
    for (int k = 1; k <= n; ++k) {
        const std::string layer = std::to_string(k);
        m += "aquifer\nlayer " + layer + "\nglobal\nbase " + std::to_string(-20 - 25 * (k - 1)) +
             "\nperm 10\nthick 20\nret\nreference\nlayer " + layer + "\n-3000 0 40\nreturn\n" +
             "well\nlayer " + layer + "\ngiven\n" + std::to_string(200 * k) +
             " 0 100 0.3\nreturn\n";
    }
    return m + "atard\nlayer " + std::to_string(n - 1) + "\nreturn\nswitch\n  end\n";
}

// Project > Open leaves the layer the session worked in active, whichever layer the file's lines
// named last, and the console's prompt says so; a well the "+WL" tool adds goes there. A model
// without that layer opens on layer 1.
TEST_F(ModelFileTest, OpenKeepsTheSessionsLayerActive) {
    TempDir::write("five.dat", layersTouchedLast(5));
    TempDir::write("two.dat", layersTouchedLast(2));
    typeLine("switch five.dat");
    typeLine("layer 5");
    ASSERT_EQ(gui().values->Layer(), 5);
    openThroughMenu("two.dat");
    answer("Discard Model?", true);
    frames(3);
    ASSERT_EQ(gui().values->INumOfLayers(), 2);
    EXPECT_EQ(gui().values->Layer(), 1);
    EXPECT_THAT(consoleLines().back(), ::testing::HasSubstr("Main Menu; Layer=   1 "));

    typeLine("layer 2");
    ASSERT_EQ(gui().values->Layer(), 2);
    openThroughMenu("five.dat");
    answer("Discard Model?", true);
    frames(3);
    ASSERT_EQ(gui().values->INumOfLayers(), 5);
    EXPECT_EQ(gui().values->Layer(), 2);
    EXPECT_THAT(consoleLines().back(), ::testing::HasSubstr("Main Menu; Layer=   2 "));

    gui().view->CloseAllWindows();
    frames(2);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("+WL"));
    gui().view->InputToolkit()->GetCurrentTool()->ShowOptions() = false;
    frames(1);
    clickAt(ImVec2(300, 200));
    ASSERT_EQ(gui().arrays->Wells().HeadWells().all.count, 1);
    EXPECT_EQ(gui().arrays->Wells().HeadWells().all[0]->GetLayer(), 2);
    ASSERT_TRUE(clickItem("Head-Specified Well", "OK"));
    frames(3);
    ASSERT_EQ(ENGNwlnhead(), 1);
    int layer = 0;
    int n = 1;
    std::complex<double> position;
    double radius = 0.0;
    double head = 0.0;
    int label[kLabelLength];
    int labelLength = 0;
    ENGNwlsendhead(&layer, &n, &position, &radius, &head, label, &labelLength);
    EXPECT_EQ(layer, 2);
}

// An empty model is replaced without a question.
TEST_F(ModelFileTest, OpenReadsTheFileAtOnceWhenNothingIsInMemory) {
    TempDir::write("one.dat", "well\ngive\n100 100 50 0.3 [ONE]\nreturn\n");
    // The file answers the question of the engine's RESET.
    clearModel();
    frames(2);
    openThroughMenu("one.dat");
    EXPECT_THAT(gui().view->PendingQuestionNames(), ::testing::IsEmpty());
    frames(2);
    EXPECT_EQ(engineGivenWells(), 1);
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- one.dat");
}

// What only the engine holds (the window keeps no objects of it) is a model too: with nothing in
// memory but a double-root element, a Bessel well or laid-out superblock boxes, "Open" asks
// first; "Yes" discards it, as the engine's check menu then reports.
TEST_F(ModelFileTest, OpenAsksWhenOnlyTheEngineHoldsTheModel) {
    TempDir::write("one.dat", "well\ngive\n100 100 50 0.3 [ONE]\nreturn\n");
    struct Case {
        const char* what;
        std::string input;
        std::string check;   // the check menu's lines that report it
        const char* prefix;  // the line with the count, the first such line
        const char* always;  // a line the report always has: without the count's line, none
        int held;
        int discarded;
    };
    const Case cases[] = {
        {"double-root element", "droo\ncrac\n0 0 10 0 1.5 0.1 0.3\nretu\n",
         "check\nsummary\nreturn\n", "TOTAL NUMBER OF DOUBLE ROOT ELEMENTS",
         "MAXIMUM NUMBER OF DOUBLE-ROOT ELEMENTS", 1, 0},
        {"Bessel well",
         "ware\nmanu\ntop\nlamb 20\nboun\n-30 0\n30 0\n0 60\ngive\n5 20 100 0.3\nretu\nreturn\n",
         "check\nsummary\nreturn\n", "THE TOTAL NUMBER OF WELL-AREA ELEMENTS IS",
         "THE TOTAL NUMBER OF WELL-AREA ELEMENTS IS", 1, 0},
        {"superblock boxes", "superblock\nbwin 0 0 10 5\nxbox 2\nreturn\n",
         "check\nsuper\nsummary\nreturn\nreturn\n",
         "TOTAL NUMBER OF BOXES (INCLUDING INFINITY BOX)",
         "TOTAL NUMBER OF BOXES (INCLUDING INFINITY BOX)", 3, 1},
    };
    auto reported = [this](const Case& c) {
        const std::vector<std::string> lines = engineAnswer(c.check);
        for (const std::string& line : lines) {
            if (line.rfind(c.prefix, 0) != 0) continue;
            return std::stoi(line.substr(line.find_first_of(":=", std::strlen(c.prefix)) + 1));
        }
        const bool reportShown = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            return line.rfind(c.always, 0) == 0;
        });
        return reportShown ? 0 : -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearModel();
        TempDir::write("engine_only.dat", c.input + "switch\n  end\n");
        typeLine("switch engine_only.dat");
        frames(2);
        ASSERT_EQ(reported(c), c.held);
        openThroughMenu("one.dat");
        EXPECT_THAT(gui().view->PendingQuestionTexts(),
                    ElementsAre("Discard the model in memory and open one.dat?"));
        if (gui().view->PendingQuestionNames().empty()) continue;
        answer("Discard Model?", true);
        frames(3);
        EXPECT_EQ(reported(c), c.discarded);
        EXPECT_EQ(engineGivenWells(), 1);
    }
}

TEST_F(ModelFileTest, SaveAsOpensTheSaveDialogInTheWorkingDirectoryForScripts) {
    gui().view->GetProjectMenu().ChooseProjectItem(ProjectMenu::ProjectItem::SaveAs);
    const FileDialog& dialog = gui().view->GetProjectMenu().CurrentFileBrowser();
    EXPECT_TRUE(dialog.IsOpened());
    EXPECT_EQ(dialog.GetTitle(), "Save As");
    EXPECT_EQ(dialog.GetPwd(), fs::current_path());
    EXPECT_THAT(dialog.GetTypeFilters(), ElementsAre(".dat", ".DAT", ".*"));
    // "Save" without a model file name asks for one in the same form.
    gui().view->GetProjectMenu().ChooseProjectItem(ProjectMenu::ProjectItem::Save);
    EXPECT_EQ(gui().view->GetProjectMenu().CurrentFileBrowser().GetTitle(), "Save");
    EXPECT_EQ(&gui().view->GetProjectMenu().CurrentFileBrowser(), &dialog);
    gui().view->GetProjectMenu().ChooseProjectItem(ProjectMenu::ProjectItem::Open);
    EXPECT_NE(&gui().view->GetProjectMenu().CurrentFileBrowser(), &dialog);
    EXPECT_EQ(gui().view->GetProjectMenu().CurrentFileBrowser().GetTitle(), "Open");
}

// The saved script holds the demo's reference point; opened in a fresh view it gives the engine
// that point back.
TEST_F(ModelFileTest, SaveAsWritesTheScriptAndOpenGivesItBackToTheEngine) {
    gui().view->OpenModelFile("demo.dat");
    frames(2);
    saveAs("saved.dat");
    ASSERT_TRUE(fs::exists("saved.dat"));
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- saved.dat");
    EXPECT_EQ(gui().view->ModelFileName(), (fs::current_path() / "saved.dat").string());
    const std::vector<std::string> first = fileLines("saved.dat");
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first.front(), "  return");
    EXPECT_EQ(first[first.size() - 2], "switch");
    EXPECT_EQ(first.back(), "  end");
    const auto reference = std::find(first.begin(), first.end(), "reference");
    ASSERT_NE(reference, first.end());
    ASSERT_GE(std::distance(reference, first.end()), 3);
    EXPECT_EQ(*(reference + 1), "  layer 1");
    std::istringstream numbers(*(reference + 2));
    double x = 1, y = 1, head = 0;
    numbers >> x >> y >> head;
    EXPECT_EQ(std::make_tuple(x, y, head), std::make_tuple(-3000.0, 0.0, 40.0));

    // A fresh view on an engine whose reference point has moved since: the script gives the
    // engine the saved point back.
    delete gui().view;
    gui().view = nullptr;
    start(inputModeSettings());
    frames(2);
    TempDir::write("moved.dat", "reference\n100 200 10\nreturn\n");
    gui().view->OpenModelFile("moved.dat");
    frames(2);
    ASSERT_EQ(FileEngineReference::ofLayer1().point, std::complex<double>(100.0, 200.0));
    gui().view->OpenModelFile("saved.dat");
    frames(2);
    ASSERT_EQ(gui().arrays->ReferencePoints().NumReferencePoints(), 1);
    const FileEngineReference engine = FileEngineReference::ofLayer1();
    EXPECT_EQ(engine.point, std::complex<double>(-3000.0, 0.0));
    EXPECT_EQ(engine.head, 40.0);
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- saved.dat");
}

// A file opened in the window is a command file: the line after a question that is no answer
// runs as the next command (here REFERENCE, whose point then replaces the first), nothing is
// reset, and that is the one error the window reports. A GRID title cut to 16 characters
// (advice, after a prompt on the error stream) is none.
TEST_F(ModelFileTest, AnOpenedFileReportsTheErrorsTheDriverCounts) {
    TempDir::write("question.dat",
                   "reference\n-3000 0 40\nreturn\nreset\nreference\n100 200 10\n"
                   "return\n");
    gui().view->OpenModelFile("question.dat");
    frames(2);
    const FileEngineReference engine = FileEngineReference::ofLayer1();
    EXPECT_EQ(engine.point, std::complex<double>(100.0, 200.0));
    EXPECT_EQ(engine.head, 10.0);
    const auto reported =
        ElementsAre(::testing::StartsWith("1 error(s) occured while opening file:"));
    EXPECT_THAT(gui().view->PendingMessageTexts(), reported);

    TempDir::write("title.dat", "grid\ntitle\nA TITLE OF 20 CHARS\nreturn\n");
    gui().view->OpenModelFile("title.dat");
    frames(2);
    EXPECT_THAT(gui().view->PendingMessageTexts(), reported) << "no second message";
}

// A save whose writes fail (the device is full) keeps the old file, the model's name and the
// title, and says so under "Error".
TEST_F(ModelFileTest, AFailingSaveKeepsTheOldFileAndTheTitle) {
    TempDir::write("old.dat", "the old model\n");
    gui().view->SetModelFileName("old.dat");
    SetScriptFileOpener(fullDevice);
    gui().view->GetProjectMenu().ChooseProjectItem(ProjectMenu::ProjectItem::Save);
    EXPECT_EQ(TempDir::read("old.dat"), "the old model\n");
    EXPECT_THAT(gui().view->PendingMessageNames(), ElementsAre("Error"));
    saveAs("other.dat");
    EXPECT_FALSE(fs::exists("other.dat"));
    EXPECT_EQ(gui().view->ModelFileName(), "old.dat");
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- old.dat");
    EXPECT_THAT(gui().view->PendingMessageNames(), ElementsAre("Error", "Error #2"));
}

// Saving onto an existing file asks first. Here the question cannot wait (as when the console
// waits for a line in its own loop): the save waits for the answer over the frames; "No" keeps
// the old file, "Yes" writes the script.
TEST_F(ModelFileTest, SavingOverAnExistingFileWaitsForTheAnswer) {
    TempDir::write("old.dat", "the old model\n");
    gui().view->SaveModelFileAs("old.dat", false);
    EXPECT_THAT(gui().view->PendingQuestionNames(), ElementsAre("Overwrite File?"));
    answer("Overwrite File?", false);
    EXPECT_THAT(gui().view->PendingQuestionNames(), ::testing::IsEmpty());
    EXPECT_EQ(TempDir::read("old.dat"), "the old model\n");
    EXPECT_EQ(gui().view->ModelFileName(), "");

    gui().view->SaveModelFileAs("old.dat", false);
    answer("Overwrite File?", true);
    EXPECT_THAT(gui().view->PendingQuestionNames(), ::testing::IsEmpty());
    EXPECT_EQ(fileLines("old.dat").front(), "  return");
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- old.dat");
}

// With nothing selected neither "Delete Selected Objects" nor "Un-Select All Objects" asks
// anything (the Edit menu's test, tests/gui/shell, asks with a selection).
TEST_F(ModelFileTest, DeletingWithNothingSelectedAsksNothing) {
    gui().view->GetProjectMenu().ChooseEditItem(ProjectMenu::EditItem::UnselectAll);
    EXPECT_THAT(gui().view->PendingQuestionNames(), ::testing::IsEmpty());
    gui().view->GetProjectMenu().ChooseEditItem(ProjectMenu::EditItem::DeleteSelected);
    EXPECT_THAT(gui().view->PendingQuestionNames(), ::testing::IsEmpty());
}

// The engine's file names hold 256 characters: a longer chosen path is refused with its message
// and nothing is saved.
TEST_F(ModelFileTest, APathOfMoreThan256CharactersIsRefused) {
    ENGNlusetoverwrite(true);
    const std::size_t folder = fs::current_path().string().size() + 1;
    ASSERT_LT(folder + 10, 256u);
    const std::string longest(256 - folder - 4, 'a');
    saveAs(longest + ".dat");
    EXPECT_TRUE(fs::exists(longest + ".dat"));
    EXPECT_THAT(gui().view->PendingMessageNames(), ::testing::IsEmpty());
    saveAs(longest + "b.dat");
    EXPECT_FALSE(fs::exists(longest + "b.dat"));
    EXPECT_THAT(gui().view->PendingMessageNames(), ElementsAre("Error"));
    EXPECT_EQ(gui().view->GetProjectMenu().PendingFileOperation(), ProjectMenu::kNoFile);
    ENGNlusetoverwrite(false);
}

// A model of n layers: each with its aquifer, reference point, uniform flow and a well, and
// density points in the lowest, written as a modeller writes it (the given block after the
// aquifers).
std::string layeredModel(int n) {
    std::ostringstream m;
    for (int k = 1; k <= n; ++k) {
        m << "aquifer\nlayer " << k << "\nglobal\nbase " << -20 - 25 * (k - 1) << "\nperm "
          << 10 + 5 * k << "\nthick 20\nret\n";
    }
    m << "given\n";
    for (int k = 1; k <= n; ++k)
        m << "layer " << k << "\nuniflow " << 0.1 * k << " " << 15 * k << "\n";
    m << "return\n";
    for (int k = 1; k <= n; ++k) {
        m << "reference\nlayer " << k << "\n-3000 " << 100 * k << " " << 40 - 2 * k << "\nreturn\n";
        m << "well\nlayer " << k << "\ngiven\n"
          << 200 * k << " " << -100 * k << " " << 300 + 50 * k << " 0.3 [W" << k << "]\nreturn\n";
    }
    const int z = -25 * n;
    m << "vdens\nlayer " << n << "\ninput\n-500 -500 " << z << " 1000\n500 -500 " << z
      << " 1010\n500 500 " << z << " 1020\n-500 500 " << z << " 1005\nreturn\nswitch\n  end\n";
    return m.str();
}

// The driver's commands: a solve, then the heads and discharges at three points of every layer.
std::string headsOfLayers(int n) {
    std::string commands = "solve\ncheck\n";
    for (int k = 1; k <= n; ++k) {
        commands += "layer " + std::to_string(k) + "\n";
        for (const char* point : {"100 50", "-1200 700", "900 -400"}) {
            commands += "head " + std::string(point) + "\ndischarge " + point + "\n";
        }
    }
    return commands + "return\nswitch\n  end\n";
}

// Models of one to six layers, typed in the console as "switch FILE" and saved through the
// Project menu: the saved file gives the window line, the given block and the density settings
// after the last layer's aquifer block, so that a layer's "layer" line there does not bring it
// into use at its defaults before its own block. The driver reads the saved file without a
// message and solves it to the heads and discharges of the file it was read from; opened through
// the menu (without a message) and saved again, the file is the same byte for byte.
TEST_F(ModelFileTest, ModelsOfOneToSixLayersSurviveSaveAndOpen) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(std::to_string(n) + " layers");
        clearModel();
        TempDir::write("layers.dat", layeredModel(n));
        typeLine("switch layers.dat");
        frames(2);
        saveAsThroughMenu("saved.dat");
        const std::vector<std::string> saved = fileLines("saved.dat");
        const auto window = std::find_if(saved.begin(), saved.end(), [](const std::string& line) {
            return line.rfind("window ", 0) == 0;
        });
        const auto lastGlobal = std::find(saved.rbegin(), saved.rend(), "  global");
        ASSERT_NE(window, saved.end());
        ASSERT_NE(lastGlobal, saved.rend());
        EXPECT_GT(window - saved.begin(), saved.rend() - lastGlobal - 1);
        EXPECT_EQ(*(window + 1), "given");

        const DriverRun original = runDriver("layers.dat", headsOfLayers(n));
        const DriverRun read = runDriver("saved.dat", headsOfLayers(n));
        EXPECT_EQ(read.exitCode, 0) << TempDir::read("saved.dat");
        EXPECT_THAT(messageLines(read.lines), ::testing::IsEmpty());
        ASSERT_EQ(original.exitCode, 0);
        ASSERT_EQ(linesStartingWith(fromSolve(original.lines), "  1 ").size(), 3u);
        EXPECT_EQ(fromSolve(read.lines), fromSolve(original.lines));

        expectOpenAndSaveGiveTheSameFile();
        // The file dialog's listing stays short enough to show every file.
        for (const char* file : {"layers.dat", "saved.dat", "again.dat"}) fs::remove(file);
    }
}

// Layer 1 (k 10, H 20, base 0, porosity 0.3) and its reference point, 3000 west of the origin
// at head 40.
const char* const kLayerOne = R"(aquifer
layer 1
perm 10
thic 20
base 0
poro 0.3
return
reference
-3000 0 40
return
)";

// A model that changes a setting of every module that changes its results, from the model time
// and the polygon tolerances to the varels' expansions, with elements the settings act on: a
// discharge factor for its wells, the inhomogeneity's doublets, an area element, a varel, a
// string and a transient well. The doublets' settings follow the zone, whose aquifer block makes
// its doublets again and so resets them.
const std::string kSettingsModel = std::string(kLayerOne) + R"(time 12.5
coincide 0.37
polygon
  tol 3e-8
  tnode 2.5e-7
  tside 1e-6
  return
well
  fact 0.3
  return
arel
  rart 0.0025
  rarf 1.7
  return
varel
  rmlt 0.002
  fter 30
  far 1.4
  term 400
  root 1.5 6.25
  fcte 12
  cfar 2.5
  zmfa 1.3
  fzmt 40
  node 3e-5
  exac
  apte 8
  return
string
  stol 0.00035
  return
warel
  term 8
  fter 12
  far 3.5
  over 2.5
  exac
  r0 3.25
  powe 4 3
  return
polygon
  input ZONE
  -600 -600
  600 -600
  600 600
  -600 600
  input VZ
  1000 1000
  1600 1000
  1600 1600
  1000 1600
  return
aquifer
  polygon ZONE
  perm 0 0 30
  return
doublet
  tole 3e-7
  far 1.8
  term 120
  mint 7
  return
varel
  layer 1
  top
  polygon VZ
  resistance
  1300 1300 150 38 2 [V1]
  return
arel
  layer 1
  top
  resistance
  -1400 1000
  -900 1000
  -900 1500
  -1400 1500
  100 35 3 [A1]
  return
well
  given
  200 -900 300 0.3 [W1]
  -800 -900 -150 0.2 [W2]
  return
well
  twell
  1200 -800 [T1]
  200 0.2 2 0.2
  return
string
  open
  input RIV
  cu
  -2000 -1800
  -1990 -900
  -2000 0
  cu
  -1990 900
  -2000 1800
    return
  return
curel
  layer 1
  string RIV
  head
  element 1 6 4
  element 2 6 4
  boundary condition
  -2000 -1700 38 1
  -2000 1700 36 1
    return
  return
switch
  end
)";

// The driver's commands: a solve, the heads and discharges at a fixed set of points and the
// element counts of the families.
const char* const kSettingsChecks =
    "solve\ncheck\nhead 0 0\nhead 1300 1300\nhead -1150 1250\nhead 100 -900\nhead -1900 0\n"
    "head 1250 -850\ndischarge 0 0\ndischarge 1300 1300\ndischarge -1150 1250\n"
    "discharge 1250 -850\nsummary\nwell\nsummary\nreturn\nvarel\nsummary\nreturn\narel\nsummary\n"
    "return\ncurel\nsummary\nreturn\nreturn\nswitch\n  end\n";

// Every module's setting that changes a result, read by "switch FILE" and saved through the
// Project menu, comes back from the saved file: the driver gives the saved model the heads and
// discharges of the original at every point, to every printed digit, and the same element
// counts; opened through the menu and saved again, the file is the same byte for byte.
TEST_F(ModelFileTest, EveryModuleSettingThatChangesAResultSurvivesSaveAndOpen) {
    clearModel();
    TempDir::write("settings.dat", kSettingsModel);
    typeLine("switch settings.dat");
    frames(2);
    saveAsThroughMenu("saved.dat");
    const std::string saved = TempDir::read("saved.dat");
    // The engine's lines end with a blank, as those of its line-sink block do.
    for (const char* line :
         {"time 12.5", "coincide 0.37", "  tolerance 3e-08", "  factor 0.3", "  rartol 0.0025",
          "  exact", "  stol 0.00035", "  tolerance 3e-07", "  powerhalf 4 3"}) {
        EXPECT_THAT(saved, ::testing::HasSubstr(std::string("\n") + line + " \n")) << line;
    }

    const DriverRun original = runDriver("settings.dat", kSettingsChecks);
    const DriverRun read = runDriver("saved.dat", kSettingsChecks);
    ASSERT_EQ(original.exitCode, 0) << TempDir::read("driver.txt");
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_THAT(messageLines(read.lines), ::testing::IsEmpty());
    ASSERT_EQ(linesStartingWith(fromSolve(original.lines), "  1 ").size(), 6u);
    EXPECT_EQ(fromSolve(read.lines), fromSolve(original.lines));

    expectOpenAndSaveGiveTheSameFile();
}

// Density representations given by hand, read by "switch FILE" into a model of six layers: MANU
// on the first layer after its data points were fitted (they stay in the engine, in no layer),
// CMAN on the last layer's first point, and MANU then CMAN on the third. Saved through the
// Project menu, the file gives each of them back after its layer's scale and delta, not as data
// points that the read-back would fit; the driver gives the saved model the heads, discharges
// and three-dimensional discharges of the original to every printed digit; opened through the
// menu and saved again, the file is the same byte for byte.
TEST_F(ModelFileTest, ADensityRepresentationGivenByHandSurvivesSaveAndOpen) {
    clearModel();
    std::string model = layeredModel(6);
    model.insert(model.rfind("switch\n"),
                 "vdens\nlayer 1\nhscale 0.02\ninput\n-300 -300 -15 1002\n300 -300 -12 1004\n"
                 "0 400 -18 1001\nlayer 6\ndelta 3\nreturn\n"
                 "vdens\nlayer 3\nmanu 0.01 5 6 -70 0.5\n"
                 "cman 0.002 -40 30 -65 -0.30000000000000004e-5\nlayer 1\n"
                 "manu 0.003 150 -120 -14 -1.25e-5\nlayer 6\ncman 0.004 -200 100 -140 2.5e-6\n"
                 "return\n");
    TempDir::write("manual.dat", model);
    typeLine("switch manual.dat");
    frames(2);
    saveAsThroughMenu("saved.dat");
    const std::vector<std::string> saved = fileLines("saved.dat");
    EXPECT_THAT(linesStartingWith(saved, "  manual"),
                ElementsAre("  manual 0.003 150 -120 -14 -1.25e-05 ",
                            "  manual 0.002 -40 30 -65 -3.0000000000000005e-06 ",
                            "  manual 0.004 -200 100 -140 2.5e-06 "));

    std::string checks = headsOfLayers(6);
    checks.insert(checks.rfind("return\n"),
                  "vden\nsdis 100 50 -10\nsdis -1200 700 -5\nsdis 20 20 -60\nsdis 900 -400 -140\n"
                  "return\n");
    const DriverRun original = runDriver("manual.dat", checks);
    const DriverRun read = runDriver("saved.dat", checks);
    ASSERT_EQ(original.exitCode, 0) << TempDir::read("driver.txt");
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_THAT(messageLines(read.lines), ::testing::IsEmpty());
    ASSERT_EQ(linesStartingWith(fromSolve(original.lines), "       QX,QY,QZ").size(), 4u);
    EXPECT_EQ(fromSolve(read.lines), fromSolve(original.lines)) << TempDir::read("saved.dat");

    expectOpenAndSaveGiveTheSameFile();
}

// A model whose TRACE settings change its pathlines: steps, factors, the loop test, backward
// tracing, terminations, retardation and decay, at a model time that single precision does not
// hold.
const std::string kTraceModel = std::string(kLayerOne) + R"(given
unif 1 0
return
window -1000 -800 1000 800
time 0.1
trace
set
incr 1.4
decr 0.7
maxs 7.5
mins 0.05
term loop 25 0.5
back on
term time 1e5
term dist 1000
return
transport
reta 1.7
deca 50 0.002
return
return
well
given
300 0 500 0.3 [W]
return
switch
  end
)";

// The driver's commands: a solve and two backward pathlines, one to the window's edge and one
// stopped at its maximum distance.
const char* const kTraceChecks =
    "solve\ntrace\nstart\ncurs off\n-200 50 trace\n600 -150 trace\nreturn\nswitch\n  end\n";

// The lines that report where the pathlines start and end, with their length, time and
// concentration.
std::vector<std::string> pathlineReports(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        for (const char* start : {"STARTING POINT", "ENDPOINT", " X,Y,Z", " S0,", " LENGTH,"}) {
            if (line.rfind(start, 0) == 0) found.push_back(line);
        }
    }
    return found;
}

// TRACE's settings, read by "switch FILE" and saved through the Project menu, come back from the
// saved file: the driver traces the saved model's pathlines to the original's ends, times and
// concentrations, to every printed digit; the model time stays the one the file gave; opening the
// file writes no grid file into the folder, and opened through the menu and saved again, the file
// is the same byte for byte. Its "trace" block gives settings, no pathlines: neither "switch
// FILE" nor Open says that the model changed since a solve that never was.
TEST_F(ModelFileTest, TraceSettingsSurviveSaveAndOpen) {
    clearModel();
    TempDir::write("trace.dat", kTraceModel);
    typeLine("switch trace.dat");
    frames(2);
    saveAsThroughMenu("saved.dat");
    const std::string saved = TempDir::read("saved.dat");
    EXPECT_THAT(saved, ::testing::HasSubstr("\ntime 0.1 \n"));
    EXPECT_THAT(saved,
                ::testing::HasSubstr("\ntrace \n  set \n    increase 1.4 \n    decrease 0.7 \n"
                                     "    maxstep 7.5 \n    minstep 0.05 \n"));
    for (const char* line :
         {"    terminate loop 25 0.5", "    backward on", "    terminate time 100000",
          "    terminate distance 1000", "  transport", "    layer 1", "    retardation 1.7",
          "    decay 50 0.002"}) {
        EXPECT_THAT(saved, ::testing::HasSubstr(std::string("\n") + line + " \n")) << line;
    }

    const DriverRun original = runDriver("trace.dat", kTraceChecks);
    const DriverRun read = runDriver("saved.dat", kTraceChecks);
    ASSERT_EQ(original.exitCode, 0) << TempDir::read("driver.txt");
    EXPECT_EQ(read.exitCode, 0);
    const std::vector<std::string> paths = pathlineReports(original.lines);
    ASSERT_EQ(paths.size(), 12u) << ::testing::PrintToString(original.lines);
    EXPECT_EQ(pathlineReports(read.lines), paths);

    fs::remove("QVDFLT.GRD");
    expectOpenAndSaveGiveTheSameFile();
    EXPECT_FALSE(fs::exists("QVDFLT.GRD"));
    EXPECT_FALSE(consoleHas("+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++"));
}

// Numbers are written in their line's own format where that reads back the value the engine
// keeps (the uniform flow's "%f", a strength's "%.5le"), else in the fewest digits that do (a
// rain of 1e-7 in "%f", a map corner of six figures and a half in "%.5le").
TEST_F(ModelFileTest, NumbersAreWrittenInTheirLinesFormatOrTheShortestThatReadsBack) {
    clearModel();
    TempDir::write("numbers.dat",
                   "aquifer\nperm 10\nthic 20\nbase 0\nreturn\nreference\n512000 4123000 40\n"
                   "return\ngiven\nlayer 1\nuniflow 0.3 0\nrain 1e-7 512000 4123000 1000 1000 0\n"
                   "return\nwell\ngive\n512100 4123100 -0.001 0.3 [W]\nreturn\narel\nlayer 1\n"
                   "top\ngiven\n512345.5 4123456.5\n512845.5 4123456.5\n512845.5 4123956.5\n"
                   "512345.5 4123956.5\n0.0002 [A]\nreturn\nswitch\n  end\n");
    typeLine("switch numbers.dat");
    frames(2);
    saveAsThroughMenu("saved.dat");
    const std::vector<std::string> lines = fileLines("saved.dat");
    EXPECT_THAT(lines, ::testing::Contains("  uniflow 0.300000 0.000000"));
    EXPECT_THAT(lines, ::testing::Contains(
                           "  rain 1e-07 512000.000000 4123000.000000 1000.000000 1000.000000 "
                           "0.000000"));
    EXPECT_THAT(lines, ::testing::Contains(
                           "  5.1210000000e+05 4.1231000000e+06 -1.00000e-03 0.300000 [W]"));
    EXPECT_THAT(lines, ::testing::Contains("  512345.5 4123456.5"));
    EXPECT_THAT(lines, ::testing::Contains("  2.00000e-04 [A]"));

    expectOpenAndSaveGiveTheSameFile();
}

// Save's report counts what the file holds: a model that never gave a layer's properties (no
// aquifer block) reports 0 global aquifers; a model whose doublets its zone makes (the file has
// no doublet lines for them) reports 0 doublets, and its one inhomogeneity and one polygon.
TEST_F(ModelFileTest, SaveReportsTheObjectsTheFileHolds) {
    clearModel();
    TempDir::write("well.dat", "well\ngive\n100 100 50 0.3 [ONE]\nreturn\nswitch\n  end\n");
    typeLine("switch well.dat");
    frames(2);
    saveAsThroughMenu("well_saved.dat");
    EXPECT_THAT(fileLines("well_saved.dat"), ::testing::Not(::testing::Contains("  global")));
    EXPECT_TRUE(consoleHas("Wrote 0 global aquifers the file '"));
    EXPECT_TRUE(consoleHas("Wrote 1 Given Wells to the file '"));

    clearModel();
    TempDir::write("zone.dat",
                   "polygon\ninput ZONE\n-600 -600\n600 -600\n600 600\n-600 600\nreturn\n"
                   "aquifer\npolygon ZONE\nperm 0 0 30\nreturn\nswitch\n  end\n");
    typeLine("switch zone.dat");
    frames(2);
    ASSERT_GT(gui().arrays->Doublets().NumDoublets(), 0);
    saveAsThroughMenu("zone_saved.dat");
    const std::vector<std::string> lines = fileLines("zone_saved.dat");
    EXPECT_THAT(lines, ::testing::Not(::testing::Contains("  element")));
    EXPECT_TRUE(consoleHas("Wrote 0 doublets the file '"));
    EXPECT_TRUE(consoleHas("Wrote 1 poly-aquifers the file '"));
    EXPECT_TRUE(consoleHas("Wrote 1 polygons to the file '"));
}

}  // namespace
}  // namespace aem::test
