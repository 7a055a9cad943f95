#pragma once
// Pieces of a domain line shared by the writers of this folder.

#include <optional>
#include <span>
#include <string>

#include "voral/rdssp.h"
#include "voral/vzd_structs.h"

namespace voral::fenro_text {

// The value of a writer setting; ends the process through where when it was never set.
const std::string& setting(const std::optional<std::string>& value, const char* name,
                           const char* where);

// "<pdb_file> <code><id> { ", of any length.
std::string head(std::string_view id, const char* where);

// "%c %d %c to %c %d %c " for positions s and e (from 1) of bn, blanks written "_".
// A position outside bn ends the process through where.
std::string segment(std::span<const brookn> bn, int s, int e, const char* where);

// The element of bn at position p (from 1), checked as for segment.
const brookn& at(std::span<const brookn> bn, int p, const char* where);

// The chain identifier or insertion code as a domain line writes it.
inline char shown(unsigned char c) { return c == ' ' ? '_' : static_cast<char>(c); }

}  // namespace voral::fenro_text
