// The model container in a running view: reference points typed in the console become objects,
// an edited object is pushed once, model scripts have their frame, their console report and
// numbers that read back exactly, and a failed save leaves the old file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/bridge/given_routines.h"
#include "gui/bridge/reference_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/families/model_script.h"
#include "gui/reference/reference_objects.h"
#include "gui/widgets/misc.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

class ModelContainerTest : public ViewTest {
  protected:
    void TearDown() override {
        SetScriptFileOpener(nullptr);
        ViewTest::TearDown();
    }
    static std::vector<std::string> fileLines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The console lines that report a written script.
    std::vector<std::string> reportLines() const {
        std::vector<std::string> found;
        for (const std::string& line : consoleLines()) {
            if (line.rfind("Wrote ", 0) == 0) found.push_back(line);
        }
        return found;
    }
    // Ends the view but keeps the engine, as a new run of the program would find it after the
    // model was cleared.
    static void endView() {
        delete gui().view;
        gui().view = nullptr;
    }
    static std::vector<std::string> directoryEntries() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

struct EngineReference {
    double head = 0.0;
    std::complex<double> position;
    int set = 0;
};

EngineReference engineReference(int layer) {
    EngineReference r;
    ENGNrfsend(&layer, &r.head, &r.position, &r.set);
    return r;
}

TEST_F(ModelContainerTest, AReferencePointTypedInTheConsoleBecomesAnObject) {
    ASSERT_EQ(play(Typing()
                       .line("aquifer")
                       .line("perm 10")
                       .line("thic 20")
                       .line("base 0")
                       .line("return")
                       .line("reference")
                       .line("-3000 25 40")
                       .line("return")
                       .wait(3)
                       .line("stop")
                       .wait(20)),
              0);
    ASSERT_EQ(gui().arrays->ReferencePoints().NumReferencePoints(), 1);
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetPosition(), std::complex<double>(-3000.0, 25.0));
    EXPECT_EQ(point->GetReferenceHead(), 40.0);
    EXPECT_EQ(point->IsInitialized(), 1);
    EXPECT_EQ(point->IsModified(), 0) << "read back from the engine";
    EXPECT_TRUE(point->IsReferencePointInitialized());
    EXPECT_GE(gui().arrays->FromZYFONCount(), 1);
    EXPECT_FALSE(gui().arrays->LElementsChangedInZYFON());
}

TEST_F(ModelContainerTest, AnEditedReferencePointIsPushedOnceAndNoFlagStays) {
    start();
    frames(3);
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
    if (point == nullptr) point = gui().arrays->ReferencePoints().NewReferencePoint();
    point->Move({150.0, -75.5});
    point->SetReferenceHead(12.25);
    point->SetInitialized(1);
    point->SetChanged();
    EXPECT_TRUE(gui().view->Values()->Changed());
    const int pushes = gui().arrays->ToZYFONCount();
    frames(1);
    EXPECT_EQ(gui().arrays->ToZYFONCount(), pushes + 1);
    EXPECT_FALSE(gui().view->Values()->Changed());
    EXPECT_EQ(point->IsModified(), 0);
    const EngineReference engine = engineReference(1);
    EXPECT_EQ(engine.position, std::complex<double>(150.0, -75.5));
    EXPECT_EQ(engine.head, 12.25);
    EXPECT_EQ(engine.set, 1);
    frames(3);
    EXPECT_EQ(gui().arrays->ToZYFONCount(), pushes + 1) << "pushed again without an edit";
}

