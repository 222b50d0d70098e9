#include "gui/shell/project_menu.h"

#include <imgui.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <utility>

#include "frontend/console_protocol.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/model_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/model/model_values.h"
#include "gui/shell/basemap.h"
#include "gui/shell/graphics_window.h"
#include "gui/shell/shell_host.h"
#include "gui/shell/zyfon_console.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"

namespace aem {

namespace fs = std::filesystem;

namespace {

// The longest path the engine's file names hold.
constexpr std::size_t kMaxChosenPathLength = 256;
// Messages naming a path are cut to this many characters.
constexpr std::size_t kFileMessageLength = 399;
// The engine's directory for each kind of file dialog is asked with the kind + 1.
constexpr int kFileKindDirectoryOffset = 1;
const char* kDeleteSelectedQuestion = "Delete Selected";
const char* kOverwriteQuestion = "Overwrite File?";
const char* kDiscardModelQuestion = "Discard Model?";
const char* kEngineOnlyQuestion = "Save Without?";

std::string cutFileMessage(std::string text) {
    if (text.size() > kFileMessageLength) text.resize(kFileMessageLength);
    return text;
}

}  // namespace

void ProjectMenu::Draw() {
    ShowProjectMenu();
    ShowEditMenu();
}

void ProjectMenu::ShowProjectMenu() {
    if (ImGui::BeginMenu("Project")) {
        if (ImGui::MenuItem("Open")) ChooseProjectItem(ProjectItem::Open);
        if (ImGui::MenuItem("Save")) ChooseProjectItem(ProjectItem::Save);
        if (ImGui::MenuItem("Save As")) ChooseProjectItem(ProjectItem::SaveAs);
        if (ImGui::MenuItem("Save As (Selected)")) ChooseProjectItem(ProjectItem::SaveAsSelected);
        if (ImGui::MenuItem("Load Basemap")) ChooseProjectItem(ProjectItem::LoadBasemap);
        if (m_host.IsRecordingEvents() && ImGui::MenuItem("Stop Recording Events")) {
            ChooseProjectItem(ProjectItem::StopRecordingEvents);
        }
        ImGui::Separator();
        if (ImGui::MenuItem("Exit")) ChooseProjectItem(ProjectItem::Exit);
        ImGui::EndMenu();
    }
    ShowFileBrowser();
}

void ProjectMenu::ChooseProjectItem(ProjectItem item) {
    switch (item) {
        case ProjectItem::Open:
            ShowFileDialog("Open", kOpenScript);
            m_fileDialogKind = kOpenScript;
            break;
        case ProjectItem::Save:
            if (!m_host.ModelFileName().empty()) {
                SaveModelFile(m_host.ModelFileName());
            } else {
                ShowFileDialog("Save", kSaveScript);
                m_fileDialogKind = kSaveScript;
            }
            break;
        case ProjectItem::SaveAs:
            ShowFileDialog("Save As", kSaveScript);
            m_fileDialogKind = kSaveScript;
            break;
        case ProjectItem::SaveAsSelected:
            ShowFileDialog("Save As (Selected)", kSaveScript);
            m_fileDialogKind = kSaveSelected;
            break;
        case ProjectItem::LoadBasemap:
            if (gui().console->InSectionMode() || gui().console->InSectionInput()) {
                UserMessage("A basemap cannot be loaded while in section mode.", "Error");
                break;
            }
            ShowFileDialog("Load Basemap (.png file)", kBasemapBrowser);
            m_fileDialogKind = kLoadBasemap;
            break;
        case ProjectItem::StopRecordingEvents:
            m_host.StopRecordingEvents();
            break;
        case ProjectItem::Exit:
            m_host.SetExitRequested();
            break;
    }
}

void ProjectMenu::ShowEditMenu() {
    if (ImGui::BeginMenu("Edit")) {
        if (ImGui::MenuItem("Delete Selected Objects")) ChooseEditItem(EditItem::DeleteSelected);
        if (ImGui::MenuItem("Un-Select All Objects")) ChooseEditItem(EditItem::UnselectAll);
        ImGui::EndMenu();
    }
    if (gui().viewPort->GetQuestionAnswer(kDeleteSelectedQuestion) == 0)
        gui().arrays->DeleteSelected();
}

void ProjectMenu::ChooseEditItem(EditItem item) {
    switch (item) {
        case EditItem::DeleteSelected:
            gui().arrays->SelectContents();
            // With nothing selected there is nothing to ask about.
            if (!gui().arrays->HoldsSelection()) break;
            // Asked from inside the frame render, the question returns at once; the Edit menu
            // takes its answer on a later frame.
            gui().viewPort->AskUserQuestion("Are you sure you want to delete all selected objects?",
                                            kDeleteSelectedQuestion);
            break;
        case EditItem::UnselectAll:
            gui().arrays->ClearSelection();
            break;
    }
}

void ProjectMenu::ShowFileDialog(const std::string& title, int kind) {
    m_fileBrowser = kind == kSaveScript ? &m_saveFileBrowser : &m_openFileBrowser;
    if (kind == kBasemapBrowser) {
        m_fileBrowser->SetTypeFilters({".png", ".PNG"});
    } else {
        m_fileBrowser->SetTypeFilters({".dat", ".DAT", ".*"});
    }
    m_fileBrowser->Open();
    m_fileBrowser->SetTitle(title);
    const ImVec2 size = CharsToPixels(ImVec2(44.4f, 24.6f));
    m_fileBrowser->SetWindowSize(size.x, size.y);
    std::array<int, kMaxChosenPathLength> codes{};
    int which = kind + kFileKindDirectoryOffset;
    int length = 0;
    ENGNlugetdirectory(codes.data(), &which, &length);
    fs::path folder = fs::current_path();
    if (length > 0) folder /= zyfon::frontend::intStringToString(codes.data(), length);
    m_fileBrowser->SetPwd(folder);
}

void ProjectMenu::ShowFileBrowser() {
    m_fileBrowser->Display();
    if (!m_fileBrowser->HasSelected()) return;
    m_chosenFilePath = CheckPathLength();
    m_pendingFileOperation = m_chosenFilePath.empty() ? kNoFile : m_fileDialogKind;
    m_fileDialogKind = kNoFile;
    m_fileBrowser->ClearSelected();
}

fs::path ProjectMenu::CheckPathLength() {
    const fs::path selected = m_fileBrowser->GetSelected();
    if (selected.string().size() <= kMaxChosenPathLength) return selected;
    UserMessage("The number of characters in the path plus file name exceeds " +
                    std::to_string(kMaxChosenPathLength) + " and cannot be read.\n",
                "Error");
    return {};
}

void ProjectMenu::LoadBasemapAtStart(const fs::path& path) {
    m_chosenFilePath = path;
    m_pendingFileOperation = kLoadBasemap;
}

void ProjectMenu::ProcessPendingFileOperation() {
    if (m_openAfterRun && !m_host.Console()->IsInsideEngine()) {
        const fs::path path = *std::exchange(m_openAfterRun, std::nullopt);
        OpenModelFile(path);
    }
    if (m_overwriteAsked) TakeOverwriteAnswer();
    if (m_discardAsked) TakeDiscardAnswer();
    if (m_engineOnlyAsked) TakeEngineOnlyAnswer();
    if (m_pendingFileOperation == kNoFile) return;
    const int operation = m_pendingFileOperation;
    m_pendingFileOperation = kNoFile;
    switch (operation) {
        case kOpenScript:
            OpenModelFileAsking(m_chosenFilePath);
            break;
        case kSaveScript:
            SaveModelFileAs(m_chosenFilePath, false);
            break;
        case kSaveSelected:
            SaveModelFileAs(m_chosenFilePath, true);
            break;
        case kLoadBasemap: {
            std::string error;
            if (m_basemap.LoadBasemap(m_chosenFilePath, error)) {
                m_basemap.Show();
            } else {
                UserMessage(error, "Error");
            }
            break;
        }
        default:
            break;
    }
}

// A model in memory is discarded only with the user's consent: the file opened replaces it.
void ProjectMenu::OpenModelFileAsking(const fs::path& path) {
    if (!gui().arrays->HoldsModel()) {
        OpenModelFile(path);
        return;
    }
    const std::string question =
        cutFileMessage("Discard the model in memory and open " + path.filename().string() + "?");
    const int answer = gui().viewPort->AskUserQuestion(question, kDiscardModelQuestion);
    if (answer == 2 && gui().viewPort->MessagesPending()) {
        // The question could not wait here: the frame updates take the answer when it comes.
        m_discardAsked = true;
        m_discardPath = path;
        return;
    }
    if (answer == 0) OpenModelFile(path);
}

void ProjectMenu::TakeDiscardAnswer() {
    const int answer = gui().viewPort->GetQuestionAnswer(kDiscardModelQuestion);
    if (answer == 2) return;
    m_discardAsked = false;
    if (answer == 0) OpenModelFile(m_discardPath);
}

// The engine's model and the window's are reset before the file is read: the file is the whole
// model. ("switch FILE" in the console adds a file to the model instead.)
void ProjectMenu::OpenModelFile(const fs::path& path) {
    if (gui().console->InSectionMode()) {
        UserMessage("A model cannot be opened while in section mode.", "Error");
        return;
    }
    ZyfonConsole& console = *m_host.Console();
    if (console.IsInsideEngine()) {
        console.EndWait();
        m_openAfterRun = path;
        return;
    }
    // The window's objects follow the emptied engine before the file is read, so that none of
    // them is pushed into the new model.
    // The view keeps its window until the file sets another: the reset's window is replaced by
    // the canvas's.
    CanvasCoordinates& canvas = g_graphicsWindow->Coordinates();
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    canvas.GetWindow(x1, y1, x2, y2);
    ModelValues& values = *gui().values;
    const int sessionLayer = values.Layer();
    ENGNmnreset();
    // The reset model needs none of a menu the engine refused to leave.
    console.ForgetHeldMenu();
    canvas.SetByZYFON(x1, y1, x2, y2);
    canvas.SendToEngine();
    gui().arrays->FromZYFON();
    console.LoadFileIntoZYFON(path);
    m_host.SetModelFileName(path.string());
    // Every "layer" line of the file makes its layer the active one, so that the file's last
    // would take the new objects. The layer the session worked in stays active (layer 1 when the
    // model has no such layer), and the console's prompt says which.
    values.PutILayer(sessionLayer <= values.INumOfLayers() ? sessionLayer : 1);
}

// The writer puts a new file in the old one's place only once it is completely written, so a
// failed save leaves the old file, the model's name and the title as they were.
void ProjectMenu::SaveModelFile(const fs::path& path) {
    if (RefuseSaveWhileHeld(path)) return;
    WriteModelFileAsking(path, false, false);
}

// A menu the engine cannot leave holds what the model lacks at the main menu (a layer's block in
// the aquifer menu): the file would be written without it.
bool ProjectMenu::RefuseSaveWhileHeld(const fs::path& path) {
    return m_host.Console()->RefuseWhileHeld("Cannot save '" + path.filename().string() + "'");
}

void ProjectMenu::SaveModelFileAs(const fs::path& path, bool selectedOnly) {
    if (RefuseSaveWhileHeld(path)) return;
    if (std::ifstream(path).is_open() && !ENGNlfluoverwrite()) {
        const std::string question =
            m_host.IsTesting()
                ? std::string("The file already exists. Would you like to overwrite it?")
                : cutFileMessage("The file '" + path.string() +
                                 "' already exists. Would you like to overwrite it?");
        const int answer = gui().viewPort->AskUserQuestion(question, kOverwriteQuestion);
        if (answer == 2 && gui().viewPort->MessagesPending()) {
            // The question could not wait here (the console waits for a line in its own loop):
            // the frame updates take the answer when it comes.
            m_overwriteAsked = true;
            m_overwritePath = path;
            m_overwriteSelectedOnly = selectedOnly;
            return;
        }
        if (answer != 0) return;
    }
    WriteModelFileAs(path, selectedOnly);
}

void ProjectMenu::TakeOverwriteAnswer() {
    const int answer = gui().viewPort->GetQuestionAnswer(kOverwriteQuestion);
    if (answer == 2) return;
    m_overwriteAsked = false;
    if (answer == 0) WriteModelFileAs(m_overwritePath, m_overwriteSelectedOnly);
}

void ProjectMenu::WriteModelFileAs(const fs::path& path, bool selectedOnly) {
    WriteModelFileAsking(path, selectedOnly, true);
}

// The engine may hold elements typed in the console that no model file has lines for: the file
// would silently lose them, so the user is asked first.
void ProjectMenu::WriteModelFileAsking(const fs::path& path, bool selectedOnly, bool named) {
    const std::string unwritten = gui().arrays->EngineOnlyObjects();
    if (!unwritten.empty()) {
        const std::string question = cutFileMessage(
            "The model holds " + unwritten +
            ", which only the engine keeps (they were typed in the console or read from a "
            "command file): a model file has no lines for them, so " +
            path.filename().string() +
            " would be written without them, and a model read back from it would lack them. "
            "Save without them?");
        const int answer = gui().viewPort->AskUserQuestion(question, kEngineOnlyQuestion);
        if (answer == 2 && gui().viewPort->MessagesPending()) {
            // The question could not wait here: the frame updates take the answer when it comes.
            m_engineOnlyAsked = true;
            m_engineOnlyPath = path;
            m_engineOnlySelectedOnly = selectedOnly;
            m_engineOnlyNamed = named;
            return;
        }
        if (answer != 0) return;
    }
    WriteModelFileNow(path, selectedOnly, named);
}

void ProjectMenu::TakeEngineOnlyAnswer() {
    const int answer = gui().viewPort->GetQuestionAnswer(kEngineOnlyQuestion);
    if (answer == 2) return;
    m_engineOnlyAsked = false;
    if (answer == 0)
        WriteModelFileNow(m_engineOnlyPath, m_engineOnlySelectedOnly, m_engineOnlyNamed);
}

void ProjectMenu::WriteModelFileNow(const fs::path& path, bool selectedOnly, bool named) {
    const std::string file = path.string();
    const ScriptResult result = selectedOnly ? gui().arrays->WriteSelectedModelFile(file.c_str())
                                             : gui().arrays->WriteModelFile(file.c_str());
    if (!result.ok) {
        UserMessage(cutFileMessage(result.error), "Error");
        return;
    }
    if (named) m_host.SetModelFileName(file);
}

}  // namespace aem
