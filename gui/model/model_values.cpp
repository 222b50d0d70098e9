#include "gui/model/model_values.h"

#include "gui/bridge/aquifer_routines.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {
// The source a failed check's report names, with the line given at each check: a fixed name for
// the check, not where its code sits, so that a report of one check reads the same through any
// move or edit of the code and can be matched with earlier ones.
constexpr const char* kSource = "gui/ZyfonValues";
}  // namespace

int ModelValues::SBed(bool top, int layer) {
    Check(layer >= 1 && layer <= ENGNaqmaxlayers(), "layer >= 1 && layer <= IMaxNumOfLayers()",
          "ModelValues::SBed", kSource, 136);
    return top ? layer - 1 : layer;
}

bool ModelValues::LTop(int sbed, int layer) {
    Check(sbed == layer - 1 || sbed == layer, "sbed == layer - 1 || sbed == layer",
          "ModelValues::LTop", kSource, 121);
    return sbed == layer - 1;
}

std::string ModelValues::ATop(const int& layer, const int& boundary) {
    Check(boundary == layer || boundary == layer + 1, "boundary == layer || boundary == layer + 1",
          "ModelValues::ATop", kSource, 179);
    return TopBottomName(boundary == layer);
}

}  // namespace aem
