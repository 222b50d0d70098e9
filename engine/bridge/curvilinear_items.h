// The items of the curvilinear store, grouped by the form of their getter and setter. Each list
// takes a macro and applies it to every item name, so that the front end's store, its callbacks
// and the engine's stubs are written once per form instead of once per item.
#pragma once

// Reals with one index (element, node, pool entry, string, data point or control point).
#define ZYFON_CU_REAL_ITEMS(X) \
    X(elstraightlength)        \
    X(elslope)                 \
    X(eldymima)                \
    X(realpool)                \
    X(strtotaldischarge)       \
    X(dparclength)             \
    X(dpwidth)                 \
    X(dpporosity)              \
    X(dptrans)                 \
    X(dpdischarge)             \
    X(dphead)                  \
    X(dpspare)                 \
    X(dpsephead)               \
    X(cparclength)             \
    X(cpwidth)                 \
    X(cpporosity)              \
    X(cptrans)                 \
    X(cpdischarge)             \
    X(cphead)                  \
    X(cpheadused)              \
    X(cpsephead)

// Complex values with one index.
#define ZYFON_CU_COMPLEX_ITEMS(X) \
    X(elbigg)                     \
    X(complexpool)                \
    X(elz)                        \
    X(elanchor)                   \
    X(dpz)                        \
    X(cpz)

// Pairs of real arrays indexed (point, selector).
#define ZYFON_CU_POINT_PAIR_ITEMS(X) \
    X(dpres)                         \
    X(cpres)

// Node-function coefficients indexed (k, selector, element): real and complex.
#define ZYFON_CU_REAL_COEFFICIENT_ITEMS(X) \
    X(elfnear)                             \
    X(elgnear)
#define ZYFON_CU_COMPLEX_COEFFICIENT_ITEMS(X) \
    X(elffcorr)                               \
    X(elffexp)                                \
    X(elgfcorr)                               \
    X(elgfexp)

// Besides these lists: `nodestrength` (selector, node), a real pair with the selector first, and
// `elcoef` (order, element), a nested real array.
