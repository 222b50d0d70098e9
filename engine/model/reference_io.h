// The reference points in the solution file: per layer in use, the given head, the position, the
// solved constant and whether a point was given.
#pragma once

namespace zyfon {

void rfio(int mode, int unit, int& error);

}  // namespace zyfon