// A point in the error set is left out of the push like every member, and keeps its edit: once
// out of the set, the next push takes it.
TEST_F(ModelContainerTest, AReferencePointInTheErrorSetWaitsForItsPushUntilItLeaves) {
    start();
    frames(3);
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
    if (point == nullptr) point = gui().arrays->ReferencePoints().NewReferencePoint();
    point->Move({150.0, -75.5});
    point->SetReferenceHead(12.25);
    point->SetInitialized(1);
    point->SetChanged();
    frames(1);
    ASSERT_EQ(engineReference(1).position, std::complex<double>(150.0, -75.5));

    point->MarkError();
    point->Move({400.0, 300.0});
    point->SetReferenceHead(30.5);
    point->SetChanged();
    const int pushes = gui().arrays->ToZYFONCount();
    frames(1);
    EXPECT_EQ(gui().arrays->ToZYFONCount(), pushes + 1);
    EXPECT_FALSE(gui().view->Values()->Changed());
    EXPECT_EQ(point->IsModified(), 1);
    EngineReference engine = engineReference(1);
    EXPECT_EQ(engine.position, std::complex<double>(150.0, -75.5));
    EXPECT_EQ(engine.head, 12.25);
    EXPECT_EQ(engine.set, 1);

    point->NotifyIfChanged();
    point->ClearError();
    frames(1);
    EXPECT_EQ(gui().arrays->ToZYFONCount(), pushes + 2);
    EXPECT_EQ(point->IsModified(), 0);
    engine = engineReference(1);
    EXPECT_EQ(engine.position, std::complex<double>(400.0, 300.0));
    EXPECT_EQ(engine.head, 30.5);
    EXPECT_EQ(engine.set, 1);
}

// Families that are not built yet hold nothing that could have changed: the push clears their
// flags, so that one change is taken up by one push and not by one on every frame.
TEST_F(ModelContainerTest, AChangeOfAFamilyNotBuiltIsTakenUpOnce) {
    start();
    frames(3);
    for (int changeKind : {kind::kPolygon, kind::kWell, kind::kAquifer, kind::kCurvilinear}) {
        Values_c& values = *gui().view->Values();
        values.SetChanged(changeKind);
        ASSERT_TRUE(values.Changed());
        if (changeKind == kind::kPolygon) {
            EXPECT_TRUE(values.BnChanged() && values.QvChanged() && values.AtChanged() &&
                        values.AqChanged() && values.DbChanged() && values.WaChanged());
        }
        const int pushes = gui().arrays->ToZYFONCount();
        frames(1);
        EXPECT_EQ(gui().arrays->ToZYFONCount(), pushes + 1) << changeKind;
        EXPECT_FALSE(values.Changed()) << changeKind;
        frames(2);
        EXPECT_EQ(gui().arrays->ToZYFONCount(), pushes + 1) << changeKind;
    }
}

TEST_F(ModelContainerTest, ScriptsHaveTheirFrameAndTheirConsoleReport) {
    start();
    frames(3);
    const std::string path = (std::filesystem::current_path() / "model.dat").string();
    ASSERT_TRUE(gui().arrays->WriteModelFile(path.c_str()).ok);
    std::vector<std::string> lines = fileLines(path);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "  return");
    EXPECT_EQ(lines[lines.size() - 2], "switch");
    EXPECT_EQ(lines.back(), "  end");
    std::vector<std::string> report = reportLines();
    ASSERT_EQ(report.size(), 29u);
    // The layer's properties were never given: the file has no aquifer block.
    EXPECT_EQ(report[0], "Wrote 0 global aquifers the file '" + path + "'");
    EXPECT_EQ(report[23], "Wrote 0 linesinks to the file '" + path + "'");
    EXPECT_EQ(report[28], "Wrote 0 warel sequences to the file '" + path + "'");

    const std::string selected = (std::filesystem::current_path() / "selected.dat").string();
    ASSERT_TRUE(gui().arrays->WriteSelectedModelFile(selected.c_str()).ok);
    lines = fileLines(selected);
    EXPECT_EQ(lines.front(), "  return");
    EXPECT_EQ(lines.back(), "  end");
    report = reportLines();
    ASSERT_EQ(report.size(), 29u + 27u);
    EXPECT_EQ(report[29 + 1], "Wrote 0 reference points to the file '" + selected + "'");
    EXPECT_EQ(report.back(), "Wrote 0 warel sequences to the file '" + selected + "'");
}

