/*
 * Copies a text file to the MESSAGES stream line by line through a borrowed pool unit, which is
 * given back whether the open succeeds or fails.
 */
#include "engine/command/help.h"

#include <string>
#include <vector>

#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/pool.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"

namespace zyfon {

namespace {
// A name up to this length is quoted in a one-line message.
constexpr std::int32_t kShortHelpName = 60;
}  // namespace

void lushowhelp(std::int32_t mode) {
    if (mode == 1) luprefix(kPrefixHelp);
    if (!unitio::exists(Match.AFILE.view())) {
        // lurefuse also counts an error, which an ordinary write to this stream would not.
        lurefuse(kMessages,
                 lufilelines(Match.AFILE.view(), kShortHelpName, " NOT ON LINE", " NOT ON LINE"));
        return;
    }
    std::int32_t error = 0;
    std::int32_t unit = lugetunit(1, error);
    if (error != 0) return;
    if (unitio::open(unit, Match.AFILE.view(), unitio::Status::Old, unitio::Form::Formatted) !=
        unitio::kOk) {
        lurefuse(kMessages, {"ERROR OCCURRED IN OPENING FILE"});
        lufreeunit(unit, 1, error);
        return;
    }
    // Any status but kOk ends the listing, be it the end of the file or a failed read.
    while (unitio::readLine(unit, Match.msglines[0].span()) == unitio::kOk) {
        lulineio(kMessages, 1);
    }
    lufreeunit(unit, 1, error);
}

}  // namespace zyfon
