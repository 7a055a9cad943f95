#pragma once
// One-letter and three-letter residue codes, in two generations: the older
// tables know the twenty amino acids, ASX (B), GLX (Z), UNK (X) and the
// half-cystine CYH (c); the newer ones add the hetero group HET (h).

#include <string>
#include <string_view>

namespace voral {

// The three-letter name of a one-letter code. A code outside 'A'..'c' ('A'..'h'
// for QAV_a1to3) is taken as X ("UNK"); a code without a residue gives "___".
std::string a1to3(char code);
std::string QAV_a1to3(char code);

// The one-letter code of a name, from its first three characters; X when no
// name matches (a name shorter than three characters matches none).
char a3to1(std::string_view name);
char QAV_a3to1(std::string_view name);

namespace detail {
// The conversions over a given table: `slots` holds one four-character slot
// ("ALA ") per code from 'A' on; `names` holds four-character slots and
// `letters` the code of each.
std::string a1to3_in(std::string_view slots, char code);
char a3to1_in(std::string_view names, std::string_view letters, std::string_view name);
}  // namespace detail

}  // namespace voral
