// What a polygon does for the elements attached to it: the element lists, counting by kind,
// layer and side, the engine registration once per level, the AREL conversion rules, the
// per-side storages, the script lines and error marking of the elements, and the "Polygon Key"
// dialog.
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/model/engine_answer.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/dialog_widgets.h"

namespace aem {

namespace {

// ImGui finds a popup by its title, so opening, testing and drawing must use the same string.
const char* const kPolygonKeyDialogTitle = "Polygon Key";
const char* const kPolygonErrorPopupTitle = "Polygon Error";

// The dialog's key text and error text, shared by all polygons: one key dialog is open at once.
char s_polygonKeyText[kKeyLength + 1]{};
std::string s_polygonKeyError;
// Set by RecentreDialog and handed to CenterNextWindow before the dialog is drawn.
bool s_recentrePolygonDialog = false;
// PressDialogOk only raises this flag. PopupModal opens the error popup itself, inside the key
// dialog, because ImGui looks for a popup at the ID level where it was opened.
bool s_openPolygonErrorPopup = false;

// Compares the text of the display name, not the pointers, so `kind` may come from any string but
// must not be null.
bool elementIsKind(const PolyElement_c* element, const char* kind) {
    return std::string_view(element->GetName()) == kind;
}

// The side is compared by value: isTop has to be the number IsTop() gives, not just any nonzero
// one.
bool elementIsOnLevel(const PolyElement_c* element, const char* kind, int layer, int isTop) {
    return elementIsKind(element, kind) && element->GetLayer() == layer &&
           element->IsTop() == isTop;
}

// Gives each layer and side its own number: layer 1 has 1 for the top and 2 for the bottom, layer
// 3 has 5 and 6. One integer can then stand for the pair when levels are compared.
int elementLevel(const PolyElement_c* element) {
    return element->IsTop() != 0 ? 2 * element->GetLayer() - 1 : 2 * element->GetLayer();
}

// Removes the element from a list of count entries; the freed last slot is null.
void removeElementFromList(PolyElement_c** list, int* count, const PolyElement_c* element) {
    // The order of the remaining entries is kept, which matters because script lines and engine
    // pushes follow it. Only the first match is removed; an element not in the list changes
    // nothing.
    for (int i = 0; i < *count; ++i) {
        if (list[i] != element) continue;
        std::copy(list + i + 1, list + *count, list + i);
        list[--*count] = nullptr;
        return;
    }
}

// The script lines of the elements taken: the plain ones, then "  extra" and the
// overspecified ones. The number of elements written.
template <typename Taken>
int writeElementLines(FamilyHost* host, std::FILE* file, PolyElement_c* const* elements, int count,
                      Taken taken) {
    // What the engine refused is not in its model: the script leaves it out too.
    const auto takes = [&](PolyElement_c* e) {
        return taken(e) && (host == nullptr || !host->IsRefusedByEngine(e));
    };
    // Two passes, each in list order. Of three elements with the second overspecified, the first
    // and third are written, then "  extra", then the second, and the answer is 3. The "  extra"
    // line appears only when a taken element needs it.
    int written = 0;
    bool overspecified = false;
    for (int i = 0; i < count; ++i) {
        if (!takes(elements[i])) continue;
        if (elements[i]->GetOverspecification() != 0) {
            overspecified = true;
        } else {
            elements[i]->WriteInput(file);
            ++written;
        }
    }
    if (!overspecified) return written;
    std::fprintf(file, "  extra\n");
    for (int i = 0; i < count; ++i) {
        if (takes(elements[i]) && elements[i]->GetOverspecification() != 0) {
            elements[i]->WriteInput(file);
            ++written;
        }
    }
    return written;
}

}  // namespace

// Attaching and detaching.

int PolygonBase_c::AttachElement(PolyElement_c* element) {
    // A full list refuses the element with 0 and changes nothing. The list holds a plain pointer,
    // while the storage made by NewStorage passes into the polygon's ownership.
    if (m_numElements >= kMaxPolygonElements) return 0;
    m_elements[m_numElements++] = element;
    AddElementStorage(element->NewStorage());
    return 1;
}

int PolygonBase_c::AttachAreaElement(PolyElement_c* element) {
    // An area element stands in both lists, so room in both is tested before either is touched;
    // otherwise it could end up in one of them only.
    if (m_numElements >= kMaxPolygonElements || m_numAreaElements >= kMaxPolygonElements) {
        return 0;
    }
    m_areaElements[m_numAreaElements++] = element;
    m_elements[m_numElements++] = element;
    AddElementStorage(element->NewStorage());
    return 1;
}

void PolygonBase_c::DetachElement(PolyElement_c* element) {
    // Only the list entry goes. The storages made for the element stay, and still refer to it,
    // until RemoveStorage is called.
    removeElementFromList(m_elements, &m_numElements, element);
}

void PolygonBase_c::DetachAreaElement(PolyElement_c* element) {
    removeElementFromList(m_areaElements, &m_numAreaElements, element);
    removeElementFromList(m_elements, &m_numElements, element);
}

// Counting and choosing.

int PolygonBase_c::CountElementsOfKind(const char* kind) const {
    return static_cast<int>(
        std::count_if(m_elements, m_elements + m_numElements,
                      [&](const PolyElement_c* e) { return elementIsKind(e, kind); }));
}

int PolygonBase_c::CountElements(const char* kind, int layer, int isTop) const {
    return static_cast<int>(std::count_if(
        m_elements, m_elements + m_numElements,
        [&](const PolyElement_c* e) { return elementIsOnLevel(e, kind, layer, isTop); }));
}

// A polygon takes one area element of a kind per layer and side, and an AREL takes no further one
// by this route. Elements that are not area elements do not count.
int PolygonBase_c::CanAddAreaElement(const char* kind, int layer, int isTop) const {
    if (IsAREL()) return 0;
    for (int i = 0; i < m_numAreaElements; ++i) {
        if (elementIsOnLevel(m_areaElements[i], kind, layer, isTop)) return 0;
    }
    return 1;
}

bool PolygonBase_c::HasSingleGivenVA(int layer, int isTop) const {
    int given = 0;
    for (int i = 0; i < m_numAreaElements; ++i) {
        // Known by its class, not by its kind: a given element's kind depends on this answer.
        const PolyElement_c* e = m_areaElements[i];
        if (e->IsGivenVarel() && e->GetLayer() == layer && e->IsTop() == isTop) {
            ++given;
        }
    }
    // An AREL with four nodes and its one element answers false even when that element is a given
    // one. Otherwise exactly one given element on the layer and side is needed; two answer false
    // like none.
    if (IsAREL() && m_numElements == 1 && m_numNodes == 4) return false;
    return given == 1;
}

bool PolygonBase_c::IsUnfinishedArel() const {
    return IsAREL() && m_numAreaElements == 0;
}

void PolygonBase_c::SelectAttachedElements() {
    if (m_host == nullptr) return;
    for (int i = 0; i < m_numElements; ++i) m_host->SelectElement(m_elements[i]);
}

// The first rule that fails supplies the reason. `reason` may be null and is left untouched when
// the conversion is allowed. A polygon with four nodes and no area element passes. The
// multi-resistance rule applies only while the polygon is not yet an AREL.
bool PolygonBase_c::CanConvertToAREL(std::string* reason) const {
    const char* refusal = nullptr;
    if (m_numAreaElements >= 2) {
        refusal = "Polygon contains more than one element.";
    } else if (m_numNodes != 4) {
        refusal = "Polygon does not have 4 sides.";
    } else if (m_numAreaElements == 1) {
        const PolyElement_c* e = m_areaElements[0];
        if (e->GetChangeKind() != kind::kVarel) {
            refusal = "Polygon contains an element other than a VAREL point.";
        } else if (e->UsesAquitardData()) {
            refusal = "VAREL point in polygon uses ATARD data.";
        } else if (e->IsMultiResistanceVarel() && !IsAREL()) {
            refusal = "Multi-Resistance VARELs cannot be converted to ARELs.";
        }
    }
    if (refusal == nullptr) return true;
    if (reason != nullptr) *reason = refusal;
    return false;
}

// Only an AREL holding a multi-resistance element is refused; a polygon that is no AREL gets true.
bool PolygonBase_c::CanConvertFromAREL(std::string* reason) const {
    if (IsAREL() && m_numAreaElements == 1 && m_areaElements[0]->IsMultiResistanceVarel()) {
        if (reason != nullptr) *reason = "Multi-Resistance ARELs cannot be converted to VARELs.";
        return false;
    }
    return true;
}

// Engine registration.

int PolygonBase_c::PutElementsInZYFON(const char* kind) {
    // The answer is a flag, not a count: 1 as soon as one element of the kind was pushed. Elements
    // with an error are passed over.
    int pushed = 0;
    for (int i = 0; i < m_numElements; ++i) {
        PolyElement_c* e = m_elements[i];
        if (!elementIsKind(e, kind) || e->HasError()) continue;
        e->PutInZYFON();
        pushed = 1;
    }
    return pushed;
}

// The engine gets one polygon per level that carries the kind. The first usable element of a level
// registers it, and later ones take over the index: if the first of three on layer 1 top gets 7,
// the other two get 7 as well. ARELs are not registered here.
void PolygonBase_c::RegisterElementsInZYFON(const char* kind, int number) {
    if (IsAREL()) return;
    InfArray<int> levels(10, 0);
    // The levels whose polygon the engine refused, with its reason: their elements are refused.
    std::vector<std::pair<int, std::vector<std::string>>> refusedLevels;
    for (int i = 0; i < m_numElements; ++i) {
        PolyElement_c* e = m_elements[i];
        if (!elementIsKind(e, kind) || e->HasError()) continue;
        const int level = elementLevel(e);
        const auto refused = std::find_if(refusedLevels.begin(), refusedLevels.end(),
                                          [&](const auto& entry) { return entry.first == level; });
        // The engine is not asked again for a level it refused; each later element there is
        // refused with the reason kept from the first.
        if (refused != refusedLevels.end()) {
            if (m_host != nullptr) m_host->RefusedByEngine(e, refused->second);
            continue;
        }
        bool registered = false;
        for (int l = 0; l < levels.GetCount() && !registered; ++l) registered = levels[l] == level;
        if (!registered) {
            // Created before the call and consulted after it, when an entry of 0 shows that the
            // engine refused the polygon.
            const EngineAnswer answer(m_host);
            const int entry =
                e->PutPolygonInZYFON(e->GetLayer(), number, e->IsTop(), e->GetZYFONType());
            e->SetZYFONPolygonIndex(entry);
            if (entry == 0) {
                refusedLevels.emplace_back(level, answer.Lines());
                answer.Take(e, false);
                continue;
            }
            levels.Add(level);
            continue;
        }
        // Only the elements that took part in the registration hold a valid engine index.
        for (int j = 0; j < i; ++j) {
            PolyElement_c* earlier = m_elements[j];
            if (elementIsOnLevel(earlier, kind, e->GetLayer(), e->IsTop()) &&
                !earlier->HasError()) {
                e->SetZYFONPolygonIndex(earlier->GetZYFONPolygonIndex());
            }
        }
    }
}

// Sides are counted once per level in levelSides and once per element in allSides. Four nodes with
// two elements on layer 1 top and one on its bottom give levels = 2, levelSides = 8 and allSides =
// 12. The results are set to zero before the AREL test, so an AREL reports zeros.
void PolygonBase_c::CountLevelsForKind(const char* kind, int* levels, int* levelSides,
                                       int* allSides) const {
    *levels = 0;
    *levelSides = 0;
    *allSides = 0;
    if (IsAREL()) return;
    InfArray<int> seen(10, 0);
    for (int i = 0; i < m_numElements; ++i) {
        const PolyElement_c* e = m_elements[i];
        if (!elementIsKind(e, kind)) continue;
        *allSides += m_numNodes;
        const int level = elementLevel(e);
        bool known = false;
        for (int l = 0; l < seen.GetCount() && !known; ++l) known = seen[l] == level;
        if (known) continue;
        seen.Add(level);
        ++*levels;
        *levelSides += m_numNodes;
    }
}

// Storages.

void PolygonBase_c::AddElementStorage(PolyElementStorage_c* storage) {
    // Ownership is taken at once, so a prototype that turns out to be a second one for its element
    // is deleted on return. A null storage is accepted and adds nothing.
    std::unique_ptr<PolyElementStorage_c> prototype(storage);
    if (prototype == nullptr) return;
    for (int i = 0; i < m_storages.GetCount(); ++i) {
        // The element has its prototype already.
        if (m_storages[i]->GetElement() == prototype->GetElement()) return;
    }
    m_storages.Add(std::move(prototype));
    UpdateStorages();
}

void PolygonBase_c::RemoveStorage(const PolyElement_c* element) {
    // Runs backwards because removing an entry shifts those after it.
    for (int i = m_storages.GetCount() - 1; i >= 0; --i) {
        if (m_storages[i]->GetElement() == element) m_storages.RemoveAt(i);
    }
    // The nodes drop their references before the storages themselves are destroyed below, so no
    // node is left pointing at a deleted one.
    for (int i = 0; i < m_numNodes; ++i) m_nodes[i].RemoveStorage(element);
    for (int i = m_sideStorages.GetCount() - 1; i >= 0; --i) {
        if (m_sideStorages[i]->GetElement() == element) m_sideStorages.RemoveAt(i);
    }
}

// The clone belongs to m_sideStorages; the node's list only gets the pointer that Add returns.
void PolygonBase_c::AddNodeStorage(int node, const PolyElementStorage_c& prototype) {
    m_nodes[node].AddStorage(
        m_sideStorages.Add(std::unique_ptr<PolyElementStorage_c>(prototype.Clone())));
}

// The node's lists tell which storages to delete, so they are cleared last. Between the deletion
// and the clearing they hold dead pointers and must not be read.
void PolygonBase_c::DeleteStoragesOf(PolygonNode_c& node) {
    for (int level = 0; level < node.GetNumLevels(); ++level) {
        for (int i = 0; i < node.GetNumStorages(level); ++i) {
            m_sideStorages.Delete(node.GetStorage(level, i));
        }
    }
    node.ClearStorages();
}

// First gives each node a clone of every prototype it lacks, then brings the side data up to date.
// Nodes that already have a storage for an element keep it, so repeated calls add no duplicates.
void PolygonBase_c::UpdateStorages() {
    for (int i = 0; i < m_numNodes; ++i) {
        for (int p = 0; p < m_storages.GetCount(); ++p) {
            if (m_nodes[i].HasStorage(m_storages[p]->GetElement()) == 0) {
                AddNodeStorage(i, *m_storages[p]);
            }
        }
    }
    // A side runs from its node to the next, so a changed node also changes the side of the node
    // before it. Those nodes are collected first and marked afterwards: marking at once would
    // spread, since with 4 nodes a changed node 0 would mark node 3, and the same loop would then
    // mark node 2.
    InfArray<int> before(10, 0);
    for (int i = 0; i < m_numNodes; ++i) {
        if (m_nodes[i].IsModified() == 0) continue;
        int previous = i;
        PreviousNodeIndex(&previous);
        before.Add(previous);
    }
    for (int i = 0; i < before.GetCount(); ++i) m_nodes[before[i]].SetModified(1);
    for (int i = 0; i < m_numNodes; ++i) {
        int next = i;
        NextNodeIndex(&next);
        m_nodes[i].UpdateStorages(m_nodes[next]);
    }
    // The elements' flags are reset last, after the storages of all nodes have been updated.
    for (int p = 0; p < m_storages.GetCount(); ++p) m_storages[p]->GetElement()->SetModified(0);
}

// Does for one node what UpdateStorages does for all, but neither marks the previous node nor
// resets the elements' flags. A caller that changed a side marks its node as modified first, as
// Join does.
void Polygon_c::UpdateNodeStorage(int node) {
    for (int p = 0; p < m_storages.GetCount(); ++p) {
        if (m_nodes[node].HasStorage(m_storages[p]->GetElement()) == 0) {
            AddNodeStorage(node, *m_storages[p]);
        }
    }
    int next = node;
    NextNodeIndex(&next);
    m_nodes[node].UpdateStorages(m_nodes[next]);
}

// Script lines.

int PolygonBase_c::WriteElementsInput(std::FILE* file, const char* kind, int layer, int isTop) {
    return writeElementLines(m_host, file, m_elements, m_numElements, [&](const PolyElement_c* e) {
        return elementIsOnLevel(e, kind, layer, isTop);
    });
}

// Only the level's selected elements: a selected element of another layer or side is written
// in that level's group, once.
int PolygonBase_c::WriteSelectedElementsInput(std::FILE* file, const char* kind, int layer,
                                              int isTop) {
    return writeElementLines(m_host, file, m_elements, m_numElements, [&](const PolyElement_c* e) {
        return elementIsOnLevel(e, kind, layer, isTop) && e->IsSelected() != 0;
    });
}

// Error marking and the key.

void PolygonBase_c::SetKeyAndFinish(const char* key) {
    // Ends the editing of a key: the error marks that PopupModal set when the dialog opened are
    // taken off again.
    SetKey(key);
    ClearError();
    NotifyIfChanged();
}

Polygon_c::~Polygon_c() {
    // Lists that point into the storages are emptied before the storages go. The loop covers every
    // slot of the array, not just the counted nodes. The attached elements are not deleted here.
    for (int i = m_nodes.GetCount() - 1; i >= 0; --i) m_nodes[i].ClearStorages();
    m_sideStorages.Clear();
    m_storages.Clear();
    SetChanged();
}

// Attached elements enter the host's error set together with the polygon; ClearError takes them
// out again.
void Polygon_c::MarkError() {
    AEMObject_c::MarkError();
    if (m_host == nullptr) return;
    for (int i = 0; i < m_numElements; ++i) m_host->AddToErrorSet(m_elements[i]);
}

void Polygon_c::ClearError() {
    AEMObject_c::ClearError();
    if (m_host == nullptr) return;
    for (int i = 0; i < m_numElements; ++i) m_host->RemoveFromErrorSet(m_elements[i]);
}

// The "Polygon Key" dialog.

void Polygon_c::RecentreDialog() {
    s_recentrePolygonDialog = true;
}

void Polygon_c::EditDialogKey(const char* key) {
    // A key longer than kKeyLength characters is cut to fit, and the text is always terminated.
    std::snprintf(s_polygonKeyText, sizeof s_polygonKeyText, "%s", key);
}

const std::string& Polygon_c::DialogError() const {
    return s_polygonKeyError;
}

// On a refused key, or without a part to check it, the dialog stays open and the error popup is
// requested. An accepted key is stored and the marks are cleared before the dialog is flagged as
// closed.
bool Polygon_c::PressDialogOk() {
    if (m_part == nullptr ||
        !m_part->ValidatePolygonKey(s_polygonKeyText, this, 0, &s_polygonKeyError)) {
        s_openPolygonErrorPopup = true;
        return false;
    }
    SetKeyAndFinish(s_polygonKeyText);
    m_dialogOpen = false;
    return true;
}

void Polygon_c::PopupModal() {
    // Runs once per opening: the request is consumed, the polygon is marked, and the shared texts
    // are loaded afresh so that nothing remains from another polygon's dialog.
    if (m_openPopup) {
        m_openPopup = false;
        MarkError();
        EditDialogKey(m_key);
        s_polygonKeyError.clear();
        ImGui::OpenPopup(kPolygonKeyDialogTitle);
    }
    // A message over the dialog closes it: it opens again when it is served next.
    if (m_dialogOpen && !ImGui::IsPopupOpen(kPolygonKeyDialogTitle)) {
        ImGui::OpenPopup(kPolygonKeyDialogTitle);
    }
    CenterNextWindow(&s_recentrePolygonDialog);
    if (!ImGui::BeginPopupModal(kPolygonKeyDialogTitle, nullptr,
                                ImGuiWindowFlags_AlwaysAutoResize)) {
        return;
    }
    // The polygon's own flag decides. If it was cleared outside the drawing, ImGui's popup is
    // still open and is closed here; EndPopup is due on this path too, because BeginPopupModal
    // returned true.
    if (!m_dialogOpen) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const float labelWidth = CenteredLabelWithInt("Number of Sides: ", m_numNodes);
    // The field is as wide as the label or the typed key, whichever is wider, so it grows with the
    // text; the OK button takes the same width.
    const float width = std::max(labelWidth, ImGui::CalcTextSize(s_polygonKeyText).x +
                                                 2.0f * ImGui::GetStyle().ItemInnerSpacing.x);
    ImGui::SetNextItemWidth(width);
    FocusFirstFieldOnAppear();
    ImGui::InputTextWithHint("##key", "key", s_polygonKeyText, sizeof s_polygonKeyText);
    ImGui::Separator();
    // PressDialogOk runs only on a click, and the popup closes only when it accepted the key.
    if (ImGui::Button("OK", ImVec2(width, 0.0f)) && PressDialogOk()) ImGui::CloseCurrentPopup();
    // Opened and drawn before the key dialog's EndPopup, so the error lies over that dialog, and
    // closing it returns the user to the key with the typed text intact.
    if (s_openPolygonErrorPopup) {
        s_openPolygonErrorPopup = false;
        ImGui::OpenPopup(kPolygonErrorPopupTitle);
    }
    if (ImGui::BeginPopupModal(kPolygonErrorPopupTitle, nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted(s_polygonKeyError.c_str());
        if (ImGui::Button("OK", ImGuiButtonSize(1))) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    ImGui::EndPopup();
}

}  // namespace aem
