// The units record: where the engine reads its commands and where its text streams go.
//
// The engine reads its input on unit LUINPUT and writes three streams: MESSAGES (prompts,
// headers, listings), ERROR and OUTPUT (results and reports), each with an optional echo copy,
// plus a log of everything. SWITCH changes the routing; the line gate (linegate.h) obeys it; the
// unit pool, the nested input levels and the file-name prefixes live here too.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/text.h"
#include "engine/base/types.h"

namespace zyfon {

inline constexpr std::int32_t kPoolSize = 5;        // temporary units
inline constexpr std::int32_t kMaxNesting = 5;      // input nesting levels
inline constexpr std::int32_t kPrefixCount = 5;     // INPUT, OUTPUT, READ, SAVE, HELP
inline constexpr std::int32_t kReservedUnits = 17;  // unit fields SETLU fills

// Prefix selectors of the file operations.
inline constexpr std::int32_t kPrefixNone = 0;
inline constexpr std::int32_t kPrefixInput = 1;
inline constexpr std::int32_t kPrefixOutput = 2;
inline constexpr std::int32_t kPrefixRead = 3;
inline constexpr std::int32_t kPrefixSave = 4;
inline constexpr std::int32_t kPrefixHelp = 5;

struct LuSysRecord {
    std::int32_t NTEMPUSED = 0;                        // pool units in use
    std::int32_t LUINPUT = 45;                         // current input unit
    std::int32_t LUMESS = 46;                          // MESSAGES unit
    std::int32_t LUERROR = 46;                         // ERROR unit
    std::int32_t LUOUTPUT = 46;                        // OUTPUT unit
    std::array<std::int32_t, 3> LURESERVED{8, 9, 10};  // never accepted as a user unit
    std::int32_t LUECHOIN = 11;                        // input echo unit
    std::int32_t LUECHOMESS = 12;                      // message echo unit
    std::int32_t LUECHOERR = 13;                       // error echo unit
    std::int32_t LUECHOOUT = 14;                       // output echo unit
    std::int32_t LULOG = 17;                           // log unit
    std::array<std::int32_t, kPoolSize> LUTEMP{21, 22, 23, 24, 25};  // the pool units
    Logical LECHOIN = kFalse;                                        // input echo on
    Logical LECHOMESS = kFalse;                                      // message echo on
    Logical LECHOERR = kFalse;                                       // error echo on
    Logical LECHOOUT = kFalse;                                       // output echo on
    Logical LLOGON = kFalse;                                         // log on
    std::array<Logical, kPoolSize> LTEMPUSED{};  // in-use flag of each pool unit
    std::int32_t LEVEL = 1;                      // input nesting level (1 = base)
    std::array<std::int32_t, kMaxNesting> LULEVEL{31, 32, 33, 34, 35};  // unit of each level
    Logical LMESSON = kTrue;                                            // MESSAGES stream active
    Logical LERRON = kTrue;                                             // ERROR stream active
    Logical LOUTON = kTrue;                                             // OUTPUT stream active
    std::array<std::int32_t, 4> LUDEFAULT{1, 2, 3, 4};  // file unit of a stream leaving the console
    std::array<std::int32_t, 4> LUDEFECHO{11, 12, 13, 14};  // default echo units
    std::int32_t LUDEFLOG = 17;                             // default log unit
    std::int32_t LUCONIN = 45;                              // the console input unit
    std::int32_t LUCONOUT = 46;                             // the console output unit
    // File-name prefixes in the order INPUT, OUTPUT, READ, SAVE, HELP; length 0 means none.
    std::array<FileName, kPrefixCount> APREFIX{};
    std::array<std::int32_t, kPrefixCount> NPREFIX{};
    Logical LOVERWRITE = kFalse;  // replace existing files without asking
};

extern LuSysRecord LuSys;

}  // namespace zyfon
