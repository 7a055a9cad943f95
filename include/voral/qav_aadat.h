#pragma once
// Per-residue property tables, indexed by (letter - 'A'): 0..25 are A..Z, 34 is 'c'
// (half-cystine) and 39 is 'h' (hetero group). The entries between Z and c and between
// c and h are placeholders. The tables have internal linkage, so every module that
// includes the header holds its own copy.

#include <array>
#include <optional>

namespace voral {

inline constexpr int QAV_AADAT_SIZE = 40;

// The table index of a residue letter, or nothing for a letter outside 'A'..'h'.
constexpr std::optional<int> aadat_index(char letter) {
    int i = letter - 'A';
    if (i < 0 || i >= QAV_AADAT_SIZE) return std::nullopt;
    return i;
}

// accessible surface of the residue (square ångström)
constexpr std::array<int, QAV_AADAT_SIZE> QAV_AA_ACC{
    118, 162, 146, 158, 186, 222, 88, 203, 181, 146,  // A-J
    226, 193, 203, 166, 146, 147, 193, 256, 130, 153,  // K-T
    1, 165, 266, 400, 237, 190, 1, 1, 1, 1,  // U-Z, four placeholders
    1, 1, 1, 1, 146, 1, 1, 1, 1, 400,  // four placeholders, c, four placeholders, h
};

// abundance in proteins, percent
constexpr std::array<float, QAV_AADAT_SIZE> QAV_AA_ABUN{
    8.5f, 0.1f, 1.0f, 5.8f, 5.7f, 3.6f, 8.5f, 2.6f, 5.3f, 1.0f,  // A-J
    6.0f, 8.1f, 2.0f, 4.7f, 1.0f, 4.7f, 3.5f, 4.2f, 6.9f, 6.2f,  // K-T
    0.1f, 7.7f, 1.3f, 10.0f, 3.6f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,  // U-Z, four placeholders
    0.1f, 0.1f, 0.1f, 0.1f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f,  // four placeholders, c, four placeholders, h
};

// residue mass with water (dalton)
constexpr std::array<int, QAV_AADAT_SIZE> QAV_AA_MASS_ALL{
    89, 133, 121, 133, 147, 165, 75, 155, 131, 121,  // A-J
    146, 131, 149, 132, 121, 115, 146, 174, 105, 119,  // K-T
    0, 117, 204, 110, 181, 147, 0, 0, 0, 0,  // U-Z, four placeholders
    0, 0, 0, 0, 121, 0, 0, 0, 0, 110,  // four placeholders, c, four placeholders, h
};

// residue mass in the chain (dalton); X is 92 here, 110 in AA_MASS
constexpr std::array<int, QAV_AADAT_SIZE> QAV_AA_MASS{
    71, 115, 103, 115, 129, 147, 57, 137, 113, 103,  // A-J
    128, 113, 131, 114, 103, 97, 128, 156, 87, 101,  // K-T
    0, 99, 186, 92, 163, 129, 0, 0, 0, 0,  // U-Z, four placeholders
    0, 0, 0, 0, 103, 0, 0, 0, 0, 110,  // four placeholders, c, four placeholders, h
};

// number of heavy atoms
constexpr std::array<int, QAV_AADAT_SIZE> QAV_AA_NATS{
    5, 8, 6, 8, 9, 11, 4, 10, 8, 10,  // A-J
    9, 8, 8, 8, 6, 7, 9, 11, 6, 7,  // K-T
    0, 7, 14, 99, 12, 9, 0, 0, 0, 0,  // U-Z, four placeholders
    0, 0, 0, 0, 6, 0, 0, 0, 0, 99,  // four placeholders, c, four placeholders, h
};

// hydrophobicity, the KD scale times ten
constexpr std::array<int, QAV_AADAT_SIZE> QAV_HYDR_KD{
    18, -35, 25, -35, -35, 28, -4, -32, 45, 25,  // A-J
    -39, 38, 19, -35, 25, -16, -35, -45, -8, -13,  // K-T
    0, 42, -9, 0, -13, -35, 0, 0, 0, 0,  // U-Z, four placeholders
    0, 0, 0, 0, 25, 0, 0, 0, 0, 0,  // four placeholders, c, four placeholders, h
};

// hydrophobicity, the ESG scale times ten
constexpr std::array<int, QAV_AADAT_SIZE> QAV_HYDR_ESG{
    16, -70, 20, -92, -82, 37, 10, -30, 31, 20,  // A-J
    -88, 28, 34, -48, 20, -2, -41, -123, 6, -7,  // K-T
    0, 26, 19, 0, -7, -62, 0, 0, 0, 0,  // U-Z, four placeholders
    0, 0, 0, 0, 20, 0, 0, 0, 0, 0,  // four placeholders, c, four placeholders, h
};

// charge at neutral pH
constexpr std::array<int, QAV_AADAT_SIZE> QAV_AA_CHARGE{
    0, 0, 0, -1, -1, 0, 0, 0, 0, 0,  // A-J
    1, 0, 0, 0, 0, 0, 0, 1, 0, 0,  // K-T
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // U-Z, four placeholders
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // four placeholders, c, four placeholders, h
};

// side-chain pK; 100.0 where there is none
constexpr std::array<float, QAV_AADAT_SIZE> QAV_AA_PK{
    100.0f, 100.0f, 100.0f, 3.9f, 4.3f, 100.0f, 100.0f, 6.0f, 100.0f, 100.0f,  // A-J
    10.5f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 12.5f, 100.0f, 100.0f,  // K-T
    100.0f, 100.0f, 100.0f, 100.0f, 10.1f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // U-Z, four placeholders
    0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // four placeholders, c, four placeholders, h
};

}  // namespace voral
