// The well areas' block of the solution file: the settings, every Bessel well of the well areas,
// the per-layer side lists, the kernel tables and series work, and last the side storage. Well
// areas add nothing to the binary layout file.
#pragma once

namespace zyfon {

// mode 41 writes, 73 reads; error stays 0 on success and is -2 after a refusal: an order outside
// 1..25, far-field terms outside 1..50 or a well count outside 0..1000 (three lines each), and a
// side-list length, boundary, polygon, layer or side number outside the record. A refused number
// is not taken over: the record keeps its own value.
void waio(int mode, int unit, int& error);

// The side storage, sized by the polygon side lists and the order and far-field terms of the
// record: a read replaces the storage with one of these sizes; a write transfers the same sizes,
// the stored sides fitted into them (zeros where nothing is stored).
void wastorageio(int unit, int mode, int& error);

}  // namespace zyfon
