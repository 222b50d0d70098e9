#include "engine/model/density_queries.h"

#include "engine/model/aquifer.h"

namespace zyfon {

Logical lfvqactive(int) {
    return kFalse;
}

double vqheadfromphi(int, double, double, double, double phi, double k, double thickness,
                     double base) {
    return aqheadofphi(phi, k, thickness, base);
}

double vqphifromhead(int, double, double, double, double head, double k, double thickness,
                     double base) {
    return aqphiofhead(head, k, thickness, base);
}

}  // namespace zyfon
