// The main menu bar's View, Utilities, Help and Testing menus and the canvas's right-click menu
// with the View menu's items.
#pragma once

namespace aem {

class BasemapPart;
class ShellHost;

class WindowMenus {
  public:
    WindowMenus(ShellHost& host, BasemapPart& basemap) : m_host(host), m_basemap(basemap) {}

    // The Utilities, Help and Testing menus, which follow the Settings menu.
    void Draw();
    void ShowViewMenu();
    void ShowViewContextMenu();
    // The View menu's items, also the canvas's right-click menu.
    void ShowWindowItems();
    // The right-click menu is allowed while the mouse neither pans nor works a tool.
    void AllowContextMenu(bool allowed) { m_contextMenuAllowed = allowed; }
    // Once a frame update: the test question asked outside the frame render.
    void Update();

  private:
    void ShowUtilitiesMenu();
    void ShowHelpMenu();
    void ShowTestingMenu();
    void AskTestQuestionOutside();

    ShellHost& m_host;
    BasemapPart& m_basemap;
    bool m_contextMenuAllowed = true;
    bool m_testYesNoOutside = false;
    bool m_testingDumpModel = false;
};

}  // namespace aem
