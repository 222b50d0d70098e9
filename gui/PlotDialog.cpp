/*
 * Turns the stored contour settings into one engine contour call, with the settings and the last
 * result held in file-wide state that callers reach by reference. PlotContours copies the settings
 * into the result record and passes the engine that record's addresses, so the settings themselves
 * are not altered.
 */
#include "gui/PlotDialog.h"

#include "gui/EngineRoutines.h"
#include "gui/Misc.h"
#include "gui/ZyfonConsole.h"
#include "gui/ZyfonView.h"

namespace aem {

namespace {

ContourSettings s_currentContours;
ContourResult s_lastContours;

}  // namespace

ContourSettings& CurrentContourSettings() {
    return s_currentContours;
}

const ContourResult& LastContourResult() {
    return s_lastContours;
}

bool PlotContours() {
    if (g_view != nullptr && g_view->Console()->InSectionMode()) {
        UserMessage("Contour plots cannot be generated while in section mode.", "Error");
        return false;
    }
    const ContourSettings& settings = s_currentContours;
    int useDefaults = settings.levelMode == 0 ? 1 : 0;
    s_lastContours.numContours = settings.numContours;
    s_lastContours.lowest = settings.startValue;
    s_lastContours.highest = settings.endValue;
    double increment = settings.increment;
    int given = 0;
    if (useDefaults == 1) {
        if (settings.numContours < 1) {
            UserMessage("The number of contours may not be less than 1.", "Error");
            return false;
        }
    } else {
        // A start value alone gives 1, with an increment 2, with an end value as well 3. Without
        // the increment the end value's switch is not looked at.
        given = !settings.useIncrement ? 1 : (!settings.useEndValue ? 2 : 3);
    }
    int noGrid = 0;
    ENGNDRAWIN();
    ENGNmncontourwork(&useDefaults, &s_lastContours.numContours, &s_lastContours.lowest, &increment,
                      &s_lastContours.highest, &noGrid, &given);
    ENGNdwresetpens();
    if (noGrid != 0) {
        UserMessage("Missing grid parameters for attempted plot.", "Error");
        return false;
    }
    return true;
}

}  // namespace aem
