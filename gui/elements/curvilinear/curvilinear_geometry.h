// A curvilinear element: a straight segment or a circular arc from node 1 to node 2, bent by its
// anchor, the point where its two end tangents meet. In local coordinates
// Z = (2z - z1 - z2)/(z2 - z1) node 1 is -1 and node 2 is +1; with the coefficient G the arc map
// is Lambda(Z) = Z + G(Z^2 - 1), real on the element with the arc parameter -1 .. 1. The engine
// computes G, the apex offset and the end angles from the three points; the element keeps them,
// answers the picks of the tools, carries out the moves that keep joints valid (each Can form
// tries the move, restores every field and gives the verdict), keeps its String Data points in
// order along its arc, draws itself, writes its "cu" lines and exchanges its segment and order
// with the engine.
#pragma once

#include <algorithm>
#include <array>
#include <complex>
#include <cstdio>
#include <vector>

#include "gui/elements/curvilinear/curvilinear_kinds.h"
#include "gui/model/geometry.h"
#include "gui/model/object_lists.h"

namespace aem {

class CU_c;
class Canvas;
class FamilyHost;
class CurviString_c;

class CurviElement_c : public Geometry_c {
  public:
    using Point = std::complex<double>;

    // With the host of the part it is made for, whose values give its orders.
    CurviElement_c(const Point& node1, FamilyHost* host);
    CurviElement_c(const CurviElement_c&) = delete;
    // The element and its string data no longer reach the part's host: for the element a tool
    // still holds when the model container goes.
    void LeaveHost();
    CurviElement_c& operator=(const CurviElement_c&) = delete;
    // Leaves the error set with its points, reports the change and deletes its points.
    ~CurviElement_c() override;

    // Slots 1-24.
    // The anchor line and the node-2 line of the string's "cu" entry.
    void WriteInput(std::FILE* file) override;
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    void DrawWithStatusPen() override;
    const char* GetName() const override { return kinds::kCurviElement.name; }
    int GetKind() const override { return kinds::kCurviElement.kind; }
    const char* GetGroupName() const override { return kinds::kCurviElement.groupName; }
    int GetChangeKind() const override { return kinds::kCurviElement.ChangeKind(); }
    const char* GetClassName() const override { return kinds::kCurviElement.baseName; }
    void UpdateRegion() override {}
    void LeaveRegion() override {}
    void* GetRegion() const override { return nullptr; }
    int IsInside(PolygonBase_c* polygon) override;
    int IsPartlyInside(PolygonBase_c* polygon) override;
    int IsOnLayer(int, int) const override { return 1; }
    void MarkError() override;
    void ClearError() override;
    void DrawNodes() override;
    // Back to one point, unselected and incomplete, order 6 and overspecification 2.0.
    void Reset() override;

    // Drawing slots of the element's own.
    void DrawArcToNode1(Point from);
    void DrawArcToNode2(Point from);
    void DrawShapeInErrorColour();
    void DrawStringDataShapes();
    void DrawStringDataWithStatusPen();
    void DrawSelectedStringData();
    // The node markers and the handle each drawn as an object of its own, outside the model's
    // full redraw.
    void DrawNodesFramed();
    void DrawNodeMarker(int which);
    void DrawHandle();
    void DrawHandleFramed();
    void WriteStringData(std::FILE* file, int layer);

    // Points.
    void SetNode1(Point p);
    void SetAnchor(Point p);
    void SetNode2(Point p);
    void SetPoints(Point node1, Point anchor, Point node2, double tol);
    int CanSetPoints(Point node1, Point anchor, Point node2, double tol);
    Point GetNode1() const { return m_node1; }
    Point GetAnchor() const { return m_anchor; }
    Point GetNode2() const { return m_node2; }
    Point GetBigG() const { return m_bigG; }
    double GetDymima() const { return m_dymima; }
    // The order and the overspecification of the element on a layer: the curvilinear strings of
    // one string geometry on several layers are several engine strings, each with its own.
    int GetOrder(int layer) const { return m_order[LayerSlot(layer)]; }
    double GetOverspecification(int layer) const { return m_overspecification[LayerSlot(layer)]; }
    int GetPointCount() const { return m_pointCount; }
    // A TIP segment: the straight end segment of an open string, which the engine's elements
    // treat as an end of the string; the engine gives it, the window's tools make none.
    bool IsTip() const { return m_tip; }
    int IsVisible() const { return m_visible; }
    CurviString_c* GetString() const { return m_string; }
    void SetString(CurviString_c* string) { m_string = string; }
    int GetStringDataCount() const { return m_stringData.GetCount(); }
    CU_c* GetStringData(int i) const { return m_stringData.At(i); }

    // Geometry.
    int IsStraight();
    int IsNearlyStraight(double tol);
    int IsShapeValid(double tol);
    void UpdateArc(double tol);
    void CentreStraightAnchor();
    Point LocalCoordinate(Point z);
    Point GlobalCoordinate(Point local);
    Point LocalLambda(Point z);
    Point LocalHandle();
    Point HandlePoint();
    Point AnchorFromHandle(Point p);
    // The point of the arc at the parameter (on the apex's side).
    Point ArcPoint(double lambda);
    double ArcLengthTo(Point p, double step);
    Point PointAtArcLength(double startLambda, double length, double step);
    void Reverse();

