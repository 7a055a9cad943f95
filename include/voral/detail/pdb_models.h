#pragma once
// Multi-model PDB files (NMR ensembles): the coordinate readers take the first model
// only, so that an ensemble reads as one structure and not as superposed copies.

#include <string_view>

namespace voral::detail {

// Watches the records of a PDB file for the end of its first model: an ENDMDL record,
// or a second MODEL record where the ENDMDL before it is missing. A file without MODEL
// records is one model.
class first_model {
public:
    bool over(std::string_view line) {
        if (line.starts_with("ENDMDL")) return true;
        if (!line.starts_with("MODEL ") && line != "MODEL") return false;
        if (open_) return true;
        open_ = true;
        return false;
    }

private:
    bool open_ = false;
};

}  // namespace voral::detail
