// The model container's polygons: the polygon array and the highlight list, their limits, the
// push and the read-back with the record of which polygon holds which engine number, the
// "polygon" block of model scripts, the key rules, the right-click highlight and the choice of
// the polygon a new element attaches to.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/polygon/polygon_container.h"

#include "gui/bridge/model_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/model/engine_answer.h"
#include "gui/model/model_values.h"
#include "gui/model/segment.h"
#include "gui/polygon/bounding_polygon.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

// MakeUniquePolygonKey tests the bare key and then up to this many keys with one more "-1" each,
// before it turns to counting numbers.
constexpr int kUniqueKeySuffixes = 20;
// Keys are upper-cased before they are compared with this one, so "arel" typed in lower case is
// taken as the same key.
const char* const kPolygonArelKey = "AREL";
// FixDuplicatePolygonKey tells the reasons apart by comparing their text. This one is not on its
// list of reasons to leave a key alone, so a duplicate goes on to be repaired.
const char* const kPolygonDuplicateKey = "The key entered has already been used.";
// The rules on a key's characters, which no "_" written into it can satisfy.
const char* const kPolygonNumericFirst =
    "The first character in the polygon key cannot be numeric.";
const char* const kPolygonBlankInKey = "No spaces may be included in polygon keys.";
const char* const kPolygonKeyCharacters =
    "Polygon keys may not contain any of the following characters: '=' or '*' or '(' or ')'.";

void polygonMessage(const std::string& text) {
    UserMessage(text, "Error");
}