// The full script begins with the bounding polygon's block, every node followed by its image;
// the selected script never holds it.
TEST_F(ModelContainerTest, TheBoundingPolygonOpensTheFullScriptOnly) {
    start();
    frames(3);
    const std::complex<double> points[] = {{1, 0}, {0, 0}, {0, 1}, {0, 0}, {-1, -1}, {0, 0}};
    const int key[] = {'b', 'o', 'x'};
    gui().arrays->Polygons().ReadBoundingPolygon(points, 6, key, 3, 0);
    const std::string path = (std::filesystem::current_path() / "model.dat").string();
    ASSERT_TRUE(gui().arrays->WriteModelFile(path.c_str()).ok);
    const std::vector<std::string> lines = fileLines(path);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "  return");
    EXPECT_EQ(lines[1], "polygon");
    EXPECT_EQ(lines[2], "  input BOX");
    std::istringstream node(lines[5]);
    std::istringstream image(lines[6]);
    double x = 0.0;
    double y = 0.0;
    double u = 1.0;
    double v = 1.0;
    node >> x >> y;
    image >> u >> v;
    EXPECT_EQ(std::complex<double>(x, y), std::complex<double>(0.0, 1.0));
    EXPECT_NEAR(u, -std::numbers::pi * std::numbers::pi / 4.0, 1e-15);
    EXPECT_NEAR(v, 0.0, 1e-15);
    EXPECT_EQ(lines[9], "  return");

    const std::string selected = (std::filesystem::current_path() / "selected.dat").string();
    ASSERT_TRUE(gui().arrays->WriteSelectedModelFile(selected.c_str()).ok);
    for (const std::string& line : fileLines(selected)) EXPECT_NE(line, "  input BOX");
}

// Numbers read back to the stored values: a head of 1234.56787109375 (the float nearest
// 1234.5679, which six decimals turn into 1234.567871) and coordinates that no short decimal
// gives, one below 5e-7 (six decimals: 0); the engine keeps the coordinates in single
// precision. The given block is written for layer 1 although the model has no global aquifer.
TEST_F(ModelContainerTest, AScriptReadBackGivesTheSameModel) {
    const double x = static_cast<float>(1.0 / 3.0);
    const double y = static_cast<float>(2e-7 / 3.0);
    const double head = 1234.56787109375;
    ASSERT_EQ(play(Typing()
                       .line("given")
                       .line("unif 0.123456789012345678 30.3")
                       .line("return")
                       .line("stop")
                       .wait(20)),
              0);
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
    if (point == nullptr) point = gui().arrays->ReferencePoints().NewReferencePoint();
    point->Move({x, y});
    point->SetReferenceHead(head);
    point->SetInitialized(1);
    point->SetChanged();
    gui().arrays->ToZYFON();
    int layer = 1;
    double rate = 0.0;
    double angle = 0.0;
    ENGNgvsenduniform(&layer, &rate, &angle);
    const std::string path = (std::filesystem::current_path() / "model.dat").string();
    ASSERT_TRUE(gui().arrays->WriteModelFile(path.c_str()).ok);
    const std::string first = fileText(path);
    EXPECT_NE(first.find("\ngiven\n  layer 1\n  uniflow "), std::string::npos) << first;
    endView();

    // A new run: the engine's model is cleared, then the script is read.
    double zero = 0.0;
    std::complex<double> origin;
    int unset = 0;
    ENGNrfput(&layer, &zero, &origin, &unset);
    ASSERT_EQ(play(Typing()
                       .line("given")
                       .line("unif 0 0")
                       .line("return")
                       .line("switch model.dat")
                       .wait(5)
                       .line("stop")
                       .wait(20)),
              0);
    const EngineReference engine = engineReference(1);
    EXPECT_EQ(engine.position, std::complex<double>(x, y));
    EXPECT_EQ(engine.head, head);
    EXPECT_NE(engine.set, 0);
    double rateBack = 0.0;
    double angleBack = 0.0;
    ENGNgvsenduniform(&layer, &rateBack, &angleBack);
    EXPECT_EQ(rateBack, rate);
    EXPECT_EQ(angleBack, angle);
    ASSERT_NE(gui().arrays->ReferencePoints().GetReferencePointOfLayer(1), nullptr);
    EXPECT_EQ(gui().arrays->ReferencePoints().GetReferencePointOfLayer(1)->GetReferenceHead(),
              head);

    // Saved again, the script is the same file but for the window, which the new view fits to
    // its canvas within single precision.
    const std::string second = (std::filesystem::current_path() / "again.dat").string();
    ASSERT_TRUE(gui().arrays->WriteModelFile(second.c_str()).ok);
    expectSameScript(fileLines(second), fileLines(path));
}

