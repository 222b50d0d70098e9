// Putting a global record back to its fresh state.
#pragma once

namespace zyfon {

// Assigns `record` its default-constructed state. The fresh copy is built once and kept, so a
// reset copies from it instead of building a record-sized temporary on the stack (the records
// of the element families run to hundreds of kilobytes and more).
template <class Record>
void freshRecord(Record& record) {
    static const Record kFresh{};
    record = kFresh;
}

}  // namespace zyfon