// The fixed sentence takes about fifty characters, so the buffer holds it with any int written in.
std::string polygonLimitText(int limit) {
    char text[80];
    std::snprintf(text, sizeof text, "The maximum number of polygons (%d) has been exceeded.",
                  limit);
    return text;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char may hold. The key checks below upper-case the candidate alone, so they count on the
// stored keys being in upper case already.
std::string polygonKeyUpperCased(const char* key) {
    std::string upper(key);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

PolygonContainer_c::PolygonContainer_c(FamilyHost& host) : m_host(host) {}

PolygonContainer_c::~PolygonContainer_c() = default;

// The array.

Polygon_c* PolygonContainer_c::GetPolygon(int i) const {
    // The bound is the number of slots, not the number of counted polygons. An index equal to
    // m_numPolygons therefore reaches the spare polygon, the one still being drawn, and an empty
    // slot gives null.
    return i >= 0 && i < kPolygonSlots ? m_polygons[i].get() : nullptr;
}

Polygon_c* PolygonContainer_c::GetHighlightedPolygon(int i) const {
    return i >= 0 && i < m_numHighlightedPolygons ? m_highlightedPolygons[i] : nullptr;
}

// Turns the spare polygon into a counted one where it lies: it already sits in slot m_numPolygons,
// so raising the count is enough. Nothing happens when that slot is empty or the limit is reached.
void PolygonContainer_c::CountSparePolygon() {
    if (m_numPolygons < kMaxPolygons && m_polygons[m_numPolygons] != nullptr) ++m_numPolygons;
}

// Searches the counted polygons alone, so the spare polygon gives -1 just as an unknown pointer
// does.
int PolygonContainer_c::GetPolygonIndex(const Polygon_c* polygon) const {
    for (int i = 0; i < m_numPolygons; ++i) {
        if (m_polygons[i].get() == polygon) return i;
    }
    return -1;
}

bool PolygonContainer_c::CanAddPolygon(int extra) {
    // With 5 polygons counted n is 6, or 7 when extra is nonzero; the size of extra does not
    // matter.
    const int n = m_numPolygons + (extra != 0 ? 1 : 0) + 1;
    if (n > kPolygonSlots) {
        polygonMessage(polygonLimitText(kMaxPolygons));
        return false;
    }
    // The area elements of AREL polygons reach the engine as area sinks, not as polygons.
    int arels = 0;
    for (int i = 0; i < m_numPolygons; ++i) {
        if (m_polygons[i]->IsAREL()) arels += m_polygons[i]->GetNumAreaElements();
    }
    const int engineMax = ENGNbnmaxpolygons();
    if (n - arels > engineMax) {
        polygonMessage(polygonLimitText(engineMax - 1));
        return false;
    }
    return true;
}

// Fills the slots from first to last, both included, with empty polygons and destroys what they
// held. The count stays as it is: the caller raises it once it accepts the new polygon.
int PolygonContainer_c::AllocatePolygons(int first, int last) {
    for (int i = first; i <= last; ++i) {
        // The nothrow form returns null instead of throwing, so that a failed allocation reaches
        // the check below.
        m_polygons[i].reset(new (std::nothrow) Polygon_c());
        if (m_polygons[i] == nullptr) eDumpModelAndStop("No memory available to complete action.");
        m_polygons[i]->SetPart(this);
        m_polygons[i]->SetHost(&m_host);
    }
    return 1;
}

// The spare polygon was never counted, so m_numPolygons, the highlight list and the engine record
// need no update when it goes.
void PolygonContainer_c::DiscardSparePolygon() {
    if (m_polygons[m_numPolygons] == nullptr) return;
    m_polygons[m_numPolygons]->ClearError();
    m_polygons[m_numPolygons].reset();
}

// Appends a polygon and counts it at once. The array owns it and the caller gets a plain pointer,
// which is null when the limit is reached.
Polygon_c* PolygonContainer_c::NewPolygon(const std::complex<double>* nodes, int count,
                                          const char* key) {
    if (m_numPolygons >= kMaxPolygons) {
        polygonMessage(polygonLimitText(kMaxPolygons));
        return nullptr;
    }
    // The polygon the new-polygon tool was drawing is abandoned.
    m_polygons[m_numPolygons].reset(new (std::nothrow) Polygon_c(nodes, count, key));
    Polygon_c* polygon = m_polygons[m_numPolygons++].get();
    if (polygon == nullptr) eDumpModelAndStop("No memory available to complete action.");
    polygon->SetPart(this);
    polygon->SetHost(&m_host);
    return polygon;
}

// Closes the gap and keeps the order: removing entry 0 of A, B, C leaves B, C and a null. The
// index must be a valid entry. The polygon's own selected state is not touched, so a caller that
// keeps the polygon has to toggle it.
void PolygonContainer_c::RemoveHighlightEntry(int i) {
    for (int k = i; k < m_numHighlightedPolygons - 1; ++k) {
        m_highlightedPolygons[k] = m_highlightedPolygons[k + 1];
    }
    m_highlightedPolygons[--m_numHighlightedPolygons] = nullptr;
}

int PolygonContainer_c::RemovePolygon(Polygon_c* polygon) {
    // The release() gives up ownership without destroying the polygon, which lives on in the
    // caller's hands; DeletePolygon is the way to destroy it. A polygon that is not in the array
    // yields null here and the count is unchanged.
    ReleasePolygon(polygon).release();
    return m_numPolygons;
}

// The one path by which a single polygon leaves the array. It drops the polygon from the highlight
// list, closes the gap in the array and blanks the engine record, then hands ownership to the
// caller. Null comes back for a polygon that is not counted.
std::unique_ptr<Polygon_c> PolygonContainer_c::ReleasePolygon(Polygon_c* polygon) {
    if (polygon == nullptr) return nullptr;
    // This runs before the search, so a polygon that turns out not to be in the array has left its
    // region as well.
    polygon->LeaveRegion();
    int slot = -1;
    for (int i = 0; i < m_numPolygons; ++i) {
        if (m_polygons[i].get() == polygon) slot = i;
    }
    if (slot < 0) return nullptr;
    // The list holds plain pointers, so an entry left behind would dangle once the polygon is
    // destroyed.
    for (int i = 0; i < m_numHighlightedPolygons; ++i) {
        if (m_highlightedPolygons[i] == polygon) {
            RemoveHighlightEntry(i);
            break;
        }
    }
    std::unique_ptr<Polygon_c> released = std::move(m_polygons[slot]);
    // The loop runs one slot past the last counted polygon, so the spare polygon moves down too
    // and still sits at the new count. With 4 polygons and slot 1 removed, slots 2, 3 and 4 move
    // to 1, 2 and 3, and the count becomes 3.
    for (int i = slot; i < m_numPolygons; ++i) m_polygons[i] = std::move(m_polygons[i + 1]);
    --m_numPolygons;
    // The entry is blanked, not removed, because its position is the engine's number. If the
    // second of three goes, the third must still be found under number 3.
    for (int k = 0; k < m_enginePolygons.GetCount(); ++k) {
        if (m_enginePolygons[k] == polygon) m_enginePolygons[k] = nullptr;
    }
    return released;
}

void PolygonContainer_c::DeletePolygon(Polygon_c* polygon) {
    // The returned owner is not kept, so it destroys the polygon at the end of this statement.
    ReleasePolygon(polygon);
}

void PolygonContainer_c::DeleteAllPolygons() {
    // This has to come first, since it calls ToggleSelected on each highlighted polygon and they
    // must still exist.
    ClearPolygonHighlight();
    m_enginePolygons.RemoveAll();
    // The polygons are moved out and the count is zero before the first destructor runs, so
    // anything that asks this class for polygons meanwhile finds none. They are then destroyed
    // from last to first.
    std::vector<std::unique_ptr<Polygon_c>> deleted = TakeAllPolygons();
    while (!deleted.empty()) deleted.pop_back();
    m_boundingPolygon.reset();
}

// Walks all slots and not just the counted ones, so the spare polygon is taken too. The highlight
// list and the engine record keep their pointers; both callers here clear them themselves.
std::vector<std::unique_ptr<Polygon_c>> PolygonContainer_c::TakeAllPolygons() {
    std::vector<std::unique_ptr<Polygon_c>> taken;
    for (int i = 0; i < kPolygonSlots; ++i) {
        if (m_polygons[i] != nullptr) taken.push_back(std::move(m_polygons[i]));
    }
    m_numPolygons = 0;
    return taken;
}

// Entry 0 is taken each time because the deletion removes it from the list and moves the rest
// down. The loop ends because each highlighted polygon is also one of the array's.
void PolygonContainer_c::DeleteHighlightedPolygons() {
    while (m_numHighlightedPolygons > 0) DeletePolygon(m_highlightedPolygons[0]);
}

// Takes an object of any family and compares addresses only. A result of 1 means that the object
// was one of the polygons and is now destroyed, so the caller must not use its pointer again; 0
// means that nothing was done.
int PolygonContainer_c::DeletePolygonHook(AEMObject_c* object) {
    for (int i = 0; i < m_numPolygons; ++i) {
        if (m_polygons[i].get() == object) {
            DeletePolygon(m_polygons[i].get());
            return 1;
        }
    }
    return 0;
}

bool PolygonContainer_c::HasNonArelPolygons() const {
    for (int i = 0; i < m_numPolygons; ++i) {
        if (!m_polygons[i]->IsAREL()) return true;
    }
    return false;
}

// WriteSelectedPolygons asks this first, so that a selection of AREL polygons alone does not
// produce a "polygon" block with nothing in it.
bool PolygonContainer_c::HasSelectedNonArelPolygons() const {
    for (int i = 0; i < m_numPolygons; ++i) {
        if (!m_polygons[i]->IsAREL() && m_polygons[i]->IsSelected() != 0) return true;
    }
    return false;
}

int PolygonContainer_c::NumArelPolygons() const {
    int arels = 0;
    for (int i = 0; i < m_numPolygons; ++i) arels += m_polygons[i]->IsAREL() ? 1 : 0;
    return arels;
}

// Engine exchange.

int PolygonContainer_c::EnginePolygonNumber(const Polygon_c* polygon) const {
    // Engine numbers start at 1, so entry k holds number k + 1. The result 0 means that the engine
    // has no number for the polygon, as for an AREL polygon or one it refused.
    for (int k = 0; k < m_enginePolygons.GetCount(); ++k) {
        if (m_enginePolygons.At(k) == polygon) return k + 1;
    }
    return 0;
}

// The reverse of EnginePolygonNumber. Null is returned for a number out of range and also for one
// whose polygon has since been removed or was not taken at the read-back, so callers have to test
// for it.
Polygon_c* PolygonContainer_c::PolygonOfEngineNumber(int number) const {
    return number >= 1 && number <= m_enginePolygons.GetCount() ? m_enginePolygons.At(number - 1)
                                                                : nullptr;
}

// Replaces the engine's polygons by those of the array, provided the model's settings report a
// change. True means that a push was made, even if the engine refused some of the polygons.
bool PolygonContainer_c::PutPolygons() {
    ModelValues* values = m_host.GetValues();
    if (values == nullptr || values->BnChanged() == 0) return false;
    ENGNsoreset();
    ENGNbnclear();
    m_enginePolygons.RemoveAll();
    // The record holds what the engine took: a polygon it refuses gets no number, so that the
    // numbers of the polygons after it stay those of the engine.
    for (int i = 0; i < m_numPolygons; ++i) {
        Polygon_c* polygon = m_polygons[i].get();
        if (polygon->IsAREL()) continue;
        // Acceptance is judged by the engine's own count: a polygon was taken if the count has
        // grown across PutInZYFON. The AREL polygons skipped above get no number, so array index
        // and engine number can differ.
        const int before = ENGNbncountpolygons();
        // Set up before the push, so that the engine's lines about this polygon can be added to
        // the message if it is refused.
        const EngineAnswer answer(&m_host);
        polygon->PutInZYFON();
        if (ENGNbncountpolygons() > before) {
            m_enginePolygons.Add(polygon);
        } else {
            std::string text = std::string("The polygon '") + polygon->GetKey() +
                               "' was not accepted by the engine.";
            for (const std::string& line : answer.Lines()) text += "\n" + line;
            polygonMessage(text);
        }
    }
    ENGNbnrecompute();
    // The engine routine takes the address of its flag, hence the variable. With the flag off
    // PolygonsFromZYFON returns at once, so the polygons just pushed are not read back over the
    // array they came from.
    int off = 0;
    ENGNbnsetsync(&off);
    values->ClearChanged(kind::kPolygon);
    return true;
}

// Rebuilds the array from the engine when its sync flag is set. The old polygons are destroyed and
// new objects take their place, so pointers to polygons kept from before the call are no longer
// valid.
void PolygonContainer_c::PolygonsFromZYFON() {
    if (!ENGNbngetsync()) return;
    const int n = ENGNbncountpolygons();
    // Must come before the old polygons are destroyed, since it still calls each highlighted one.
    ClearPolygonHighlight();
    // The polygon the new-polygon tool is drawing survives the read-back.
    std::unique_ptr<Polygon_c> spare = std::move(m_polygons[m_numPolygons]);
    // The polygons go with their elements once the part no longer counts them.
    for (std::unique_ptr<Polygon_c>& deleted : TakeAllPolygons()) deleted.reset();
    m_enginePolygons.RemoveAll();
    // Here k is the engine's number and m_numPolygons the slot to fill, and they part when a
    // polygon is skipped. Each round adds one record entry, null for a skipped polygon. If the
    // second of three has no key yet, the array holds the first and third in slots 0 and 1, and
    // the record holds first, null, third.
    for (int k = 1; k <= n && m_numPolygons < kMaxPolygons; ++k) {
        AllocatePolygons(m_numPolygons, m_numPolygons);
        Polygon_c* polygon = m_polygons[m_numPolygons].get();
        polygon->FromZYFON(k);
        // The engine counts the polygon whose nodes its POLYGON menu is still taking, which gets
        // its key only with its last node: the read-back after that node takes it.
        if (polygon->GetKey()[0] == '\0') {
            m_enginePolygons.Add(nullptr);
            m_polygons[m_numPolygons].reset();
            continue;
        }
        // The polygon is not counted yet, so its key is compared with those read before it. The
        // count goes up only when the key could be kept or repaired.
        if (FixDuplicatePolygonKey(polygon)) {
            m_enginePolygons.Add(polygon);
            ++m_numPolygons;
            continue;
        }
        polygonMessage("Error! Unfixable duplicate polygon key. Polygon deleted.");
        m_enginePolygons.Add(nullptr);
        m_polygons[m_numPolygons].reset();
    }
    // The spare polygon returns to the slot just past the new last polygon, where
    // CountSparePolygon and DiscardSparePolygon look for it. If there was none, the slot becomes
    // null.
    m_polygons[m_numPolygons] = std::move(spare);
}

int PolygonContainer_c::DrawPolygons() {
    for (int i = 0; i < m_numPolygons; ++i) m_polygons[i]->DrawWithStatusPen();
    return m_numPolygons;
}

// The script block.

void PolygonContainer_c::WritePolygons(std::FILE* file) {
    // Without this test a model with nothing but AREL polygons would get an opening and a closing
    // line with no polygon between them.
    if (!HasNonArelPolygons()) return;
    std::fprintf(file, "polygon\n");
    for (int i = 0; i < m_numPolygons; ++i) {
        if (m_polygons[i]->IsAREL()) continue;
        m_polygons[i]->WriteInput(file);
        m_host.NoteWritten(ReportLine::Polygons);
    }
    std::fprintf(file, "  return\n");
}

// One group of area elements: the layer line, the side line, then per carrying polygon in list
// order its key, the keyword of its elements and its elements. A polygon's elements may have
// another display name than another polygon's (a given VAREL alone on its polygon is a constant
// one): each polygon's name and keyword are those of its first listed element. The engine keeps
// the elements of "AREL" polygons elsewhere, so those polygons get no group of their own here.
namespace {

// Whether a listed element goes into the group of a level: it lies there, the engine took it, and
// its polygon is one the script has (not an "AREL" polygon).
bool isInGroup(const ErrorSet& errorSet, const PolyElement_c* element, int layer, int side) {
    const Polygon_c* polygon = element->GetPolygon();
    // The null test has to stand before IsAREL, as an element may have no polygon.
    return element->GetLayer() == layer && element->IsTop() == side && polygon != nullptr &&
           !polygon->IsAREL() && !errorSet.IsRefusedByEngine(element);
}

}  // namespace

// Writes the frame around one level's group: the keyword, the head, the elements and the closing
// "return". The level is tested first, so a level without a matching element leaves no trace in
// the file.
void PolygonContainer_c::WriteElementBlock(std::FILE* file, std::string_view keyword,
                                           std::string_view head, ReportLine line, int layer,
                                           int side, const std::vector<PolyElement_c*>& listed,
                                           bool selectedOnly) {
    if (std::none_of(listed.begin(), listed.end(),
                     [&](const PolyElement_c* e) { return isInGroup(m_host, e, layer, side); })) {
        return;
    }
    // A string_view need not end in a null character, so the lengths are passed along. No line end
    // follows the head, so a head that is not empty has to bring its own.
    std::fprintf(file, "%.*s\n%.*s", static_cast<int>(keyword.size()), keyword.data(),
                 static_cast<int>(head.size()), head.data());
    // The elements are written while the arguments of this call are evaluated, which puts them in
    // the file before the "return" line below. The number written goes to the report.
    m_host.NoteWritten(
        line, WriteElementsByPolygon(file, layer, side, listed.data(),
                                     static_cast<int>(listed.size()), selectedOnly ? 1 : 0));
    std::fprintf(file, "  return\n");
}

// Works in two passes: the first finds the leading element of each polygon, the second walks the
// polygons and writes. Returns the number of elements written, which is 0, with no output, when
// none belongs to the level.
int PolygonContainer_c::WriteElementsByPolygon(std::FILE* file, int layer, int side,
                                               PolyElement_c* const* objects, int count,
                                               int selectedOnly) {
    const PolyElement_c* first = nullptr;
    std::unordered_map<const Polygon_c*, const PolyElement_c*> firstOfPolygon;
    for (int i = 0; i < count; ++i) {
        const PolyElement_c* element = objects[i];
        if (!isInGroup(m_host, element, layer, side)) continue;
        if (first == nullptr) first = element;
        // An entry that exists is left alone by emplace, so the first listed element of a polygon
        // stays. For A on P2, B on P1 and C on P2 the map holds A for P2 and B for P1.
        firstOfPolygon.emplace(element->GetPolygon(), element);
    }
    if (first == nullptr) return 0;
    std::fprintf(file, "  layer %d\n", layer);
    // The side line is written once for the group and taken from its first element; an empty name
    // gives no line.
    const std::string sideName = first->GetSideName(side);
    if (!sideName.empty()) std::fprintf(file, "  %s\n", sideName.c_str());
    int written = 0;
    // The array is walked instead of the map because an unordered map has no dependable order, and
    // the script would then vary for the same model.
    for (int p = 0; p < m_numPolygons; ++p) {
        Polygon_c* polygon = m_polygons[p].get();
        const auto carried = firstOfPolygon.find(polygon);
        if (carried == firstOfPolygon.end()) continue;
        const char* kindName = carried->second->GetName();
        const char* keyword = carried->second->GetKeyword();
        std::fprintf(file, "  polygon %s\n", polygon->GetKey());
        if (keyword[0] != '\0') std::fprintf(file, "  %s\n", keyword);
        written += selectedOnly != 0
                       ? polygon->WriteSelectedElementsInput(file, kindName, layer, side)
                       : polygon->WriteElementsInput(file, kindName, layer, side);
    }
    return written;
}

void PolygonContainer_c::WriteSelectedPolygons(std::FILE* file) {
    if (!HasSelectedNonArelPolygons()) return;
    std::fprintf(file, "polygon\n");
    for (int i = 0; i < m_numPolygons; ++i) {
        if (!m_polygons[i]->IsAREL() && m_polygons[i]->IsSelected() != 0) {
            m_polygons[i]->WriteInput(file);
            m_host.NoteWritten(ReportLine::Polygons);
        }
    }
    std::fprintf(file, "  return\n");
}

// The polygons are one block for the whole model, so the block and layer arguments play no part.
void PolygonContainer_c::WritePolygonBlock(std::FILE* file, ScriptBlock, int, bool selectedOnly) {
    if (selectedOnly) {
        WriteSelectedPolygons(file);
    } else {
        WritePolygons(file);
    }
}

int PolygonContainer_c::CountPolygonsHook(ReportLine line, bool selectedOnly) {
    if (line != ReportLine::Polygons) return 0;
    if (!selectedOnly) return m_numPolygons - NumArelPolygons();
    // Counts through the highlight list, while WriteSelectedPolygons asks each polygon whether it
    // is selected. The two agree as long as each change to the list comes with a matching
    // ToggleSelected, as in HighlightPolygonAt and ClearPolygonHighlight.
    int selected = 0;
    for (int i = 0; i < m_numHighlightedPolygons; ++i) {
        selected += m_highlightedPolygons[i]->IsAREL() ? 0 : 1;
    }
    return selected;
}

// Keys.

bool PolygonContainer_c::IsPolygonKeyUnique(const char* key) const {
    const std::string upper = polygonKeyUpperCased(key);
    for (int i = 0; i < m_numPolygons; ++i) {
        // Source and line as this check's reports have always named them, wherever it sits now.
        Check(m_polygons[i] != nullptr, "poly[i] != nullptr", "IsPolygonKeyUnique", "PolygonArray",
              357);
        if (upper == m_polygons[i]->GetKey()) return false;
    }
    return true;
}

std::string PolygonContainer_c::MakeUniquePolygonKey() {
    // Candidates are judged as the key stores them, cut to its length.
    auto stored = [](const std::string& candidate) { return candidate.substr(0, kKeyLength); };
    // With 3 polygons the candidates are "polygon_#3", "polygon_#3-1", "polygon_#3-1-1" and so on.
    // The number is only a starting guess, since earlier deletions may have left that key in use.
    std::string key = "polygon_#" + std::to_string(m_numPolygons);
    for (int suffixes = 0; suffixes <= kUniqueKeySuffixes; ++suffixes) {
        if (IsPolygonKeyUnique(stored(key).c_str())) return stored(key);
        const std::string tried = stored(key);
        key += "-1";
        // Once a candidate fills the whole key length, a longer one is cut back to the same text,
        // so further suffixes would repeat a key already found taken.
        if (stored(key) == tried) break;
    }
    // Keys typed to take every one of those: the next free number serves. There are fewer
    // polygons than numbers to try, so one is free, and each fits the key.
    for (int n = m_numPolygons + 1;; ++n) {
        const std::string numbered = stored("polygon_#" + std::to_string(n));
        if (IsPolygonKeyUnique(numbered.c_str())) return numbered;
    }
}

// The rules are tried in order and the first one broken gives the reason. A null polygon stands
// for one that does not exist yet, which skips the questions about converting to or from AREL. The
// message box appears only when showMessage is 1; the text goes to message, if given, on failure
// alone.
bool PolygonContainer_c::ValidatePolygonKey(const char* key, const Polygon_c* polygon,
                                            int showMessage, std::string* message) {
    const std::string upper = polygonKeyUpperCased(key);
    std::string reason;
    std::string conversion;
    if (upper.empty()) {
        reason = "No polygon key has been entered.";
    } else if (std::isdigit(static_cast<unsigned char>(upper[0])) != 0 || upper[0] == '+' ||
               upper[0] == '-' || upper[0] == '.') {
        reason = kPolygonNumericFirst;
    } else if (upper.find(' ') != std::string::npos) {
        reason = kPolygonBlankInKey;
    } else if (upper.find_first_of("=(*)") != std::string::npos) {
        reason = kPolygonKeyCharacters;
    } else if (upper == kPolygonArelKey) {
        // There is no duplicate test on this branch, so any number of polygons may share the AREL
        // key.
        if (polygon != nullptr && !polygon->CanConvertToAREL(&conversion)) {
            reason = std::string("Polygon may not have the key '") + kPolygonArelKey + "'. " +
                     conversion;
        }
    } else if (polygon != nullptr && !polygon->CanConvertFromAREL(&conversion)) {
        // This branch catches a polygon that has to remain AREL, before its new key is compared
        // with the others.
        reason = std::string("Polygon may not have a key other than '") + kPolygonArelKey + "'. " +
                 conversion;
    } else {
        for (int i = 0; i < m_numPolygons; ++i) {
            // The polygon itself is passed over, so confirming a key it already has is not
            // reported as a duplicate.
            if (m_polygons[i] != nullptr && m_polygons[i].get() != polygon &&
                upper == m_polygons[i]->GetKey()) {
                reason = kPolygonDuplicateKey;
                break;
            }
        }
    }
    if (reason.empty()) return true;
    if (showMessage == 1) polygonMessage(reason);
    if (message != nullptr) *message = reason;
    return false;
}

// Changes the key one character at a time and validates it again after each change, until it
// passes or the attempts run out. Returns false when no acceptable key was found; the polygon then
// keeps its last altered key, and PolygonsFromZYFON drops it.
bool PolygonContainer_c::FixDuplicatePolygonKey(Polygon_c* polygon) {
    const std::string original = polygon->GetKey();
    for (int attempt = 1;; ++attempt) {
        std::string reason;
        const bool valid = ValidatePolygonKey(polygon->GetKey(), polygon, 0, &reason);
        // A key that breaks a rule on its characters stays as the engine took it: writing "_"
        // into it could only mangle it. Duplicates and AREL keys the polygon cannot carry are
        // repaired.
        if (valid || reason == kPolygonNumericFirst || reason == kPolygonBlankInKey ||
            reason == kPolygonKeyCharacters) {
            if (original != polygon->GetKey()) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "The polygon key '%s' was a duplicate; it was changed to '%s'",
                              original.c_str(), polygon->GetKey());
                polygonMessage(text);
            }
            return true;
        }
        if (attempt > kKeyLength) return false;
        std::string key = polygon->GetKey();
        if (static_cast<int>(key.size()) < kKeyLength) {
            key += "_";
        } else {
            // A full key is overwritten from its last character but one towards the front. If
            // kKeyLength were 16, attempt 1 would write at position 14 and attempt 15 at position
            // 0, and attempt 16 would give up. Attempts spent on appending count too, so after two
            // of them the first position written would be 12.
            const int position = kKeyLength - 1 - attempt;
            if (position < 0) return false;
            key[static_cast<std::size_t>(position)] = '_';
        }
        polygon->SetKey(key.c_str());
    }
}

