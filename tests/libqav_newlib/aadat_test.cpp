// The per-residue property tables, checked against published values that do not come
// from the tables themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "voral/qav_aadat.h"

using namespace voral;

namespace {

int at(const std::array<int, QAV_AADAT_SIZE>& table, char letter) {
    return table[static_cast<std::size_t>(*aadat_index(letter))];
}

TEST(Aadat, IndexCoversUpperCaseThenHalfCystineAndHeteroGroup) {
    EXPECT_EQ(aadat_index('A'), 0);
    EXPECT_EQ(aadat_index('Z'), 25);
    EXPECT_EQ(aadat_index('c'), 34);
    EXPECT_EQ(aadat_index('h'), 39);
    EXPECT_FALSE(aadat_index('@').has_value());
    EXPECT_FALSE(aadat_index('i').has_value());
    EXPECT_FALSE(aadat_index(' ').has_value());
}

TEST(Aadat, FreeAminoAcidMassesMatchGemmisMonomerTable) {
    // gemmi 0.5.7 find_tabulated_residue(name).weight, rounded (tests/data/analysis/
    // README.md). gemmi tabulates R, H and K protonated: one dalton heavier.
    struct Row {
        char letter;
        int weight;
    } rows[] = {{'A', 89},  {'R', 175}, {'N', 132}, {'D', 133}, {'C', 121}, {'Q', 146}, {'E', 147},
                {'G', 75},  {'H', 156}, {'I', 131}, {'L', 131}, {'K', 147}, {'M', 149}, {'F', 165},
                {'P', 115}, {'S', 105}, {'T', 119}, {'W', 204}, {'Y', 181}, {'V', 117}};
    for (auto r : rows) {
        int proton = std::string_view("RHK").find(r.letter) != std::string_view::npos ? 1 : 0;
        EXPECT_EQ(at(QAV_AA_MASS_ALL, r.letter) + proton, r.weight) << r.letter;
        // In the chain a residue has lost one water.
        EXPECT_EQ(at(QAV_AA_MASS_ALL, r.letter) - at(QAV_AA_MASS, r.letter), 18) << r.letter;
    }
    EXPECT_EQ(at(QAV_AA_MASS, 'c'), at(QAV_AA_MASS, 'C'));
    EXPECT_EQ(at(QAV_AA_MASS, 'X'), 92);
    EXPECT_EQ(at(QAV_AA_MASS, 'h'), 110);
}

TEST(Aadat, HydrophobicityScalesAreThePublishedScalesTimesTen) {
    // The two published scales (hydropathy index; transfer free energy in kcal/mol) of
    // the twenty residues. The package's tables give threonine the values of tyrosine
    // (-13 and -7 where the scales say -0.7 and 1.2); the tables are kept as the package
    // has them, so threonine is left out here.
    struct Row {
        char letter;
        double kd, esg;
    } rows[] = {{'I', 4.5, 3.1},   {'V', 4.2, 2.6},   {'L', 3.8, 2.8},   {'F', 2.8, 3.7},   {'C', 2.5, 2.0},
                {'M', 1.9, 3.4},   {'A', 1.8, 1.6},   {'G', -0.4, 1.0},  {'S', -0.8, 0.6},  {'W', -0.9, 1.9},
                {'Y', -1.3, -0.7}, {'P', -1.6, -0.2}, {'H', -3.2, -3.0}, {'E', -3.5, -8.2}, {'Q', -3.5, -4.1},
                {'D', -3.5, -9.2}, {'N', -3.5, -4.8}, {'K', -3.9, -8.8}, {'R', -4.5, -12.3}};
    for (auto r : rows) {
        EXPECT_EQ(at(QAV_HYDR_KD, r.letter), static_cast<int>(std::lround(r.kd * 10))) << r.letter;
        EXPECT_EQ(at(QAV_HYDR_ESG, r.letter), static_cast<int>(std::lround(r.esg * 10))) << r.letter;
    }
    EXPECT_EQ(at(QAV_HYDR_KD, 'T'), at(QAV_HYDR_KD, 'Y'));
    EXPECT_EQ(at(QAV_HYDR_ESG, 'T'), at(QAV_HYDR_ESG, 'Y'));
}

TEST(Aadat, ChargesAndPkOfTheIonisableSideChains) {
    for (char acid : {'D', 'E'}) EXPECT_EQ(at(QAV_AA_CHARGE, acid), -1);
    for (char base : {'K', 'R'}) EXPECT_EQ(at(QAV_AA_CHARGE, base), 1);
    EXPECT_EQ(at(QAV_AA_CHARGE, 'H'), 0);
    EXPECT_FLOAT_EQ(QAV_AA_PK[static_cast<std::size_t>(*aadat_index('H'))], 6.0f);
    EXPECT_FLOAT_EQ(QAV_AA_PK[static_cast<std::size_t>(*aadat_index('A'))], 100.0f);
}

TEST(Aadat, PlaceholdersBetweenTheLetters) {
    for (int i = 26; i <= 33; ++i) {
        auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(QAV_AA_ACC[k], 1);
        EXPECT_FLOAT_EQ(QAV_AA_ABUN[k], 0.1f);
        EXPECT_EQ(QAV_AA_MASS[k] + QAV_AA_MASS_ALL[k] + QAV_AA_NATS[k], 0);
    }
    for (int i = 35; i <= 38; ++i) {
        auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(QAV_AA_ACC[k], 1);
        EXPECT_FLOAT_EQ(QAV_AA_ABUN[k], 0.0f);
        EXPECT_EQ(QAV_AA_MASS[k], 0);
    }
}

}  // namespace
