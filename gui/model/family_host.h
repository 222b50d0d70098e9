// What the families reach of the model container beyond their own part: the error set, the
// polygons that their area and line elements lie in, the console report of a script being
// written, deleting, selecting and drawing through every family, the snap to any geometry, and
// the checks and limits of a higher family that an edit of a lower one calls for. The model
// container implements it; gui().familyHost hands it out while the container exists. A family
// reaches its own part, and a lower family's part, through the part's Of().
#pragma once

#include <complex>

#include "gui/model/error_set.h"
#include "gui/model/family_entry.h"

namespace aem {

class AEMObject_c;
class Polygon_c;
class PolygonContainer_c;

class FamilyHost : public ErrorSet {
  public:
    // The polygons and the bounding polygon.
    virtual PolygonContainer_c& Polygons() = 0;
    virtual const PolygonContainer_c& Polygons() const = 0;

    // The family writers note each object they write into a script under its line of the
    // console report, so that the report counts what the file holds.
    virtual void NoteWritten(ReportLine line, int count = 1) = 0;
    // 1 when a family held the object and deleted it.
    virtual int DeleteElement(AEMObject_c* object) = 0;
    virtual void SelectElement(AEMObject_c* object) = 0;
    virtual void Draw() = 0;
    virtual int IsNearGeometry(std::complex<double>* point, double tolerance) = 0;

    // A higher family's checks and limits (doublets, well areas, varels).
    virtual int CheckOrphanDoublets(int report) = 0;
    virtual int SnapToDoubletEnds(std::complex<double>* point, double tolerance) = 0;
    virtual int CheckWarelSequences(int report) = 0;
    virtual int CheckVarelAquitardDefaults(int report) = 0;
    virtual bool CanAddVarel(const char* kind, Polygon_c* polygon, int adding) = 0;
};

}  // namespace aem
