// The start-up settings file "settings.json": one JSON object whose keys are all optional. A key
// whose value has another JSON type than its own is ignored without a message; every key that
// takes effect is echoed on standard output as "  ... key: value".
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace aem {

struct Settings {
    float displayScale = 1.0f;
    bool dpiScaling = true;  // false when "display scale" is given
    int positionX = -1;
    int positionY = -1;
    int width = 1130;
    int height = 625;
    bool testing = false;
    std::string eventsFile;
    bool playEvents = false;
    bool recordEvents = false;
    bool initializeDialogsFromFile = false;
    bool hidden = false;
    bool useProggyClean = false;
    bool autoGridAfterSolve = true;
    bool autoPlotAfterGrid = true;
    std::filesystem::path basemapFile;
    int numLayersToShow = 3;
    bool showBottomBoundary = true;
    bool autoToggleResultsMode = true;
    // Not read from the file: the tests' views run their frames back to back, each a frame's
    // time of the UI's clock (SDLRenderer::SetFramePacing); a user's session keeps the frame
    // rate and the wall clock.
    bool framePacing = true;
};

inline constexpr const char* kSettingsFile = "settings.json";

// Reads the settings from `file` with the start-up's echo lines on `out` and its errors on `out`
// or `err`. Returns the exit code when the settings end the program (a parse error, a top-level
// value that is not an object, both event files, "hidden" without playback).
std::optional<int> ReadSettings(const std::filesystem::path& file, Settings& settings,
                                std::ostream& out, std::ostream& err);

}  // namespace aem
