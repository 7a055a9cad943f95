// A domain record written back as a domain description, and a matrix with its vector.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "test_support.h"
#include "voral/getdomain.h"
#include "voral/printdomain.h"
#include "voral/rdssp.h"

using namespace voral;
using voral::test::MemStream;

namespace {

// nobj is taken from types alone, so the caller gives start and end one entry per type. Without a
// reverse list no descriptor is reversed.
domain_loc record(std::vector<int> types, std::vector<brookn> start, std::vector<brookn> end,
                  std::vector<int> reverse = {}) {
    domain_loc d;
    d.filename = "/pdb/1abc.pdb";
    d.id = "1abcA1";
    d.nobj = static_cast<int>(types.size());
    d.type = std::move(types);
    d.start = std::move(start);
    d.end = std::move(end);
    // The size comes from d.type because types has already been moved from by now.
    d.reverse = reverse.empty() ? std::vector<int>(d.type.size(), 0) : std::move(reverse);
    return d;
}

// Returns the text QAV_printdomain writes with the given trans flag. A nonzero return is reported
// with EXPECT_EQ, so the text still comes back and the caller's comparison runs too.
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
    // Type 1 is written as ALL, type 2 as CHAIN with its letter, and type 3 as a range of chain,
    // number and insertion code, a blank letter becoming an underscore. So {-5, ' ', ' '} to {40,
    // ' ', 'A'} gives "_ -5 _ to _ 40 A".
    const Case cases[] = {
        {"whole structure", record({1}, {q}, {q}), "/pdb/1abc.pdb 1abcA1 { ALL  }\n"},
        // Closed at once: " { }" would not read back.
        {"no descriptors", record({}, {}, {}), "/pdb/1abc.pdb 1abcA1 {}\n"},
        {"chain", record({2}, {{0, 'B', '?'}}, {{0, 'B', '?'}}), "/pdb/1abc.pdb 1abcA1 { CHAIN B  }\n"},
        {"ranges", record({3, 3}, {{-5, ' ', ' '}, {12, 'A', 'C'}}, {{40, ' ', 'A'}, {100, 'B', ' '}}),
         "/pdb/1abc.pdb 1abcA1 { _ -5 _ to _ 40 A  A 12 C to B 100 _  }\n"},
        {"unknown type writes nothing", record({1, 0, 2}, {q, q, {0, 'C', '?'}}, {q, q, q}),
         "/pdb/1abc.pdb 1abcA1 { ALL  CHAIN C  }\n"},
        {"only unknown types", record({7}, {q}, {q}), "/pdb/1abc.pdb 1abcA1 {}\n"},
        // The keyword keeps the flag when the description is read back.
        {"reversed", record({3, 1}, {{1, 'A', ' '}, q}, {{9, 'A', ' '}, q}, {1, 0}),
         "/pdb/1abc.pdb 1abcA1 { REVERSE A 1 _ to A 9 _  ALL  }\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(printed(c.d, 0), c.out) << c.name;
}

// With trans set, the brace stays open after the descriptors and closes behind the third matrix
// row. Each row ends with its entry of V.
TEST(PrintDomain, TransformationBlockFollowsTheOpenDomainLine) {
    domain_loc d = record({3}, {{1, 'A', ' '}}, {{76, 'A', ' '}});
    // Values are written with five decimals: -123.456789 becomes -123.45679, which fills its
    // ten-character field, and 1e-6 becomes 0.00000.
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
    // A count of 0 writes nothing, even though identity3 has rows to offer.
    QAV_printmat(identity3, vec3{}, 0, none);
    QAV_printmat(std::vector<std::vector<float>>{}, {}, 0, none);
    EXPECT_EQ(none.str(), "");
}

// A record read back from what QAV_printdomain wrote equals the record written.
void expect_round_trip(const std::vector<domain_loc>& written, int trans) {
    voral::test::TempDir dir;
    std::string path = dir.file("domains");
    std::FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    for (const domain_loc& d : written) QAV_printdomain(out, d, trans);
    // Closing flushes the buffered text, which must be in the file before it is opened again for
    // reading.
    std::fclose(out);
    std::FILE* in = std::fopen(path.c_str(), "r");
    std::vector<domain_loc> read;
    int count = -1, transformed = -1;
    MemStream msg;
    int r = QAV_getdomain(in, read, count, static_cast<int>(written.size()), transformed, "/none", 0, msg);
    std::fclose(in);
    // A failed read ends the helper here, before read[k] is indexed. The failure shows the
    // reader's message and the text of the file.
    ASSERT_EQ(r, 0) << msg.str() << voral::test::read_file(path);
    EXPECT_EQ(msg.str(), "");
    EXPECT_EQ(transformed, trans && !written.empty() ? 1 : 0);
    ASSERT_EQ(count, static_cast<int>(written.size()));
    for (std::size_t k = 0; k < written.size(); ++k) {
        const domain_loc& w = written[k];
        const domain_loc& g = read[k];
        EXPECT_EQ(g.filename, w.filename);
        EXPECT_EQ(g.id, w.id);
        EXPECT_EQ(g.nobj, w.nobj);
        EXPECT_EQ(g.type, w.type);
        EXPECT_EQ(g.start, w.start) << w.id;
        EXPECT_EQ(g.end, w.end) << w.id;
        EXPECT_EQ(g.reverse, w.reverse) << w.id;
        // Without a transformation block the reader has to supply the identity and a zero shift,
        // although the written record may hold other values. The tolerance covers the rounding to
        // five decimals, at most 0.000005.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(g.R[i][j], trans ? w.R[i][j] : identity3[i][j], 1e-5) << w.id;
            EXPECT_NEAR(g.V[i], trans ? w.V[i] : 0.0f, 1e-5) << w.id;
        }
    }
}

// Sets R to a rotation about the third axis by angle, in radians, and V to shift. d is a copy, so
// the caller's record keeps its own values.
domain_loc with_transformation(domain_loc d, float angle, vec3 shift) {
    const float c = std::cos(angle), s = std::sin(angle);
    d.R = {{{c, -s, 0.0f}, {s, c, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    d.V = shift;
    return d;
}

TEST(PrintDomain, SmallRecordsReadBackEqual) {
    const brookn q{0, '?', '?'};
    std::string file = voral::test::data_path("1ubi.pdb");
    // The zeros and question marks are the values the reader fills in where the text carries none,
    // so start and end can be compared for equality.
    std::vector<domain_loc> records = {
        record({1}, {q}, {q}),
        record({}, {}, {}),
        record({2, 3, 3}, {{0, 'B', '?'}, {-5, ' ', ' '}, {7, 'Z', 'A'}},
               {{0, 'B', '?'}, {40, ' ', 'A'}, {7, 'Z', 'A'}}, {1, 0, 1}),
        record({3, 1}, {{1, 'A', ' '}, q}, {{9, 'A', ' '}, q}, {0, 1}),
    };
    for (std::size_t k = 0; k < records.size(); ++k) {
        records[k].filename = file;
        records[k].id = "1ubi" + std::to_string(k);
        // Record 0 gets the angle 0 and so the identity, record 3 gets 0.9. The shift of -0.000004
        // is written as a zero and still lies within the tolerance.
        records[k] =
            with_transformation(records[k], 0.3f * static_cast<float>(k), {12.345678f, -0.000004f, -98.76543f});
    }
    expect_round_trip(records, 0);
    expect_round_trip(records, 1);
}

TEST(PrintDomain, RealNumberingsReadBackEqual) {
    // Segments cut from the residue numberings mkdssp wrote: 2n0n has an insertion
    // code, 1r19 four chains numbered from 277, 1hpv two chains numbered alike.
    for (std::string code : {"2n0n", "1r19", "1hpv"}) {
        std::vector<brookn> bn = get_bn(voral::test::data_path(code + ".dssp"));
        std::vector<brookn> residues;
        for (const brookn& b : bn)
            if (b.cid != '!') residues.push_back(b);
        // More than 8 residues make step at least 2, so a segment's first and last residue are
        // different entries.
        ASSERT_GT(residues.size(), 8u) << code;
        std::vector<domain_loc> records;
        std::size_t step = residues.size() / 4;
        for (int k = 0; k < 3; ++k) {
            std::vector<int> types, reverse;
            std::vector<brookn> start, end;
            // The cuts go by position, whatever the chain, and k moves the first one. With 10
            // residues step is 2, and k = 1 gives segments starting at 1, 3, 5 and 7.
            for (std::size_t i = static_cast<std::size_t>(k); i + step < residues.size(); i += step) {
                types.push_back(3);
                start.push_back(residues[i]);
                end.push_back(residues[i + step - 1]);
                // i / step grows by one per segment, so reversed and unreversed segments
                // alternate.
                reverse.push_back(static_cast<int>((i / step + static_cast<std::size_t>(k)) % 2));
            }
            // The last residue too (2n0n's is 9A, with an insertion code).
            types.push_back(3);
            start.push_back(residues[static_cast<std::size_t>(k)]);
            end.push_back(residues.back());
            reverse.push_back(0);
            types.push_back(2);
            start.push_back({0, residues.back().cid, '?'});
            end.push_back(start.back());
            reverse.push_back(k == 1);
            domain_loc d = record(types, start, end, reverse);
            d.filename = voral::test::data_path(code + ".pdb");
            d.id = code + "D" + std::to_string(k + 1);
            records.push_back(
                with_transformation(d, -1.1f * static_cast<float>(k), {3.0f * static_cast<float>(k), 0.5f, -77.125f}));
        }
        expect_round_trip(records, 0);
        expect_round_trip(records, 1);
    }
}

}  // namespace
