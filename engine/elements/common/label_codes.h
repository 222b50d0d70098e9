// Labels as the front end hands them across: 16 character codes.
#pragma once

#include <cstdint>
#include <span>

#include "engine/command/readers.h"

namespace zyfon {

// The label of 16 front-end character codes, taken from its square brackets.
LabelText labelfromcodes(std::span<const std::int32_t, 16> codes);
// The label's 16 characters as codes.
void labeltocodes(const LabelText& label, std::span<std::int32_t, 16> codes);

}  // namespace zyfon
