#pragma once
// Binary atom-pair records: 50 bytes per pair of atoms, integers as 32-bit two's
// complement and the value as an IEEE single, both most significant byte first
// on every machine; no header, no padding.

#include <cstdio>
#include <string>
#include <string_view>

#include "voral/rdssp.h"

namespace voral {

inline constexpr int CBIN_RECORD_SIZE = 50;

// Appends one record. An atom name is stored as four bytes: a longer name is cut
// after four characters, a shorter one is padded with zero bytes (read back, it is
// printed right-aligned in four columns like any short name). Returns the item count
// of the last write, that of the value: 1 when it was written.
int QAV_writecbin(int i1, char aa1, int j1, brookn res1, std::string_view atom1, int k1,
                  char c1, char aa2, int j2, brookn res2, std::string_view atom2, int k2,
                  char c2, char pair, double value, std::FILE* out);

// Reads the next record into *buff as one line of text. Returns 0 for a record,
// 1 at the end of the file, -1 for a record cut short (the buffer is then left as it
// was) or a missing buffer (reported on msg).
int QAV_readcbin(std::string* buff, std::FILE* in, std::FILE* msg);

}  // namespace voral
