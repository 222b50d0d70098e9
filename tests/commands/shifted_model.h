// Command lines of a model that lies at the origin or far from it: every case of the menu tests
// that names points runs with both, so that a fault of large coordinates shows.
#pragma once

#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/types.h"

namespace zyfon::test {

using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Where the model lies: every coordinate is moved by (dx, dy).
struct Shift {
    double dx = 0.0;
    double dy = 0.0;
    std::string name;

    std::string p(double x, double y) const { return number(x + dx) + " " + number(y + dy); }
    Complex z(double x, double y) const { return {x + dx, y + dy}; }
    static std::string number(double v) {
        std::ostringstream out;
        out << std::setprecision(10) << v;
        return out.str();
    }
};

inline const Shift kOrigin{0.0, 0.0, "AtTheOrigin"};
inline const Shift kFarAway{1e5, -1e5, "Shifted"};

inline std::ostream& operator<<(std::ostream& out, const Shift& s) {
    return out << s.name;
}

}  // namespace zyfon::test
