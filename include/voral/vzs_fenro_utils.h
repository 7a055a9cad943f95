#pragma once
// Loading domain description files, and the settings the domain writers print.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voral/qav_domain.h"

namespace voral {

// The protein code and the structure file path the domain writers print; unset
// until their setters run.
extern std::optional<std::string> code;
extern std::optional<std::string> pdb_file;

// Stores a copy of s in code (pdb_file) and returns the stored copy.
const std::string& vzs_set_code(std::string_view s);
const std::string& vzs_set_pdb_file(std::string_view s);

// Every domain of the file at path, in file order. Does not return on failure: an
// unopenable file ends the process with status 1 ("Cannot Open File: "), a file the
// parser rejects or that holds fewer domains than its count with "FATAL ERROR : main"
// / "FATAL ERROR : error in getdomain" and status -1. Parser messages go to standard
// output. The file stays open.
std::vector<domain_loc> vzs_read_fenro(std::string_view path);

}  // namespace voral
