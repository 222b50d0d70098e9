// Listing a help file (or any text file) on the MESSAGES stream.
#pragma once

#include <cstdint>

namespace zyfon {

// Lists the file named in AFILE line by line on the MESSAGES stream. Mode 1 puts the SWITCH HELP
// prefix in front of the name first; any other mode uses the name as it stands (the FILE
// command). A missing file gives "FILE <name> NOT ON LINE". The file is read on a pool unit,
// which is in use for the listing and given back afterwards.
void lushowhelp(std::int32_t mode);

}  // namespace zyfon
