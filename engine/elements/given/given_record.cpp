#include "engine/elements/given/given_record.h"

namespace zyfon {

QvGvRecord QvGv;

void gvreset() {
    QvGvRecord& g = QvGv;
    g.rainrate = 0.0f;
    g.raincentre = {};
    g.rainasq = 1.0f;
    g.rainbsq = 1.0f;
    g.rainangle = 0.0f;
    g.unirate.fill(0.0f);
    g.uniangle.fill(0.0f);
    g.unidir = QvGvRecord::ones();
    g.npond = 0;
    g.pondrate.fill(0.0f);
}

}  // namespace zyfon
