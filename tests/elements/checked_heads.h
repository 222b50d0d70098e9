// The heads a CHECK HEAD run of build/zyfon-batch printed, read back from its output.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace zyfon::test {

// The last field of each result line "layer x y head" (layer 1..6, the head in E format), in the
// order printed.
inline std::vector<double> checkedheads(const std::string& out) {
    std::vector<double> h;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int layer = 0;
        double x = 0.0, y = 0.0;
        std::string word, more;
        if (line.find('E') != std::string::npos && (fields >> layer >> x >> y >> word) &&
            !(fields >> more) && layer >= 1 && layer <= 6) {
            h.push_back(std::stod(word));
        }
    }
    return h;
}

}  // namespace zyfon::test
