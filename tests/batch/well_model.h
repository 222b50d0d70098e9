// Models for the driver's tests, as command lines.
#pragma once

#include <fstream>
#include <string>

namespace zyfon::batch {

// One layer in a uniform flow with a well, solved, and a window around the well.
inline const std::string kWellModel =
    "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.25\nreturn\nreference\n-2000 0 50\nreturn\n"
    "given\nunif 1 0\nreturn\nwell\ngiven\n0 0 100 0.3\nreturn\nsolve\n"
    "window -500 -500 500 500\n";

// One layer with a well and a reference point, solved.
inline const std::string kOneWellModel =
    "aquifer\nperm 10\nthic 20\nbase 0\nreturn\nreference\n-3000 0 40\nreturn\nwell\ngive\n"
    "0 0 800 0.3\nreturn\nsolve\n";

// Every element family and model part in one model, solved (the model of the solution reader's
// seed, up to its window): each RESET, and each check menu's LAYOUT, has something to act on.
inline std::string everyFamilyModel() {
    std::ifstream in(std::string(ZYFON_SOURCE_DIR) + "/fuzz/seeds/solution/all_families.dat");
    std::string model;
    for (std::string line; std::getline(in, line) && line.rfind("window", 0) != 0;) {
        model += line + "\n";
    }
    return model;
}

}  // namespace zyfon::batch
