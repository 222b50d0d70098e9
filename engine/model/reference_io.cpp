#include "engine/model/reference_io.h"

#include "engine/command/records.h"
#include "engine/model/aquifer.h"
#include "engine/model/reference.h"

namespace zyfon {

void rfio(int mode, int unit, int& error) {
    const int layers = aqnlayers();
    iotransfer4(&QvRf.head[1], layers, unit, mode, error);
    iotransfer8(&QvRf.point[1], layers, unit, mode, error);
    iotransfer4(&QvRf.constant[1], layers, unit, mode, error);
    iotransfer4(&QvRf.set[1], layers, unit, mode, error);
}

}  // namespace zyfon