// Highlight and attachment.

void PolygonContainer_c::ClearPolygonHighlight() {
    for (int i = 0; i < m_numHighlightedPolygons; ++i) {
        // ToggleSelected flips the state, so this clears the selection only because each polygon
        // on the list is a selected one. An entry whose polygon was not selected would become
        // selected here.
        m_highlightedPolygons[i]->ToggleSelected();
        m_highlightedPolygons[i] = nullptr;
    }
    m_numHighlightedPolygons = 0;
}

void PolygonContainer_c::SelectHighlightedPolygonContents() {
    for (int i = 0; i < m_numHighlightedPolygons; ++i) {
        m_highlightedPolygons[i]->SelectAttachedElements();
    }
}

int PolygonContainer_c::DrawHighlightedPolygonShapes() {
    for (int i = 0; i < m_numHighlightedPolygons; ++i) m_highlightedPolygons[i]->DrawShape();
    return m_numHighlightedPolygons;
}

// Puts the shapes between the canvas's begin and end calls; DrawHighlightedPolygonShapes leaves
// that pair to its caller. A canvas has to exist, so the view must be open.
int PolygonContainer_c::DrawHighlightedPolygons() {
    Canvas* canvas = m_host.GetCanvas();
    canvas->BeginObjectDraw();
    DrawHighlightedPolygonShapes();
    canvas->EndObjectDraw();
    return m_numHighlightedPolygons;
}

