// Residue sizes in atoms, as the older library gives them.

#include "voral/pdb_readers.h"

namespace voral {

int QAV_numberofats(std::string_view name) { return numberofats(name); }

}  // namespace voral
