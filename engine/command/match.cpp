#include "engine/command/match.h"

#include <algorithm>
#include <vector>

#include "engine/bridge/conversions.h"
#include "engine/bridge/numbers.h"
#include "engine/bridge/stubs.h"

namespace zyfon {

MatchRecord Match;

namespace {

// The conversion field number words are read in.
FixedText<kConversionField> conversionField;

constexpr std::int32_t kReadWhole = kMaxWords + 1;

void consult(std::int32_t n) {
    if (n > Match.splitLine.consulted) Match.splitLine.consulted = n;
}

// Function-key words, tried in this order as prefixes of the line's first word (after "F").
// The keys without an action (F10, F11) only make the line count as handled.
struct FunctionKey {
    std::string_view name;
    void (*action)();
};
constexpr FunctionKey kFunctionKeys[] = {
    {"10", nullptr},
    {"11", nullptr},
    {"12+S", HIDEGUIALL},
    {"12", HIDEGUIWINDOWS},
    {"1", TOGUIINPUTMODE},
    {"2", TOGUIRESULTSMODE},
    {"3", TOGGLEGUILAYERDIALOG},
    {"5", TOGGLEGUICONSOLE},
    {"6+S", TOGGLEGUIDEMO},
    {"6", TOGGLEGUISHORTCUTS},
    {"7+S", TOGGLEGUIMENUBAR},
    {"7", TOGGLEGUIBASEMAP},
    {"8", CAPTUREGUIFRAME},
};

// The first five columns of the compacted line begin with the given text, letters compared in
// capitals.
bool lineBeginsWith(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (matchupchar(Match.ALINE[i]) != text[i]) return false;
    }
    return true;
}

// STOP and the function-key words typed as the line's first word act at once in every menu.
// Returns true when the line was taken this way.
bool frontEndWord() {
    if (lineBeginsWith("STOP")) {
        matchreadwhole();
        STOPGUI();
        return true;
    }
    if (matchupchar(Match.ALINE[0]) != 'F') return false;
    for (const FunctionKey& key : kFunctionKeys) {
        bool same = true;
        for (std::size_t i = 0; i < key.name.size() && same; ++i) {
            same = matchupchar(Match.ALINE[1 + i]) == key.name[i];
        }
        if (!same) continue;
        // The key's name may run over several words ("F1 2" is F12).
        matchreadwhole();
        if (key.action != nullptr) key.action();
        return true;
    }
    return false;
}

// Word n is absent: result 1; an empty line is reported through LEMPTY, any other line through
// LMISSING and LERROR.
void absentWord(std::int32_t& result) {
    result = 1;
    if (iword(2) == 0) {
        Match.LMISSING = kFalse;
        Match.LERROR = kFalse;
        Match.LEMPTY = kTrue;
    } else {
        Match.LMISSING = kTrue;
        Match.LERROR = kTrue;
    }
}

bool sameLetter(char keyword, char word) {
    return keyword == word || keyword == matchupchar(word);
}

}  // namespace

std::int32_t iword(std::int32_t k) {
    if (k < 1 || k > kMaxWords + 1) return 0;
    return Match.IWORD[static_cast<std::size_t>(k - 1)];
}

bool matchhasword(std::int32_t n) {
    consult(n);
    return n >= 1 && n <= kMaxWords && iword(n + 1) != 0;
}

std::string_view matchword(std::int32_t n) {
    if (!matchhasword(n)) return {};
    auto start = static_cast<std::size_t>(iword(n) - 1);
    auto length = static_cast<std::size_t>(iword(n + 1) - iword(n));
    return Match.ALINE.view().substr(start, length);
}

Logical lfmatchseparator(char c) {
    return toLogical(c == ' ' || c == '=' || c == ')' || c == '(' ||
                     (c == ',' && isTrue(lfmncommasep())));
}

void matchsplit() {
    Match.LERROR = kFalse;
    Match.LEMPTY = kFalse;
    Match.NFILE = 0;
    // All entries are cleared, so that entries after the last word are 0 on every line.
    Match.IWORD.fill(0);
    Line& line = Match.ALINE;
    std::int32_t w = 1;  // write position, 1-based
    std::int32_t k = 0;  // words found
    std::int32_t p = 1;  // read position, 1-based
    while (p <= kLineLength) {
        char c = line[static_cast<std::size_t>(p - 1)];
        if (isTrue(lfmatchseparator(c))) {
            ++p;
            continue;
        }
        if (c == '*' || c == ';') {
            if (k == 0) Match.LEMPTY = kTrue;
            break;
        }
        Match.IWORD[static_cast<std::size_t>(k)] = w;
        ++k;
        while (p <= kLineLength &&
               !isTrue(lfmatchseparator(line[static_cast<std::size_t>(p - 1)]))) {
            line[static_cast<std::size_t>(w - 1)] = line[static_cast<std::size_t>(p - 1)];
            ++w;
            ++p;
        }
        ++p;  // the separator that ended the word
    }
    Match.IWORD[static_cast<std::size_t>(k)] = w;
    Match.splitLine = {.text = Match.ALINE, .words = Match.IWORD, .consulted = 0, .judged = false};
}

