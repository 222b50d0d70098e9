// The string block of the solution file: the string store through its accessors and three
// settings of the module record.
#pragma once

#include <cstdint>

namespace zyfon {

// Mode 41 writes, 73 reads; error 0 on entry, -2 after an abort (the string store then reset).
void stio(int mode, int unit, int& error);

}  // namespace zyfon
