// The model's polygons as the ground and the model objects ask after them without knowing their
// class: a polygon found by its key or by the engine's number, what it carries, its point and
// containment tests, and the polygon as a model object. The polygons' part of the model container
// implements it (gui/polygon/polygon_container.h); the container hands it out as the families'
// host does (FamilyHost::Polygons).
#pragma once

#include <complex>
#include <string>

namespace aem {

class AEMObject_c;
class PolyElement_c;
class Polygon_c;
class PolygonBase_c;
class Segment_c;

class PolygonLookup {
  public:
    // The polygon of the key, or null.
    virtual Polygon_c* FindPolygonByKey(const std::string& key) const = 0;
    virtual std::string KeyOf(const Polygon_c* polygon) const = 0;
    // The engine's number (from 1) the polygon got at the last push or read-back, 0 when none;
    // and the polygon that holds an engine number, or null.
    virtual int EnginePolygonNumber(const Polygon_c* polygon) const = 0;
    virtual Polygon_c* PolygonOfEngineNumber(int number) const = 0;
    // Whether a polygon containing z carries an element of that display name, layer and side.
    virtual int HasElementOfKindAt(const char* kindName, std::complex<double> z, int layer,
                                   int isTop) = 0;
    // The element leaves the polygon's area elements.
    virtual void DetachAreaElement(Polygon_c* polygon, PolyElement_c* element) = 0;

    // The polygon as a model object (its error mark, its own containment tests); null for null.
    virtual AEMObject_c* AsObject(Polygon_c* polygon) const = 0;
    // Whether z lies inside the polygon.
    virtual bool IsPointInside(PolygonBase_c* polygon, std::complex<double> z) const = 0;
    // The segment against the polygon: wholly inside (on its boundary counts), or partly.
    virtual bool IsSegmentInside(PolygonBase_c* polygon, const Segment_c& segment) const = 0;
    virtual bool IsSegmentPartlyInside(PolygonBase_c* polygon, const Segment_c& segment) const = 0;

  protected:
    ~PolygonLookup() = default;
};

}  // namespace aem
