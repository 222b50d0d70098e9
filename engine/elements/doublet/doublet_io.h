// The doublets' block of the solution file, and the work after a solution file has been read.
// Doublets add nothing to the binary layout file.
#pragma once

namespace zyfon {

// mode 41 writes, 73 reads; error stays 0 on success: -100 for more than 3000 doublets, -2 for a
// count read outside its range (a layer count, an order above 6, more than 24 control points, a
// term count above 200).
void dbio(int mode, int unit, int& error);
// After a read: the Chebyshev columns of every order in use prepared and the expansions rebuilt
// from the strengths; the side data and control points are those read.
void dbafterread();

}  // namespace zyfon
