// Putting a global record back to its fresh state.
#pragma once

#include <memory>

namespace zyfon {

// Gives `record` its value-initialised state (the state of `Record{}`), built in place: no
// record-sized temporary on the stack and no kept fresh copy (the records of the element families
// run to hundreds of kilobytes and more). References and pointers to the record and its members
// stay valid.
template <class Record>
void freshRecord(Record& record) {
    std::destroy_at(&record);
    std::construct_at(&record);
}

}  // namespace zyfon
