/*
 * Runs a modal file chooser on Dear ImGui, drawn anew by each Display call. Open resets the choice
 * and lists the folder; clicks, the name field and the filter then change the folder, the name or
 * the listing. A choice ends in Take, which stores the path and closes the dialog, so the caller
 * can read the result afterwards. m_entries is a snapshot that Refresh must rebuild whenever the
 * folder or the filter changes.
 */
#include "gui/dialogs/file_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <system_error>

namespace aem {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileDialogParent = "..";
constexpr const char* kFileDialogAnyType = ".*";

bool fileDialogByName(const FileDialog::Entry& a, const FileDialog::Entry& b) {
    return a.name < b.name;
}

}  // namespace

FileDialog::FileDialog(int flags) : m_flags(flags) {
    std::error_code error;
    // The error_code form does not throw; on failure the path is left empty.
    m_pwd = fs::current_path(error);
}

void FileDialog::Open() {
    m_opened = true;
    // The popup itself is opened by the next Display, since ImGui needs OpenPopup and
    // BeginPopupModal to see the same ID stack.
    m_openPopup = true;
    m_fileName.clear();
    m_hasSelected = false;
    m_selected.clear();
    Refresh();
}

void FileDialog::Close() {
    m_opened = false;
    m_openPopup = false;
}

void FileDialog::SetTitle(std::string title) {
    m_title = std::move(title);
}

void FileDialog::SetWindowSize(float width, float height) {
    m_width = width;
    m_height = height;
}

void FileDialog::SetTypeFilters(std::vector<std::string> filters) {
    m_filters = std::move(filters);
    // Back to the first filter, as the old index could lie beyond the new list.
    m_filterIndex = 0;
    Refresh();
}

void FileDialog::SetCurrentTypeFilterIndex(std::size_t index) {
    // Keeps m_filterIndex valid for the unchecked lookups elsewhere; an index out of range changes
    // nothing.
    if (index >= m_filters.size()) return;
    m_filterIndex = index;
    Refresh();
}

void FileDialog::SetPwd(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    // A folder that cannot be resolved or is no directory leaves the current folder, name and
    // listing as they were.
    if (error || !fs::is_directory(absolute, error)) return;
    m_pwd = absolute.lexically_normal();
    // A trailing separator leaves an empty last component: "/a/b/" becomes "/a/b". Otherwise its
    // parent_path would be "/a/b" again and ".." would seem to do nothing. A root has no relative
    // path and stays as it is.
    if (m_pwd.has_relative_path() && !m_pwd.has_filename()) m_pwd = m_pwd.parent_path();
    m_fileName.clear();
    Refresh();
}

void FileDialog::ClearSelected() {
    m_hasSelected = false;
    m_selected.clear();
}

bool FileDialog::Passes(const fs::path& file) const {
    if (m_filters.empty()) return true;
    const std::string& filter = m_filters[m_filterIndex];
    // The extension is compared whole, with its dot and its case: ".txt" accepts "a.txt" but not
    // "a.TXT".
    return filter == kFileDialogAnyType || file.extension().string() == filter;
}

void FileDialog::Refresh() {
    m_entries.clear();
    m_listingError.clear();
    std::vector<Entry> folders;
    std::vector<Entry> files;
    std::error_code error;
    // Both the constructor and increment report through error instead of throwing. Entries
    // gathered before a failure are still listed, together with the message.
    for (fs::directory_iterator it(m_pwd, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        // An entry whose type cannot be read counts as no directory, so it is listed as a file if
        // it passes the filter.
        if (it->is_directory(typeError)) {
            folders.push_back({name, true});
        } else if (Passes(it->path())) {
            files.push_back({name, false});
        }
    }
    if (error) m_listingError = "Cannot list " + m_pwd.string() + ": " + error.message();
    std::sort(folders.begin(), folders.end(), fileDialogByName);
    std::sort(files.begin(), files.end(), fileDialogByName);
    // A root folder gets no parent entry. Elsewhere it goes in after the sorting so that it stays
    // on top.
    if (m_pwd.has_relative_path()) m_entries.push_back({kFileDialogParent, true});
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
    m_entries.insert(m_entries.end(), files.begin(), files.end());
}

void FileDialog::Click(const std::string& name) {
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return e.name == name; });
    // Folders, ".." included, never become the file name; a single click on one has no effect.
    if (entry != m_entries.end() && !entry->isDirectory) m_fileName = name;
}

void FileDialog::Activate(const std::string& name) {
    // Handled before the lookup, so that the parent is taken from the path instead of ".." being
    // appended to it.
    if (name == kFileDialogParent) {
        SetPwd(m_pwd.parent_path());
        return;
    }
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return e.name == name; });
    if (entry == m_entries.end()) return;
    if (entry->isDirectory) {
        SetPwd(m_pwd / name);
    } else {
        // A file taken from the listing is stored directly, without the checks in Accept.
        Take(m_pwd / name);
    }
}

