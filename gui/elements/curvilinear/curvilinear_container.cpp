// The model container's curvilinear strings: counts and tests over the list, creating and deleting
// strings, the engine's five limits (strings beyond one go to the error set and are left out of
// the push), the push and the read-back, drawing, the "string" and "curel" blocks, the hit tests
// of the curvilinear tools and the string keys. A string's position in the list, counted from 1,
// is the number of its geometry in the engine after a push.
#include <cctype>
#include <new>
#include <vector>

#include "gui/elements/curvilinear/curvilinear_container.h"

#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/external.h"
#include "gui/bridge/model_routines.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/model/engine_answer.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/model_values.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"

namespace aem {

namespace {

// Without model values one layer is assumed, so loops over the layers still visit layer 1.
int curviLayerCount(const FamilyHost& host) {
    const ModelValues* values = host.GetValues();
    return values != nullptr ? values->INumOfLayers() : 1;
}

// The number of layers in use on which the string has a type.
int curviTypedLayers(const FamilyHost& host, const CurviString_c* s) {
    // The comparison adds 1 or 0. With three layers in use, a string typed on layers 1 and 3 gives
    // 2; a type on a layer beyond those in use is not counted.
    int n = 0;
    for (int layer = 1; layer <= curviLayerCount(host); ++layer) n += s->GetType(layer) != 0;
    return n;
}

// One limit check: what a string adds to the running total (the layers in use from the host).
struct CurviLimit {
    // A function rather than a number, so the engine is asked for its limit at the time of the
    // check.
    int (*limit)();
    // What one string uses up of this limit. A string that adds 0 is not held responsible when the
    // total is too high.
    int (*adds)(const FamilyHost& host, const CurviString_c* s);
    const char* message;
};

// Geometries are counted once per string, elements once per typed layer. A string of 10 nodes
// typed on two layers adds 1 geometry, 10 geometry nodes, 2 element strings and 20 element nodes.
// The lambdas must stay free of captures, since the fields are plain function pointers.
const CurviLimit kCurviLimits[] = {
    {ENGNstmaxstrings, [](const FamilyHost&, const CurviString_c*) { return 1; },
     "The maximum number of string geometries has been reached."},
    {ENGNstmaxpoints, [](const FamilyHost&, const CurviString_c* s) { return s->NumNodes(); },
     "The maximum number of string geometry nodes has been reached."},
    {ENGNcustmaxstrings,
     [](const FamilyHost& host, const CurviString_c* s) { return curviTypedLayers(host, s); },
     "The maximum number of curvilinear element strings has been reached."},
    {ENGNcustmaxnodes,
     [](const FamilyHost& host, const CurviString_c* s) {
         return curviTypedLayers(host, s) * s->NumNodes();
     },
     "The maximum number of curvilinear element nodes has been reached."},
    {ENGNcustmaxdatapoints,
     [](const FamilyHost&, const CurviString_c* s) { return s->NumStringData(); },
     "The maximum number of curvilinear data points has been reached."},
};

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string upperCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A key as a string stores it.
std::string storedKey(const std::string& key) {
    // Keys are compared in this form, so two that differ only in case or beyond the key length
    // count as the same.
    return upperCased(key).substr(0, static_cast<std::size_t>(kKeyLength));
}

}  // namespace

// Both arguments are kept as references, so the host and the polygons must outlive this container.
CurvilinearContainer_c::CurvilinearContainer_c(FamilyHost& host, PolygonContainer_c& polygons)
    : m_host(host), m_polygons(polygons) {}

// The element the new-string tool still draws outlives the container.
CurvilinearContainer_c::~CurvilinearContainer_c() {
    if (m_newCurviElement != nullptr) m_newCurviElement->LeaveHost();
}

int CurvilinearContainer_c::NumCurviStringsOnLayer(int layer) const {
    int n = 0;
    // Type 0 means that the string has no type on the layer; the comparison adds 1 for any other
    // type.
    for (int i = 0; i < NumCurviStrings(); ++i) n += GetCurviString(i)->GetType(layer) != 0;
    return n;
}

int CurvilinearContainer_c::NumSelectedCurviStrings() const {
    int n = 0;
    for (int i = 0; i < NumCurviStrings(); ++i) n += GetCurviString(i)->IsSelected() != 0;
    return n;
}

int CurvilinearContainer_c::NumSelectedCurviStringsOnLayer(int layer) const {
    int n = 0;
    for (int i = 0; i < NumCurviStrings(); ++i) {
        const CurviString_c* s = GetCurviString(i);
        n += s->GetType(layer) != 0 && s->IsSelected() != 0;
    }
    return n;
}

CurviString_c* CurvilinearContainer_c::CreateCurviString() {
    // The nothrow form returns null instead of throwing, so that a failed allocation reaches the
    // model dump.
    std::unique_ptr<CurviString_c> made(new (std::nothrow) CurviString_c());
    if (made == nullptr) eDumpModelAndStop("Cannot allocate curvilinear string");
    CurviString_c* s = m_curviStrings.Add(std::move(made));
    // Strings have to be made through here: their requests for a merged key, a new string or a key
    // check go through this pointer without testing it for null.
    s->SetPart(this);
    s->SetHost(&m_host);
    return s;
}

CurviString_c* CurvilinearContainer_c::NewCurviString() {
    CurviString_c* s = CreateCurviString();
    // The string is already in the list when its key is made, so the count includes it: the third
    // string is offered STRING_#3.
    s->ChangeKey(NewStringKey());
    return s;
}

void CurvilinearContainer_c::DeleteCurviString(CurviString_c* s) {
    m_curviStrings.Delete(s);
}

void CurvilinearContainer_c::DeleteEmptyCurviStrings() {
    // Going down from the end keeps the indices still to be visited valid when a string is
    // removed.
    for (int i = NumCurviStrings() - 1; i >= 0; --i) {
        CurviString_c* s = GetCurviString(i);
        if (s->NumElements() != 0) continue;
        m_curviStrings.RemoveAt(i);
    }
}

void CurvilinearContainer_c::DeleteSelectedCurviElements() {
    // A split while deleting appends new strings: they are visited too.
    for (int i = 0; i < NumCurviStrings(); ++i) GetCurviString(i)->DeleteSelectedElements();
    // Empty strings are removed after the loop, not inside it, because a removal would shift the
    // positions the loop still has to visit.
    DeleteEmptyCurviStrings();
}

void CurvilinearContainer_c::DeleteSelectedStringData() {
    for (int i = 0; i < NumCurviStrings(); ++i) GetCurviString(i)->DeleteSelectedStringData();
    DeleteEmptyCurviStrings();
}

// Engine synchronisation.

bool CurvilinearContainer_c::PutCurviStrings() {
    ModelValues* values = m_host.GetValues();
    // False tells the caller that nothing was pushed, either because there are no model values or
    // because no change is marked.
    if (values == nullptr || values->CuChanged() == 0) return false;
    // A string the engine refuses goes into the error set with the part the engine took of it:
    // the strings are pushed again without it, until the engine takes every string pushed.
    while (!PushCurviStrings()) {
    }
    int off = 0;
    // CurviStringsFromZYFON returns early unless one of these two flags is set, so clearing both
    // keeps the strings just pushed from being read back over the list.
    ENGNcusetsync(&off);
    ENGNstsetsync(&off);
    // The change mark goes only after a push has run through to the end.
    values->ClearChanged(kind::kCurvilinear);
    return true;
}

bool CurvilinearContainer_c::PushCurviStrings() {
    // An attempt starts by resetting the engine's strings, so that a repeated push does not add to
    // what the previous one left there.
    ENGNsoreset();
    ENGNcureset();
    ENGNstclear();
    for (int i = 0; i < NumCurviStrings(); ++i) {
        CurviString_c* s = GetCurviString(i);
        // Skipping these strings is what lets the loop in PutCurviStrings end. If the second of
        // three strings is refused, the attempt stops there, and the next one pushes the first and
        // the third.
        if (m_host.IsInErrorSet(s) != 0) continue;
        // Made before the string's first engine call, so that the answer covers its geometry as
        // well as its data.
        const EngineAnswer answer(&m_host);
        bool stored = s->PutGeometryInZYFON();
        if (stored) {
            // The strings left out have no geometry in the engine: the data go on the number the
            // engine gave this string's geometry.
            int geometry = 0;
            // With string 2 left out, string 3 is the second geometry in the engine. The count
            // just after its push is 2, and that is the number its data need, not its list
            // position.
            ENGNstsendnumstr(&geometry);
            stored = s->PutStringDataInZYFON(geometry);
        }
        // Two successful calls are not enough: if the engine wrote something meanwhile, the string
        // counts as refused. Returning false abandons this attempt, and the caller starts over.
        if (!answer.Take(s, stored && !answer.EngineWrote())) return false;
    }
    return true;
}

void CurvilinearContainer_c::CurviStringsFromZYFON() {
    // One flag is enough to read back both the geometries and the String Data.
    if (!ENGNcugetsync() && !ENGNstgetsync()) return;
    // A reset of the engine's strings (the model's reset, typed or by Open) puts the straight-line
    // tolerance back to its negative default, under which no element counts as straight; the
    // STRING menu takes it up on entry, and so does the window when it takes the strings over,
    // before it reads them and before its elements test and push their shapes.
    ENGNstgettol();
    // The list is rebuilt from nothing, so pointers to strings obtained before a read-back must
    // not be used after it.
    for (int i = NumCurviStrings() - 1; i >= 0; --i) m_curviStrings.RemoveAt(i);
    int geometries = 0;
    ENGNstsendnumstr(&geometries);
    // Appending in the engine's order puts geometry g at index g - 1, which the loop over the
    // String Data relies on.
    for (int g = 1; g <= geometries; ++g) CreateCurviString()->GeometryFromZYFON(g);
    int strings = 0;
    ENGNCUSENDNUMSTR(&strings);
    for (int c = 1; c <= strings; ++c) {
        // The engine takes its argument by address, so it gets a copy and the loop counter stays
        // out of its reach.
        int k = c;
        const int g = ENGNcustgetstrgeom(&k);
        // Here c numbers a curvilinear string and g its geometry, so a geometry typed on two
        // layers can be met under two values of c, both leading to the same list entry. A geometry
        // number outside the list is skipped.
        if (g >= 1 && g <= NumCurviStrings()) GetCurviString(g - 1)->StringDataFromZYFON(c, g);
    }
}

void CurvilinearContainer_c::LeftOutCurviStrings(LeftOutPass& pass) {
    pass.List(m_curviStrings);
}

int CurvilinearContainer_c::CheckCurviLimits(int showMessage) {
    // The limits are tested in table order, with a total that starts from 0 for each and runs
    // through the strings in list order. Strings already in the error set are counted too.
    for (const CurviLimit& check : kCurviLimits) {
        const int limit = check.limit();
        int total = 0;
        for (int i = 0; i < NumCurviStrings(); ++i) {
            CurviString_c* s = GetCurviString(i);
            const int adds = check.adds(m_host, s);
            total += adds;
            // The total keeps growing past the limit. With a limit of 100 and strings adding 60,
            // 50 and 30, the totals are 60, 110 and 140, so the second and third strings go to the
            // error set.
            if (adds > 0 && total > limit) {
                m_host.AddToErrorSet(s);
            } else {
                // This is how a string comes back after an earlier check set it aside, for example
                // once other strings have been deleted.
                m_host.ReleaseFromCheck(s);
            }
        }
        if (total > limit) {
            if (showMessage == 1) UserMessage(check.message, "Error");
            // Stop at the first limit exceeded: going on to the next would release strings that
            // this one has just put into the error set, if they fit there.
            return 0;
        }
    }
    return 1;
}

// Drawing.

int CurvilinearContainer_c::DrawCurviStrings() {
    for (int i = 0; i < NumCurviStrings(); ++i) GetCurviString(i)->DrawWithStatusPen();
    return NumCurviStrings();
}

void CurvilinearContainer_c::DrawCurviStringsHook() {
    DrawCurviStrings();
    // The element being drawn with the new-string tool is held apart from the list, so the walk
    // above does not reach it. It shows only while "+S" is the current tool.
    const bool drawingNew = m_newCurviElement != nullptr && m_host.GetViewPort() != nullptr &&
                            m_host.GetViewPort()->IsInputToolCurrent("+S");
    if (drawingNew) m_newCurviElement->DrawWithStatusPen();
}

int CurvilinearContainer_c::DrawSelectedCurviStrings() {
    for (int i = 0; i < NumCurviStrings(); ++i) {
        CurviString_c* s = GetCurviString(i);
        for (int k = 0; k < s->NumElements(); ++k) {
            CurviElement_c* e = s->GetElement(k);
            if (e->IsSelected() != 0) {
                e->DrawShape();
                e->DrawNodes();
            }
            // Outside the if on purpose: a data point can be selected on an element that is not.
            e->DrawSelectedStringData();
        }
    }
    // The number of strings in the list, not of those that had something selected.
    return NumCurviStrings();
}

void CurvilinearContainer_c::DeselectCurviStrings() {
    for (int i = 0; i < NumCurviStrings(); ++i) GetCurviString(i)->DeselectAllElements();
}

void CurvilinearContainer_c::DeleteSelectedCurviHook() {
    // Both passes are needed, because the second goes by the elements' selection and would miss a
    // selected data point on an unselected element.
    DeleteSelectedStringData();
    DeleteSelectedCurviElements();
}

bool CurvilinearContainer_c::HoldsSelectedCurvi() {
    for (int i = 0; i < NumCurviStrings(); ++i) {
        const CurviString_c* s = GetCurviString(i);
        for (int k = 0; k < s->NumElements(); ++k) {
            const CurviElement_c* e = s->GetElement(k);
            if (e->IsSelected() != 0) return true;
            // The data points are looked at even though their element is not selected; the first
            // one found selected settles the answer.
            for (int d = 0; d < e->GetStringDataCount(); ++d) {
                if (e->GetStringData(d)->IsSelected() != 0) return true;
            }
        }
    }
    return false;
}

int CurvilinearContainer_c::DeleteCurviStringHook(AEMObject_c* object) {
    // This test is what makes the cast below valid. An object of another kind is left alone and
    // answered with 0; after a 1 the caller must treat its pointer as gone.
    if (object->GetKind() != kinds::kCurviString.kind) return 0;
    DeleteCurviString(static_cast<CurviString_c*>(object));
    return 1;
}

void CurvilinearContainer_c::ResetCurviDialogs() {
    CU_c::RecentreDialog();
    CurviString_c::RecentreDialog();
}

// Model script.

// The block of the strings taken that the engine did not refuse: "string" and their geometries,
// or "curel" and their String Data of a layer; nothing when there are none. The number written.
template <typename Takes, typename Write>
int CurvilinearContainer_c::WriteStringBlock(std::FILE* file, const char* keyword, Takes takes,
                                             Write write) {
    // The strings are gathered before anything is written, so that an empty selection leaves no
    // keyword line and no "return" line in the script.
    std::vector<CurviString_c*> written;
    for (int i = 0; i < NumCurviStrings(); ++i) {
        CurviString_c* s = GetCurviString(i);
        // The test here is for the engine's refusal, whereas the push tests for membership of the
        // error set.
        if (takes(s) && !m_host.IsRefusedByEngine(s)) written.push_back(s);
    }
    if (written.empty()) return 0;
    std::fprintf(file, "%s\n", keyword);
    for (CurviString_c* s : written) write(s);
    std::fprintf(file, "  return\n");
    return static_cast<int>(written.size());
}

void CurvilinearContainer_c::WriteStringGeometries(std::FILE* file, bool selectedOnly) {
    m_host.NoteWritten(ReportLine::StringGeometries,
                       WriteStringBlock(
                           file, "string",
                           [selectedOnly](const CurviString_c* s) {
                               // A geometry is chosen by the selection of the string, while a
                               // "curel" entry is chosen by selected String Data on the layer. A
                               // script of the selection can therefore hold one without the other.
                               return s->NumElements() > 0 &&
                                      (!selectedOnly || s->IsSelected() != 0);
                           },
                           [file](CurviString_c* s) { s->WriteInput(file); }));
}

void CurvilinearContainer_c::WriteCurviStrings(std::FILE* file, int layer, bool selectedOnly) {
    m_host.NoteWritten(ReportLine::CurviStrings,
                       WriteStringBlock(
                           file, "curel",
                           [layer, selectedOnly](const CurviString_c* s) {
                               return s->GetType(layer) != 0 &&
                                      (!selectedOnly || s->IsStringDataSelectedOnLayer(layer) != 0);
                           },
                           [file, layer](CurviString_c* s) { s->WriteStringData(file, layer); }));
}

void CurvilinearContainer_c::WriteCurviBlock(std::FILE* file, ScriptBlock block, int layer,
                                             bool selectedOnly) {
    // The layer has no effect on the geometries, which kCurvilinearScript lists as not written per
    // layer. Any other block value is treated as String Data.
    if (block == ScriptBlock::StringGeometries) {
        WriteStringGeometries(file, selectedOnly);
    } else {
        WriteCurviStrings(file, layer, selectedOnly);
    }
}

int CurvilinearContainer_c::CountCurviStrings(ReportLine line, bool selectedOnly) {
    if (line == ReportLine::StringGeometries) {
        return selectedOnly ? NumSelectedCurviStrings() : NumCurviStrings();
    }
    // A report line that is not about strings counts as 0.
    if (line != ReportLine::CurviStrings) return 0;
    int n = 0;
    // A string counts once for each layer it is typed on, so one typed on two layers adds 2.
    for (int layer = 1; layer <= curviLayerCount(m_host); ++layer) {
        n += selectedOnly ? NumSelectedCurviStringsOnLayer(layer) : NumCurviStringsOnLayer(layer);
    }
    return n;
}

// Hit tests of the curvilinear tools.

int CurvilinearContainer_c::ToggleCurviElementAt(std::complex<double> point, double tol) {
    // The first string in list order that reports a hit ends the search, so where strings overlap
    // only one of them is toggled.
    for (int i = 0; i < NumCurviStrings(); ++i) {
        if (GetCurviString(i)->ToggleElementAt(point, tol) != 0) return 1;
    }
    return 0;
}

int CurvilinearContainer_c::ToggleStringDataAt(std::complex<double> point, double tol) {
    for (int i = 0; i < NumCurviStrings(); ++i) {
        if (GetCurviString(i)->ToggleStringDataAt(point, tol) != 0) return 1;
    }
    return 0;
}

int CurvilinearContainer_c::FindCurviNodeAt(std::complex<double> point, std::complex<double>* node,
                                            double tol) {
    for (int i = 0; i < NumCurviStrings(); ++i) {
        // The node is filled in by the string's own search; rely on it only when the result is 1.
        if (GetCurviString(i)->FindNode(point, node, tol) != 0) return 1;
    }
    return 0;
}

int CurvilinearContainer_c::FindStringDataAt(CU_c** found, std::complex<double> point, double tol) {
    // The value passed in is read as the previous find, so the caller must set it, to null if
    // there was none. The passes prefer a selected point other than the previous one, then any
    // other point, then the previous one if selected, then whatever is there. With unselected
    // points of strings A and B under the cursor, repeated calls that pass the last find back
    // alternate between the two.
    const CU_c* previous = *found;
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 0; i < NumCurviStrings(); ++i) {
            CU_c* cu = GetCurviString(i)->FindStringDataAt(point, tol);
            *found = cu;
            if (cu == nullptr) continue;
            const bool selected = cu->IsSelected() != 0;
            const bool other = cu != previous;
            if ((pass == 0 && selected && other) || (pass == 1 && other) ||
                (pass == 2 && selected) || pass == 3) {
                return 1;
            }
        }
    }
    // Go by this result and not by the pointer: with no strings in the list, the pointer still
    // holds the caller's value.
    return 0;
}

