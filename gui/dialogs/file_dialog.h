// The Project menu's file dialog: a modal popup that lists one folder ("..", its folders, then
// its files that pass the chosen type filter) and hands back the chosen path. The open form
// takes an existing file; the save form also takes a typed file name. A double click enters a
// folder or takes a file at once; "OK" takes the selection, "Cancel" closes without one.
//
// The popup is drawn by Display every frame; the operations below it (Entries, Activate, Click,
// SetFileName, Accept, Cancel) are what the popup's widgets do, so that callers and tests can
// drive the dialog without the widgets' placement.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace aem {

// The save form: a field for a new file name.
inline constexpr int kFileDialogEnterNewFilename = 2;

class FileDialog {
  public:
    struct Entry {
        std::string name;
        bool isDirectory = false;
    };

    explicit FileDialog(int flags = 0);

    // Opens the popup on the next Display, in the current folder, with nothing selected.
    void Open();
    void Close();
    bool IsOpened() const { return m_opened; }

    void SetTitle(std::string title);
    const std::string& GetTitle() const { return m_title; }
    // The popup's size in pixels.
    void SetWindowSize(float width, float height);
    // Extensions with their dot (".dat"); ".*" passes every file. The first filter is chosen.
    void SetTypeFilters(std::vector<std::string> filters);
    const std::vector<std::string>& GetTypeFilters() const { return m_filters; }
    void SetCurrentTypeFilterIndex(std::size_t index);
    // The folder listed; a folder that does not exist leaves the current one.
    void SetPwd(const std::filesystem::path& folder = std::filesystem::current_path());
    const std::filesystem::path& GetPwd() const { return m_pwd; }

    // Draws the popup while it is open; call every frame.
    void Display();

    bool HasSelected() const { return m_hasSelected; }
    std::filesystem::path GetSelected() const { return m_selected; }
    void ClearSelected();

    // The listing of the current folder under the current filter: ".." (except at the root),
    // folders, then files, each group in name order.
    const std::vector<Entry>& Entries() const { return m_entries; }
    // A single click: a file becomes the candidate (its name fills the save form's field).
    void Click(const std::string& name);
    // A double click: ".." goes up, a folder is entered, a file is taken and the popup closes.
    void Activate(const std::string& name);
    // The save form's typed name.
    void SetFileName(std::string name);
    const std::string& GetFileName() const { return m_fileName; }
    // "OK": the candidate (or the typed name, in the save form) is taken and the popup closes;
    // a typed name of a folder enters it, and a typed name without an extension takes the chosen
    // filter's (none for ".*"). False when there is nothing to take.
    bool Accept();
    void Cancel() { Close(); }

  private:
    void Refresh();
    bool Passes(const std::filesystem::path& file) const;
    void Take(const std::filesystem::path& path);
    void DrawListing();
    void DrawFooter();
    std::string PopupName() const;

    int m_flags;
    std::string m_title = "file dialog";
    float m_width = 700.0f;
    float m_height = 450.0f;
    std::vector<std::string> m_filters;
    std::size_t m_filterIndex = 0;
    std::filesystem::path m_pwd;
    std::vector<Entry> m_entries;
    std::string m_listingError;  // why the folder could not be listed; empty when it could
    std::string m_fileName;
    bool m_opened = false;
    bool m_openPopup = false;
    bool m_hasSelected = false;
    std::filesystem::path m_selected;
};

}  // namespace aem
