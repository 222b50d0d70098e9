// Ranges of the family check menus.
//
// A range is a kind and a first and last position, a position being a place 1..count in the list
// the family keeps per layer and kind (in input order). RANGE sets it and says at once when it
// reaches beyond the list; a listing asked for before any RANGE is refused with a message at the
// menu's next prompt.
//
// A range outlives the menu, while the list it was checked against can change under it: the menu
// is entered again at another layer, elements are added or the model is reset. Listings therefore
// never visit positions beyond the current count of the list (listEnd), so a stale range lists
// less, never a slot that holds no element of the list.
#pragma once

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

struct CheckRange {
    int kind = 1;   // the family's kind number
    int first = 1;  // first position
    int last = 0;   // last position
    bool set = false;

    // A RANGE whose words were read: the kind, first position (at least 1) and last position; a
    // first position beyond count gives the START message (the range lists nothing), else a last
    // one beyond it the END message, each as "...THERE ARE " + count + tail on the ERROR stream.
    // The last position is then lowered to count.
    void assign(int newKind, int newFirst, int newLast, int count, std::string_view tail);

    // Fitted to the count of the kind in a new layer: a first position beyond it becomes 0, a last
    // one the count, and a range that then names position 0 is no longer set.
    void fit(int count);

    // The last position a listing visits when the list holds count elements.
    int listEnd(int count) const { return last < count ? last : count; }
};

// The message a range menu writes at once for CONT without a usable range.
void rangeFirstForCommand();

}  // namespace zyfon