int CurvilinearContainer_c::FindCurviElementForTool(CurviElement_c** found,
                                                    std::complex<double> point, double tol,
                                                    int kind, int layer, int showMessage) {
    bool otherType = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < NumCurviStrings(); ++i) {
            CurviString_c* s = GetCurviString(i);
            CurviElement_c* e = nullptr;
            if (s->FindElementNear(&e, point, tol) == 0) continue;
            // The first pass accepts selected elements only, so that a selected element is
            // preferred over an unselected one from an earlier string.
            if (pass == 0 && e->IsSelected() == 0) continue;
            const int type = s->GetType(layer);
            // A string without a type on this layer suits any tool; otherwise its type must be the
            // tool's own kind.
            if (type == kind || type == 0) {
                *found = e;
                return 1;
            }
            // Remembered for the message alone: it separates an element of the wrong type from no
            // element at all. The search goes on, since another string may still suit.
            otherType = true;
        }
    }
    if (showMessage == 1) {
        UserMessage(otherType ? "The curvilinear element clicked on is not of the same type as "
                                "the current tool."
                              : "No curvilinear element was found.",
                    "Error");
    }
    *found = nullptr;
    return 0;
}

// Keys.

std::string CurvilinearContainer_c::NewStringKey() {
    // The count does not promise a free number. If STRING_#2 of three strings is deleted, the next
    // new string is again the third; STRING_#3 is taken, so it becomes STRING_#3-1 where the key
    // length has room.
    return MakeUniqueStringKey("STRING_#" + std::to_string(NumCurviStrings()));
}

