/*
 * Classifies and converts single ASCII characters, packs four of them into an integer, and finds
 * words and ends in text where blanks separate and pad. The functions keep no state between calls
 * and write only into the buffers the caller passes. Only matchappendline builds on another
 * function here: it takes the end of the content from matchtextend, a 1-based position with 0 for
 * none.
 */
#include "engine/base/text.h"

namespace zyfon {

namespace {
// The two alphabets must keep the same order, since case conversion uses a position found in one
// as an index into the other.
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kNumberChars = "-+.0123456789";
// A blank followed by this many more blanks ends the content of a text.
constexpr std::size_t kEndBlanks = 10;
}  // namespace

Logical lfmatchletter(char c) {
    return toLogical(kLower.find(c) != std::string_view::npos ||
                     kUpper.find(c) != std::string_view::npos);
}

Logical lfmatchnumchar(char c) {
    return toLogical(kNumberChars.find(c) != std::string_view::npos);
}

char matchupchar(char c) {
    std::size_t i = kLower.find(c);
    return i == std::string_view::npos ? c : kUpper[i];
}

char matchlowchar(char c) {
    std::size_t i = kUpper.find(c);
    return i == std::string_view::npos ? c : kLower[i];
}

// The first character goes into the lowest byte and missing ones count as blanks, so "ab" gives
// 0x20206261. Characters past the fourth are ignored.
std::int32_t matchpack4(std::string_view four) {
    std::uint32_t packed = 0;
    for (std::size_t m = 0; m < 4; ++m) {
        // Going through unsigned char keeps a code above 127 from sign-extending over the other
        // bytes.
        std::uint32_t code = m < four.size() ? static_cast<unsigned char>(four[m]) : ' ';
        packed |= code << (8 * m);
    }
    return static_cast<std::int32_t>(packed);
}

std::array<char, 4> matchunpack4(std::int32_t packed) {
    std::uint32_t bits = static_cast<std::uint32_t>(packed);
    std::array<char, 4> four{};
    for (std::size_t m = 0; m < 4; ++m) {
        four[m] = static_cast<char>(static_cast<unsigned char>((bits >> (8 * m)) & 0xFFu));
    }
    return four;
}

std::int32_t matchlentrim(std::int32_t n, std::string_view text) {
    std::int32_t last =
        n < static_cast<std::int32_t>(text.size()) ? n : static_cast<std::int32_t>(text.size());
    while (last > 0 && text[static_cast<std::size_t>(last - 1)] == ' ') --last;
    return last > 0 ? last : 0;
}

// Without a blank the result is n itself, even when the text is shorter than n.
std::int32_t matchlenword(std::string_view text, std::int32_t n) {
    std::int32_t limit =
        n < static_cast<std::int32_t>(text.size()) ? n : static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < limit; ++i) {
        if (text[static_cast<std::size_t>(i)] == ' ') return i;
    }
    return n;
}

// Words are counted from k = 1; a k below 1 is never found. A word longer than the buffer is cut
// to fit, and the buffer past length is left as it was.
void matchgetword(std::int32_t n, std::string_view text, std::int32_t& length,
                  std::span<char> buffer, std::int32_t k, Logical& found) {
    found = kTrue;
    length = 0;
    std::int32_t count = 0;
    bool previousBlank = true;
    std::size_t limit = n < 0 ? 0 : static_cast<std::size_t>(n);
    if (limit > text.size()) limit = text.size();
    for (std::size_t i = 0; i < limit; ++i) {
        if (text[i] == ' ') {
            previousBlank = true;
            continue;
        }
        // The count rises only at the first character of a word: in "move 12 5" with k = 2 it
        // matches at index 5 and copies "12".
        if (previousBlank && ++count == k) {
            std::size_t j = i;
            while (j < limit && text[j] != ' ' &&
                   static_cast<std::size_t>(length) < buffer.size()) {
                buffer[static_cast<std::size_t>(length++)] = text[j++];
            }
            return;
        }
        previousBlank = false;
    }
    found = kFalse;
    length = 0;
}

void matchblank(std::int32_t n, std::span<char> text) {
    for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < text.size(); ++i) {
        text[static_cast<std::size_t>(i)] = ' ';
    }
}

void matchtoistring(std::string_view text, std::span<std::int32_t> codes, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        auto at = static_cast<std::size_t>(i);
        if (at >= text.size() || at >= codes.size()) break;
        codes[at] = static_cast<unsigned char>(text[at]);
    }
}

std::int32_t matchtextend(std::string_view text) {
    std::size_t length = text.size();
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != ' ') continue;
        // Near the end fewer than ten characters remain, and those must all be blank; a blank in
        // last place needs none after it.
        std::size_t wanted = length - 1 - i < kEndBlanks ? length - 1 - i : kEndBlanks;
        bool blanks = true;
        for (std::size_t j = 1; j <= wanted; ++j) {
            if (text[i + j] != ' ') {
                blanks = false;
                break;
            }
        }
        if (blanks) return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

Logical matchappendline(std::span<char> block, std::string_view line) {
    std::string_view content(block.data(), block.size());
    std::int32_t end = matchtextend(content);
    // 1-based append position: just after the end blank, or past the block when it is full.
    std::size_t at = end > 0 ? static_cast<std::size_t>(end) + 1 : block.size();
    // With "abc" in a block of 20, end is 4 and at is 5, so one blank stays as separator and up to
    // 15 characters fit. The block's last character is never written.
    if (at + line.size() > block.size()) return kFalse;
    for (std::size_t i = 0; i < line.size(); ++i) block[at - 1 + i] = line[i];
    return kTrue;
}

}  // namespace zyfon