bool matchkeytail(std::string_view keyword, std::int32_t n) {
    if (n < 1 || n > kMaxWords || iword(n + 1) == 0) return false;
    const auto start = static_cast<std::size_t>(iword(n) - 1);
    const auto length = static_cast<std::size_t>(iword(n + 1) - iword(n));
    const std::string_view word = Match.ALINE.view().substr(start, length);
    const std::size_t common = std::min(word.size(), keyword.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!sameLetter(keyword[i], word[i])) return false;
    }
    consult(n);
    return true;
}

void matchreadwhole() {
    Match.splitLine.consulted = kReadWhole;
}

std::string matchtakeunread() {
    SplitLine& splitLine = Match.splitLine;
    if (splitLine.judged) return {};
    splitLine.judged = true;
    // The words cut into pieces: text outside brackets, and labels, numbered in line order; a
    // label runs from its "[" to the "]" after it, also into later words, and a "[" inside it
    // starts the next one, as matchlabel reads them.
    struct Piece {
        std::int32_t word;
        std::string_view text;
        std::int32_t label;  // 0 outside brackets
    };
    std::vector<Piece> pieces;
    std::int32_t labels = 0;
    bool open = false;
    for (std::int32_t k = 1; k <= kMaxWords; ++k) {
        const auto end = splitLine.words[static_cast<std::size_t>(k)];
        if (end == 0) break;
        const auto first =
            static_cast<std::size_t>(splitLine.words[static_cast<std::size_t>(k - 1)]);
        const std::string_view word =
            splitLine.text.view().substr(first - 1, static_cast<std::size_t>(end) - first);
        std::size_t start = 0;
        const auto piece = [&](std::size_t stop) {
            if (stop > start) {
                pieces.push_back({k, word.substr(start, stop - start), open ? labels : 0});
            }
            start = stop;
        };
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] == '[') {
                piece(i);
                ++labels;
                open = true;
            } else if (word[i] == ']' && open) {
                piece(i + 1);
                open = false;
            }
        }
        piece(word.size());
    }
    std::string unread;
    for (const Piece& piece : pieces) {
        if (piece.word <= splitLine.consulted) continue;
        if (piece.label != 0 && piece.label == labels) continue;
        if (!unread.empty()) unread.push_back(' ');
        unread.append(piece.text);
    }
    return unread;
}

void matchkey(std::string_view keywords, std::int32_t n, std::int32_t& result) {
    Match.LEMPTY = kFalse;
    if (!matchhasword(n)) {
        absentWord(result);
        return;
    }
    std::string_view word = matchword(n);
    bool inspected = false;
    std::size_t pos = 0;
    std::int32_t number = 0;
    while (pos < keywords.size() && keywords[pos] != '$') {
        ++number;
        std::size_t end = keywords.find(' ', pos);
        if (end == std::string_view::npos) end = keywords.size();
        std::string_view keyword = keywords.substr(pos, end - pos);
        pos = end + 1;
        // A one-letter keyword is only compared with a one-letter word.
        if (keyword.size() == 1 && word.size() != 1) continue;
        if (!inspected) {
            inspected = true;
            if (frontEndWord()) {
                result = 1;
                Match.LEMPTY = kTrue;
                return;
            }
        }
        bool match = false;
        for (std::size_t i = 0;; ++i) {
            if (i == word.size()) {
                match = true;  // the word is the keyword or a leading part of it
                break;
            }
            if (i == keyword.size()) {
                match = i >= 1;  // the keyword is a leading part of the word
                break;
            }
            if (!sameLetter(keyword[i], word[i])) break;
        }
        if (match) {
            result = number;
            Match.LMISSING = kFalse;
            Match.LERROR = kFalse;
            return;
        }
    }
    result = 2;
    Match.LMISSING = kFalse;
    Match.LERROR = kTrue;
}