// Candidates are compared as they would be stored (upper case, cut to the key length): the "-1"
// appended k times stays inside the stored key, so that no two strings share a key.
std::string CurvilinearContainer_c::MakeUniqueStringKey(const std::string& key) {
    const std::string base = upperCased(key);
    std::string suffix;
    // The first round tries the key as given, and up to twenty more follow with a suffix growing
    // from "-1" to "-1-1" and so on.
    for (int appends = 0; appends <= 20; ++appends) {
        const auto length = static_cast<std::size_t>(kKeyLength);
        // The base is shortened to make room for the suffix: with "-1-1", its first key length
        // minus 4 characters stay. The comparison keeps the unsigned subtraction from wrapping
        // around once the suffix is longer than a key.
        const std::size_t room = length > suffix.size() ? length - suffix.size() : 0;
        const std::string candidate = base.substr(0, room) + suffix;
        if (IsStringKeyUnique(candidate)) return candidate;
        suffix += "-1";
    }
    // Keys typed to take every one of those: the next free number serves. There are fewer
    // strings than numbers to try, so one is free, and each fits the key.
    for (int n = NumCurviStrings() + 1;; ++n) {
        const std::string numbered = "STRING_#" + std::to_string(n);
        if (IsStringKeyUnique(numbered)) return numbered;
    }
}

