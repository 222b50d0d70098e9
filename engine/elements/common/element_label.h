// Element labels as the point and line families hold them.
#pragma once

#include <array>
#include <string_view>

namespace zyfon {

// A label is kept with its square brackets, blank-padded to 16 characters ("[W1]" + 12 blanks);
// an element without a label holds 16 blanks.
using ElementLabel = std::array<char, 16>;

constexpr ElementLabel blankLabel() {
    ElementLabel label{};
    label.fill(' ');
    return label;
}

// Copies at most 16 characters of text into a blank-padded label.
constexpr ElementLabel makeLabel(std::string_view text) {
    ElementLabel label = blankLabel();
    for (std::size_t i = 0; i < text.size() && i < label.size(); ++i) label[i] = text[i];
    return label;
}

inline std::string_view labelText(const ElementLabel& label) {
    return {label.data(), label.size()};
}

}  // namespace zyfon
