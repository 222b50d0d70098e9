// Parameter readers built on the word readers of match.h: defaults, points, stepping and
// line readers, line inspection, answers to questions and element labels.
//
// Defaulting rule: a parameter the user leaves off keeps the value it had. The matchset* readers
// store the word's value exactly when LMISSING is clear after the read, so
//   - a present, convertible word stores its value;
//   - an absent word keeps the old value (LMISSING and LERROR set);
//   - a word that does not convert stores 0, and so does every later defaulting reader of the
//     same pass while LERROR stays set (LMISSING clear).
// The menu decides what the flags mean; left set, they are reported at its next prompt.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text.h"
#include "engine/base/types.h"
#include "engine/command/reader_sites.h"

namespace zyfon {

inline constexpr std::int32_t kLabelLength = 16;  // "[", at most 14 characters, "]", blanks
using LabelText = FixedText<kLabelLength>;
using PackedLabel = std::array<std::int32_t, 4>;  // label characters 1-4, 5-8, 9-12, 13-16

void matchsetint(std::int32_t& value, std::int32_t n);
void matchsetreal(float& value, std::int32_t n);
void matchsetdouble(double& value, std::int32_t n);
void matchsetpoint(ComplexF& value, std::int32_t n);
void matchsetdpoint(Complex& value, std::int32_t n);

// The point (word n, word n+1); (0, 0) when LMISSING is set afterwards.
ComplexF matchpoint(std::int32_t n);
Complex matchdpoint(std::int32_t n);

// Read word n (or words n, n+1) and advance n by 1 (or 2) whatever the outcome.
float matchnextreal(std::int32_t& n);
double matchnextdouble(std::int32_t& n);
void matchnextpoint(ComplexF& value, std::int32_t& n);
void matchnextdpoint(Complex& value, std::int32_t& n);

// Read a fresh line first, then word 1 (and 2); the counter advances by 2 (or 1).
void matchlinepoint(const OwedSite& site, ComplexF& value, std::int32_t& counter);
float matchlinereal(const OwedSite& site, std::int32_t& counter);

// First character of word n: "*" on a line already found empty (LEMPTY), a blank with LMISSING
// set when the word is absent, else the character as typed.
char matchchar(std::int32_t n);
// Number of words on the tokenized line. Counting consults no word: a reader that looks for a
// label when words follow (matchlabel) tests the count, and a word that is no label stays unread.
std::int32_t matchnwords();
// The first word of the line that matches the keyword list: its number (0 when none), the
// keyword number and the number of words.
void matchfindkey(std::string_view keywords, std::int32_t& wordNumber, std::int32_t& result,
                  std::int32_t& count);

// Word n is ON (any case, abbreviated or longer). OFF gives false with LERROR clear, any other
// word false with LERROR set, an absent word false with LMISSING and LERROR set.
Logical lfmatchon(std::int32_t& result, std::int32_t n);

// The readers below read lines of their own, each through the line gate's reader of its role
// (linegate.h), with the site that calls them: lfmatchyes, lfmatchreadletter and lfmatchreadyes
// a question's answer (lureadanswer), matchreadfirstchar, matchlinepoint and matchlinereal a line
// owed (lureaddue).

// Asks "ARE YOU SURE? PLEASE ANSWER YES OR NO" until the first letter of an answer is Y or N and
// confirms with "ACTION TAKEN" or "NO ACTION TAKEN". A line the front end feeds from its menu
// path cannot answer and counts as no, so the question cannot wait forever. In a command file the
// next line answers only as lureadanswer says: YES or Y is yes, NO, N or an empty line no, and
// any other line is no answer (no action, reported, run as the next command).
Logical lfmatchyes(const QuestionSite& site);
// Reads the answer to a question the caller has asked (lureadanswer: due names it for a file that
// ends there, unanswered gives the report of a command file's line that is no answer): true when
// its first word begins with the letter (either case); a blank line gives false with blankLine
// set. answered is false when a command file's line was no answer (the result is then false).
// Nothing else is written.
Logical lfmatchreadletter(
    const QuestionSite& site, char letter, Logical& blankLine, std::string_view due,
    const std::function<std::vector<std::string>(std::string_view)>& unanswered, bool& answered);
// lfmatchreadletter with "Y": Enter, or any answer not beginning with Y or y, is no.
Logical lfmatchreadyes(const QuestionSite& site, std::string_view due,
                       const std::function<std::vector<std::string>(std::string_view)>& unanswered,
                       bool& answered);
// First character of the first word of the next line that has one (a line owed to the reader:
// due names it); an empty line writes "+++ILLEGAL OR MISSING PARAMETERS+++" and reads again
// (lureadretry, at the site again), or, when the line came from a command file, gives "R".
void matchreadfirstchar(const OwedSite& site, const RetrySite& again, char& c,
                        std::string_view due);

// The label written in square brackets on the line (the last "[" wins; "_" stands for a blank;
// at most 14 characters), as text and packed.
void matchlabel(Logical& found, LabelText& label, PackedLabel& packed);
// The same from a 16-character text handed over by the front end.
void matchlabelstring(std::string_view text, Logical& found, LabelText& label, PackedLabel& packed);
// Label text of entry n (1-based) of a table holding four packed integers per entry.
void matchlabelentry(std::int32_t n, LabelText& label, std::span<const std::int32_t> table);
// Label text of one packed label.
void matchlabeltext(LabelText& label, const PackedLabel& packed);
// Word n is a label: it begins with "[" (false when absent; asking consults no word). Where a
// line may give a number or its label, a word that is neither ("0.3[W]", "12abc") is no label
// written in place of the number.
bool matchislabel(std::int32_t n);

}  // namespace zyfon