// Steps the highlight through the polygons that overlap at the point. With A, B and C there and
// none selected, repeated clicks give A, B, C, none and then A again. If two of them are selected
// the third joins them, and if all are, all are cleared. Highlighted polygons elsewhere are left
// as they are.
void PolygonContainer_c::HighlightPolygonAt(std::complex<double> point) {
    InfArray<Polygon_c*> candidates(100, nullptr);
    int selected = 0;
    int lastSelected = -1;
    for (int i = 0; i < m_numPolygons; ++i) {
        if (!m_polygons[i]->IsPointInside(point)) continue;
        if (m_polygons[i]->IsSelected() != 0) {
            ++selected;
            // Taken before the Add below, so the count is the index this polygon is about to get.
            lastSelected = candidates.GetCount();
        }
        candidates.Add(m_polygons[i].get());
    }
    const int count = candidates.GetCount();
    if (count == 0) return;
    // Gives -1 for a polygon that is selected but not on the list, which is why the callers test
    // the entry before they use it.
    auto entryOf = [this](const Polygon_c* polygon) {
        for (int i = 0; i < m_numHighlightedPolygons; ++i) {
            if (m_highlightedPolygons[i] == polygon) return i;
        }
        return -1;
    };
    // The state changes first and the drawing follows, so that the map shows the new state.
    auto toggle = [](Polygon_c* polygon) {
        polygon->ToggleSelected();
        polygon->DrawStatus();
    };
    auto append = [&](Polygon_c* polygon) {
        m_highlightedPolygons[m_numHighlightedPolygons++] = polygon;
        toggle(polygon);
    };
    if (selected == 0) {
        append(candidates[0]);
    } else if (selected == 1) {
        Polygon_c* current = candidates[lastSelected];
        toggle(current);
        const int entry = entryOf(current);
        // The last candidate has no successor, so the step from it leads to none of them being
        // highlighted.
        if (lastSelected == count - 1) {
            if (entry >= 0) RemoveHighlightEntry(entry);
        } else {
            Polygon_c* next = candidates[lastSelected + 1];
            toggle(next);
            if (entry >= 0) {
                // The next polygon takes over the entry of the current one, which keeps the list's
                // length and the place of its other entries.
                m_highlightedPolygons[entry] = next;
            } else {
                m_highlightedPolygons[m_numHighlightedPolygons++] = next;
            }
        }
    } else if (selected < count) {
        for (int i = 0; i < count; ++i) {
            if (candidates[i]->IsSelected() == 0) {
                append(candidates[i]);
                break;
            }
        }
    } else {
        for (int i = 0; i < count; ++i) {
            toggle(candidates[i]);
            const int entry = entryOf(candidates[i]);
            if (entry >= 0) RemoveHighlightEntry(entry);
        }
    }
    DrawHighlightedPolygons();
}

