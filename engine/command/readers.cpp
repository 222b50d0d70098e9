/*
 * Turns the words of the current command line into values, points, letters, yes/no answers and
 * bracketed labels. Word readers take a 1-based word number and report through the flags in the
 * shared Match state, so a caller must look at those flags before another read changes them. The
 * defaulting readers wrap the plain ones and use LMISSING to decide whether the old value
 * survives. Other readers first fetch a line through the line gate; those for owed lines split it
 * with matchsplit before asking for words. Label readers scan characters instead of words, and
 * share one packed form of four characters per integer.
 */
#include "engine/command/readers.h"

#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"

namespace zyfon {

namespace {

// Stores value in variable unless the read left LMISSING set.
template <typename T>
void storeUnlessMissing(T& variable, T value) {
    // The caller's read is an argument, so it has finished before this test and LMISSING describes
    // that very read.
    if (!isTrue(Match.LMISSING)) variable = value;
}

// The next of the lines of values a caller is owed.
void readAndSplit(const OwedSite& site) {
    lureaddue(site, "A LINE OF VALUES");
    matchsplit();
}

// Scans text for bracketed labels; the last "[" wins.
void scanLabel(std::string_view text, Logical& found, LabelText& label, PackedLabel& packed) {
    // Blanked up front so that text without "[" still yields a blank label and packed blanks, not
    // the caller's old contents.
    label.blank();
    found = kFalse;
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (text[p] != '[') continue;
        found = kTrue;
        // The outer scan also walks through the label just copied, so a later "[" starts over:
        // "[A[B]" is first taken whole, then replaced by "[B]".
        label.blank();
        label[0] = '[';
        std::size_t count = 1;
        for (std::size_t q = p + 1; q < text.size(); ++q) {
            if (text[q] == ']') break;
            ++count;
            label[count - 1] = text[q] == '_' ? ' ' : text[q];
            // The closing bracket is put after every character and overwritten by the next, so a
            // label cut off by the end of the text or by the limit is still closed. At count 15
            // the 14th character sits in label[14] and "]" in label[15], the last place.
            label[count] = ']';
            if (count == kLabelLength - 1) break;
        }
    }
    for (std::size_t m = 0; m < packed.size(); ++m) {
        packed[m] = matchpack4(label.view().substr(4 * m, 4));
    }
}

}  // namespace

void matchsetint(std::int32_t& value, std::int32_t n) {
    storeUnlessMissing(value, matchint(n));
}
void matchsetreal(float& value, std::int32_t n) {
    storeUnlessMissing(value, matchreal(n));
}
void matchsetdouble(double& value, std::int32_t n) {
    storeUnlessMissing(value, matchdouble(n));
}
void matchsetpoint(ComplexF& value, std::int32_t n) {
    storeUnlessMissing(value, matchpoint(n));
}
void matchsetdpoint(Complex& value, std::int32_t n) {
    storeUnlessMissing(value, matchdpoint(n));
}

ComplexF matchpoint(std::int32_t n) {
    float x = matchreal(n);
    float y = matchreal(n + 1);
    return isTrue(Match.LMISSING) ? ComplexF{} : ComplexF{x, y};
}

Complex matchdpoint(std::int32_t n) {
    double x = matchdouble(n);
    double y = matchdouble(n + 1);
    return isTrue(Match.LMISSING) ? Complex{} : Complex{x, y};
}

float matchnextreal(std::int32_t& n) {
    return matchreal(n++);
}
double matchnextdouble(std::int32_t& n) {
    return matchdouble(n++);
}

// Unlike matchsetpoint this assigns unconditionally: a missing coordinate makes the value (0, 0)
// instead of keeping the old one.
void matchnextpoint(ComplexF& value, std::int32_t& n) {
    value = matchpoint(n);
    n += 2;
}

void matchnextdpoint(Complex& value, std::int32_t& n) {
    value = matchdpoint(n);
    n += 2;
}

// The counter only tallies values taken; it doesn't choose the words, which are 1 and 2 of the
// fresh line.
void matchlinepoint(const OwedSite& site, ComplexF& value, std::int32_t& counter) {
    readAndSplit(site);
    value = matchpoint(1);
    counter += 2;
}

float matchlinereal(const OwedSite& site, std::int32_t& counter) {
    readAndSplit(site);
    ++counter;
    return matchreal(1);
}

char matchchar(std::int32_t n) {
    if (isTrue(Match.LEMPTY)) return '*';
    bool present = matchhasword(n);
    Match.LMISSING = toLogical(!present);
    return present ? matchword(n)[0] : ' ';
}

// Entry k + 1 of iword is nonzero when word k exists, hence the offset of 2 from a count starting
// at 0. With two words, entries 2 and 3 are nonzero, entry 4 is 0, and the result is 2.
std::int32_t matchnwords() {
    // Counting the words reads none of them.
    std::int32_t count = 0;
    while (iword(count + 2) != 0) ++count;
    return count;
}

// Test wordNumber before using result: after a failed search result holds whatever the last
// matchkey left, and on a line without words it isn't written at all.
void matchfindkey(std::string_view keywords, std::int32_t& wordNumber, std::int32_t& result,
                  std::int32_t& count) {
    count = matchnwords();
    wordNumber = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        matchkey(keywords, i, result);
        if (!isTrue(Match.LERROR) && !isTrue(Match.LMISSING) && !isTrue(Match.LEMPTY)) {
            wordNumber = i;
            return;
        }
    }
}

