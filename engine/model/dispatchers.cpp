/*
 * Runs whole-model operations by walking an ordered list of element families and calling one hook
 * of each. A family may lack a hook, so presence is tested before each call, and the order comes
 * from the lists in orders, not from this code. The layer checks work together: mnlayerready
 * judges one layer, mnfirstunreadylayer searches with it, and the two lfmn functions turn the
 * answer into a Logical and an error message. The precision check also walks the families, but
 * keeps only the worst element found.
 */
#include "engine/model/dispatchers.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/warnings.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/model/reference.h"
#include "engine/model/registry.h"
#include "engine/numerics/single_precision.h"

namespace zyfon {
namespace {

TraceElementCounts traceElements() {
    TraceElementCounts total;
    forEachFamily(orders::kTraceElements, [&](const FamilyEntry& f) {
        // A family without a count hook adds nothing to the totals.
        if (!f.trace.count.present()) return;
        const TraceElementCounts counts = f.trace.count();
        total.points += counts.points;
        total.lines += counts.lines;
        total.curves += counts.curves;
    });
    return total;
}

}  // namespace

void mndrawall(int layer) {
    SETGUILAYOUTKIND(orders::kDrawPenLayoutKind);
    dwlinecolor(kPenBase);
    dwlinetype(kPenBase);
    dwmarkertype(kMarkerCircle);
    dwmarkersize(kMarkerSmall);
    for (const DrawStep& step : orders::kDrawSteps) {
        // Set once per step, before its families draw, so all layout drawn in the step goes out
        // under the same kind.
        SETGUILAYOUTKIND(step.layoutKind);
        for (int i = 0; i < step.familyCount; ++i) {
            const FamilyEntry* f = family(step.families[static_cast<std::size_t>(i)]);
            if (f != nullptr && f->model.draw.present()) f->model.draw(layer);
        }
    }
    // The last step's layout kind is still current here, so the pen kind is put back before the
    // pen is restored.
    SETGUILAYOUTKIND(orders::kDrawPenLayoutKind);
    dwsetpen(kPenColourAndLineType);
}

void mndrawsection(int lowest, int highest, float x1, float y1, float x2, float y2, Logical base,
                   Logical lookupBase, Logical top, Logical surface, Logical reverse) {
    dwlinecolor(kPenBase);
    dwlinetype(kPenBase);
    dwmarkersize(kMarkerSmall);
    aqsectionlines(lowest, highest, x1, y1, x2, y2, base, lookupBase, top, surface, reverse);
    dwsetpen(kPenColourAndLineType);
}

void mninvalidate() {
    forEachFamily(orders::kInvalidate, [](const FamilyEntry& f) {
        if (f.model.invalidate.present()) f.model.invalidate();
    });
}

void mnsetsync(Logical flag) {
    forEachFamily(orders::kSync, [flag](const FamilyEntry& f) {
        if (f.model.setSync.present()) f.model.setSync(flag);
    });
}

void mnsetsyncof(FamilyId id, Logical flag) {
    const FamilyEntry* f = family(id);
    if (f != nullptr && f->model.setSync.present()) f->model.setSync(flag);
}

void mnresetfamilies() {
    forEachFamily(orders::kReset, [](const FamilyEntry& f) {
        if (f.model.reset.present()) f.model.reset();
    });
}

bool mnlayerready(int layer) {
    // The range test comes first, so a layer number out of range never reaches the two lookups
    // behind it.
    return layer >= 1 && layer <= aqnlayers() && isTrue(LfRfSet(layer)) &&
           isTrue(lfaqdefined(layer));
}

int mnfirstunreadylayer() {
    const int layers = aqnlayers();
    for (int layer = 1; layer <= layers; ++layer) {
        if (!mnlayerready(layer)) return layer;
    }
    // Lies above the number of layers, which is how lfmnlayersready recognises success. With 3
    // layers the result is 5 when all are ready and 2 when layer 2 is the first that is not.
    return layers + 2;
}

namespace {

// The two lines on a layer in use that is not ready, the first ending with what is not done.
void reportUnreadyLayer(int layer, std::string_view consequence) {
    const std::string number = format::integer(layer, 2);
    luwrite(
        kErrors,
        {"+++LAYER " + number + " HAS NOT BEEN INITIALIZED" + std::string(consequence) + "+++",
         "+++ENTER REFERENCE POINT AND/OR GLOBAL AQUIFER PROPERTIES FOR LAYER " + number + "+++"});
}

}  // namespace

Logical lfmnlayersready(Logical report) {
    const int layer = mnfirstunreadylayer();
    if (layer > aqnlayers()) return kTrue;
    if (isTrue(report)) reportUnreadyLayer(layer, ": SOLUTION ATTEMPT CANCELLED");
    return kFalse;
}

Logical lfmnlayerevaluable(int layer, LayerValue value) {
    if (layer < 1 || layer > aqnlayers()) {
        luwrite(kErrors, {"+++LAYER" + format::integer(layer, 3) +
                          " IS NOT IN THE MODEL (NUMBER OF LAYERS:" +
                          format::integer(aqnlayers(), 3) + "); NOTHING EVALUATED+++"});
        return kFalse;
    }
    // A layer with its properties but no reference point passes for kData and fails for kResult.
    if (value == LayerValue::kResult ? mnlayerready(layer) : isTrue(lfaqdefined(layer))) {
        return kTrue;
    }
    reportUnreadyLayer(layer, "; NOTHING EVALUATED");
    return kFalse;
}

void mnwarnprecision() {
    // Owns its strings, so the findings outlast the visitor call that delivered the site.
    struct Coarsest {
        std::string name;
        double coordinate;
        double size;
        std::string sizeName;
    };
    std::optional<Coarsest> coarsest;
    // Serves as threshold and running maximum in one: a site must first exceed the advice limit
    // and then every earlier site, and on a tie the earlier one stays.
    double worst = kPrecisionAdvice;
    forEachFamily(orders::kPrecisionSites, [&](const FamilyEntry& f) {
        if (!f.model.precisionSites.present()) return;
        f.model.precisionSites([&](const PrecisionSite& site) {
            // Written as a negated comparison so that NaN is skipped along with zero and negative
            // sizes, before the division below.
            if (!(site.size > 0.0)) return;
            // Half the spacing is the largest rounding error. At coordinate 200000 single
            // precision steps by 0.015625, so a size of 0.3 gives 0.026 and is reported, while a
            // size of 1 gives 0.0078 and is not.
            const double ratio = 0.5 * floatspacing(site.coordinate) / site.size;
            if (!(ratio > worst)) return;
            worst = ratio;
            coarsest = Coarsest{elementsite(site.family, site.number, site.label), site.coordinate,
                                site.size, std::string(site.sizeName)};
        });
    });
    if (!coarsest) return;
    // The text speaks of 2/100 because it compares the full spacing with the size, while the test
    // compares half the spacing with 1/100. Both must change together with kPrecisionAdvice.
    luwarning(Warning::kSinglePrecision,
              {std::string(warningtext(Warning::kSinglePrecision).start) + ", TOO COARSE FOR",
               "   " + coarsest->name,
               "   AT COORDINATE" + format::e13(coarsest->coordinate) +
                   " THE SPACING OF SINGLE PRECISION IS" +
                   format::e13(floatspacing(coarsest->coordinate)),
               "   MORE THAN 2/100 OF ITS " + coarsest->sizeName + format::e13(coarsest->size) +
                   ": HEADS NEAR IT LOSE ACCURACY;",
               "   SHIFT THE MODEL TO A LOCAL ORIGIN+++"});
}

void mnsolveadvice() {
    forEachFamily(orders::kSolveAdvice, [](const FamilyEntry& entry) {
        if (entry.model.solveAdvice.present()) entry.model.solveAdvice();
    });
}

// This count and the two below each walk the families again; nothing is cached, so a result
// reflects the model at the time of the call.
int mnnpointelements() {
    return traceElements().points;
}

int mnnlineelements() {
    return traceElements().lines;
}

int mnncurvelements() {
    return traceElements().curves;
}

}  // namespace zyfon
