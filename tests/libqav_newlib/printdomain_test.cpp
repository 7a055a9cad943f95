// A domain record written back as a domain description, and a matrix with its vector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "voral/printdomain.h"

using namespace voral;
using voral::test::MemStream;

namespace {

domain_loc record(std::vector<int> types, std::vector<brookn> start, std::vector<brookn> end,
                  std::vector<int> reverse = {}) {
    domain_loc d;
    d.filename = "/pdb/1abc.pdb";
    d.id = "1abcA1";
    d.nobj = static_cast<int>(types.size());
    d.type = std::move(types);
    d.start = std::move(start);
    d.end = std::move(end);
    d.reverse = reverse.empty() ? std::vector<int>(d.type.size(), 0) : std::move(reverse);
    return d;
}

std::string printed(const domain_loc& d, int trans) {
    MemStream out;
    EXPECT_EQ(QAV_printdomain(out, d, trans), 0);
    return out.str();
}

TEST(PrintDomain, DescriptorsWithBlanksWrittenAsUnderscores) {
    const brookn q{0, '?', '?'};
    struct Case {
        const char* name;
        domain_loc d;
        std::string out;
    };
    const Case cases[] = {
        {"whole structure", record({1}, {q}, {q}), "/pdb/1abc.pdb 1abcA1 { ALL  }\n"},
        {"no descriptors", record({}, {}, {}), "/pdb/1abc.pdb 1abcA1 { }\n"},
        {"chain", record({2}, {{0, 'B', '?'}}, {{0, 'B', '?'}}), "/pdb/1abc.pdb 1abcA1 { CHAIN B  }\n"},
        {"ranges",
         record({3, 3}, {{-5, ' ', ' '}, {12, 'A', 'C'}}, {{40, ' ', 'A'}, {100, 'B', ' '}}),
         "/pdb/1abc.pdb 1abcA1 { _ -5 _ to _ 40 A  A 12 C to B 100 _  }\n"},
        {"unknown type writes nothing", record({1, 0, 2}, {q, q, {0, 'C', '?'}}, {q, q, q}),
         "/pdb/1abc.pdb 1abcA1 { ALL  CHAIN C  }\n"},
        // The keyword keeps the flag when the description is read back.
        {"reversed", record({3, 1}, {{1, 'A', ' '}, q}, {{9, 'A', ' '}, q}, {1, 0}),
         "/pdb/1abc.pdb 1abcA1 { REVERSE A 1 _ to A 9 _  ALL  }\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(printed(c.d, 0), c.out) << c.name;
}

TEST(PrintDomain, TransformationBlockFollowsTheOpenDomainLine) {
    domain_loc d = record({3}, {{1, 'A', ' '}}, {{76, 'A', ' '}});
    d.R = {{{0.5f, -0.25f, 1.0f}, {0.0f, 1.0f, 0.0f}, {-123.456789f, 0.0f, 1e-6f}}};
    d.V = {10.0f, -2.5f, 1234.5f};
    EXPECT_EQ(printed(d, 1),
              "/pdb/1abc.pdb 1abcA1 { A 1 _ to A 76 _ \n"
              "   0.50000   -0.25000    1.00000        10.00000  \n"
              "   0.00000    1.00000    0.00000        -2.50000  \n"
              "-123.45679    0.00000    0.00000      1234.50000  }\n");
    // The record is not changed by being written.
    EXPECT_EQ(d.nobj, 1);
    EXPECT_EQ(d.V[2], 1234.5f);
}

TEST(PrintMat, RowsWithTheirVectorEntry) {
    MemStream out;
    QAV_printmat(std::vector<std::vector<float>>{{1.0f, 2.0f}, {3.0f, -4.0f}}, {5.0f, 6.125f}, 2, out);
    QAV_printmat(identity3, vec3{7.0f, 8.0f, 9.0f}, 3, out);
    EXPECT_EQ(out.str(),
              "   1.00000    2.00000             5.00000 \n"
              "   3.00000   -4.00000             6.12500 \n"
              "   1.00000    0.00000    0.00000             7.00000 \n"
              "   0.00000    1.00000    0.00000             8.00000 \n"
              "   0.00000    0.00000    1.00000             9.00000 \n");
    MemStream none;
    QAV_printmat(identity3, vec3{}, 0, none);
    QAV_printmat(std::vector<std::vector<float>>{}, {}, 0, none);
    EXPECT_EQ(none.str(), "");
}

}  // namespace
