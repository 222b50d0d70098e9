#include "gui/model/line_kind.h"

#include <cmath>

#include "gui/widgets/misc.h"

namespace aem {

namespace {

LineObserver s_lineObserver = nullptr;

bool isWholeNumber(std::string_view conversion) {
    return !conversion.empty() && (conversion.back() == 'd' || conversion.back() == 'i');
}

std::string fieldText(const LineField& field, double value, bool shortest) {
    if (isWholeNumber(field.conversion)) {
        char text[40];
        std::snprintf(text, sizeof text, std::string(field.conversion).c_str(),
                      static_cast<int>(std::lround(value)));
        return text;
    }
    return shortest ? zyfon::shortestScriptNumber(value, field.kept)
                    : zyfon::scriptNumber(value, field.conversion, field.kept);
}

std::string lineText(const LineKind& kind, std::span<const double> values, std::string_view label,
                     bool shortest) {
    std::string line(kind.lead);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line.push_back(' ');
        line += fieldText(kind.fields[i], values[i], shortest);
    }
    if (kind.label == LineLabel::Always || (kind.label == LineLabel::WhenGiven && !label.empty())) {
        line.append(kind.labelLead).append(label);
    }
    return line.append(kind.end);
}

}  // namespace

std::string LineText(const LineKind& kind, std::span<const double> values, std::string_view label) {
    // A writer gives a value for each field its kind lists, no more and no fewer: a field added to
    // a kind and not to its writer would otherwise be left out of every line without a word.
    Check(values.size() == kind.FieldCount(), "values.size() == kind.FieldCount()", "LineText",
          __FILE__, __LINE__);
    const std::string line = lineText(kind, values, label, false);
    // The engine ignores a line's characters past its line length, so the numbers there would
    // not read back: such a line gives every number in its fewest digits.
    const bool tooLong = line.size() > static_cast<std::size_t>(zyfon::kScriptLineLength);
    return (tooLong ? lineText(kind, values, label, true) : line) + "\n";
}

void WriteLine(std::FILE* file, const LineKind& kind, std::initializer_list<double> values,
               std::string_view label) {
    WriteLine(file, kind, std::span<const double>(values.begin(), values.size()), label);
}

void WriteLine(std::FILE* file, const LineKind& kind, std::span<const double> values,
               std::string_view label) {
    const std::string line = LineText(kind, values, label);
    std::fwrite(line.data(), 1, line.size(), file);
    if (s_lineObserver != nullptr) s_lineObserver(kind, values);
}

void SetLineObserver(LineObserver observer) {
    s_lineObserver = observer;
}

}  // namespace aem
