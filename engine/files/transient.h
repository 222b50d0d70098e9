// The transient solution file of a time step: a solution file as SAVE S writes it, named by the
// time function and the step (sotransientname), written by way of a temporary beside it so that
// a failed write leaves any file of that name as it was.
#pragma once

namespace zyfon {

// Saves the converged solution of the current time step; a failure prints
// "+++ERROR ENCOUNTERED IN SAVING TRANSIENT SOLUTIONS+++" and the run goes on.
void sosavetransient();

}  // namespace zyfon
