// The parsed command line and the routines that split it and read its words.
//
// Every engine menu works on one 80-character line at a time, held in the one global record
// `Match`: the line reader fills ALINE, matchsplit cuts it into words, matchkey tells which
// keyword of a menu's list the first word is, and the word readers convert the parameters.
// Nothing here prints or returns an error code: a missing word, a word that matches no keyword
// and a failed conversion only set the flags LMISSING and LERROR, and each menu turns them into
// its own messages. Flags are sticky: a menu clears them, reads all its words and tests once.
//
// Keyword lists are plain strings of capital keywords separated by exactly one blank and ended
// by a blank and "$", for example "ON OFF $"; a keyword's number is its 1-based position.
// A word matches a keyword when either is a leading part of the other, in any letter case, and
// the first matching keyword of the list wins ("L" matches the first L-keyword).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/text.h"
#include "engine/base/types.h"
#include "engine/bridge/numbers.h"

namespace zyfon {

inline constexpr std::int32_t kMaxWords = 40;     // words on one line
inline constexpr std::int32_t kMessageLines = 8;  // prepared message lines
inline constexpr std::int32_t kConversionField =
    kNumberWordLength;  // width a number word is read in

// The line split last, kept as split, and the highest of its words a reader consulted; judged
// once (matchtakeunread).
struct SplitLine {
    Line text;
    std::array<std::int32_t, kMaxWords + 1> words{};  // its IWORD
    std::int32_t consulted = 0;
    bool judged = true;
};

struct MatchRecord {
    // Word table: IWORD(k) is the 1-based position in ALINE where word k starts after compaction;
    // after the last word k, IWORD(k+1) is one past its end; all later entries are 0. So word k
    // is absent exactly when IWORD(k+1) is 0. Stored 0-based: IWORD[k-1] holds IWORD(k); read it
    // through iword().
    std::array<std::int32_t, kMaxWords + 1> IWORD{};
    Logical LMISSING = kFalse;  // a word asked for is absent from a line that is not empty
    Logical LERROR = kFalse;    // no keyword matched, a conversion failed, or the word is absent
    std::int32_t NFILE = 0;     // characters last placed in AFILE (0 when none)
    Logical LEMPTY = kFalse;    // no word on the line (blank, comment, STOP or function key)
    Line ALINE;                 // the current line; compacted in place by matchsplit
    FileName AFILE;             // a file name or free text; used length NFILE
    std::array<Line, kMessageLines> msglines;  // lines callers format before writing them
    Logical commaSeparates = kTrue;            // "," separates words (the main menu's USA)
    SplitLine splitLine;                       // what became of the last split line's words
};

// Comma switch of the tokenizer (the main menu's USA command).
Logical lfmncommasep();
void mnsetcommasep(Logical on);

// Copies `length` codes handed over by the front end (at most 256, more is a fatal stop) into
// AFILE, blank-padded.
void SetaFileInMatchCmn(const std::int32_t* codes, const std::int32_t& length);

// The one parser record of the engine.
extern MatchRecord Match;

// IWORD(k) for k = 1..41, 0 outside that range.
std::int32_t iword(std::int32_t k);
// Word n is on the line. Asking consults word n (see matchtakeunread).
bool matchhasword(std::int32_t n);
// The characters of word n (empty when absent). Consults word n.
std::string_view matchword(std::int32_t n);

// Whether word n is the second word of a keyword of two words ("BOUNDARY CONDITIONS"): it
// abbreviates or extends the given word, in any letter case; it then counts as read (consulted).
// The flags are not touched, and an absent or other word is not consulted.
bool matchkeytail(std::string_view keyword, std::int32_t n);

// Words a line's readers leave unread. Asking for word n of the split line (matchhasword,
// matchword, and so every reader built on them: the number and text readers, matchkey, matchchar,
// lfmatchon) consults it; the words after the highest one consulted were read by nobody. A reader
// that takes the line whole (the answer to a question, a help topic, a line skipped on purpose, a
// line taken by STOP or a function key) says so with matchreadwhole. The line gate's reporter
// (wordcheck.h) judges each split line once.
void matchreadwhole();
// The words of the line split last after the highest word consulted, one blank between them,
// leaving out the line's label: the last label in brackets ("[" up to the "]" that closes it, in
// the same word or a later one, or to the end of the line), the one matchlabel keeps. Text glued
// to a label ("junk[w]", "[w]junk") and every label before the last are words nobody reads.
// Empty when there are none or the line was read whole. Only the first call after a split judges
// the line: later calls give nothing until the next split.
std::string matchtakeunread();

// Splits ALINE into words, packing them to the left without separators; a "*" or ";" that
// starts a word begins a comment. Clears LERROR, LEMPTY and NFILE (not LMISSING).
void matchsplit();

// Word separators: blank, "=", "(", ")" and, while the comma switch of the main state is on,
// ",".
Logical lfmatchseparator(char c);

// Matches word n against a keyword list; result receives the keyword number (2 with LERROR set
// when nothing matches; 1 when the word is absent). STOP and the function-key words typed as the
// line's first word call the front end instead and leave LEMPTY set.
void matchkey(std::string_view keywords, std::int32_t n, std::int32_t& result);

// Exact matcher over keys of at most keyLength characters, each followed by one blank, listLength
// characters in all (polygon keys).
void matchkeylist(std::int32_t keyLength, std::int32_t listLength, std::string_view keys,
                  std::int32_t n, std::int32_t& result);

// Places word n right-justified in the 23-character conversion field. A longer word does not fit:
// LERROR is set and the field stays blank.
void matchrjust(std::int32_t n);
// The conversion field as last filled by matchrjust.
std::string_view matchfield();

// Number readers. Each returns 0 at once while LERROR is set, so several words can be read and
// tested once; an absent word gives 0 with LMISSING and LERROR set, a word that does not convert
// gives 0 with LERROR set. A word converts only when the number uses it up (readEngineInteger,
// readEngineNumber): "12abc", "1.5.3" or a word longer than the conversion field does not; while
// the comma separates no words, a real may end with one comma ("3.5,").
std::int32_t matchint(std::int32_t n);
// A real that single precision cannot hold (beyond its range, or nonzero and turned into 0) does
// not convert.
float matchreal(std::int32_t n);
double matchdouble(std::int32_t n);

// Copies word n into AFILE (case kept) and its length into NFILE; an absent word leaves AFILE
// blank and sets LMISSING only.
void matchstring(std::int32_t n);

// Places a text handed over by the front end (one character code per element) into AFILE.
void matchsetfile(const std::int32_t* codes, std::int32_t count);

}  // namespace zyfon
