/*
 * Draws the contour dialog and turns its settings into contour plots by the engine. Both plot
 * actions go through Plot, which builds a request from m_current, asks about a large level count
 * and hands over to DrawContours; when the answer comes late, TakeLevelsAnswer takes the plot up
 * again on a later frame. m_current is the record being edited, and m_store keeps copies of it
 * that are found again by their grid. LoadData replaces only the grid part of m_current, while
 * LoadPlotFromStore looks up the settings and lines that belong to that grid.
 */
#include "gui/dialogs/plot_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "gui/bridge/draw_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/dialogs/dialog_host.h"
#include "gui/dialogs/gui.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"

namespace aem {

namespace {

constexpr float kPlotDialogWidth = 55.1f;
constexpr float kPlotDialogLeft = 106.8f;
constexpr float kPlotCountFieldWidth = 11.1f;
constexpr float kPlotChoiceHeight = 7.5f;
// The size includes the terminating null, so a report line holds at most 199 characters.
constexpr std::size_t kPlotReportLength = 200;
// More levels than this are plotted only once the user has confirmed them.
constexpr int kLevelsWithoutQuestion = 2000;
constexpr const char* kManyLevelsQuestion = "Plot Contour Levels?";

// The default stream format keeps six significant digits: 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06".
std::string plotNumberText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The arguments must match the format as for printf. A longer text is cut to the buffer and still
// ends in a null.
template <typename... Args>
std::string plotReportLine(const char* format, Args... args) {
    std::array<char, kPlotReportLength> line{};
    std::snprintf(line.data(), line.size(), format, args...);
    return line.data();
}

}  // namespace

// A plot reads the grid file through the engine's one record buffer, which a pathline
// recording open in TRACE holds: every plot leaves TRACE for its length.
bool PlotDialog::PlotContours() {
    // Plot's result leaves the callback through this captured local, which stays false unless Plot
    // reports success.
    bool plotted = false;
    gui().dialogHost->PlotOutsideTrace([&] { plotted = Plot(false); });
    return plotted;
}

bool PlotDialog::Apply() {
    bool plotted = false;
    gui().dialogHost->PlotOutsideTrace([&] { plotted = Plot(true); });
    return plotted;
}

bool PlotDialog::PrepareLevels(LevelRequest& request) const {
    if (gui().console != nullptr && gui().console->InSectionMode()) {
        UserMessage("Contour plots cannot be generated while in section mode.", "Error");
        return false;
    }
    // The engine's flag runs opposite to the dialog's mode: mode 0 becomes 1, mode 1 becomes 0.
    request.useDefaults = m_current.m_levelMode == 0 ? 1 : 0;
    request.count = m_current.m_numContours;
    request.start = m_current.m_startValue;
    request.increment = m_current.m_increment;
    request.end = m_current.m_endValue;
    request.given = 0;
    if (request.useDefaults == 1) {
        // The dialog field keeps the count at 1 or more, but SetContours and Current() can put
        // other values into the record.
        if (m_current.m_numContours < 1) {
            UserMessage("The number of contours may not be less than 1.", "Error");
            return false;
        }
    } else {
        // Without an increment the result is 1, even if the end flag is set; with an increment
        // alone it is 2, and with both it is 3.
        request.given = !m_current.m_useIncrement ? 1 : (!m_current.m_useEndValue ? 2 : 3);
    }
    return true;
}

bool PlotDialog::Plot(bool report) {
    // A plot waiting for the answer to its question: this one would ask again.
    if (m_levelsAsked) return false;
    LevelRequest request;
    if (!PrepareLevels(request)) return false;
    // The count comes from the same values that DrawContours will pass on, so the question can
    // name it before a line is drawn. 2000 levels go straight on, 2001 are asked about.
    const int levels = ENGNmncontourcount(request.useDefaults, request.count, request.start,
                                          request.increment, request.end, request.given);
    if (levels > kLevelsWithoutQuestion) {
        // Tens of thousands of contours take minutes and gigabytes: the user confirms first.
        const std::string name = gui().viewPort->GetUniqueMessageName(kManyLevelsQuestion);
        const int answer = gui().viewPort->AskUserQuestion(
            "Plot " + std::to_string(levels) + " contour levels?", kManyLevelsQuestion);
        // Answer 0 is a yes and 2 means not answered yet. The plot is put off only while a message
        // is really pending; the name and the report wish are kept for TakeLevelsAnswer.
        if (answer == 2 && gui().viewPort->MessagesPending()) {
            // Asked from a button or the frame render: the answer comes on a later frame.
            m_levelsAsked = true;
            m_levelsQuestion = name;
            m_reportAfterAnswer = report;
            return false;
        }
        // This also ends a plot whose answer is 2 with no message pending, as there is nothing
        // left to wait for.
        if (answer != 0) return false;
    }
    return DrawContours(request, report);
}

void PlotDialog::TakeLevelsAnswer() {
    if (!m_levelsAsked) return;
    const int answer = gui().viewPort->GetQuestionAnswer(m_levelsQuestion);
    if (answer == 2) {
        // A question no longer pending was answered where its asker could not read it: no plot.
        const std::vector<std::string> pending = gui().viewPort->PendingQuestionNames();
        // While the question is still listed, the flag stays set and the next frame looks again.
        // Once it has gone, the flag must be dropped, or Plot would refuse every later plot.
        if (std::find(pending.begin(), pending.end(), m_levelsQuestion) == pending.end()) {
            m_levelsAsked = false;
        }
        return;
    }
    m_levelsAsked = false;
    LevelRequest request;
    // The request is built anew from the current record, so section mode is checked again at the
    // time of the answer. The level question is not repeated, because DrawContours is called
    // directly.
    if (answer == 0 && PrepareLevels(request)) {
        gui().dialogHost->PlotOutsideTrace([&] { DrawContours(request, m_reportAfterAnswer); });
    }
}

// The request is taken by value because the engine gets pointers to its fields; whatever it writes
// there stays out of the caller's copy.
bool PlotDialog::DrawContours(LevelRequest request, bool report) {
    // These three fields go in holding the requested values and are passed by pointer, so they
    // hold the engine's values afterwards. The console report below reads them.
    m_result.numContours = request.count;
    m_result.lowest = request.start;
    m_result.highest = request.end;
    int noGrid = 0;
    ENGNDRAWIN();
    ENGNmncontourwork(&request.useDefaults, &m_result.numContours, &m_result.lowest,
                      &request.increment, &m_result.highest, &noGrid, &request.given);
    // This comes before the grid check so that the pens are also reset after a plot that failed.
    ENGNdwresetpens();
    if (noGrid != 0) {
        UserMessage("Missing grid parameters for attempted plot.", "Error");
        return false;
    }
    // The new line set must be in the record before StoreCurrent copies it; otherwise the store
    // would keep the set of an earlier plot.
    m_current.m_contourSet = gui().canvas->CurrentContourSet();
    StoreCurrent();
    if (report && gui().console != nullptr) {
        ConsolePort& console = *gui().console;
        // The format gives five decimals and an exponent: 12.5 appears as 1.25000e+01.
        console.AddOutputLine(plotReportLine("Lowest level plotted was %.5le", m_result.lowest));
        console.AddOutputLine(plotReportLine("Highest level plotted was %.5le", m_result.highest));
        console.AddOutputLine(
            plotReportLine("Number of contours plotted was %d", m_result.numContours));
        console.ScrollToBottom();
    }
    return true;
}

// Overwrites the first record of the same grid, so plotting a grid again does not add a second
// one. The copy shares the contour set with m_current rather than duplicating the lines.
void PlotDialog::StoreCurrent() {
    for (PlotData& stored : m_store) {
        if (IsSameGrid(stored, m_current)) {
            stored = m_current;
            return;
        }
    }
    m_store.push_back(m_current);
}

// Assigns only the GridData base, so the contour settings and the line set in m_current stay as
// they were.
void PlotDialog::LoadData(const GridData& grid) {
    static_cast<GridData&>(m_current) = grid;
    UpdateGridInfo();
}

void PlotDialog::LoadPlotFromStore() {
    // A copy is needed because m_current is overwritten as a whole below. The grid part is then
    // put back from it, so the loaded grid's own fields win over the stored ones.
    const GridData grid = m_current;
    for (const PlotData& stored : m_store) {
        if (IsSameGrid(stored, grid)) {
            m_current = stored;
            static_cast<GridData&>(m_current) = grid;
            gui().canvas->AddContourSet(m_current.m_contourSet);
            return;
        }
    }
    // A grid without a record starts from the defaults, 50 default levels, and the canvas gets a
    // null set in place of the previous grid's contours.
    m_current = PlotData();
    static_cast<GridData&>(m_current) = grid;
    gui().canvas->AddContourSet(nullptr);
}

void PlotDialog::UpdateGridInfo() {
    // Without a grid the range is shown as 0 to 0 and the engine is not asked for one; the name is
    // read in either case.
    if (ENGNlfgrnogrid()) {
        m_gridMinimum = 0.0f;
        m_gridMaximum = 0.0f;
    } else {
        double minimum = 0.0;
        double maximum = 0.0;
        ENGNgrgetrange(&minimum, &maximum);
        m_gridMinimum = static_cast<float>(minimum);
        m_gridMaximum = static_cast<float>(maximum);
    }
    m_gridName = ENGNgetgridstring();
}

// Records settings of a plot made elsewhere, without plotting. With given values the count
// argument is ignored and the count of the last result is taken.
void PlotDialog::SetContours(int useDefaults, int count, float minimum, float increment,
                             float maximum) {
    if (useDefaults != 0) {
        m_current.m_levelMode = 0;
        m_current.m_numContours = count;
    } else {
        m_current.m_levelMode = 1;
        m_current.m_numContours = m_result.numContours;
    }
    // An increment of 0 stands for none and switches the end value off too. An increment of 0.5
    // sets both flags, so PrepareLevels would later yield 3; with 0 it yields 1.
    m_current.m_useIncrement = increment != 0.0f;
    m_current.m_useEndValue = m_current.m_useIncrement;
    m_current.m_startValue = minimum;
    m_current.m_increment = increment;
    m_current.m_endValue = maximum;
    m_current.m_contourSet = gui().canvas->CurrentContourSet();
    StoreCurrent();
}

void PlotDialog::Reset() {
    m_current = PlotData();
    m_store.clear();
    gui().canvas->AddContourSet(nullptr);
}

void PlotDialog::ShowPlotContoursDialog(bool* open) {
    if (!BeginDialogBelowMenu("Plot Contours", open, kPlotDialogWidth, kPlotDialogLeft,
                              &m_placeAgain))
        return;
    ImGui::Text("Grid of Type: %s", m_gridName.c_str());
    ImGui::TextUnformatted(("Grid Min: " + plotNumberText(m_gridMinimum) + ",").c_str());
    ImGui::SameLine();
    ImGui::TextUnformatted(("Max: " + plotNumberText(m_gridMaximum)).c_str());
    ImGui::SameLine();
    ImGuiShowTypeInformation(m_current);
    FocusFirstFieldOnAppear();
    ImGui::Separator();

    // The engine owns this setting: it is read afresh each frame and written back only on a click.
    bool autoClear = ENGNlfdwmouse();
    if (ImGui::Checkbox("Auto-Clear Plot Contours", &autoClear)) ENGNdwsetmouse(&autoClear);
    ImGui::SameLine();
    if (ImGui::Button("Clear Plot Contours")) gui().canvas->ClearContours(false);
    ImGui::Separator();

    ShowLevelChoices();

    ImGui::Separator();
    ShowApplyOkClose(open, [this] { return Apply(); });
    ImGui::End();
}

void PlotDialog::ShowLevelChoices() {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // The left pane gives up 1.75 item spacings of its half; the right pane is three spacings
    // wider, as it holds the longer rows.
    const float half = ImGui::GetContentRegionAvail().x * 0.5f - 1.75f * spacing;
    const float height = CharsToPixelsY(kPlotChoiceHeight);
    ImGui::BeginChild("Default", ImVec2(half, height), false);
    // The focus call applies to the next widget, here the count field, which is drawn in this same
    // frame because the click has already set the mode.
    if (ImGui::RadioButton("Use Default Levels", &m_current.m_levelMode, 0)) {
        ImGui::SetKeyboardFocusHere();
    }
    if (m_current.m_levelMode == 0) {
        ImGui::Indent();
        ImGui::SetNextItemWidth(CharsToPixelsX(kPlotCountFieldWidth));
        InputIntField("##Number of Contours", &m_current.m_numContours, 1, 100);
        if (m_current.m_numContours <= 0) m_current.m_numContours = 1;
        ImGui::Unindent();
    }
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("Values", ImVec2(half + 3.0f * spacing, height), false);
    if (ImGui::RadioButton("Specify Contour Values", &m_current.m_levelMode, 1)) {
        ImGui::SetKeyboardFocusHere();
    }
    if (m_current.m_levelMode == 1) {
        ImGui::Indent();
        const ImGuiStyle& style = ImGui::GetStyle();
        const float field = 0.4f * (ImGui::GetWindowWidth() - 2.0f * style.WindowPadding.x);
        ImGui::SetNextItemWidth(field);
        InputFloatField("Start Value", &m_current.m_startValue, "%.3f");
        if (ImGui::Checkbox("Increment", &m_current.m_useIncrement) && m_current.m_useIncrement) {
            ImGui::SetKeyboardFocusHere();
        }
        if (m_current.m_useIncrement) {
            ImGui::SameLine();
            ImGui::SetNextItemWidth(field);
            InputFloatField("##Increment", &m_current.m_increment, "%.3f");
        }
        if (ImGui::Checkbox("End Value", &m_current.m_useEndValue) && m_current.m_useEndValue) {
            ImGui::SetKeyboardFocusHere();
        }
        if (m_current.m_useEndValue) {
            // Reached both by ticking the end value without an increment and by unticking the
            // increment later. Clearing the flag at once keeps the message from coming back every
            // frame.
            if (!m_current.m_useIncrement) {
                UserMessage("End value cannot be specified without an increment.", "Error");
                m_current.m_useEndValue = false;
            } else {
                ImGui::SameLine();
                ImGui::SetNextItemWidth(field);
                InputFloatField("##End", &m_current.m_endValue, "%.3f");
            }
        }
        ImGui::Unindent();
    }
    ImGui::EndChild();
}

}  // namespace aem
