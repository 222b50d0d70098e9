// Ranges of the family check menus.
//
// A range is a kind and a first and last position, a position being a place 1..count in the list
// the family keeps per layer and kind (in input order). RANGE sets it and says at once when it
// reaches beyond the list; a listing asked for before any RANGE is refused with a message at the
// menu's next prompt.
//
// A range outlives the menu, while the list it was checked against can change under it: the menu
// is entered again at another layer, elements are added or the model is reset. Listings therefore
// never visit positions beyond the current count of the list (forEach), so a stale range lists
// less, never a slot that holds no element of the list.
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace zyfon {

// "+++YOU MUST SET THE RANGE FIRST+++", asked for by a listing and written at the next prompt.
class RangeNotice {
  public:
    void request() { pending_ = true; }
    void clear() { pending_ = false; }
    // Writes the message on the ERROR stream when it was asked for since the last pass.
    void report();

  private:
    bool pending_ = false;
};

// The list a family keeps of one kind: per layer the number of its elements and their element
// numbers by position. Arrays is the family record's array shapes (SlotArrays).
template <class Arrays>
struct KindList {
    const typename Arrays::template PerLayer<int>* counts;
    const typename Arrays::SlotList* elements;

    int count(int layer) const { return (*counts)[layer]; }
    int at(int layer, int position) const { return (*elements)[layer][position]; }
};

struct CheckRange {
    int kind = 1;   // the family's kind number
    int first = 1;  // first position
    int last = 0;   // last position
    bool set = false;
    RangeNotice notice;

    // A RANGE whose words were read: the kind, first position (at least 1) and last position; a
    // first position beyond count gives the START message (the range lists nothing), else a last
    // one beyond it the END message, each as "...THERE ARE " + count + tail on the ERROR stream.
    // The last position is then lowered to count.
    void assign(int newKind, int newFirst, int newLast, int count, std::string_view tail);

    // RANGE (kind, NR1 [NR2]) of the current line: word 2 matched against kinds ("GIVE HEAD ...
    // $"), words 3 and 4 the positions, then assign with count(kind). A line the matcher flags (no
    // or an unknown kind, a missing or bad number) leaves the whole range as it was.
    void read(std::string_view kinds, const std::function<int(int kind)>& count,
              std::string_view tail);

    // Fitted to the count of the kind in a new layer: a first position beyond it becomes 0, a last
    // one the count, and a range that then names position 0 is no longer set.
    void fit(int count);

    // Whether a listing may go ahead: the range is set; otherwise the notice is asked for.
    bool listable() {
        if (!set) notice.request();
        return set;
    }

    // The last position a listing visits when the list holds count elements.
    int listEnd(int count) const { return last < count ? last : count; }

    // Calls entry(position, element) for the positions of the range that the list of the range's
    // kind (kinds[kind - 1]) holds in the layer.
    template <class Arrays, class Entry>
    void forEach(std::span<const KindList<Arrays>> kinds, int layer, Entry&& entry) const {
        const KindList<Arrays>& list = kinds[static_cast<std::size_t>(kind - 1)];
        const int end = listEnd(list.count(layer));
        for (int i = first; i <= end; ++i) entry(i, list.at(layer, i));
    }
};

// What a range menu's CONTROL hands its family's control report: the layer, the kind and the
// positions the report covers in its windowed mode.
struct ControlWindow {
    int layer = 1;
    int kind = 1;
    int first = 1;
    int last = 0;

    bool holds(int position) const { return position >= first && position <= last; }
};

// The three address checks of a RANGE that keeps what it read: a first position beyond count, a
// last one beyond count, a last one before the first. Each that fails writes its message on the
// ERROR stream at once ("+++START ADDRESS OUT OF RANGE, THERE ARE " + count in width columns +
// tail, the same with END, "+++START ADDRESS " + first + " MUST BE LESS OR EQUAL TO END ADDRESS "
// + last + "+++"). True when all three pass.
bool checkaddresses(int first, int last, int count, int width, std::string_view tail);

// The message a range menu writes at once for CONT without a usable range.
void rangeFirstForCommand();

}  // namespace zyfon
