// The notes the engine writes before results that do not belong to a converged solve of the
// current model, as a command file's reader sees them.
#pragma once

namespace zyfon::batch {

inline constexpr const char* kChanged = "+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++";
inline constexpr const char* kFailed =
    "+++THE LAST SOLVE FAILED; RESULTS ARE NOT A SOLUTION OF THE MODEL+++";
inline constexpr const char* kMaximumIterations =
    "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++";
inline constexpr const char* kNotConverged =
    "+++THE LAST SOLVE DID NOT CONVERGE; ITERATE CONTINUES THE ITERATION+++";

}  // namespace zyfon::batch
