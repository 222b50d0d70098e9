// Conversions between engine text (fixed-length, blank-padded characters) and integer strings
// (one 32-bit character code per element), as the bridge passes text to and from the front end.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zyfon {

// Engine text to integer string. `count` holds the capacity of `codes` on entry and the number
// of codes filled on return. A text longer than the capacity is reported once through
// SHOWGUIERROR ("+++ ISTRING < ASTRING IN CONVERTASTRINGTOISTRING +++") and cut to the capacity.
// The blank tail is trimmed: the first blank followed by ten more blanks (or by blanks only, up to
// the end, when fewer than ten remain) ends the text and is its last character sent.
void CONVERTASTRINGTOISTRING(std::string_view text, std::int32_t* codes, std::int32_t& count);

// Integer string to engine text: character i of `text` becomes the lowest byte of codes[i], for
// the first `count` elements; the rest of `text` is left as it was. The caller keeps `count`
// within the text's length.
void CONVERTISTRINGTOASTRING(const std::int32_t* codes, std::span<char> text,
                             const std::int32_t& count);

}  // namespace zyfon