// The "Reference Point" dialog: while it shows, the point is in the error set and the engine
// holds the layer's point as set; a point deleted while its dialog is queued leaves the queue.
TEST_F(ModelContainerTest, TheReferencePointDialogMarksThePointUntilItCloses) {
    start();
    frames(3);
    ReferencePoint* point = gui().arrays->ReferencePoints().NewReferencePoint();
    point->SetLayer(1);
    point->OpenDialog();
    EXPECT_TRUE(point->IsDialogOpen());
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    frames(2);
    EXPECT_FALSE(point->IsPopupToOpen());
    EXPECT_TRUE(point->HasError());
    int layer = 1;
    EXPECT_TRUE(ENGNLfRfSet(&layer));
    EXPECT_EQ(gui().view->ModalDialogs().size(), 1u) << "there is no way out but OK";

    gui().arrays->ReferencePoints().DeleteReferencePoint(point);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    EXPECT_EQ(gui().arrays->ErrorSetCount(), 0);
    frames(2);
}

// Object dialogs are served last in, first out, and not while a message is up.
TEST_F(ModelContainerTest, TheLastQueuedDialogShowsFirstAndNoneWhileAMessageIsUp) {
    start();
    frames(3);
    ReferencePoint* first = gui().arrays->ReferencePoints().NewReferencePoint();
    ReferencePoint* second = gui().arrays->ReferencePoints().NewReferencePoint();
    bool busy = true;
    UserMessage("Working", "Information", false, false, false, &busy);
    first->OpenDialog();
    second->OpenDialog();
    frames(2);
    EXPECT_FALSE(first->HasError());
    EXPECT_FALSE(second->HasError()) << "served while a message is up";
    busy = false;
    frames(3);
    EXPECT_TRUE(second->HasError());
    EXPECT_FALSE(first->HasError());
    second->PressDialogOk();
    frames(3);
    EXPECT_TRUE(first->HasError());
    EXPECT_EQ(gui().view->ModalDialogs().size(), 1u);
    first->PressDialogOk();
    frames(2);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
}

// A layer's point that is not set is no part of the model: the script leaves it out, so that
// reading the script back sets no point the model did not have.
TEST_F(ModelContainerTest, AnUnsetReferencePointIsNotWritten) {
    start();
    frames(3);
    int layer = 1;
    double head = 0.0;
    std::complex<double> origin;
    int unset = 0;
    ENGNrfput(&layer, &head, &origin, &unset);
    int changed = 1;
    ENGNrfsetsync(&changed);
    frames(2);
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(point->IsInitialized(), 0);
    const std::string path = (std::filesystem::current_path() / "model.dat").string();
    ASSERT_TRUE(gui().arrays->WriteModelFile(path.c_str()).ok);
    for (const std::string& line : fileLines(path)) EXPECT_NE(line, "reference");
    EXPECT_EQ(reportLines()[1], "Wrote 0 reference points the file '" + path + "'");

    point->Move({5.0, 6.0});
    point->SetInitialized(1);
    point->SetChanged();
    frames(1);
    ASSERT_TRUE(gui().arrays->WriteModelFile(path.c_str()).ok);
    int blocks = 0;
    for (const std::string& line : fileLines(path)) blocks += line == "reference" ? 1 : 0;
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(reportLines()[29 + 1], "Wrote 1 reference points the file '" + path + "'");
}

