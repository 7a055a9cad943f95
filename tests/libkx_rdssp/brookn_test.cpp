// A residue number's break mark and its text forms: each form as its readers take it,
// with the blanks, negative numbers and insertion codes that tell the forms apart.

#include <gtest/gtest.h>

#include <string>

#include "voral/qav_domain.h"

namespace voral {
namespace {

TEST(Brookn, OnlyTheBreakMarkIsABreak) {
    EXPECT_TRUE(is_break(break_entry));
    EXPECT_TRUE(is_break(brookn{0, '!', ' '}));
    EXPECT_FALSE(is_break(brookn{0, ' ', ' '}));
    EXPECT_FALSE(is_break(brookn{1, 'A', '!'}));  // an insertion code '!' is a residue's
}

TEST(Brookn, EachTextFormWritesBlanksAsItsReadersDo) {
    struct form_case {
        brookn b;
        const char* chopping;
        const char* label;
        const char* domain_file;
        const char* number;
    };
    const form_case cases[] = {
        {{52, 'A', 'A'}, "A:52A", "A 52A", "A 52 A", "52A"},
        {{-3, ' ', ' '}, "-3", "  -3", "_ -3 _", "-3"},
        {{7, 'b', ' '}, "b:7", "b 7", "b 7 _", "7"},
        {{0, ' ', 'Z'}, "0Z", "  0Z", "_ 0 Z", "0Z"},
    };
    for (const form_case& c : cases) {
        EXPECT_EQ(chopping_text(c.b), c.chopping) << c.chopping;
        EXPECT_EQ(label_text(c.b), c.label) << c.chopping;
        EXPECT_EQ(domain_file_text(c.b), c.domain_file) << c.chopping;
        EXPECT_EQ(number_text(c.b), c.number) << c.chopping;
    }
}

TEST(Brookn, ASegmentIsWrittenInTheFormGiven) {
    const brookn a{1, 'A', ' '}, b{99, 'A', 'B'};
    EXPECT_EQ(segment_text(SEG_RANGE, a, b), "A 1 _ to A 99 B");
    EXPECT_EQ(segment_text(SEG_RANGE, a, b, label_text), "A 1 to A 99B");
    EXPECT_EQ(segment_text(SEG_CHAIN, {0, 'C', '?'}, {0, 'C', '?'}, label_text), "CHAIN C");
    EXPECT_EQ(segment_text(SEG_ALL, {0, '?', '?'}, {0, '?', '?'}, label_text), "ALL");
}

}  // namespace
}  // namespace voral
