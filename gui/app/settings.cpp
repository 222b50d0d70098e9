/*
 * Parses the whole settings file as JSON, then looks up the known keys one after another in a
 * fixed order, copying values of the expected type into the caller's Settings. A key that is
 * absent or of another type leaves its field as the caller passed it, so the defaults of a fresh
 * Settings stand. The order matters where one key is judged against another: the event file keys
 * are read before the dialog key and the final check on "hidden", which both depend on playback.
 * An empty result lets start-up go on; fields taken before an error keep their new values.
 */
#include "gui/app/settings.h"

#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace aem {

namespace {

// The highest layer the layer dialog can show.
constexpr int kMaxLayersToShow = 6;

const char* text(bool value) {
    return value ? "true" : "false";
}

// Halves go away from zero, whatever the rounding mode: 100.5 gives 101 and -2.5 gives -3.
int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

// A path in double quotes, with every backslash and double quote escaped.
std::string quoted(const std::string& path) {
    std::string s = "\"";
    for (char c : path) {
        // The escape goes in ahead of its character, so a\b is written as "a\\b" with the quotes
        // around it.
        if (c == '\\' || c == '"') s.push_back('\\');
        s.push_back(c);
    }
    return s + "\"";
}

}  // namespace

std::optional<int> ReadSettings(const std::filesystem::path& file, Settings& settings,
                                std::ostream& out, std::ostream& err) {
    out << "Reading '" << kSettingsFile << "' file ..." << std::endl;
    std::ifstream in(file);
    // A file that cannot be opened is no error: the empty result lets the window start with the
    // caller's values untouched.
    if (!in) {
        out << "File '" << file.string() << "' not found, using default settings." << std::endl;
        return std::nullopt;
    }
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    picojson::value jsonValue;
    std::string jsonError = picojson::parse(jsonValue, content);
    // Valid JSON such as [1, 2] parses without an error text, so the top-level type is tested as
    // well; the code below takes the value as an object without asking again.
    if (jsonError.empty() && !jsonValue.is<picojson::object>()) {
        jsonError = "the file holds no JSON object";
    }
    if (!jsonError.empty()) {
        err << "Error reading '" << kSettingsFile << "' file, error below:" << std::endl;
        err << jsonError << std::endl;
        return 1;
    }
    const picojson::object& json = jsonValue.get<picojson::object>();
    // Null stands for an absent key. The pointer leads into jsonValue, so it holds as long as that
    // local does.
    auto find = [&](const char* key) -> const picojson::value* {
        const auto it = json.find(key);
        return it == json.end() ? nullptr : &it->second;
    };
    auto echo = [&](const char* key) -> std::ostream& { return out << "  ... " << key << ": "; };
    auto boolean = [&](const char* key, bool& value) {
        const picojson::value* v = find(key);
        if (v == nullptr || !v->is<bool>()) return;
        value = v->get<bool>();
        echo(key) << text(value) << std::endl;
    };
    auto string = [&](const char* key) -> const std::string* {
        const picojson::value* v = find(key);
        return v != nullptr && v->is<std::string>() ? &v->get<std::string>() : nullptr;
    };
    // Both members numbers: their values rounded; otherwise nothing.
    auto pair = [&](const char* key, const char* first, const char* second, int& a, int& b) {
        const picojson::value* v = find(key);
        if (v == nullptr || !v->is<picojson::object>()) return;
        const picojson::object& o = v->get<picojson::object>();
        const auto x = o.find(first);
        const auto y = o.find(second);
        if (x == o.end() || y == o.end() || !x->second.is<double>() || !y->second.is<double>()) {
            return;
        }
        // Both members are checked before either is stored, so the two fields change together or
        // not at all: {"x": 100} alone leaves the position at its earlier pair.
        a = rounded(x->second.get<double>());
        b = rounded(y->second.get<double>());
        echo(key) << a << ", " << b << std::endl;
    };

    if (const picojson::value* v = find("display scale"); v != nullptr && v->is<double>()) {
        settings.displayScale = static_cast<float>(v->get<double>());
        // A scale given by the user must last: with dpiScaling on, FrameUpdate would replace it by
        // the display's own scale at a change of window size.
        settings.dpiScaling = false;
        echo("display scale") << settings.displayScale << std::endl;
    }
    pair("initial app position", "x", "y", settings.positionX, settings.positionY);
    pair("initial app size", "width", "height", settings.width, settings.height);
    boolean("testing", settings.testing);
    if (const std::string* s = string("play events file")) {
        settings.eventsFile = *s;
        settings.playEvents = true;
        echo("play events file") << *s << std::endl;
    }
    if (const std::string* s = string("record events file")) {
        settings.eventsFile = *s;
        settings.recordEvents = true;
        echo("record events file") << *s << std::endl;
    }
    // Both keys write the same eventsFile, the second over the first, so with both given the file
    // to play would be lost.
    if (settings.playEvents && settings.recordEvents) {
        out << "Error: cannot specify both \"play events file\" and"
            << " \"record events file\" in 'settings.json'." << std::endl;
        return 1;
    }
    boolean("initialize dialogs from file", settings.initializeDialogsFromFile);
    // Playback wins over the dialog file. Clearing the flag makes ZyfonView::Init turn ImGui's ini
    // file off, so the saved layout cannot disturb the played events.
    if (settings.initializeDialogsFromFile && settings.playEvents) {
        out << "      ----------------------------------\n"
            << "      NOTE: dialogs cannot be initialized from a "
            << "file while playing events;\n"
            << "      dialogs will be initialized from the events "
            << "file instead.\n"
            << "      ----------------------------------" << std::endl;
        settings.initializeDialogsFromFile = false;
    }
    boolean("hidden", settings.hidden);
    if (const std::string* s = string("font")) {
        // The comparison is exact and case-sensitive; another string selects the embedded font.
        settings.useProggyClean = *s == "ProggyClean";
        out << "  ... use ProggyClean font: " << text(settings.useProggyClean) << std::endl;
    }
    boolean("automatically grid after solve", settings.autoGridAfterSolve);
    boolean("automatically plot after grid", settings.autoPlotAfterGrid);
    if (const std::string* s = string("basemap file")) {
        settings.basemapFile = *s;
        echo("basemap file") << quoted(*s) << std::endl;
    }
    if (const picojson::value* v = find("number of layers to show");
        v != nullptr && v->is<double>()) {
        // The value is cut and clamped while still a double, so the cast to int sees 1 to 6
        // whatever the file holds: 2.9 gives 2, 0.5 gives 1 and 1e300 gives 6. The message below
        // tests the cut value, so 6.9 passes as 6 without it.
        const double wanted = std::trunc(v->get<double>());
        const int clamped = static_cast<int>(std::clamp(wanted, 1.0, double{kMaxLayersToShow}));
        if (wanted > kMaxLayersToShow) {
            out << "The maximum number of layers in this version of ZYFON is " << kMaxLayersToShow
                << ".\n\nThe layer tool has been set to show " << kMaxLayersToShow << " layers."
                << std::endl;
        }
        settings.numLayersToShow = clamped;
        echo("number of layers to show") << clamped << std::endl;
    }
    boolean("show boundary of bottom layer", settings.showBottomBoundary);
    boolean("auto-toggle results mode", settings.autoToggleResultsMode);
    // A hidden window has no user to work it, so it needs played events to drive it.
    if (settings.hidden && !settings.playEvents) {
        out << "Error: cannot specify \"hidden\" without also"
            << " specifying \"play events file\" in 'settings.json'." << std::endl;
        return 1;
    }
    return std::nullopt;
}

}  // namespace aem