Logical lfmatchon(std::int32_t& result, std::int32_t n) {
    if (!matchhasword(n)) {
        Match.LMISSING = kTrue;
        Match.LERROR = kTrue;
        return kFalse;
    }
    // ON has to stay first in the list, because the return below compares the keyword number with
    // 1.
    matchkey("ON OFF $", n, result);
    return toLogical(result == 1 && !isTrue(Match.LERROR));
}

Logical lfmatchyes(const QuestionSite& site) {
    for (;;) {
        // Cleared on every pass, so flags left by an earlier command or an unusable answer don't
        // carry over into this one.
        Match.LERROR = kFalse;
        Match.LMISSING = kFalse;
        luwrite(kMessages, {"ARE YOU SURE? PLEASE ANSWER YES OR NO"});
        if (!lureadanswer(site, "THE ANSWER TO ARE YOU SURE?", [](std::string_view line) {
                return std::vector<std::string>{
                    "+++ARE YOU SURE? (YES OR NO) IS NOT ANSWERED BY THE COMMAND FILE'S NEXT "
                    "LINE:",
                    std::string(line), "NO ACTION TAKEN; THE LINE RUNS AS THE NEXT COMMAND+++"};
            })) {
            Match.LERROR = kFalse;
            Match.LMISSING = kFalse;
            return kFalse;
        }
        // A line the front end feeds from a menu path is no one's answer; taking it as no keeps
        // the question from asking the path forever. In a command file an answer that is not
        // yes (NO, N or an empty line) is no.
        bool cannotAnswer = isTrue(GUIFOLLOWSPATH()) || lulastreadfromfile();
        // An empty line makes matchchar return "*" or a blank, which is neither letter: the
        // question is then asked again, unless cannotAnswer turns it into a no.
        char c = matchchar(1);
        if (c == 'Y' || c == 'y') {
            luwrite(kMessages, {"ACTION TAKEN"});
            return kTrue;
        }
        if (c == 'N' || c == 'n' || cannotAnswer) {
            // matchchar sets LMISSING for an absent word; left set, an empty line accepted as no
            // would be reported at the next prompt.
            Match.LMISSING = kFalse;
            luwrite(kMessages, {"NO ACTION TAKEN"});
            return kFalse;
        }
    }
}

Logical lfmatchreadletter(
    const QuestionSite& site, char letter, Logical& blankLine, std::string_view due,
    const std::function<std::vector<std::string>(std::string_view)>& unanswered, bool& answered) {
    blankLine = kFalse;
    char upper = matchupchar(letter);
    char lower = matchlowchar(letter);
    Match.LMISSING = kFalse;
    answered = lureadanswer(site, due, unanswered);
    if (!answered) return kFalse;
    // Tested before matchchar, so a blank line returns without that call marking a word as
    // missing.
    if (lulastline().empty()) {
        blankLine = kTrue;
        return kFalse;
    }
    char c = matchchar(1);
    return toLogical(c == upper || c == lower);
}

Logical lfmatchreadyes(const QuestionSite& site, std::string_view due,
                       const std::function<std::vector<std::string>(std::string_view)>& unanswered,
                       bool& answered) {
    Logical blankLine = kFalse;
    return lfmatchreadletter(site, 'Y', blankLine, due, unanswered, answered);
}

void matchreadfirstchar(const OwedSite& site, const RetrySite& again, char& c,
                        std::string_view due) {
    lureaddue(site, due);
    for (;;) {
        // First reads and retries both pass through here, since iword and matchword describe a
        // line only once it is split.
        matchsplit();
        if (iword(2) >= 2) {
            c = matchword(1)[0];
            return;
        }
        luwrite(kErrors, {"+++ILLEGAL OR MISSING PARAMETERS+++"});
        if (!lureadretry(again, due)) {
            // A typed word beginning with "R" gives the same result, so the caller can't tell the
            // two apart.
            c = 'R';
            return;
        }
    }
}

void matchlabel(Logical& found, LabelText& label, PackedLabel& packed) {
    scanLabel(Match.ALINE.view(), found, label, packed);
}

// The presence test must come before the character lookup: columns are 1-based, and a 0 entry less
// 1 would wrap to a huge index.
bool matchislabel(std::int32_t n) {
    // Labels are never words left unread (matchtakeunread), so looking for one reads no word.
    return n >= 1 && iword(n + 1) != 0 &&
           Match.ALINE[static_cast<std::size_t>(iword(n) - 1)] == '[';
}

void matchlabelstring(std::string_view text, Logical& found, LabelText& label,
                      PackedLabel& packed) {
    scanLabel(text.substr(0, text.size() < kLabelLength ? text.size() : kLabelLength), found, label,
              packed);
}

void matchlabelentry(std::int32_t n, LabelText& label, std::span<const std::int32_t> table) {
    PackedLabel packed{};
    for (std::size_t m = 0; m < packed.size(); ++m) {
        // Entry 3 takes table elements 8 to 11. The caller must pass n of at least 1 and a table
        // of at least 4 * n integers.
        packed[m] = table[4 * static_cast<std::size_t>(n - 1) + m];
    }
    matchlabeltext(label, packed);
}

void matchlabeltext(LabelText& label, const PackedLabel& packed) {
    label.blank();
    for (std::size_t m = 0; m < packed.size(); ++m) {
        auto four = matchunpack4(packed[m]);
        // Reverses the packing in scanLabel: packed[2] fills label[8] to label[11].
        for (std::size_t i = 0; i < 4; ++i) label[4 * m + i] = four[i];
    }
}

}  // namespace zyfon
