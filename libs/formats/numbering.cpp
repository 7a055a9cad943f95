#include "voral/numbering.h"

#include "voral/dssp_text.h"

namespace voral {

std::vector<brookn> read_numbering_file(const std::string& path, const read_limits& limits) {
    return read_dssp_numbering_file(path, limits);
}

}  // namespace voral
