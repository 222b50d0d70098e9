// A line of a model script in the format its block gives, with every number written as
// zyfon::scriptNumber writes it: in the line's own conversion where that reads back to the value
// the engine keeps, else in the shortest form that does. The object writers pass their line's
// format and values here and print no numbers of their own.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/bridge/numbers.h"

namespace aem {

// One value of a script line: a number with the precision the engine keeps it in, an integer
// or a text.
class ScriptValue {
  public:
    enum class Type { Number, Integer, Text };

    ScriptValue(int integer) : m_type(Type::Integer), m_integer(integer) {}
    ScriptValue(const char* text) : m_type(Type::Text), m_text(text) {}
    ScriptValue(const std::string& text) : m_type(Type::Text), m_text(text) {}

    static ScriptValue Number(double value, zyfon::KeptAs kept) { return {value, kept}; }

    // The text of the value under one printf conversion of the line's format, or, for a
    // number, in its fewest digits.
    std::string Format(std::string_view conversion, bool shortest) const;

  private:
    ScriptValue(double value, zyfon::KeptAs kept)
        : m_type(Type::Number), m_number(value), m_kept(kept) {}

    Type m_type;
    double m_number = 0.0;
    zyfon::KeptAs m_kept = zyfon::KeptAs::kDouble;
    int m_integer = 0;
    std::string m_text;
};

// A number the engine's reader keeps in single precision (a float reader or field).
inline ScriptValue Single(double value) {
    return ScriptValue::Number(value, zyfon::KeptAs::kSingle);
}
// A number the engine keeps as read, in double precision.
inline ScriptValue Double(double value) {
    return ScriptValue::Number(value, zyfon::KeptAs::kDouble);
}

// The line `format` (printf conversions: %d for an integer, %s for a text, the floating
// conversions for a number) with the values in order. A line longer than the engine reads gives
// its numbers in their fewest digits instead.
std::string ScriptLine(std::string_view format, std::initializer_list<ScriptValue> values);
// The same for a line whose values are counted at run time.
std::string ScriptLine(std::string_view format, std::span<const ScriptValue> values);

// Writes that line to the file.
void WriteScriptLine(std::FILE* file, std::string_view format,
                     std::initializer_list<ScriptValue> values);

}  // namespace aem
