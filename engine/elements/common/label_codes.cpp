/*
 * Converts labels between 16 integer codes and text; reading goes through the label matcher,
 * writing copies characters directly.
 */
#include "engine/elements/common/label_codes.h"

#include <string>

namespace zyfon {

LabelText labelfromcodes(std::span<const std::int32_t, 16> codes) {
    std::string text(16, ' ');
    for (std::size_t k = 0; k < text.size(); ++k) text[k] = static_cast<char>(codes[k]);
    Logical found = kFalse;
    LabelText label;
    PackedLabel packed{};
    matchlabelstring(text, found, label, packed);
    return label;
}

void labeltocodes(const LabelText& label, std::span<std::int32_t, 16> codes) {
    // The cast keeps codes above 127 positive where char is signed.
    for (std::size_t k = 0; k < 16; ++k) codes[k] = static_cast<unsigned char>(label[k]);
}

}  // namespace zyfon
