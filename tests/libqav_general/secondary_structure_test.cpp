// Residue texts, helix and sheet records, and residue ranges in DSSP files.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "voral/secondary_structure.h"

using namespace voral;

namespace {

TEST(Chse, SplitsNumberAndInsertionCodeAndShortensTheText) {
    struct Case {
        std::string in;
        int n;
        unsigned char ins;
        std::string left;
    } cases[] = {
        {"27A", 27, 'A', "27"}, {"27", 27, ' ', "27"},  {"-3", -3, ' ', "-3"},
        {"100z", 100, 'z', "100"}, {"", 0, ' ', ""},   // an empty text is residue 0
        {"A", 0, 'A', ""},         {" 12", 12, ' ', " 12"},
        {"99999999999", 0, ' ', "99999999999"},         // beyond int reads as 0
    };
    for (auto& c : cases) {
        std::string text = c.in;
        brookn r = chse(text);
        EXPECT_EQ(r.n, c.n) << c.in;
        EXPECT_EQ(r.in, c.ins) << c.in;
        EXPECT_EQ(r.cid, ' ') << c.in;
        EXPECT_EQ(text, c.left) << c.in;
    }
}

}  // namespace