std::string CurvilinearContainer_c::MergedStringKey(const std::string& key1,
                                                    const std::string& key2) {
    const auto withoutMerged = [](std::string key) {
        // Dropping the first "MERGED_" of both keys keeps the prefix from piling up: merging
        // MERGED_A_&_B with C asks for MERGED_A_&_B_&_C. The 7 is the length of that prefix.
        const std::size_t at = key.find("MERGED_");
        if (at != std::string::npos) key.erase(at, 7);
        return key;
    };
    return MakeUniqueStringKey("MERGED_" + withoutMerged(key1) + "_&_" + withoutMerged(key2));
}

bool CurvilinearContainer_c::IsStringKeyUnique(const std::string& key) const {
    // No string is exempt here, so a string's own present key also counts as taken.
    // ValidateStringKey, which checks a typed key, leaves the string itself out.
    const std::string stored = storedKey(key);
    for (int i = 0; i < NumCurviStrings(); ++i) {
        if (stored == GetCurviString(i)->GetKey()) return false;
    }
    return true;
}

int CurvilinearContainer_c::ValidateStringKey(std::string* key, const CurviString_c* s,
                                              std::string* message) {
    *key = upperCased(*key);
    const char* refusal = nullptr;
    // The first test that matches supplies the message. The test for an empty key must stay ahead
    // of the next one, because front() is undefined on an empty string. The caller's key has been
    // upper-cased by now, even if it is then refused.
    if (key->empty()) {
        refusal = "No string key has been entered.";
    } else if (std::string_view("0123456789+-.").find(key->front()) != std::string_view::npos) {
        refusal = "The first character in the string key cannot be numeric.";
    } else if (key->find(' ') != std::string::npos) {
        refusal = "No spaces may be included in string keys.";
    } else if (key->find_first_of("=(*)") != std::string::npos) {
        refusal =
            "String keys may not contain any of the following characters: '=' or '*' or "
            "'(' or ')'.";
    } else {
        for (int i = 0; i < NumCurviStrings(); ++i) {
            const CurviString_c* other = GetCurviString(i);
            // Leaving out the string itself lets it keep its key. Comparing the stored form
            // refuses a long key that becomes equal to another once it is cut.
            if (other != s && storedKey(*key) == other->GetKey()) {
                refusal = "The string key entered has already been used.";
                break;
            }
        }
    }
    // The caller's message is left unchanged on success.
    if (refusal == nullptr) return 1;
    *message = refusal;
    return 0;
}

