// Fixed-length engine text and the character utilities every engine routine uses.
//
// Engine text is a fixed-length, blank-padded character string; routines count positions from 1
// in their comments, as users read columns, while the C++ indexing below is 0-based. Text that
// crosses to the front end is an "integer text": one 32-bit character code per element plus a
// separate count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/types.h"

namespace zyfon {

// A blank-padded text of exactly N characters, blank when constructed.
template <std::size_t N>
class FixedText {
  public:
    static constexpr std::size_t kSize = N;

    constexpr FixedText() { chars_.fill(' '); }
    explicit FixedText(std::string_view text) { assign(text); }

    // Copies the text, cut at N characters, and pads the rest with blanks.
    void assign(std::string_view text) {
        std::size_t n = text.size() < N ? text.size() : N;
        for (std::size_t i = 0; i < n; ++i) chars_[i] = text[i];
        for (std::size_t i = n; i < N; ++i) chars_[i] = ' ';
    }
    void blank() { chars_.fill(' '); }

    char& operator[](std::size_t i) { return chars_[i]; }
    char operator[](std::size_t i) const { return chars_[i]; }

    std::string_view view() const { return {chars_.data(), N}; }
    std::span<char> span() { return {chars_.data(), N}; }
    // The text without its trailing blanks.
    std::string_view trimmed() const {
        std::size_t n = N;
        while (n > 0 && chars_[n - 1] == ' ') --n;
        return {chars_.data(), n};
    }
    std::string str() const { return std::string(trimmed()); }

    bool operator==(const FixedText&) const = default;

  private:
    std::array<char, N> chars_;
};

inline constexpr std::int32_t kLineLength = 80;       // one command or message line
inline constexpr std::int32_t kFileNameLength = 256;  // a file name or free text
using Line = FixedText<kLineLength>;
using FileName = FixedText<kFileNameLength>;

// Character classes and case, by the engine's own alphabet tables (the locale plays no part).
Logical lfmatchletter(char c);   // A-Z or a-z
Logical lfmatchnumchar(char c);  // one of "-+.0123456789"
char matchupchar(char c);        // a-z raised, anything else unchanged
char matchlowchar(char c);       // A-Z lowered, anything else unchanged

// Four characters packed into one integer, character 1 in the lowest byte (element labels are
// stored this way); unpacking returns the same four characters for every character code.
std::int32_t matchpack4(std::string_view four);
std::array<char, 4> matchunpack4(std::int32_t packed);

// Position (1-based) of the last non-blank among the first n characters; 0 when they are all
// blank or n <= 0. matchlentrimb is the same contract under the name some callers use.
std::int32_t matchlentrim(std::int32_t n, std::string_view text);
inline std::int32_t matchlentrimb(std::int32_t n, std::string_view text) {
    return matchlentrim(n, text);
}

// Number of characters before the first blank among the first n; n when there is none.
std::int32_t matchlenword(std::string_view text, std::int32_t n);

// Copies blank-separated word k of the first n characters of text into buffer (which the caller
// has blanked), with its length; found is false (length 0) when the text has fewer words.
void matchgetword(std::int32_t n, std::string_view text, std::int32_t& length,
                  std::span<char> buffer, std::int32_t k, Logical& found);

// Sets the first n characters to blanks; n <= 0 does nothing.
void matchblank(std::int32_t n, std::span<char> text);

// Integer text of the first n characters, no trimming.
void matchtoistring(std::string_view text, std::span<std::int32_t> codes, std::int32_t n);

// End of the content of a blank-padded text: the 1-based position of the first blank that is
// followed by ten more blanks (or by blanks only, when fewer than ten positions remain); 0 when
// there is no such blank. Engine text sent to the front end is cut there (that blank kept),
// and the error-line gatherer appends after it.
std::int32_t matchtextend(std::string_view text);

// Appends line to the content of block (after its end blank, see matchtextend); false, with the
// block unchanged, when the line does not fit.
Logical matchappendline(std::span<char> block, std::string_view line);

}  // namespace zyfon
