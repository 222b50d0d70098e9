// The main menu bar's Project and Edit menus, the file dialog they open and the model-file
// operations the next frame update carries out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "gui/dialogs/file_dialog.h"

namespace aem {

class BasemapPart;
class ShellHost;

class ProjectMenu {
  public:
    // What the file dialog now open is for, and the file operation left for the next frame
    // update.
    enum FileKind : int {
        kOpenScript = 0,
        kSaveScript = 1,
        kSaveSelected = 2,
        kLoadBasemap = 3,
        kNoFile = 4,
        kBasemapBrowser = 5
    };
    // The Project and Edit menus' items, as a click on them does.
    enum class ProjectItem {
        Open,
        Save,
        SaveAs,
        SaveAsSelected,
        LoadBasemap,
        StopRecordingEvents,
        Exit
    };
    enum class EditItem { DeleteSelected, UnselectAll };

    ProjectMenu(ShellHost& host, BasemapPart& basemap) : m_host(host), m_basemap(basemap) {}

    // The Project and Edit menus, with the file browser and the answer to "Delete Selected".
    void Draw();
    void ChooseProjectItem(ProjectItem item);
    void ChooseEditItem(EditItem item);
    void ShowFileDialog(const std::string& title, int kind);
    FileDialog& CurrentFileBrowser() { return *m_fileBrowser; }
    int PendingFileOperation() const { return m_pendingFileOperation; }
    std::filesystem::path CheckPathLength();
    // The basemap file of the start-up settings, loaded by the first frame update.
    void LoadBasemapAtStart(const std::filesystem::path& path);
    void ProcessPendingFileOperation();

    // Resets the engine and the window's model, then reads the file. The engine reads it from its
    // main menu: within an engine run (the console waiting for a line) the wait ends first and
    // the file opens on a frame after the run.
    void OpenModelFile(const std::filesystem::path& path);
    // The same, after the question whether to discard the model in memory when there is one.
    void OpenModelFileAsking(const std::filesystem::path& path);
    void SaveModelFile(const std::filesystem::path& path);
    void SaveModelFileAs(const std::filesystem::path& path, bool selectedOnly);

  private:
    void ShowProjectMenu();
    void ShowEditMenu();
    void ShowFileBrowser();
    void TakeOverwriteAnswer();
    void TakeDiscardAnswer();
    // True, with the reason shown, while the engine holds a menu it cannot leave.
    bool RefuseSaveWhileHeld(const std::filesystem::path& path);
    void WriteModelFileAs(const std::filesystem::path& path, bool selectedOnly);
    // Writes the script, after asking when the engine holds what no script can; named: the
    // model takes the file's name.
    void WriteModelFileAsking(const std::filesystem::path& path, bool selectedOnly, bool named);
    void TakeEngineOnlyAnswer();
    void WriteModelFileNow(const std::filesystem::path& path, bool selectedOnly, bool named);

    ShellHost& m_host;
    BasemapPart& m_basemap;
    FileDialog m_openFileBrowser{0};
    FileDialog m_saveFileBrowser{kFileDialogEnterNewFilename};
    FileDialog* m_fileBrowser = &m_openFileBrowser;
    int m_fileDialogKind = kNoFile;
    int m_pendingFileOperation = kNoFile;
    std::filesystem::path m_chosenFilePath;
    // A save waiting for the answer to "Overwrite File?".
    bool m_overwriteAsked = false;
    std::filesystem::path m_overwritePath;
    bool m_overwriteSelectedOnly = false;
    // A save waiting for the answer to "Save Without?".
    bool m_engineOnlyAsked = false;
    std::filesystem::path m_engineOnlyPath;
    bool m_engineOnlySelectedOnly = false;
    bool m_engineOnlyNamed = false;
    // An open waiting for the answer to "Discard Model?".
    bool m_discardAsked = false;
    std::filesystem::path m_discardPath;
    // An open waiting for the end of the engine run in progress.
    std::optional<std::filesystem::path> m_openAfterRun;
};

}  // namespace aem
