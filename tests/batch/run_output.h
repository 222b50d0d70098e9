// What a driver run left to read: the lines of its output and of its files, the heads CHECK HEAD
// printed, and the pathlines of its draw log (--draw-log); and the README's blocks and tables that
// tests hold to what the program gives.
#pragma once

#include <algorithm>
#include <cmath>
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

// The body of the README's table under the marker line that begins with `marker`: its rows after
// the header and the line of dashes, each as its cells without the bars and the blanks round
// them (none when the marker is missing).
inline std::vector<std::vector<std::string>> tableAfter(const std::string& marker) {
    const std::vector<std::string> readme = linesOf(readText(kSource / "README.md"));
    auto line = std::find_if(readme.begin(), readme.end(),
                             [&marker](const std::string& l) { return l.starts_with(marker); });
    std::vector<std::vector<std::string>> rows;
    if (line == readme.end()) return rows;
    ++line;
    for (int skipped = 0; line != readme.end() && line->starts_with("|"); ++line) {
        if (skipped < 2) {
            ++skipped;
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream in(line->substr(1));
        for (std::string cell; std::getline(in, cell, '|');) {
            const std::size_t first = cell.find_first_not_of(' ');
            cells.push_back(first == std::string::npos
                                ? std::string{}
                                : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
        }
        rows.push_back(cells);
    }
    return rows;
}

// Half a unit in the last digit of a number as the README writes it ("-0.38" gives 0.005, "25"
// 0.5): how far the value it stands for may lie from it.
inline double halfLastDigit(const std::string& number) {
    const std::size_t point = number.find('.');
    const std::size_t end = number.find_last_of("0123456789") + 1;
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(end - point - 1);
    return 0.5 * std::pow(10.0, -decimals);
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
