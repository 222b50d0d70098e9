// The window's model files as the tests drive them: a started view in Input mode whose engine
// model is cleared and read through typed "switch FILE" lines, saved and opened through the
// Project menu; and the headless driver run on a saved model.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/app/zyfon_view.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/families/model_script.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {

class ModelFileTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/demo.dat",
                                   "demo.dat");
        start(inputModeSettings());
        frames(2);
    }
    // A solve leaves the view in Input mode.
    static Settings inputModeSettings() {
        Settings settings = testSettings();
        settings.autoToggleResultsMode = false;
        return settings;
    }
    void TearDown() override {
        SetScriptFileOpener(nullptr);
        ViewTest::TearDown();
    }
    // The engine's whole model cleared, by a file that answers RESET's question.
    static void clearModel() {
        TempDir::write("empty.dat", "reset\nyes\nswitch\n  end\n");
        typeLine("switch empty.dat");
    }
    // Save As through the menu item and the dialog's typed name; the save happens on the frame
    // update after the dialog's frame.
    static void saveAs(const std::string& name) {
        gui().view->GetProjectMenu().ChooseProjectItem(ProjectMenu::ProjectItem::SaveAs);
        FileDialog& dialog = gui().view->GetProjectMenu().CurrentFileBrowser();
        dialog.SetFileName(name);
        dialog.Accept();
        gui().view->Renderer().drawFrame();
        gui().view->Renderer().drawFrame();
    }
    static std::FILE* fullDevice(const char*) { return std::fopen("/dev/full", "w"); }
    // A line typed into the console's input line, and the frames in which the engine runs it.
    static void typeLine(const std::string& line) {
        ASSERT_TRUE(typeInto("Command Console", "##input", line)) << line;
        eventFrames(4);
    }
    // The engine's lines for a command file typed as "switch FILE": the lines of the console's
    // output that the file's commands added.
    std::vector<std::string> engineAnswer(const std::string& commands) {
        TempDir::write("ask.dat", commands + "switch\n  end\n");
        const std::size_t before = consoleLines().size();
        typeLine("switch ask.dat");
        const std::vector<std::string> lines = consoleLines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(before, lines.size())),
                lines.end()};
    }
    // The engine's count of given-strength wells in layer 1, as its WELL check reports it.
    int engineGivenWells() {
        for (const std::string& line : engineAnswer("check\nwell\nsummary\nreturn\nreturn\n")) {
            if (line.find("WITH GIVEN STRENGTH") == std::string::npos) continue;
            return std::stoi(line.substr(line.find(':') + 1));
        }
        return -1;
    }
    // The engine's labels of the given-strength wells of layer 1, as its WELL check lists them.
    std::vector<std::string> engineWellLabels(int count) {
        std::vector<std::string> labels;
        const std::string range = "range give 1 " + std::to_string(count) + "\n";
        for (const std::string& line :
             engineAnswer("check\nwell\n" + range + "discharge\nreturn\nreturn\n")) {
            if (line.rfind("NR,DISCHARGE", 0) == 0) labels.push_back(line.substr(line.find('[')));
        }
        return labels;
    }
    // "saved.dat" opened through the Project menu in place of the model in memory, without a
    // message, and saved again through the menu as "again.dat": the same file, byte for byte.
    void expectOpenAndSaveGiveTheSameFile() {
        openThroughMenu("saved.dat");
        answer("Discard Model?", true);
        frames(3);
        EXPECT_THAT(gui().view->PendingMessageTexts(), ::testing::IsEmpty());
        saveAsThroughMenu("again.dat");
        EXPECT_EQ(TempDir::read("again.dat"), TempDir::read("saved.dat"));
    }
};

// The headless driver run on a saved model followed by a command file: its exit code and output.
struct DriverRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};
inline DriverRun runDriver(const std::string& model, const std::string& commands) {
    TempDir::write("driver.dat", commands);
    const std::string driver = std::string(ZYFON_BINARY_DIR) + "/zyfon-batch";
    const int status =
        std::system((driver + " " + model + " driver.dat < /dev/null > driver.txt 2>&1").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileLines("driver.txt")};
}

inline std::vector<std::string> driverLines(const std::string& model, const std::string& commands) {
    return runDriver(model, commands).lines;
}

inline std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                                  const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.rfind(start, 0) == 0) found.push_back(line);
    }
    return found;
}

// The lines a command file that starts with "solve" gives in the driver, from that line on: the
// solution's reports and what the commands after it print.
inline std::vector<std::string> fromSolve(const std::vector<std::string>& lines) {
    const auto solve = std::find(lines.begin(), lines.end(), "solve");
    return {solve, lines.end()};
}

// The lines of the engine's messages ("+++...").
inline std::vector<std::string> messageLines(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find("+++") != std::string::npos) found.push_back(line);
    }
    return found;
}

// The model the window holds, saved as the file, and the headless driver's run of it: it reads
// the file without a refusal. The file's text.
inline std::string savedAndRead(const char* name) {
    EXPECT_TRUE(gui().arrays->WriteModelFile(name).ok);
    const DriverRun run = runDriver(name, "stop\n");
    EXPECT_EQ(run.exitCode, 0) << name;
    EXPECT_THAT(messageLines(run.lines), ::testing::IsEmpty()) << name;
    return TempDir::read(name);
}

}  // namespace aem::test
