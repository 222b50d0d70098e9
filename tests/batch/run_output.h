// What a driver run left to read: the lines of its output and of its files, the heads CHECK HEAD
// printed, and the pathlines of its draw log (--draw-log).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zyfon::batch {

// The source tree, where the README and the examples are.
inline const std::filesystem::path kSource = ZYFON_SOURCE_DIR;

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

// The lines of the README's block after the marker line (none when the marker is missing).
inline std::vector<std::string> blockAfter(const std::string& marker) {
    const std::vector<std::string> readme = linesOf(readText(kSource / "README.md"));
    const auto at = std::find(readme.begin(), readme.end(), marker);
    std::vector<std::string> block;
    if (at == readme.end() || at + 1 == readme.end() || *(at + 1) != "```") return block;
    for (auto line = at + 2; line != readme.end() && *line != "```"; ++line) block.push_back(*line);
    return block;
}

// The block's lines stand one after the other in the output (never an empty block).
inline bool showsBlock(const std::string& output, const std::vector<std::string>& block) {
    const std::vector<std::string> lines = linesOf(output);
    return !block.empty() &&
           std::search(lines.begin(), lines.end(), block.begin(), block.end()) != lines.end();
}

// A line of CHECK HEAD: the layer in three columns, then x, y and the head in 13 columns each.
// (A line of CHECK LEAKAGE puts six blanks after the layer.)
struct HeadLine {
    int layer = 0;
    double x = 0;
    double y = 0;
    double head = 0;
};

// The lines of CHECK HEAD in the output, in order.
inline std::vector<HeadLine> headsOf(const std::string& output) {
    static constexpr std::size_t kHeadLineLength = 3 + 3 * 13;
    std::vector<HeadLine> heads;
    for (const std::string& line : linesOf(output)) {
        if (line.size() != kHeadLineLength || !line.starts_with("  ") || line[2] < '1' ||
            line[2] > '6') {
            continue;
        }
        std::istringstream in(line);
        HeadLine head;
        if (in >> head.layer >> head.x >> head.y >> head.head) heads.push_back(head);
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
