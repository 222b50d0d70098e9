// What a family's part of the model container is built with: the error set, the window's model
// values, canvas, view port, console and queue of the objects' dialogs, the polygons as the ground
// asks after them, the console report of a script being written, and the operations that walk
// every family (deleting, selecting, drawing, snapping, the rechecks another family's edit calls
// for, the limits of a kind and of the polygons' nodes). It names no family: each walk takes the
// families' entries (gui/model/family_entry.h). The model container implements it and hands it to
// each part it holds; the parts hand it on to their tools and to the model objects they make or
// adopt (AEMObject_c::Host).
#pragma once

#include <complex>
#include <deque>

#include "gui/model/error_set.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_id.h"
#include "gui/model/family_walks.h"

namespace aem {

class AEMObject_c;
class Canvas;
class ConsolePort;
class ModelValues;
class Polygon_c;
class PolygonLookup;
class ViewPort;

class FamilyHost : public ErrorSet {
  public:
    // The window's model values, canvas and view port; null while there is no window (a
    // container of the model objects' own tests).
    virtual ModelValues* GetValues() const = 0;
    virtual Canvas* GetCanvas() const = 0;
    virtual ViewPort* GetViewPort() const = 0;
    virtual ConsolePort* GetConsole() const = 0;
    // The view's queue of the objects' dialogs.
    virtual std::deque<AEMObject_c*>* GetDialogQueue() const = 0;

    // The polygons and the bounding polygon.
    virtual PolygonLookup& Polygons() = 0;
    virtual const PolygonLookup& Polygons() const = 0;

    // The family writers note each object they write into a script under its line of the
    // console report, so that the report counts what the file holds.
    virtual void NoteWritten(ReportLine line, int count = 1) = 0;
    // 1 when a family held the object and deleted it.
    virtual int DeleteElement(AEMObject_c* object) = 0;
    virtual void SelectElement(AEMObject_c* object) = 0;
    virtual void Draw() = 0;
    virtual int IsNearGeometry(std::complex<double>* point, double tolerance) = 0;
    // One pass of IsNearGeometry, run by the family whose walks name it; 1 when it caught the
    // point.
    virtual int SnapTo(SnapPass pass, std::complex<double>* point, double tolerance) = 0;
    // After an edit of the family's objects: the checks of the families whose entries ask for it
    // (ContainerFamily::recheckAfter), in their walk's order.
    virtual void RecheckAfterEdit(FamilyId edited) = 0;
    // Whether one more object of the kind (a display name) fits, asked of the kind's family
    // (ContainerFamily::canAdd).
    virtual bool CanAdd(const char* kind, Polygon_c* polygon, int adding) = 0;
    // After a node was added to a polygon: the test of the families whose elements lie in
    // polygons (ContainerFamily::polygonNodes), in their walk's order, until one refuses; whether
    // none refused.
    virtual bool PolygonNodesFit(const Polygon_c* polygon) = 0;
};

}  // namespace aem