// Chooses by what lies under the point first and by the highlight second. The counts are gathered
// for three sorts of polygon: plain ones, unfinished AREL ones and finished AREL ones. On failure
// the output is null and the result false; showMessages decides only whether the user is told why.
bool PolygonContainer_c::FindPolygonForNewElement(Polygon_c** out, std::complex<double> point,
                                                  int mustBeInside, int showMessages) {
    *out = nullptr;
    auto refuse = [showMessages](const char* text) {
        if (showMessages != 0) polygonMessage(text);
        return false;
    };
    const char* const arelRefusal = "Multiple elements cannot be added to AREL polygons.";
    Polygon_c* plain = nullptr;
    Polygon_c* unfinished = nullptr;
    Polygon_c* arel = nullptr;
    int plainCount = 0;
    int unfinishedCount = 0;
    int arelCount = 0;
    for (int i = 0; i < m_numPolygons; ++i) {
        Polygon_c* polygon = m_polygons[i].get();
        if (!polygon->IsPointInside(point)) continue;
        if (!polygon->IsAREL()) {
            plain = polygon;
            ++plainCount;
        } else if (polygon->IsUnfinishedArel()) {
            unfinished = polygon;
            ++unfinishedCount;
        } else if (arel == nullptr) {
            // The first finished AREL polygon is the yardstick: others with the same nodes do not
            // raise the count, as they cover the same area. Three of them, two on the same nodes
            // as the first found, give 1; with just one on those nodes the count is 2.
            arel = polygon;
            ++arelCount;
        } else if (!polygon->HasSameNodes(arel)) {
            ++arelCount;
        }
    }
    if (plainCount == 1 && unfinishedCount == 0 && arelCount == 0) {
        // A single plain polygon is taken at once if the element must lie inside or if nothing is
        // highlighted. Otherwise the user's highlight outranks the polygon under the point, and
        // the choice is made further down.
        if (mustBeInside != 0 || m_numHighlightedPolygons == 0) {
            *out = plain;
            return true;
        }
        plainCount = 0;
    } else if (plainCount == 0 && unfinishedCount == 1 &&
               (arelCount == 0 || (arelCount == 1 && unfinished->HasSameNodes(arel)))) {
        *out = unfinished;
        // A finished AREL polygon on the same nodes does not stand in the way: the unfinished one
        // is the one that can still take an element.
        return true;
    } else if (plainCount == 0 && unfinishedCount == 0 && arelCount == 1) {
        return refuse(arelRefusal);
    }
    if (m_numHighlightedPolygons == 0) {
        if (plainCount > 1) {
            return refuse(
                "More than one polygon was found. Please select (highlight) a single "
                "polygon (click with the right mouse button).");
        }
        if (plainCount == 0 && mustBeInside == 0) {
            return refuse(
                "Mouse click was not inside a polygon. Please either click inside a "
                "polygon or select (highlight) a polygon (click with the right mouse "
                "button) to associate it with this point.");
        }
        if (plainCount == 0) return refuse("Element must be added inside a polygon.");
        return false;
    }
    if (m_numHighlightedPolygons > 1) {
        return refuse(
            "Multiple polygons are currently selected (highlighted). Please select only "
            "one polygon to add elements.");
    }
    // With exactly one highlighted polygon the overlap under the point no longer matters. If two
    // plain polygons lie there and one is highlighted, that one is used. Unless the element must
    // be inside, the point may even lie outside it.
    Polygon_c* highlighted = m_highlightedPolygons[0];
    // A plain polygon accepts further elements, while an AREL polygon accepts one only as long as
    // it is unfinished.
    const bool takes = !highlighted->IsAREL() || highlighted->IsUnfinishedArel();
    if (mustBeInside != 0 && !highlighted->IsPointInside(point)) {
        return refuse("Element must be added inside the selected (highlighted) polygon.");
    }
    if (!takes) return refuse(arelRefusal);
    *out = highlighted;
    return true;
}

