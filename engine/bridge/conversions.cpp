/*
 * Turns engine text into one code per character and back, writing into storage the caller
 * provides.
 */
#include "engine/bridge/conversions.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"

namespace zyfon {

void CONVERTASTRINGTOISTRING(std::string_view text, std::int32_t* codes, std::int32_t& count) {
    const std::int32_t capacity = count;
    count = static_cast<std::int32_t>(text.size());
    if (capacity < count) {
        SHOWGUIERROR(
            FixedText<kBridgeMessageLength>("+++ ISTRING < ASTRING IN CONVERTASTRINGTOISTRING +++")
                .view());
        count = std::max(capacity, 0);
    }
    const std::string_view kept = text.substr(0, static_cast<std::size_t>(count));
    // The end is sought in the cut text, so count can only shrink: "OK" padded to 80 characters
    // gives 3, the letters and one blank.
    if (const std::int32_t end = matchtextend(kept); end > 0) count = end;
    // Going through unsigned char keeps codes above 127 positive where char is signed.
    for (std::int32_t i = 0; i < count; ++i) codes[i] = static_cast<unsigned char>(kept[i]);
}

void CONVERTISTRINGTOASTRING(const std::int32_t* codes, std::span<char> text,
                             const std::int32_t& count) {
    for (std::int32_t i = 0; i < count; ++i) text[i] = static_cast<char>(codes[i] & 0xFF);
}

}  // namespace zyfon