    // Editing.
    void ConstrainAnchor(Point& p, Point previousAnchor, double tol);
    int CanMoveNode1Smooth(Point from, Point to, Point neighbourAnchor, int keepOnTangent,
                           double tol) {
        return CanMoveNodeSmooth(from, to, neighbourAnchor, keepOnTangent, tol, 1);
    }
    void MoveNode1Smooth(Point from, Point to, Point neighbourAnchor, int keepOnTangent,
                         double tol) {
        MoveNodeSmooth(from, to, neighbourAnchor, keepOnTangent, tol, 1);
    }
    int CanMoveNode2Smooth(Point from, Point to, Point neighbourAnchor, int keepOnTangent,
                           double tol) {
        return CanMoveNodeSmooth(from, to, neighbourAnchor, keepOnTangent, tol, 2);
    }
    void MoveNode2Smooth(Point from, Point to, Point neighbourAnchor, int keepOnTangent,
                         double tol) {
        MoveNodeSmooth(from, to, neighbourAnchor, keepOnTangent, tol, 2);
    }
    int CanMoveNode1KeepAnchor(Point& p, double tol);
    void MoveNode1KeepAnchor(Point& p, double tol);
    int CanMoveNode2KeepAnchor(Point& p, double tol);
    void MoveNode2KeepAnchor(Point& p, double tol);
    int CanMoveHandle(Point point, Point leftNode1, Point leftAnchor, int hasLeft, Point& node1Out,
                      Point& anchorOut, Point& node2Out, Point rightAnchor, int hasRight,
                      Point rightNode2, double tol);
    int CanTurnEndTangent(Point point, int end, double tol);
    void TurnEndTangent(Point point, int end, double tol);
    // Called on the element before a shared node with the element after it: one point both
    // accept as their common node, in at most 20 passes; 1 and the point, else 0.
    int FitSharedNode(CurviElement_c* next, Point* point, double tol);

    // Picking.
    int IsNear(Point p, Point& nearest, double tol);
    int FindNodeNear(Point p, Point& node, double tol, int& which);
    int IsHandleNear(Point p, double tol);
    // The element or its string is in the error set (defined with the string).
    int IsInErrorSet() const;

    // String Data.
    // Takes the point onto the element, in order; a QDrain point's total discharge becomes the
    // string's (defined with the string).
    void AddStringData(CU_c* cu);
    void SortStringData();
    void SetStringDataPosition(CU_c* cu);
    void RepositionStringData();
    void DeleteSelectedStringData();
    int CountStringData(int kind, int layer) const;
    int StringDataKindOnLayer(int layer) const;
    void SetQDrainDischarge(double value, int layer);
    std::vector<CU_c*> StringDataNear(Point p, double tol) const;
    std::vector<CU_c*> SelectedStringDataNear(Point p, double tol) const;
    CU_c* FindStringDataNear(Point p, double tol) const;
    int OpenStringDataDialogsNear(Point p, double tol);
    int OpenSelectedStringDataDialogsNear(Point p, double tol);
    int ToggleStringDataNear(Point p, double tol);
    int SelectAllStringData();
    int DeselectAllStringData();
    void DeselectStringDataOffLayer();
    int IsSelectedWithStringDataOnLayer(int layer) const;
    // False when the engine refused a point.
    bool PushStringDataOfKind(int kind, int layer);

    // Engine exchange. False when the engine refused the segment.
    bool PushSegment();
    // The order and overspecification on the layer, to the engine's string of that layer.
    void PushOrder(int element, int layer);
    void ReadSegment(int string, int segment);
    // The order and overspecification of the element of the engine's string, on its layer.
    void ReadOrder(int string, int element, int layer);

  private:
    static std::size_t LayerSlot(int layer) {
        return static_cast<std::size_t>(std::clamp(layer, 0, kMaxCurviLayers - 1));
    }
    // Every layer's order and overspecification.
    void SetOrders(int order, double overspecification);
    // Moves node 1 (which 1) or node 2 with the anchor fixed; the shared part of both forms.
    int TryMoveNodeKeepAnchor(Point& p, double tol, int which);
    int TryMoveNodeSmooth(Point from, Point to, Point neighbourAnchor, int keepOnTangent,
                          double tol, int which);
    // Moves node 1 (which 1) or node 2 that joins two elements, the element's neighbour's anchor
    // given: whether the element may (it is left as it was), and the move.
    int CanMoveNodeSmooth(Point from, Point to, Point neighbourAnchor, int keepOnTangent,
                          double tol, int which);
    void MoveNodeSmooth(Point from, Point to, Point neighbourAnchor, int keepOnTangent, double tol,
                        int which);
    void PenByStatus();
    // The half-arc samples from the arc point at the parameter of P towards node 1 or node 2.
    std::vector<Point> HalfArcSamples(Point p, int towardsNode2, double unit);
    int ArcIsInside(PolygonBase_c* polygon, bool partly);

    int m_complete = 0;
    bool m_tip = false;
    int m_pointCount = 1;
    int m_visible = 1;
    double m_dymima = 0.0;
    double m_length = 0.0;
    double m_angle1 = 0.0;
    double m_angle2 = 0.0;
    Point m_bigG{0.0, 0.0};
    Point m_node1;
    Point m_anchor{0.0, 0.0};
    Point m_node2{0.0, 0.0};
    std::array<int, kMaxCurviLayers> m_order{};                 // by layer
    std::array<double, kMaxCurviLayers> m_overspecification{};  // by layer
    CurviString_c* m_string = nullptr;                          // not owned
    OwnedArray<CU_c> m_stringData;                              // in order of relative position
};

// eps of the element's tests: 1e-5 of the canvas's half diagonal.
double CurviEpsilon(const Canvas& canvas);

}  // namespace aem
