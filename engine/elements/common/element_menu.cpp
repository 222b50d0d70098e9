#include "engine/elements/common/element_menu.h"

#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"

namespace zyfon {

bool matchflagged() {
    return isTrue(Match.LMISSING) || isTrue(Match.LERROR);
}

void matchrefuse() {
    Match.LMISSING = kTrue;
    Match.LERROR = kTrue;
}

void elementrefuseline(std::string_view message) {
    luwrite(kErrors, {message});
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
}

void elementmenulayer(int& menuLayer) {
    const std::int32_t layer = matchint(2);
    if (matchflagged()) return;
    menuLayer = aqchecklayer(layer);
    mnsetlayer(menuLayer);
}

}  // namespace zyfon