void FileDialog::SetFileName(std::string name) {
    // Ignored unless new names are allowed; otherwise the name can come only from a click on a
    // listed file.
    if ((m_flags & kFileDialogEnterNewFilename) != 0) m_fileName = std::move(name);
}

// Returns true only when a path was taken; on false the dialog stays open.
bool FileDialog::Accept() {
    if (m_fileName.empty()) return false;
    // If the typed name is an absolute path, operator/ drops m_pwd and uses that path alone.
    fs::path path = m_pwd / m_fileName;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        // Typing a folder's name enters the folder instead of choosing it.
        SetPwd(path);
        return false;
    }
    const bool newNameAllowed = (m_flags & kFileDialogEnterNewFilename) != 0;
    if (!newNameAllowed && !fs::is_regular_file(path, error)) return false;
    // A name ending in a separator has no file part to store.
    if (path.filename().empty()) return false;
    // A typed name without an extension gets the chosen filter's, so that the file is listed
    // under that filter when it is opened again.
    if (newNameAllowed && !path.has_extension() && !m_filters.empty() &&
        m_filters[m_filterIndex] != kFileDialogAnyType) {
        path += m_filters[m_filterIndex];
    }
    Take(path);
    return true;
}

void FileDialog::Take(const fs::path& path) {
    m_selected = path;
    // Set before Close, which leaves the selection alone; the next Open clears it.
    m_hasSelected = true;
    Close();
}

std::string FileDialog::PopupName() const {
    // The title alone names the popup on screen; the suffix keeps it apart from other windows
    // of the same title.
    return m_title + "##FileDialog";
}

void FileDialog::Display() {
    const std::string name = PopupName();
    if (m_openPopup) {
        ImGui::OpenPopup(name.c_str());
        m_openPopup = false;
    }
    if (!m_opened) return;
    ImGui::SetNextWindowSize(ImVec2(m_width, m_height), ImGuiCond_Appearing);
    const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    bool open = true;
    // The title bar's close button clears open and makes this call return false, so the dialog's
    // own state has to follow here. EndPopup belongs only to a true result.
    if (!ImGui::BeginPopupModal(name.c_str(), &open)) {
        if (!open) Close();
        return;
    }
    ImGui::TextUnformatted(m_pwd.string().c_str());
    ImGui::Separator();
    DrawListing();
    DrawFooter();
    // A choice or a cancel during drawing has only cleared m_opened; the popup must be closed
    // while it is still the current one.
    if (!m_opened) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void FileDialog::DrawListing() {
    // Reserves two rows below the list for the footer; the negative child height means "all but
    // this much".
    const float footer = ImGui::GetFrameHeightWithSpacing() * 2.0f;
    ImGui::BeginChild("##listing", ImVec2(0.0f, -footer), true);
    if (!m_listingError.empty()) ImGui::TextUnformatted(m_listingError.c_str());
    // The listing changes when a folder is entered: act on a copy of the clicked name after the
    // loop.
    std::string clicked;
    bool doubleClicked = false;
    for (const Entry& entry : m_entries) {
        const std::string label = (entry.isDirectory ? "[D] " : "[F] ") + entry.name;
        const bool selected = !entry.isDirectory && entry.name == m_fileName;
        if (ImGui::Selectable(label.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick)) {
            clicked = entry.name;
            // The first click of a double click has already gone through Click, so a file's name
            // is set before Activate takes it.
            doubleClicked = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
        }
    }
    ImGui::EndChild();
    if (clicked.empty()) return;
    if (doubleClicked) {
        Activate(clicked);
    } else {
        Click(clicked);
    }
}

void FileDialog::DrawFooter() {
    if ((m_flags & kFileDialogEnterNewFilename) != 0) {
        char buffer[512] = {};
        // Copies at most 511 bytes and adds no terminator; the zeroed buffer supplies it.
        // m_fileName is replaced only when the field is edited.
        m_fileName.copy(buffer, sizeof(buffer) - 1);
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
        if (ImGui::InputText("##filename", buffer, sizeof(buffer))) m_fileName = buffer;
    } else {
        ImGui::TextUnformatted(m_fileName.c_str());
    }
    if (!m_filters.empty()) {
        ImGui::SameLine();
        ImGui::SetNextItemWidth(-1.0f);
        if (ImGui::BeginCombo("##types", m_filters[m_filterIndex].c_str())) {
            for (std::size_t i = 0; i < m_filters.size(); ++i) {
                if (ImGui::Selectable(m_filters[i].c_str(), i == m_filterIndex)) {
                    // Refresh rebuilds m_entries, not m_filters, so this loop's list is unchanged.
                    // The file name is kept even if the new filter hides that file.
                    SetCurrentTypeFilterIndex(i);
                }
            }
            ImGui::EndCombo();
        }
    }
    if (ImGui::Button("OK")) Accept();
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) Cancel();
}

}  // namespace aem
