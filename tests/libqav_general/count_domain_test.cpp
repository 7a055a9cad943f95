#include <gtest/gtest.h>

#include "test_support.h"
#include "voral/count_domain.h"

namespace voral {
namespace {

TEST(CountDomain, CountsBracesOutsideColumnZeroOnNonCommentLines) {
    struct Case {
        std::string text;
        int expect;
    } cases[] = {
        {"", 0},
        {"# {ALL}\n%x {ALL}\n", 0},
        {"f a {ALL}\n", 1},
        {"f a {ALL}", 1},           // no final newline: still counted
        {" # {ALL}\n", 1},          // '#' later in a line is not a comment mark
        {"f a {ALL}\n{ALL}\n", 1},  // '{' in column 0 is never counted
        {"f a {A {B}\n", 2},        // every brace counts
        {"#{\nf a {ALL}\n%\nf b {ALL}\n", 2},
        {"f a {ALL}\n\xff"
         "f b {ALL}\n",
         2},  // a byte of 255 is an ordinary byte
        {"f a {\xff{\n", 2},
        {"#\xff{\n", 0},
        {std::string("f a {\0{\n", 8), 2},  // a zero byte is an ordinary byte
    };
    for (const auto& c : cases) {
        std::FILE* f = test::text_stream(c.text);
        EXPECT_EQ(count_domain(f), c.expect) << c.text;
        std::rewind(f);
        EXPECT_EQ(QAV_count_domain(f), c.expect) << c.text;
        std::fclose(f);
        EXPECT_EQ(count_domains(c.text), static_cast<std::size_t>(c.expect)) << c.text;
    }
}

}  // namespace
}  // namespace voral
