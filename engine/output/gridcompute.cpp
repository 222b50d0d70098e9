#include "engine/output/gridcompute.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/progress.h"
#include "engine/command/system.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/numerics/thread_pool.h"

namespace zyfon {

namespace {

constexpr std::int32_t kGridProgressRow = 10;

// The fixed value functions of codes 10 to 19.
constexpr std::array<GridValueFn, kGridKinds - kCallerGridFunctions> kFixedKinds{
    mngriderleak, mngridmhead, mngriderhead, mngriddensity, mngridfwhead,
    mngridqx,     mngridqy,    mngridqz,     mngridmres,    mngridmfhead};

std::int32_t clampSide(std::int32_t n) {
    return std::clamp(n, 2, kGridMaxSide);
}

}  // namespace

GridFunctions grfunctions(const std::array<GridValueFn, kCallerGridFunctions>& callerKinds) {
    GridFunctions functions{};
    std::copy(callerKinds.begin(), callerKinds.end(), functions.begin());
    std::copy(kFixedKinds.begin(), kFixedKinds.end(), functions.begin() + kCallerGridFunctions);
    return functions;
}

void grsetup(std::span<float> values, std::int32_t& nxout, std::int32_t m) {
    grsetvaluesabsent(kFalse);
    float width = Grid.X2 - Grid.X1;
    float height = Grid.Y2 - Grid.Y1;
    bool changed = false;
    if (Grid.NX > kGridMaxSide || Grid.NX <= 1) {
        Grid.NX = Grid.NX > kGridMaxSide ? kGridMaxSide : 2;
        changed = true;
    }
    Grid.DX = width / static_cast<float>(Grid.NX - 1);
    Grid.NY = dwround(height / Grid.DX);
    if (Grid.NY < std::numeric_limits<std::int32_t>::max()) Grid.NY += 1;

    // The point limit: the caller's square, and never more than its array holds.
    std::int64_t limit = std::min<std::int64_t>(static_cast<std::int64_t>(m) * m,
                                                static_cast<std::int64_t>(values.size()));
    auto points = static_cast<std::int32_t>(limit);
    std::int32_t rows = points / Grid.NX;
    for (;;) {
        if (Grid.NY > kGridMaxSide) {
            Grid.NY = kGridMaxSide;
            Grid.NX = dwround(width * 9999.0f / height + 1.0f);
            Grid.NX = Grid.NX <= 1 ? 2 : std::min(Grid.NX, kGridMaxSide);
            changed = true;
        }
        if (Grid.NY <= rows) {
            if (Grid.NY <= 1) Grid.NY = 2;
            break;
        }
        // Too many points: square cells with NX x NY = the limit, NY the positive root of
        // NY^2 - (1 - a) NY - a P = 0.
        float a = height / width;
        float p = static_cast<float>(points);
        Grid.NY = dwtruncate(0.5f * (1.0f - a + std::sqrt((1.0f - a) * (1.0f - a) + 4.0f * a * p)));
        if (Grid.NY <= 1) Grid.NY = 2;
        Grid.NX = points / Grid.NY;
        changed = true;
        if (Grid.NY <= kGridMaxSide) break;
        rows = Grid.NY;
    }
    // The rounding of the steps above can leave one side beyond its array or the product beyond
    // the limit (a tall window capped at 10000 rows keeps NX from its aspect ratio): the grid
    // must fit both.
    std::int32_t nx = clampSide(Grid.NX);
    std::int32_t ny = clampSide(Grid.NY);
    if (static_cast<std::int64_t>(nx) * ny > limit) nx = std::max(2, points / ny);
    if (nx != Grid.NX || ny != Grid.NY) {
        Grid.NX = nx;
        Grid.NY = ny;
        changed = true;
    }

    if (changed) {
        Grid.DX = width / static_cast<float>(Grid.NX - 1);
        luwrite(kOutput, {"NUMBER OF INCREMENTS IS SET TO " + format::integer(Grid.NX, 6) +
                              " IN X-DIRECTION AND TO",
                          std::string(31, ' ') + format::integer(Grid.NY, 6) + " IN Y-DIRECTION"});
    }
    Grid.DY = height / static_cast<float>(Grid.NY - 1);
    std::size_t count = static_cast<std::size_t>(Grid.NX) * static_cast<std::size_t>(Grid.NY);
    std::fill(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
    for (std::int32_t i = 1; i <= Grid.NX; ++i) {
        Grid.X[static_cast<std::size_t>(i - 1)] = static_cast<float>(i - 1) * Grid.DX + Grid.X1;
    }
    for (std::int32_t j = 1; j <= Grid.NY; ++j) {
        Grid.Y[static_cast<std::size_t>(j - 1)] = static_cast<float>(j - 1) * Grid.DY + Grid.Y1;
    }
    nxout = Grid.NX;
    Grid.GX1 = Grid.X1;
    Grid.GY1 = Grid.Y1;
    Grid.GX2 = Grid.X2;
    Grid.GY2 = Grid.Y2;
}

void grfill(std::span<float> values, std::int32_t nxout, GridValueFn f) {
    const auto column = [&](std::size_t c) {
        const float x = Grid.X[c];
        for (std::int32_t j = 1; j <= Grid.NY; ++j) {
            const std::size_t at =
                static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nxout) + c;
            values[at] += f(ComplexF(x, Grid.Y[static_cast<std::size_t>(j - 1)]));
        }
    };
    // The first column on this thread alone prepares what the evaluation keeps of the model; the
    // other columns run in parallel, one thread per column, with the progress steps shown here.
    const auto columns = static_cast<std::size_t>(Grid.NX);
    column(0);
    luprogressstep(kGridProgressRow);
    std::size_t shown = 1;
    parallelFor(
        columns - 1, 1, [&](std::size_t c) { column(c + 1); },
        [&](std::size_t done) {
            for (; shown < done + 1; ++shown) luprogressstep(kGridProgressRow);
        });
    Logical abort = kFalse;
    luprogressinit(abort);
}

void grminmax(std::span<const float> values, std::int32_t nxout) {
    Grid.ZMIN = 1.0e20f;
    Grid.ZMAX = -1.0e20f;
    for (std::int32_t i = 1; i <= Grid.NX; ++i) {
        for (std::int32_t j = 1; j <= Grid.NY; ++j) {
            float v = values[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nxout) +
                             static_cast<std::size_t>(i - 1)];
            if (v < Grid.ZMIN) Grid.ZMIN = v;
            if (v > Grid.ZMAX) Grid.ZMAX = v;
        }
    }
}

}  // namespace zyfon
