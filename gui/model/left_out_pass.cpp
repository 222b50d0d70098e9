/*
 * Does the work of a pass that does not depend on the class of the objects: the record of what was
 * left out, the polygon links and the order of return. Take and Return must run on the same pass,
 * which holds the taken objects and polygon keys between them; the recorded list is the caller's
 * and outlives the pass.
 */
#include "gui/model/left_out_pass.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gui/model/polygon_lookup.h"
#include "gui/widgets/misc.h"

namespace aem {

LeftOutPass::LeftOutPass(ErrorSet& errorSet, PolygonLookup& polygons,
                         std::vector<const AEMObject_c*>& recorded, Step step, bool polygonsRebuilt)
    : m_errorSet(errorSet),
      m_polygons(polygons),
      m_recorded(recorded),
      m_step(step),
      m_polygonsRebuilt(polygonsRebuilt) {}

void LeftOutPass::Note(const AEMObject_c* object, bool leftOut) {
    std::vector<const AEMObject_c*>& recorded = m_recorded;
    // The list changes only when the object's state does, so repeated pushes never enter it twice.
    const auto at = std::find(recorded.begin(), recorded.end(), object);
    if (leftOut && at == recorded.end()) recorded.push_back(object);
    if (!leftOut && at != recorded.end()) recorded.erase(at);
}

void LeftOutPass::TakeFromPolygon(PolyElement_c* element) {
    Polygon_c* polygon = element->GetPolygon();
    if (!m_polygonsRebuilt || polygon == nullptr) return;
    // The key is saved, not the pointer, because the read-back deletes the polygon.
    m_polygonKeys.emplace_back(element, m_polygons.KeyOf(polygon));
    // Not every kind leaves its polygon's lists when it is given none.
    m_polygons.DetachAreaElement(polygon, element);
    element->PutPolygon(nullptr);
}

bool LeftOutPass::ReturnToPolygon(PolyElement_c* element) {
    const auto at = std::find_if(m_polygonKeys.begin(), m_polygonKeys.end(),
                                 [&](const auto& entry) { return entry.first == element; });
    // No entry means that the element had no polygon or that the polygons were not rebuilt; its
    // link then stands as it is.
    if (at == m_polygonKeys.end()) return true;
    Polygon_c* polygon = m_polygons.FindPolygonByKey(at->second);
    m_polygonKeys.erase(at);
    // The engine no longer holds the polygon: the element goes with it, as it goes when the
    // polygon is deleted in the window.
    if (polygon == nullptr) return false;
    element->PutPolygon(polygon);
    return true;
}

std::vector<LeftOutPass::Entry> LeftOutPass::TakenFrom(const void* list) {
    std::vector<Entry> entries;
    for (Entry& entry : m_taken) {
        if (entry.list == list) entries.push_back(std::move(entry));
    }
    // Moving an entry out empties its object pointer, which marks it here for removal.
    std::erase_if(m_taken, [](const Entry& entry) { return entry.object == nullptr; });
    // Ascending order makes each old index right again: with B and D taken from A B C D E, B goes
    // back at 1, and only then is 3 the place of D.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.index < b.index; });
    return entries;
}

void LeftOutPass::NoRoomFor(const AEMObject_c* object) {
    std::string text = "No room is left to keep the ";
    text += object->GetName();
    if (const auto* element = dynamic_cast<const Element_c*>(object)) {
        text += std::string(" ") + element->GetLabel();
    }
    text +=
        " that was left out of the model for its error: the maximum number of its kind has "
        "been reached. It has been deleted.";
    UserMessage(text.c_str(), "Error");
    // The caller still owns the object and destroys it after this call, so its name and label
    // could be read above.
    Forget(object);
}

void LeftOutPass::ReturnElement(const AEMObject_c* object) {
    if (m_errorSet.IsInErrorSet(object) == 0) m_mended = true;
}

}  // namespace aem