void matchkeylist(std::int32_t keyLength, std::int32_t listLength, std::string_view keys,
                  std::int32_t n, std::int32_t& result) {
    Match.LEMPTY = kFalse;
    if (!matchhasword(n)) {
        absentWord(result);
        return;
    }
    std::string_view word = matchword(n);
    auto total = static_cast<std::size_t>(listLength < 0 ? 0 : listLength);
    if (total > keys.size()) total = keys.size();
    std::size_t start = 0;
    std::int32_t number = 0;
    while (start < total) {
        ++number;
        std::size_t window = total - start < static_cast<std::size_t>(keyLength)
                                 ? total - start
                                 : static_cast<std::size_t>(keyLength);
        auto length = static_cast<std::size_t>(
            matchlenword(keys.substr(start, window), static_cast<std::int32_t>(window)));
        if (length == word.size()) {
            bool same = true;
            for (std::size_t i = 0; i < length && same; ++i) {
                same = sameLetter(keys[start + i], word[i]);
            }
            if (same) {
                result = number;
                Match.LMISSING = kFalse;
                Match.LERROR = kFalse;
                return;
            }
        }
        start += length + 1;
    }
    result = 2;
    Match.LERROR = kTrue;
    Match.LMISSING = kFalse;
}

void matchrjust(std::int32_t n) {
    conversionField.blank();
    std::int32_t length = iword(n + 1) - iword(n);
    if (!matchhasword(n) || length <= 0) {
        Match.LMISSING = kTrue;
        Match.LERROR = kTrue;
        return;
    }
    Match.LMISSING = kFalse;
    // Cut to the field, a long word would be read as the number its first characters make
    // (1.00000000000000000000000e5 as 1): it does not convert.
    if (length > kConversionField) {
        Match.LERROR = kTrue;
        return;
    }
    auto start = static_cast<std::size_t>(iword(n) - 1);
    auto offset = static_cast<std::size_t>(kConversionField - length);
    for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
        conversionField[offset + i] = Match.ALINE[start + i];
    }
}

std::string_view matchfield() {
    return conversionField.view();
}

std::int32_t matchint(std::int32_t n) {
    if (isTrue(Match.LERROR)) return 0;
    matchrjust(n);
    if (isTrue(Match.LERROR)) return 0;
    std::int32_t value = 0;
    if (!readEngineInteger(conversionField.view(), value)) Match.LERROR = kTrue;
    return value;
}

double matchdouble(std::int32_t n) {
    if (isTrue(Match.LERROR)) return 0.0;
    matchrjust(n);
    if (isTrue(Match.LERROR)) return 0.0;
    std::string_view field = conversionField.view();
    // While the comma separates no words, a number may end with one, as in a list "3.5, 2".
    if (!isTrue(lfmncommasep()) && field.back() == ',') field.remove_suffix(1);
    double value = 0.0;
    if (!isTrue(READGUIREAL(field, value))) {
        Match.LERROR = kTrue;
        return 0.0;
    }
    return value;
}

float matchreal(std::int32_t n) {
    // A value single precision cannot hold would be stored as infinity or as 0: it is refused as
    // a word that does not convert, as "inf" is.
    float value = 0.0f;
    if (!toSinglePrecision(matchdouble(n), value)) Match.LERROR = kTrue;
    return value;
}

void matchstring(std::int32_t n) {
    Match.AFILE.blank();
    Match.NFILE = 0;
    if (n <= 0) return;
    std::int32_t length = matchhasword(n) ? iword(n + 1) - iword(n) : 0;
    if (length < 0) length = 0;
    if (length > kFileNameLength) length = kFileNameLength;
    Match.NFILE = length;
    if (length == 0) {
        Match.LMISSING = kTrue;
        return;
    }
    Match.AFILE.assign(matchword(n).substr(0, static_cast<std::size_t>(length)));
}

void matchsetfile(const std::int32_t* codes, std::int32_t count) {
    Match.AFILE.blank();
    if (count < 0) count = 0;
    if (count > kFileNameLength) count = kFileNameLength;
    Match.NFILE = count;
    for (std::int32_t i = 0; i < count; ++i) {
        Match.AFILE[static_cast<std::size_t>(i)] =
            static_cast<char>(static_cast<unsigned char>(codes[i] & 0xFF));
    }
}

Logical lfmncommasep() {
    return Match.commaSeparates;
}

void mnsetcommasep(Logical on) {
    Match.commaSeparates = toLogical(isTrue(on));
}

void SetaFileInMatchCmn(const std::int32_t* codes, const std::int32_t& length) {
    if (length > kFileNameLength) {
        DUMPMODELANDSTOP(
            messageText("AFILE length is less than IFILE length in SetaFileInMatchCmn: "
                        "AFILE length = %d, and IFILE length = %d",
                        kFileNameLength, length)
                .view());
    }
    const std::int32_t n = std::max(length, 0);
    CONVERTISTRINGTOASTRING(codes, Match.AFILE.span(), n);
    matchblank(kFileNameLength - n, Match.AFILE.span().subspan(static_cast<std::size_t>(n)));
}

}  // namespace zyfon
