// The polygon tools of the Input palette: "+P" builds a new polygon click by click and closes it
// on an earlier node or where a new side crosses an old one; "P" drags nodes (shared nodes of
// several polygons move together), inserts a node where a side is dragged and removes a node
// dropped on its neighbour. With both a right click cycles the highlight through the polygons
// under the cursor.
#pragma once

#include <complex>

#include "gui/polygon/polygon_container.h"
#include "gui/tools/family_tools.h"
#include "gui/tools/tool.h"

namespace aem {

class Polygon_c;

class NewPolygonTool_c : public Tool_c {
  public:
    // The open polygon, in the container's spare slot, is discarded.
    void Cancel() override;
    NewPolygonTool_c(Toolkit_c* toolkit, PolygonContainer_c& polygons);
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float x, float y, bool leftButtonDown) override;
    bool MouseUp(float, float) override { return true; }
    bool RightMouseDown(float x, float y) override;
    // The rubber band from the last node to the mouse while a polygon is being drawn.
    void DrawOverlay() override;

    bool IsDrawing() const { return m_drawing; }

  private:
    PolygonContainer_c& m_polygons;
    Polygon_c* m_polygon = nullptr;  // the polygon being drawn, in the container's spare slot
    bool m_drawing = false;
    std::complex<double> m_mousePoint{0.0, 0.0};
    std::complex<double> m_lastNode{0.0, 0.0};
};

class PolygonJointTool_c : public Tool_c {
  public:
    PolygonJointTool_c(Toolkit_c* toolkit, PolygonContainer_c& polygons);
    bool GainCurToolFocus() override;
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float x, float y, bool leftButtonDown) override;
    bool MouseUp(float x, float y) override;
    bool RightMouseDown(float x, float y) override;

  private:
    static constexpr int kMaxHits = 10;
    struct Hits {
        int polygon[kMaxHits]{};  // container slots
        int index[kMaxHits]{};    // node or side
        // Of a node hit: where the node was when the drag took it, and whether the drag put it
        // into a side.
        std::complex<double> start[kMaxHits]{};
        bool inserted[kMaxHits]{};
        int count = 0;
        void Append(int slot, int i, std::complex<double> from = {}, bool insertedNode = false);
    };

    // Picks the near nodes (or sides) of the polygons in slots 0 .. count, the selected ones
    // only when asked; false when a side's trial insertion was refused.
    void PickNodes(std::complex<double> point, bool selectedOnly, bool* found, bool* foundSelected);
    bool PickSides(std::complex<double> point, bool selectedOnly, bool* found, bool* foundSelected);
    // Moves the node hits to the point and checks them; false (the drag ended) at a failure.
    bool DragNodes(std::complex<double> point);
    void MoveHitsBack(int upTo);
    // A drag that ended in a refusal: the polygons whose shape it changed are reported, so that
    // the engine gets what the map shows.
    void NotifyChangedByDrag() const;
    void EndDrag();
    // The node hit of a container slot, -1 when none.
    int HitOf(int slot) const;
    // After an edit of polygons: the checks the families ask for then (FamilyWalks::recheckAfter).
    void CheckAttachedFamilies();
    // Where released nodes snap: a node of a highlighted polygon, of any polygon, then a side of
    // a polygon not being edited, then an end of an element of the current layer; editedSnap: the
    // node found belongs to an edited polygon.
    bool FindSnapTarget(std::complex<double> point, std::complex<double>* target,
                        bool* editedSnap) const;

    PolygonContainer_c& m_polygons;
    Hits m_nodeHits;
    Hits m_sideHits;
    int m_dragging = 0;
    std::complex<double> m_lastPoint{0.0, 0.0};
    // A click, released where it was pressed with no move away between, edits nothing.
    std::complex<double> m_pressPoint{0.0, 0.0};
    bool m_moved = false;
};

// The edit tool's press on the polygons: a highlighted polygon whose side or node is near the point
// opens its dialog and ends the press; then every polygon near it opens its dialog.
bool EditHighlightedPolygons(PolygonContainer_c& polygons, const EditPress& press);
bool EditPolygonsAt(PolygonContainer_c& polygons, const EditPress& press);

// The polygon tools: "+P" and "P" after the wells' buttons; the polygons last in the edit tool's
// passes.
inline constexpr MakeTool kPolygonToolList[] = {makeTool<PolygonContainer_c, NewPolygonTool_c>,
                                                makeTool<PolygonContainer_c, PolygonJointTool_c>};
inline constexpr FamilyTools kPolygonTools{.paletteRank = 40,
                                           .tools = kPolygonToolList,
                                           .editSelected = {80, editHook<EditHighlightedPolygons>},
                                           .editAt = {90, editHook<EditPolygonsAt>}};

}  // namespace aem