// Runs one pass over either the highlighted or all counted polygons, testing nodes or sides. The
// spare polygon is not included, so a polygon being drawn does not catch its own points here.
int PolygonContainer_c::SnapToPolygons(SnapPass pass, std::complex<double>* point,
                                       double tolerance) {
    const bool highlighted =
        pass == SnapPass::HighlightedNodes || pass == SnapPass::HighlightedSides;
    const bool nodes = pass == SnapPass::HighlightedNodes || pass == SnapPass::Nodes;
    const int count = highlighted ? m_numHighlightedPolygons : m_numPolygons;
    int caught = 0;
    // The loop does not stop at the first catch. The same point is handed on, so a later polygon
    // starts from wherever an earlier one has moved it.
    for (int i = 0; i < count; ++i) {
        const Polygon_c* polygon = highlighted ? m_highlightedPolygons[i] : m_polygons[i].get();
        const bool snapped =
            nodes ? polygon->SnapToNode(point, tolerance) : polygon->SnapToSide(point, tolerance);
        caught |= snapped ? 1 : 0;
    }
    return caught;
}

// The order of the passes is the priority, and the first catch ends the search. A node is
// preferred to a side within each group, but a side of a highlighted polygon comes before a node
// of one that is not.
int PolygonContainer_c::SnapToPolygonGeometry(std::complex<double>* point, double tolerance) {
    for (SnapPass pass : {SnapPass::HighlightedNodes, SnapPass::HighlightedSides, SnapPass::Nodes,
                          SnapPass::Sides}) {
        if (SnapToPolygons(pass, point, tolerance) != 0) return 1;
    }
    // The ends of the elements of the current layer, of the selected ones first.
    if (m_host.SnapTo(SnapPass::SelectedElementEnds, point, tolerance) != 0) return 1;
    return m_host.SnapTo(SnapPass::ElementEnds, point, tolerance);
}

