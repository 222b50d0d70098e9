/*
 * Passes doublet calls under C-linkage names on to the engine's db routines, dereferencing the
 * pointer arguments on the way; no state is kept here and no argument is checked.
 */
#include "gui/bridge/doublet_routines.h"

#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/families/model_settings.h"

using namespace zyfon;

extern "C" {

void ENGNdbwritesettings() {
    dbwritesettings();
}

bool ENGNdbput(int* layer, std::complex<double>* z1, std::complex<double>* z2, int* order,
               int* overspecification) {
    return dbput(*layer, *z1, *z2, *order, *overspecification);
}

void ENGNdbsend(int* n, int* layer, std::complex<double>* z1, std::complex<double>* z2, int* order,
                int* overspecification) {
    dbsend(*n, *layer, *z1, *z2, *order, *overspecification);
}

int ENGNdbcount() {
    return dbcount();
}

int ENGNdbmaxcount() {
    return dbmaxcount();
}

int ENGNdbmaxlayers() {
    return dbmaxlayers();
}

int ENGNdbconst4() {
    return dbconst4();
}

void ENGNdbclear() {
    dbclear();
}

void ENGNdbcountlayers() {
    dbcountlayers();
}

bool ENGNdbgetsync() {
    return dbgetsync() != 0;
}

// The number goes on unchanged, whereas the getter reduces the engine's flag to true for anything
// but zero, so 1 and 2 would read alike.
void ENGNdbsetsync(int* flag) {
    dbsetsync(*flag);
}

}  // extern "C"
