// The lines of a model file that the window writes, each kind described once: the text that opens
// it (its indent and keyword), its fields in order, each with the printf conversion its block
// gives it, the precision in which the engine keeps it and what the engine takes when a line
// leaves it out, and whether a label ends it. Every writer of the window writes its element lines
// through these descriptions, so that a field is in its line because its kind lists it, and the
// round-trip test walks every kind the families list.
//
// A number is written as zyfon::scriptNumber writes it: in its field's conversion where that
// reads back the value the engine keeps, else in the shortest form that does; a line longer than
// the engine reads gives all its numbers in their shortest forms.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/bridge/numbers.h"

namespace aem {

// What the engine takes for a field that a line leaves out.
enum class LeftOut {
    Refused,  // nothing: without the field the line is refused or reads another field in its place
    Fixed,    // the field's fixed value
    Carried,  // a value its menu carries from line to line: the previous element's, or a setting
};

// One field of a line.
struct LineField {
    std::string_view name = {};        // as the engine's prompt names the value
    std::string_view conversion = {};  // the printf conversion of the line: "%d" for a whole number
    zyfon::KeptAs kept = zyfon::KeptAs::kDouble;
    LeftOut leftOut = LeftOut::Refused;
    double fixed = 0.0;  // the value the engine takes when the line leaves the field out (Fixed)
};

// Whether a label ends the line.
enum class LineLabel {
    None,
    Always,     // the label text, empty for an element without one
    WhenGiven,  // the label and the blank before it only for an element with one
};

inline constexpr std::size_t kMaxLineFields = 8;

// One kind of line.
struct LineKind {
    std::string_view name = {};  // what the line gives, as messages and tests name it
    std::string_view lead = {};  // the text before the first field: the indent, and a keyword
    std::array<LineField, kMaxLineFields> fields{};
    LineLabel label = LineLabel::None;
    std::string_view labelLead = " ";  // the text between the last field and the label
    std::string_view end = {};         // the text between the line's last item and its end

    // The fields the kind uses, the first of its array.
    constexpr std::size_t FieldCount() const {
        std::size_t n = 0;
        while (n < fields.size() && !fields[n].conversion.empty()) ++n;
        return n;
    }
    // The field of the name, found as the program is compiled: a name the kind has not does
    // not compile.
    consteval const LineField& Field(std::string_view fieldName) const {
        for (const LineField& field : fields) {
            if (field.name == fieldName) return field;
        }
        throw "the line kind has no field of that name";
    }
};

// The precisions as the families' line kinds name them.
namespace lines {
inline constexpr zyfon::KeptAs kSingle = zyfon::KeptAs::kSingle;
inline constexpr zyfon::KeptAs kDouble = zyfon::KeptAs::kDouble;
}  // namespace lines

// The line's text with the values in the order of the kind's fields (a whole number where the
// field's conversion is "%d") and the label, where the kind takes one, ended by "\n". There is
// one value for each field (FieldCount); any other number fails the front end's internal check.
std::string LineText(const LineKind& kind, std::span<const double> values,
                     std::string_view label = {});
// Writes that line to the file.
void WriteLine(std::FILE* file, const LineKind& kind, std::initializer_list<double> values,
               std::string_view label = {});
void WriteLine(std::FILE* file, const LineKind& kind, std::span<const double> values,
               std::string_view label = {});

// What sees every line written, with its kind and its values: the round-trip test.
using LineObserver = void (*)(const LineKind& kind, std::span<const double> values);
// Null stops the observation.
void SetLineObserver(LineObserver observer);

}  // namespace aem
