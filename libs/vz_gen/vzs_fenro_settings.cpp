/*
 * Holds the process-wide writer settings, empty at start; fenro_text::head fails fatally while one
 * is unset.
 */
#include "voral/vzs_fenro_utils.h"

namespace voral {

std::optional<std::string> code;
std::optional<std::string> pdb_file;

}  // namespace voral
