// The curvilinear tools of the Input palette: "+S" draws elements (node 1, anchor, node 2) and
// hands each finished one to a string; "S" drags nodes and handles of strings and merges, closes
// or cuts strings on release; "+SD" puts a String Data point of the chosen kind on the element
// under the pointer and opens its dialog; "SD" slides a String Data point along its element.
// With each, a right click selects or deselects the element (or String Data point) under it,
// and while one of them is current every complete element shows its handle.
#pragma once

#include <imgui.h>

#include <complex>
#include <memory>
#include <vector>

#include "gui/elements/curvilinear/curvilinear_container.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/tools/family_tools.h"
#include "gui/tools/tool.h"

namespace aem {

class CurviElement_c;

class NewCurviTool_c : public Tool_c {
  public:
    NewCurviTool_c(Toolkit_c* toolkit, CurvilinearContainer_c& curvi);
    // An element still under construction goes with the tool.
    ~NewCurviTool_c() override;
    bool GainCurToolFocus() override;
    bool LoseCurToolFocus() override;
    // The element under construction is dropped.
    void Cancel() override;
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float x, float y, bool leftButtonDown) override;
    bool MouseUp(float, float) override { return true; }
    bool RightMouseDown(float x, float y) override;
    // The "Add Curvilinear Element Options" window.
    void ShowOptionsDialog() override;

    CurviElement_c* NewElement() const { return m_newElement.get(); }

    // 0 continuous strings, 1 discontinuous strings, 2 a new string for each element.
    static int s_createMode;
    static bool s_showNewCurviToolDialog;

  private:
    void StartElement(std::complex<double> p, double t);
    void FinishElement(std::complex<double> p, double t);
    // The element under construction leaves the tool and the drawing, handed over.
    std::unique_ptr<CurviElement_c> DropElement();

    CurvilinearContainer_c& m_curvi;
    std::unique_ptr<CurviElement_c> m_newElement;  // until it is handed to a string
    std::complex<double> m_otherAnchor{0.0, 0.0};
    int m_continuesEnd = 0;
    int m_stage = 0;
};

class MoveCurviTool_c : public DragTool_c {
  public:
    MoveCurviTool_c(Toolkit_c* toolkit, CurvilinearContainer_c& curvi);
    bool GainCurToolFocus() override;
    bool LoseCurToolFocus() override;
    bool RightMouseDown(float x, float y) override;
    // The "Adjust Curvilinear String Options" window.
    void ShowOptionsDialog() override;

    // 0 keeps strings continuous, 1 allows kinks, 2 also cuts dragged ends out (no merge).
    static int s_editMode;
    static bool s_showMoveCurviToolDialog;

  private:
    struct Picks {
        CurviElement_c* left = nullptr;
        CurviElement_c* mid = nullptr;
        CurviElement_c* right = nullptr;
    };
    void Pick(std::complex<double> point) override;
    bool Drag(std::complex<double> point) override;
    void Drop(std::complex<double> point) override;
    void DragEnded(const std::vector<AEMObject_c*>& held) override;
    // The curvilinear limits are checked after a release that ended a drag; false without one.
    bool Released(bool endedDrag) override;
    // Bends the picked element through the point, its neighbours following when they can.
    static void FitHandle(const Picks& picks, std::complex<double> p, double t);
    // The drag of a picked node to the point.
    void MoveNode(const Picks& picks, std::complex<double> p, double t);
    // Release of a node of one element: a cut, a merge or a snap; which 1 is node 1 (right).
    void ReleaseEnd(CurviElement_c* e, int which, std::complex<double> p, double t);

    CurvilinearContainer_c& m_curvi;
    Picks m_picks;
    std::complex<double> m_lastPoint{0.0, 0.0};
    int m_moved = 0;
    int m_split = 0;
};

class AddCUTool_c : public AddTool_c {
  public:
    AddCUTool_c(Toolkit_c* toolkit, CurvilinearContainer_c& curvi);
    bool GainCurToolFocus() override;
    bool LoseCurToolFocus() override;
    bool RightMouseDown(float x, float y) override;
    // The "Add String Data Points (SDs)" window.
    void ShowOptionsDialog() override;

    int StringDataType() const { return m_stringDataType; }
    void SetStringDataType(int kind) { m_stringDataType = kind; }
    // The defaults of the kind to add checked as the engine checks a point: refused with its
    // message, the defaults taken last come back. Whether they were accepted.
    bool AcceptDefaults();

    static bool s_showAddCUToolDialog;

  private:
    bool Add(std::complex<double> point) override;
    CurvilinearContainer_c& m_curvi;
    int m_stringDataType = kinds::kCuHead.kind;
    CU_c* m_lastStringData = nullptr;  // not owned
    StringDataDefaults m_acceptedDefaults = g_stringDataDefaults;
    // Where the "General" tab ends: the other tabs keep the window at its height.
    ImVec2 m_generalTabEnd{0.0f, 0.0f};
};

class MoveCUTool_c : public DragTool_c {
  public:
    MoveCUTool_c(Toolkit_c* toolkit, CurvilinearContainer_c& curvi);
    bool GainCurToolFocus() override;
    bool LoseCurToolFocus() override;
    bool RightMouseDown(float x, float y) override;

  private:
    CurvilinearContainer_c& m_curvi;

    void Pick(std::complex<double> point) override;
    bool Drag(std::complex<double> point) override;
    void Drop(std::complex<double> point) override;
};

// The choices of the "Curvilinear Strings" menu of Settings, "Show '+S' Tool Dialog", "Show 'S'
// Tool Dialog" and "Show '+SD' Tool Dialog": whether "+S", "S" and "+SD" open their options when
// they become current. Each tool registers its choice when it is made; until then the choice is
// null and its item disabled.
struct CurviToolChoices {
    bool* showNewCurviToolDialog = nullptr;
    bool* showMoveCurviToolDialog = nullptr;
    bool* showAddCUToolDialog = nullptr;
};
CurviToolChoices& GetCurviToolChoices();

// The "Curvilinear Strings" menu of Settings: the choices above, each disabled until its tool
// exists.
void ShowCurvilinearToolSettings();

// The edit tool's press on the curvilinear elements. The selected String Data and strings first:
// the first selected point opens its dialog, else every point near on a selected element; true
// when one opened and the press ends. Every selected string near the point opens its dialog as
// well, without ending the press. Then the String Data of the current layer at the point open their
// dialogs; without any, the strings near the point open theirs. Whether an element is near.
bool EditSelectedCurvilinear(CurvilinearContainer_c& curvi, const EditPress& press);
bool EditCurvilinearAt(CurvilinearContainer_c& curvi, const EditPress& press);

// The curvilinear tools: "+S", "S", "+SD" and "SD" last of the families' buttons, the
// "Curvilinear Strings" menu after the aquifers' Settings item, and the curvilinear elements after
// the aquitard points in the edit tool's passes.
inline constexpr MakeTool kCurvilinearToolList[] = {
    makeTool<CurvilinearContainer_c, NewCurviTool_c>,
    makeTool<CurvilinearContainer_c, MoveCurviTool_c>,
    makeTool<CurvilinearContainer_c, AddCUTool_c>, makeTool<CurvilinearContainer_c, MoveCUTool_c>};
inline constexpr FamilyTools kCurvilinearTools{
    .paletteRank = 70,
    .tools = kCurvilinearToolList,
    .settingsRank = 30,
    .settings = ShowCurvilinearToolSettings,
    .editSelected = {40, editHook<EditSelectedCurvilinear>},
    .editAt = {40, editHook<EditCurvilinearAt>}};

}  // namespace aem
