/*
 * Checks the conversions between one-letter and three-letter residue codes, running the plain and
 * the QAV_ functions side by side on the same inputs. Two tables fix where they differ: 'h' is UNK
 * for the plain function but HET for the newer one, and 'e' is UNK against ___. The last test
 * chains both directions and expects the starting code back.
 */
#include <gtest/gtest.h>

#include <string>

#include "voral/residue_codes.h"

namespace voral {
namespace {

TEST(ResidueCodes, OneToThree) {
    struct Case {
        char code;
        const char* plain;
        const char* newer;
    };
    for (const Case c :
         {Case{'A', "ALA", "ALA"}, Case{'W', "TRP", "TRP"}, Case{'B', "ASX", "ASX"}, Case{'Z', "GLX", "GLX"},
          Case{'X', "UNK", "UNK"}, Case{'c', "CYH", "CYH"}, Case{'J', "___", "___"}, Case{'a', "___", "___"},
          Case{'[', "___", "___"}, Case{'e', "UNK", "___"}, Case{'h', "UNK", "HET"}, Case{'i', "UNK", "UNK"},
          Case{'7', "UNK", "UNK"}, Case{'\0', "UNK", "UNK"}, Case{static_cast<char>(0xE9), "UNK", "UNK"}}) {
        EXPECT_EQ(a1to3(c.code), c.plain) << "code " << int(c.code);
        EXPECT_EQ(QAV_a1to3(c.code), c.newer) << "code " << int(c.code);
    }
}

TEST(ResidueCodes, ThreeToOne) {
    struct Case {
        const char* name;
        char plain;
        char newer;
    };
    for (const Case c : {Case{"ALA", 'A', 'A'}, Case{"VAL", 'V', 'V'}, Case{"GLY", 'G', 'G'}, Case{"ASX", 'B', 'B'},
                         Case{"UNK", 'X', 'X'}, Case{"CYH", 'c', 'c'}, Case{"HET", 'X', 'h'}, Case{"HOH", 'X', 'X'},
                         Case{"TRPX", 'W', 'W'},  // only three characters are compared
                         Case{"ala", 'X', 'X'}, Case{"AL", 'X', 'X'}, Case{"", 'X', 'X'}}) {
        EXPECT_EQ(a3to1(c.name), c.plain) << c.name;
        EXPECT_EQ(QAV_a3to1(c.name), c.newer) << c.name;
    }
}

TEST(ResidueCodes, EveryNamedCodeGoesThereAndBack) {
    // Codes that fall back to UNK cannot return: the plain pair turns 'h' into UNK and then X, so
    // h is checked for the newer pair alone.
    for (char code : std::string("ARNDCQEGHILKMFPSTWYVBZXc")) {
        EXPECT_EQ(a3to1(a1to3(code)), code) << code;
        EXPECT_EQ(QAV_a3to1(QAV_a1to3(code)), code) << code;
    }
    EXPECT_EQ(QAV_a3to1(QAV_a1to3('h')), 'h');
}

}  // namespace
}  // namespace voral
