/*
 * Builds script text from a printf-like format and a list of values. formatLine walks the format,
 * copies plain characters and hands each conversion to the next value's Format. ScriptLine runs it
 * once, and a second time with shortest numbers if a line comes out too long; WriteScriptLine
 * sends the result to a file.
 */
#include "gui/model/script_line.h"

#include <algorithm>
#include <cstddef>

namespace aem {

namespace {

// A conversion runs from its % to the first of these letters, so flags, width and precision go
// with it: "%-8.3f" is taken whole.
constexpr std::string_view kConversionLetters = "diouxXeEfFgGaAcs";

}  // namespace

std::string ScriptValue::Format(std::string_view conversion, bool shortest) const {
    switch (m_type) {
        case Type::Number:
            return shortest ? zyfon::shortestScriptNumber(m_number, m_kept)
                            : zyfon::scriptNumber(m_number, conversion, m_kept);
        case Type::Integer: {
            char text[40];
            // The string copy supplies the terminating null that a view into the format lacks.
            std::snprintf(text, sizeof text, std::string(conversion).c_str(), m_integer);
            return text;
        }
        // A text ignores its conversion, so a width or precision given with %s has no effect.
        case Type::Text:
            return m_text;
    }
    return {};
}

namespace {

std::string formatLine(std::string_view format, std::span<const ScriptValue> values,
                       bool shortest) {
    std::string line;
    auto next = values.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            line.push_back(format[i++]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            line.push_back('%');
            i += 2;
            continue;
        }
        const std::size_t end = format.find_first_of(kConversionLetters, i + 1);
        const std::size_t length = (end == std::string_view::npos ? format.size() : end + 1) - i;
        // A conversion with no value left writes nothing, and surplus values are ignored.
        if (next != values.end()) line += (next++)->Format(format.substr(i, length), shortest);
        i += length;
    }
    return line;
}

bool longerThanTheEngineReads(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a newline: find then gives npos, which min turns into the text's
        // size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end - start > static_cast<std::size_t>(zyfon::kScriptLineLength)) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string ScriptLine(std::string_view format, std::initializer_list<ScriptValue> values) {
    return ScriptLine(format, std::span<const ScriptValue>(values.begin(), values.size()));
}

std::string ScriptLine(std::string_view format, std::span<const ScriptValue> values) {
    const std::string line = formatLine(format, values, false);
    // The engine ignores a line's characters past its line length, so the numbers there would
    // not read back: such a line gives every number in its fewest digits.
    return longerThanTheEngineReads(line) ? formatLine(format, values, true) : line;
}

void WriteScriptLine(std::FILE* file, std::string_view format,
                     std::initializer_list<ScriptValue> values) {
    const std::string line = ScriptLine(format, values);
    std::fwrite(line.data(), 1, line.size(), file);
}

}  // namespace aem
