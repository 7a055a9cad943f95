#pragma once
// The flow both screens run before their test: check the command line and VORALDIR,
// load the domain description file, find the protein's DSSP file through
// $VORALDIR/dssp_files, and map every segment boundary onto the DSSP numbering.

#include <vector>

#include "voral/qav_domain.h"

namespace voral {

// Returns every domain of the file named by the one argument, in file order, with
// start[k].n and end[k].n as positions in the DSSP numbering. Messages go to standard
// output; the process ends here on a bad command line, an unset VORALDIR or a protein
// without a DSSP file, and a domain file that cannot be loaded throws fatal_error. A
// file with no domain gives an empty array without any lookup.
std::vector<domain_loc> screen_flow(int argc, char** argv);

}  // namespace voral