// The string's requests of the part.

void CurviString_c::TakeMergedKey(const CurviString_c* other) {
    ChangeKey(m_part->MergedStringKey(m_key, other->GetKey()));
    // This can remove the other string if it has no elements left, so its key is read first and
    // the caller must not use it afterwards. This string needs elements of its own to survive the
    // call.
    m_part->DeleteEmptyCurviStrings();
}

CurviString_c* CurviString_c::NewStringOfPart() {
    return m_part->NewCurviString();
}

bool CurviString_c::IsKeyAccepted(std::string* key) {
    // The refusal goes into a static text shared by the strings. It stays there after a later
    // success, so it means something only when the result is false.
    return m_part->ValidateStringKey(key, this, &s_keyError) != 0;
}

// WriteCurviBlock tells these two blocks apart. The geometries are written once, the String Data
// layer by layer.
constexpr ScriptRow kCurvilinearScript[] = {
    {.block = ScriptBlock::StringGeometries, .perLayer = false, .inSelected = true},
    {.block = ScriptBlock::CurviStrings, .perLayer = true, .inSelected = true},
};

// The texts take the number first and the file name second, so that order must be kept. A line
// added here also needs a branch in CountCurviStrings, which answers 0 to lines it does not know.
constexpr ReportRow kCurvilinearReport[] = {
    {.line = ReportLine::StringGeometries,
     .all = "Wrote %d string geometries the file '%s'",
     .selected = "Wrote %d string geometries the file '%s'"},
    {.line = ReportLine::CurviStrings,
     .all = "Wrote %d curvilinear strings the file '%s'",
     .selected = "Wrote %d curvilinear strings the file '%s'"},
};

