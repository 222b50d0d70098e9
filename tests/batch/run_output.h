// What a driver run left to read: the lines of its output and of its files, the heads CHECK HEAD
// printed, and the pathlines of its draw log (--draw-log).
#pragma once

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zyfon::batch {

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The heads printed by CHECK HEAD: the last number of each "  1  X  Y  HEAD" line.
inline std::vector<double> headsOf(const std::string& output) {
    const std::regex headLine(R"(^  1 +\S+ +\S+ +(\S+)$)");
    std::vector<double> heads;
    for (const std::string& line : linesOf(output)) {
        std::smatch match;
        if (std::regex_match(line, match, headLine)) heads.push_back(std::stod(match[1]));
    }
    return heads;
}

struct PathPoint {
    double x = 0;
    double y = 0;
};

// The pathlines of a draw log: the MOVEGUIPEN and DRAWGUILINE points between BEGINGUITRACES and
// ENDGUITRACES, one list per MOVEGUIPEN.
inline std::vector<std::vector<PathPoint>> pathlinesOf(const std::string& log) {
    std::vector<std::vector<PathPoint>> paths;
    bool tracing = false;
    for (const std::string& line : linesOf(log)) {
        std::istringstream in(line);
        std::string call;
        in >> call;
        if (call == "BEGINGUITRACES") tracing = true;
        if (call == "ENDGUITRACES") tracing = false;
        if (!tracing || (call != "MOVEGUIPEN" && call != "DRAWGUILINE")) continue;
        PathPoint p;
        in >> p.x >> p.y;
        if (call == "MOVEGUIPEN") paths.emplace_back();
        if (!paths.empty()) paths.back().push_back(p);
    }
    return paths;
}

}  // namespace zyfon::batch
