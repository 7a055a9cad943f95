#pragma once
// Residue masses in the chain (daltons, rounded) for the geometry routines'
// mass weighting, indexed by the one-letter code minus 'A', from 'A' to the
// lower-case 'c' (half-cystine). The characters between 'Z' and 'c' weigh 0.
// Not the secondary-structure table of qav_aadat.h: X weighs 110 here.

#include <array>

namespace voral {

inline constexpr std::array<int, 35> AA_MASS{
    71,  115, 103, 115, 129, 147, 57,  137, 113, 103,  // A B C D E F G H I J
    128, 113, 131, 114, 103, 97,  128, 156, 87,  101,  // K L M N O P Q R S T
    0,   99,  186, 110, 163, 129,                      // U V W X Y Z
    0,   0,   0,   0,   0,   0,   0,   0,              // [ \ ] ^ _ ` a b
    103};                                              // c

}  // namespace voral
