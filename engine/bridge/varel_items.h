// The items of the varel store, in the store's order, each with the name the engine's accessors
// carry (qvget<name>, lfqvput<name>) and the name of the store's member and callbacks
// (QVStorageGet_<member>, QVStoragePut_<member>). The two names differ for the set-up's items: the
// engine names them by what the set-up computes, the store by what it holds.
//
// X(form, engine name, store name), the form one of
//   REAL     a double per index
//   PAIR     two doubles per index, chosen by a row: 1 the first, any other value the second
//   COMPLEX  a complex value per index
//   SERIES   a growable row of complex terms per owner (control point or side), taken as
//            (term, owner)
// Indices: point, polygon, constant element, side, control point (pair), point row, or a term of
// a work series rewritten for each control point.
#pragma once

#define ZYFON_QV_ITEMS(X)                                                                          \
    X(REAL, given, given)               /* point: given discharge per unit area */                 \
    X(REAL, strength, strength)         /* point: computed strength */                             \
    X(PAIR, res, res)                   /* point, row: resistivity 1 and 2 */                      \
    X(REAL, sephead, sephead)           /* point: separating head */                               \
    X(PAIR, head, head)                 /* point, row: given head 1 and 2 */                       \
    X(PAIR, comphead, comphead)         /* point, row: head computed in the last iteration */      \
    X(REAL, thickness, thickness)       /* point: thickness of the resisting layer */              \
    X(REAL, porosity, porosity)         /* point: porosity of a leaky point's layer */             \
    X(COMPLEX, pos, pos)                /* point: position */                                      \
    X(COMPLEX, contcentre, contcentre)  /* polygon: mean of its nodes */                           \
    X(REAL, contstrength, contstrength) /* polygon: strength of the constant component */          \
    X(REAL, constvalue, constvalue)     /* constant element: given strength */                     \
    X(COMPLEX, constpos, constpos)      /* constant element: position */                           \
    X(REAL, sideconefac, sidecubecoef)  /* side: -(L/2)^3 / (9P) */                                \
    X(REAL, cprootstart, rootstart)     /* control point: root term at the side's start */         \
    X(REAL, cprootend, rootend)         /* control point: root term at the side's end */           \
    X(COMPLEX, cpzlocal, pairz)         /* control point: the point in the side's coordinate */    \
    X(REAL, cpimstart, psistart)        /* control point: stream function at the start */          \
    X(REAL, cpimshift, psiconst)        /* control point: shift continuing the stream function*/   \
    X(REAL, cplogstart, logrootstart)   /* control point: log abs of the start root term */        \
    X(REAL, cplogend, logrootend)       /* control point: log abs of the end root term */          \
    X(REAL, cplogy, logoffset)          /* control point: log abs(Y0) */                           \
    X(REAL, rowimjump, psitotal)        /* point row: minus the stream function after the last     \
                                           side */                                                 \
    X(COMPLEX, cpcoef1, pairlog0)       /* control point: near-field coefficients 1 to 4 */        \
    X(COMPLEX, cpcoef2, pairlog1)                                                                  \
    X(COMPLEX, cpcoef3, pairlog2)                                                                  \
    X(COMPLEX, cpcoef4, pairlog3)                                                                  \
    X(SERIES, cpseriesa, pairseries)     /* control point: first series of the side function */    \
    X(REAL, termcoefa, momentsqrt)       /* term: moments of t^n sqrt(...) */                      \
    X(REAL, termcoefb, momentlog)        /* term: moments of t^n log(...) */                       \
    X(REAL, termcoefc, momentinvsqrt)    /* term: moments of t^n / sqrt(...) */                    \
    X(COMPLEX, termcz, farcoef)          /* term: far-case coefficients */                         \
    X(REAL, termpow, sqrtseries)         /* term: power series of the root */                      \
    X(REAL, termlog, logseriesin)        /* term: input of the logarithm series */                 \
    X(REAL, termlog2, logseries)         /* term: the logarithm series */                          \
    X(SERIES, cpseriesb, pairfarseries1) /* control point: second series of the side function */   \
    X(SERIES, cpseriesc, pairfarseries2) /* control point: third series of the side function */    \
    X(REAL, contimjump, constpsitotal)   /* polygon: minus the constant component's stream total*/ \
    X(COMPLEX, sidezcentre, sidecentrez) /* side: the reference point in the side's coordinate */  \
    X(REAL, sideimstart, constpsistart)  /* side: the stream total over the previous sides */      \
    X(REAL, sidediskfac, sidesquarecoef) /* side: -(L/2)^2 / 4 */                                  \
    X(SERIES, sidequad, constpoly)       /* side: the constant component's quadratic, 3 terms */   \
    X(SERIES, sideseries, constsideseries) /* side: its series */
