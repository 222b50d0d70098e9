// The Project menu's file dialog without its widgets: the folder listing under the type filters,
// moving between folders, the typed name of the save form, double clicks, OK and Cancel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TempDir.h"
#include "gui/dialogs/file_dialog.h"

namespace aem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Runs the dialog through its public calls against a small real folder tree, made anew for each
// test. SetUp builds the tree, opened() returns a dialog already open on it, and the tests then
// change folder, filter or name and read the result back through Entries(), GetPwd() and
// GetSelected(). Expected paths are built from root_, the working directory noted during SetUp.
class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<TempDir>();
        // Taken after the TempDir is made and before the relative names below are created, so that
        // root_ and the tree refer to the same folder.
        root_ = fs::current_path();
        fs::create_directory("models");
        fs::create_directory("archive");
        TempDir::write("a.dat", "x");
        // The upper-case extension tells the ".dat" and ".DAT" filters apart: each must list one
        // of the two files and leave out the other.
        TempDir::write("B.DAT", "x");
        TempDir::write("notes.txt", "x");
        TempDir::write("models/inner.dat", "x");
    }
    static std::vector<std::string> names(const FileDialog& dialog) {
        std::vector<std::string> list;
        for (const FileDialog::Entry& entry : dialog.Entries()) list.push_back(entry.name);
        return list;
    }
    // With flags 0 this is the open form; kFileDialogEnterNewFilename gives the save form.
    // SetPwd() without an argument starts in the working directory, and filter 0, ".dat", is the
    // current one.
    static FileDialog opened(int flags) {
        FileDialog dialog(flags);
        dialog.SetTypeFilters({".dat", ".DAT", ".*"});
        dialog.SetPwd();
        dialog.Open();
        return dialog;
    }

    std::unique_ptr<TempDir> dir_;
    fs::path root_;
};

TEST_F(FileDialogTest, TheListingShowsTheParentFoldersAndTheFilesOfTheChosenType) {
    FileDialog dialog = opened(0);
    EXPECT_EQ(dialog.GetPwd(), root_);
    EXPECT_THAT(names(dialog), ElementsAre("..", "archive", "models", "a.dat"));
    dialog.SetCurrentTypeFilterIndex(1);
    EXPECT_THAT(names(dialog), ElementsAre("..", "archive", "models", "B.DAT"));
    dialog.SetCurrentTypeFilterIndex(2);
    // Folders stay ahead of files, and names sort by character code: 'B' (66) comes before 'a'
    // (97).
    EXPECT_THAT(names(dialog),
                ElementsAre("..", "archive", "models", "B.DAT", "a.dat", "notes.txt"));
    // An index beyond the filters keeps the choice.
    dialog.SetCurrentTypeFilterIndex(3);
    EXPECT_EQ(names(dialog).size(), 6u);
}

TEST_F(FileDialogTest, DoubleClicksEnterFoldersGoUpAndTakeAFile) {
    FileDialog dialog = opened(0);
    dialog.Activate("models");
    EXPECT_EQ(dialog.GetPwd(), root_ / "models");
    EXPECT_THAT(names(dialog), ElementsAre("..", "inner.dat"));
    dialog.Activate("..");
    EXPECT_EQ(dialog.GetPwd(), root_);
    dialog.Activate("models");
    dialog.Activate("inner.dat");
    ASSERT_TRUE(dialog.HasSelected());
    EXPECT_EQ(dialog.GetSelected(), root_ / "models" / "inner.dat");
    EXPECT_FALSE(dialog.IsOpened());
    // The selection outlasts the closing of the dialog until it is cleared here.
    dialog.ClearSelected();
    EXPECT_FALSE(dialog.HasSelected());
}

TEST_F(FileDialogTest, TheOpenFormTakesOnlyAnExistingFile) {
    FileDialog dialog = opened(0);
    EXPECT_FALSE(dialog.Accept());
    // The open form has no field for a name: typing changes nothing.
    dialog.SetFileName("new.dat");
    EXPECT_FALSE(dialog.Accept());
    // A clicked folder is no selection, and the refused Accept() does not enter it: "a.dat" is
    // still found in root_ below.
    dialog.Click("archive");
    EXPECT_FALSE(dialog.Accept());
    dialog.Click("a.dat");
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(dialog.GetSelected(), root_ / "a.dat");
}

TEST_F(FileDialogTest, TheSaveFormTakesATypedNewNameAndATypedFolderIsEntered) {
    FileDialog dialog = opened(kFileDialogEnterNewFilename);
    dialog.Click("a.dat");
    EXPECT_EQ(dialog.GetFileName(), "a.dat");
    dialog.SetFileName("models");
    // False here means that the folder was entered, with the dialog left open for a file name.
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(dialog.GetPwd(), root_ / "models");
    EXPECT_TRUE(dialog.IsOpened());
    dialog.SetFileName("new.dat");
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(dialog.GetSelected(), root_ / "models" / "new.dat");
}

TEST_F(FileDialogTest, CancelClosesWithoutASelectionAndOpeningAgainStartsClean) {
    FileDialog dialog = opened(kFileDialogEnterNewFilename);
    dialog.SetFileName("x.dat");
    dialog.Cancel();
    EXPECT_FALSE(dialog.IsOpened());
    EXPECT_FALSE(dialog.HasSelected());
    dialog.Open();
    EXPECT_TRUE(dialog.IsOpened());
    EXPECT_EQ(dialog.GetFileName(), "");
}

TEST_F(FileDialogTest, AFolderThatDoesNotExistLeavesTheCurrentOneAndTheRootHasNoParent) {
    FileDialog dialog = opened(0);
    dialog.SetPwd(root_ / "missing");
    EXPECT_EQ(dialog.GetPwd(), root_);
    dialog.SetPwd("/");
    EXPECT_EQ(dialog.GetPwd(), fs::path("/"));
    EXPECT_NE(names(dialog).front(), "..");
    // A folder given with a trailing separator is the same folder.
    dialog.SetPwd(root_.string() + "/models/");
    // Path comparison goes element by element and a trailing separator adds an empty last one, so
    // equality needs the separator dropped.
    EXPECT_EQ(dialog.GetPwd(), root_ / "models");
}

}  // namespace
}  // namespace aem::test