void PolygonContainer_c::ResetPolygonDialog() {
    Polygon_c::RecentreDialog();
}

// Questions the element families ask.

int PolygonContainer_c::HasElementOfKindAt(const char* kindName, std::complex<double> z, int layer,
                                           int isTop) {
    for (int i = 0; i < m_numPolygons; ++i) {
        if (m_polygons[i]->IsPointInside(z) &&
            m_polygons[i]->CountElements(kindName, layer, isTop) > 0) {
            return 1;
        }
    }
    return 0;
}

// Adds up what each polygon reports for each kind, starting from zero. Levels are not merged
// between polygons: two polygons that each report 2 levels give 4.
void PolygonContainer_c::CountLevelsOfKinds(std::span<const char* const> kinds, int* levels,
                                            int* levelSides, int* allSides) const {
    *levels = 0;
    *levelSides = 0;
    *allSides = 0;
    for (int i = 0; i < m_numPolygons; ++i) {
        for (const char* kind : kinds) {
            int l = 0;
            int ls = 0;
            int as = 0;
            m_polygons[i]->CountLevelsForKind(kind, &l, &ls, &as);
            *levels += l;
            *levelSides += ls;
            *allSides += as;
        }
    }
}

// Stops at the first polygon whose nodes do not fit and returns 0. The closing question with a
// null polygon is asked only after all the others have passed, and its answer is then the result.
int PolygonContainer_c::CheckAreaElementPolygonNodes() {
    for (int i = 0; i < m_numPolygons; ++i) {
        if (!m_host.PolygonNodesFit(m_polygons[i].get())) return 0;
    }
    return m_host.PolygonNodesFit(nullptr) ? 1 : 0;
}

// What the ground asks of the polygons.

Polygon_c* PolygonContainer_c::FindPolygonByKey(const std::string& key) const {
    // The key is compared exactly as given, without the upper-casing of the key checks. Where
    // several polygons share a key, as AREL ones may, the first in the array is returned.
    for (int i = 0; i < m_numPolygons; ++i) {
        if (key == m_polygons[i]->GetKey()) return m_polygons[i].get();
    }
    return nullptr;
}

std::string PolygonContainer_c::KeyOf(const Polygon_c* polygon) const {
    return polygon->GetKey();
}

void PolygonContainer_c::DetachAreaElement(Polygon_c* polygon, PolyElement_c* element) {
    polygon->DetachAreaElement(element);
}

AEMObject_c* PolygonContainer_c::AsObject(Polygon_c* polygon) const {
    // The conversion to the base class needs the full definition of Polygon_c, which is included
    // here.
    return polygon;
}

bool PolygonContainer_c::IsPointInside(PolygonBase_c* polygon, std::complex<double> z) const {
    return polygon->IsPointInside(z);
}

bool PolygonContainer_c::IsSegmentInside(PolygonBase_c* polygon, const Segment_c& segment) const {
    return polygon->HoldsSegment(segment);
}

bool PolygonContainer_c::IsSegmentPartlyInside(PolygonBase_c* polygon,
                                               const Segment_c& segment) const {
    return polygon->HoldsSegmentPartly(segment);
}

// The bounding polygon.