// Joins the container's methods to the steps the host runs for a family; kNoHook marks a step that
// strings take no part in. There are two marker pairs because the engine flags geometries and
// curvilinear strings separately. With constinit the table is ready before any dynamic
// initialisation runs.
constinit const ContainerFamily kCurvilinearContainerFamily{
    .id = FamilyId::Curvilinear,
    .markers = {kMarker<ENGNcugetsync, ENGNcusetsync>, kMarker<ENGNstgetsync, ENGNstsetsync>},
    .readBackWith = {},
    .alsoMarks = {},
    .script = kCurvilinearScript,
    .report = kCurvilinearReport,
    .check = hook<&CurvilinearContainer_c::CheckCurviLimitsHook>,
    .put = hook<&CurvilinearContainer_c::PutCurviStrings>,
    .pull = hook<&CurvilinearContainer_c::CurviStringsFromZYFON>,
    .collect = kNoHook,
    .draw = hook<&CurvilinearContainer_c::DrawCurviStringsHook>,
    .drawSelected = hook<&CurvilinearContainer_c::DrawSelectedCurviStringsHook>,
    .clearSelection = hook<&CurvilinearContainer_c::DeselectCurviStrings>,
    .deleteSelected = hook<&CurvilinearContainer_c::DeleteSelectedCurviHook>,
    .holdsSelected = hook<&CurvilinearContainer_c::HoldsSelectedCurvi>,
    .selectContents = kNoHook,
    .deleteElement = hook<&CurvilinearContainer_c::DeleteCurviStringHook>,
    .selectElement = kNoHook,
    .write = hook<&CurvilinearContainer_c::WriteCurviBlock>,
    .count = hook<&CurvilinearContainer_c::CountCurviStrings>,
    .snap = kNoHook,
    .resetDialogs = hook<&CurvilinearContainer_c::ResetCurviDialogs>,
    .leftOut = hook<&CurvilinearContainer_c::LeftOutCurviStrings>,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

}  // namespace aem