// Coordinates and head typed into the dialog reach the point with "OK" and the engine on the
// next frame.
TEST_F(ModelContainerTest, TheReferencePointDialogMovesThePointToTheTypedPlace) {
    start();
    frames(3);
    ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
    if (point == nullptr) point = gui().arrays->ReferencePoints().NewReferencePoint();
    point->Move({10.0, 20.0});
    point->SetChanged();
    frames(2);
    point->OpenDialog();
    frames(2);
    point->EditDialogFields({250.5, -12.25}, 33.5f);
    point->PressDialogOk();
    EXPECT_EQ(point->GetPosition(), std::complex<double>(250.5, -12.25));
    EXPECT_EQ(point->GetReferenceHead(), 33.5);
    EXPECT_EQ(point->IsModified(), 1);
    EXPECT_FALSE(point->HasError());
    EXPECT_TRUE(gui().view->Values()->Changed());
    frames(2);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    EXPECT_FALSE(gui().view->Values()->Changed());
    const EngineReference engine = engineReference(1);
    EXPECT_EQ(engine.position, std::complex<double>(250.5, -12.25));
    EXPECT_EQ(engine.head, 33.5);
    EXPECT_NE(engine.set, 0);
}

// A save keeps what the old file was: its permissions, and a symbolic link stays a link to the
// file that is replaced.
TEST_F(ModelContainerTest, ASaveKeepsTheFilesModeAndItsLink) {
    start();
    frames(3);
    TempDir::write("model.dat", "old\n");
    chmod("model.dat", 0640);
    std::filesystem::create_symlink("model.dat", "link.dat");
    const std::string link = (std::filesystem::current_path() / "link.dat").string();
    ASSERT_TRUE(gui().arrays->WriteModelFile(link.c_str()).ok);
    EXPECT_TRUE(std::filesystem::is_symlink("link.dat"));
    EXPECT_EQ(fileLines("model.dat").front(), "  return");
    struct stat saved {};
    ASSERT_EQ(stat("model.dat", &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
}

// Files whose writes, or whose close, fail after the first bytes.
ssize_t failingWrite(void*, const char*, size_t) {
    errno = ENOSPC;
    return -1;
}
ssize_t acceptingWrite(void*, const char*, size_t size) {
    return static_cast<ssize_t>(size);
}
int failingClose(void*) {
    errno = EIO;
    return -1;
}
std::FILE* openFailingWrites(const char*) {
    return fopencookie(nullptr, "w", {nullptr, failingWrite, nullptr, nullptr});
}
std::FILE* openFailingClose(const char*) {
    return fopencookie(nullptr, "w", {nullptr, acceptingWrite, nullptr, failingClose});
}

TEST_F(ModelContainerTest, AFailedSaveKeepsTheOldFile) {
    start();
    frames(3);
    const std::string path = (std::filesystem::current_path() / "model.dat").string();
    const std::string old = "the model saved before\n";
    TempDir::write("model.dat", old);
    for (ScriptFileOpener opener : {openFailingWrites, openFailingClose}) {
        SetScriptFileOpener(opener);
        const std::size_t reported = reportLines().size();
        const ScriptResult result = gui().arrays->WriteModelFile(path.c_str());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "Could not write the file " + path + " \n");
        EXPECT_EQ(fileText(path), old);
        for (const std::string& name : directoryEntries()) {
            EXPECT_EQ(name.rfind("model.dat.", 0), std::string::npos) << name << " left behind";
        }
        EXPECT_EQ(reportLines().size(), reported) << "no report for a failed save";
    }
    SetScriptFileOpener(nullptr);
    EXPECT_TRUE(gui().arrays->WriteModelFile(path.c_str()).ok);
    EXPECT_NE(fileText(path), old);

    // A folder that cannot be written (root may write anywhere).
    if (geteuid() == 0) return;
    std::filesystem::create_directory("locked");
    TempDir::write("locked/model.dat", old);
    chmod("locked", 0555);
    const std::string locked = (std::filesystem::current_path() / "locked/model.dat").string();
    const ScriptResult result = gui().arrays->WriteModelFile(locked.c_str());
    chmod("locked", 0755);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Could not open the file " + locked + " \n");
    EXPECT_EQ(fileText(locked), old);
}

}  // namespace
}  // namespace aem::test