void PolygonContainer_c::ReadBoundingPolygon(const std::complex<double>* points, int count,
                                             const int* key, int keyLength, int) {
    // Done before the count is looked at, so an empty answer from the engine also removes the old
    // bounding polygon.
    DeleteBoundingPolygon();
    if (count <= 0) return;
    std::complex<double> nodes[kMaxPolygonNodes];
    int taken = 0;
    for (int j = 0; j < count && taken < kMaxPolygonNodes; ++j) {
        // The even entries are nodes and the odd ones their images, which are dropped because
        // ImagePoint can compute them again. From 6 points, entries 0, 2 and 4 are kept. Nodes
        // beyond kMaxPolygonNodes are left out, which keeps the local array within bounds.
        if (std::fmod(double(j), 2.0) < 0.1) nodes[taken++] = points[j];
    }
    m_boundingPolygon.reset(new (std::nothrow) BoundingPolygon_c(nodes, taken, key, keyLength));
    if (m_boundingPolygon == nullptr) {
        eDumpModelAndStop("No memory available to complete action.");
    }
    m_boundingPolygon->SetHost(&m_host);
}

void PolygonContainer_c::GetBoundingPolygonData(std::complex<double>* points, int* count, int* key,
                                                int* keyLength, int* flag) const {
    // Without a bounding polygon the caller gets two zero counts, and its point and key arrays are
    // not written to. The flag is 0 either way.
    if (m_boundingPolygon != nullptr) {
        m_boundingPolygon->GetEngineData(points, count, key, keyLength);
    } else {
        *count = 0;
        *keyLength = 0;
    }
    *flag = 0;
}

void PolygonContainer_c::DrawBoundingPolygon() {
    if (m_boundingPolygon != nullptr) m_boundingPolygon->DrawWithStatusPen();
}

void PolygonContainer_c::DeleteBoundingPolygon() {
    m_boundingPolygon.reset();
}

void PolygonContainer_c::WriteBoundingPolygonBlock(std::FILE* file, ScriptBlock, int, bool) {
    if (m_boundingPolygon != nullptr) m_boundingPolygon->WriteInput(file);
}

// The block is written once and not per layer, which is why WritePolygonBlock can ignore its
// layer. It also belongs to scripts of the selection, where the selectedOnly argument matters.
constexpr ScriptRow kPolygonScript[] = {
    {.block = ScriptBlock::Polygons, .perLayer = false, .inSelected = true},
};

// Both texts need the number first and the file name second, to match the order of their %d and
// %s.
constexpr ReportRow kPolygonReport[] = {
    {.line = ReportLine::Polygons,
     .all = "Wrote %d polygons to the file '%s'",
     .selected = "Wrote %d polygons to the file '%s'"},
};

// The table through which the model container reaches the polygons; kNoHook stands where this
// family has nothing to do. The marker names the sync flag that PutPolygons switches off and
// PolygonsFromZYFON tests, so the three have to name the same routines. constinit makes the table
// a compile-time constant, ready before any dynamic initialisation runs.
constinit const ContainerFamily kPolygonContainerFamily{
    .id = FamilyId::Polygons,
    .markers = {kMarker<ENGNbngetsync, ENGNbnsetsync>},
    .readBackWith = {},
    .alsoMarks = {FamilyId::Varels, FamilyId::Aquitards, FamilyId::Aquifers, FamilyId::Doublets,
                  FamilyId::WellAreas},
    .script = kPolygonScript,
    .report = kPolygonReport,
    .check = kNoHook,
    .put = hook<&PolygonContainer_c::PutPolygons>,
    .pull = hook<&PolygonContainer_c::PolygonsFromZYFON>,
    .collect = kNoHook,
    .draw = hook<&PolygonContainer_c::DrawPolygonsHook>,
    .drawSelected = hook<&PolygonContainer_c::DrawSelectedPolygonsHook>,
    .clearSelection = hook<&PolygonContainer_c::ClearPolygonHighlight>,
    .deleteSelected = hook<&PolygonContainer_c::DeleteHighlightedPolygons>,
    .holdsSelected = hook<&PolygonContainer_c::HoldsHighlightedPolygons>,
    .selectContents = hook<&PolygonContainer_c::SelectHighlightedPolygonContents>,
    .deleteElement = hook<&PolygonContainer_c::DeletePolygonHook>,
    .selectElement = kNoHook,
    .write = hook<&PolygonContainer_c::WritePolygonBlock>,
    .count = hook<&PolygonContainer_c::CountPolygonsHook>,
    .snap = hook<&PolygonContainer_c::SnapToPolygons>,
    .resetDialogs = hook<&PolygonContainer_c::ResetPolygonDialog>,
    .leftOut = kNoHook,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

// Not part of a script of the selection, since the bounding polygon cannot be highlighted.
constexpr ScriptRow kBoundingPolygonScript[] = {
    {.block = ScriptBlock::BoundingPolygon, .perLayer = false, .inSelected = false},
};

// Only drawing and writing are hooked up. There is no put or pull here because the data passes
// through ReadBoundingPolygon and GetBoundingPolygonData instead, and without a snap or selection
// hook the polygon is no target for the mouse through this table.
constinit const ContainerFamily kBoundingPolygonContainerFamily{
    .id = FamilyId::BoundingPolygon,
    .markers = {},
    .readBackWith = {},
    .alsoMarks = {},
    .script = kBoundingPolygonScript,
    .report = {},
    .check = kNoHook,
    .put = kNoHook,
    .pull = kNoHook,
    .collect = kNoHook,
    .draw = hook<&PolygonContainer_c::DrawBoundingPolygon>,
    .drawSelected = kNoHook,
    .clearSelection = kNoHook,
    .deleteSelected = kNoHook,
    .holdsSelected = kNoHook,
    .selectContents = kNoHook,
    .deleteElement = kNoHook,
    .selectElement = kNoHook,
    .write = hook<&PolygonContainer_c::WriteBoundingPolygonBlock>,
    .count = kNoHook,
    .snap = kNoHook,
    .resetDialogs = kNoHook,
    .leftOut = kNoHook,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

}  // namespace aem
