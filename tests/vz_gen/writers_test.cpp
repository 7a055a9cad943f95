// Domain lines written from domain assignments, and the commentary printed about them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"
#include "voral/getdomain.h"
#include "voral/rdssp.h"
#include "voral/vzs_fenro_utils.h"

using namespace voral;
using voral::test::run_captured;

namespace {

// Positions 1..6: a blank insertion code, an insertion code, a second chain and a
// blank chain identifier.
const std::vector<brookn> numbering = {
    {10, 'A', ' '}, {11, 'A', 'B'}, {12, 'A', ' '}, {5, 'B', ' '}, {6, 'B', ' '}, {7, ' ', ' '},
};

// Builds a domain from positions in the numbering, which count from 1 and include both ends, so
// dom("A", 1, 2) runs from residue 10 to residue 11B of chain A. The defaults give one segment,
// with zeros in the unused second pair, and an assigned value of -2, which is no list index and so
// merges the entry into nothing.
Vzd_Domain dom(const char* id, int s1, int e1, int type = 1, int s2 = 0, int e2 = 0, int assigned = -2) {
    Vzd_Domain d;
    d.start1 = s1;
    d.end1 = e1;
    d.start2 = s2;
    d.end2 = e2;
    d.type = type;
    d.d_assigned = assigned;
    d.id = id;
    return d;
}

// The writers take the entry code and the structure file name from the globals code and pdb_file,
// not from arguments. Both are set before each test and cleared after it, so a test may overwrite
// or reset them without affecting the next one.
class Writers : public ::testing::Test {
protected:
    void SetUp() override {
        code = "1abc";
        pdb_file = "/data/pdb1abc.ent";
    }
    void TearDown() override {
        code.reset();
        pdb_file.reset();
    }
};

TEST_F(Writers, SegmentTextWritesBlanksAsUnderscoresAndTypeTwoTwice) {
    EXPECT_EQ(vzs_write_domain_defn(dom("A", 1, 2), numbering), "A 10 _ to A 11 B ");
    // Positions 4 to 6 run from chain B into the blank chain: the segment is written by its two
    // ends, "B 5 _ to _ 7 _", and is not cut at the chain change.
    EXPECT_EQ(vzs_write_domain_defn(dom("A", 1, 2, 2, 4, 6), numbering), "A 10 _ to A 11 B B 5 _ to _ 7 _ ");
    // Only type 2 uses the second segment.
    EXPECT_EQ(vzs_write_domain_defn(dom("A", 3, 3, 3, 4, 6), numbering), "A 12 _ to A 12 _ ");
}

TEST_F(Writers, DomainLineRunsCodeAndIdentifierTogether) {
    // Nothing separates the code from the identifier, so "1abc" and "A1" become "1abcA1". A caller
    // that wants a chain letter in the name has to put it in one of the two.
    EXPECT_EQ(vzs_write_domain_string(dom("A1", 1, 3, 2, 4, 5), numbering),
              "/data/pdb1abc.ent 1abcA1 { A 10 _ to A 12 _ B 5 _ to B 6 _ }\n");
}

TEST_F(Writers, LongPathsAndIdentifiersAreWrittenWhole) {
    std::string path = "/" + std::string(300, 'p') + ".ent";
    std::string id(250, 'i');
    pdb_file = path;
    Vzd_Domain d = dom(id.c_str(), 1, 2);
    EXPECT_EQ(vzs_write_domain_string(d, numbering), path + " 1abc" + id + " { A 10 _ to A 11 B }\n");
    // Many segments make a segment text far beyond any fixed buffer.
    Vzd_Domain_List dl;
    dl.domains.push_back(dom("A", 1, 1));
    // The last argument assigns each bit to entry 0, so all forty segments must follow the host's
    // own, inside the same pair of braces.
    for (int k = 0; k < 40; ++k) dl.bits_left_over.push_back(dom("b", 4, 5, 1, 0, 0, 0));
    std::string expected = path + " 1abcA { A 10 _ to A 10 _ ";
    for (int k = 0; k < 40; ++k) expected += "B 5 _ to B 6 _ ";
    EXPECT_EQ(vzs_write_domain_defn_with_all(dl, 0, numbering), expected + "}\n");
}

TEST_F(Writers, MergedEntriesFollowTheirHostThenTheBitsLeftOver) {
    Vzd_Domain_List dl;
    // The last argument is the host's index in domains, counted from 0, while the positions count
    // from 1: D2 goes into D1 (index 0) and D4 into D3 (index 2).
    dl.domains = {dom("D1", 1, 1), dom("D2", 2, 2, 2, 6, 6, 0), dom("D3", 3, 3), dom("D4", 4, 4, 1, 0, 0, 2)};
    dl.bits_left_over = {dom("b1", 5, 5, 2, 6, 6, 0), dom("b2", 6, 6, 1, 0, 0, 2)};
    // D2 and b1 are merged into D1; b1's type 2 brings its second segment too.
    EXPECT_EQ(vzs_write_domain_defn_with_all(dl, 0, numbering),
              "/data/pdb1abc.ent 1abcD1 { A 10 _ to A 10 _ A 11 B to A 11 B _ 7 _ to _ 7 _ "
              "B 6 _ to B 6 _ _ 7 _ to _ 7 _ }\n");
    // Entry 2 gathers D4 at position 4, "B 5 _", then b2 at position 6, "_ 7 _". What is assigned
    // to entry 0 stays out.
    EXPECT_EQ(vzs_write_domain_defn_with_all(dl, 2, numbering),
              "/data/pdb1abc.ent 1abcD3 { A 12 _ to A 12 _ B 5 _ to B 5 _ _ 7 _ to _ 7 _ }\n");
    // Nothing merged into D4: it is written alone.
    EXPECT_EQ(vzs_write_domain_defn_with_all(dl, 3, numbering), "/data/pdb1abc.ent 1abcD4 { B 5 _ to B 5 _ }\n");
    // The bit is passed directly and its assigned value is still -2, so this writer joins it
    // without looking for a host. Its segments keep their stored order: 4 to 6 comes before 3 to
    // 3, unsorted.
    EXPECT_EQ(vzs_write_domain_string_with_bit(dom("D1", 1, 2), dom("b", 4, 6, 2, 3, 3), numbering),
              "/data/pdb1abc.ent 1abcD1 { A 10 _ to A 11 B B 5 _ to _ 7 _ A 12 _ to A 12 _ }\n");
}

TEST_F(Writers, FaultsOfTheCallerAreReportedAndThrown) {
    struct Case {
        const char* name;
        std::function<void()> fn;
        const char* err;
    };
    // Six residues make 1 to 6 the valid positions, so 7 and 0 are the nearest faults on either
    // side; in an empty list index 0 is already outside. The case that resets code comes last
    // because SetUp runs once per test, not once per case: a case placed after it would find code
    // unset.
    const Case cases[] = {
        {"position past the numbering", [] { vzs_write_domain_string(dom("A", 1, 7), numbering); },
         "FATAL ERROR : vzs_write_domain_string\nFATAL ERROR : segment end outside the residue numbering\n"},
        {"position 0", [] { vzs_write_domain_defn(dom("A", 0, 1), numbering); },
         "FATAL ERROR : vzs_write_domain_string\nFATAL ERROR : segment end outside the residue numbering\n"},
        {"index past the list", [] { vzs_write_domain_defn_with_all(Vzd_Domain_List{}, 0, numbering); },
         "FATAL ERROR : vzs_write_domain_string\nFATAL ERROR : domain index outside the domain list\n"},
        {"code unset",
         [] {
             code.reset();
             vzs_write_domain_string(dom("A", 1, 1), numbering);
         },
         "FATAL ERROR : vzs_write_domain_string\nFATAL ERROR : code not set\n"},
    };
    for (const Case& c : cases) {
        auto run = voral::test::catch_fatal(c.fn);
        EXPECT_EQ(run.err, c.err) << c.name;
        // The report names vzs_write_domain_string whichever of the writers was called, so the
        // same prefix holds for all the cases.
        EXPECT_TRUE(run.what.starts_with("vzs_write_domain_string: ")) << c.name;
        EXPECT_EQ(run.status, -1) << c.name;
    }
}

// What the writers make of dom("A1", 1, 2) under the fixture's settings. The commentary tests
// below print that domain, so a change to the fixture's code or path has to be made here too.
const std::string line = "/data/pdb1abc.ent 1abcA1 { A 10 _ to A 11 B }\n";

TEST_F(Writers, DomainCommentsByTypeAndOk) {
    struct Case {
        int type;
        bool_t ok;
        std::string out;
    };
    const Case cases[] = {
        {1, TRUE,
         "\n" + line +
             "# A1 This part is larger than MIN_NO_CONTACT_CUTOFF,\n# A1 but smaller than "
             "MIN_DOMAIN_SIZE\n# A1 It will be considered as a \"bit left over\"\n"},
        {2, TRUE, "\n" + line + "# A1 This domain is too small to be subdivided further\n"},
        {3, TRUE, "\n" + line + "# A1 Split value too small to allow futher splitting\n"},
        {3, FALSE, "\n" + line + "# A1 No suitable sub-domains were found\n"},
        {4, TRUE,
         "\n" + line +
             "# A1 This is the domain that would have been extracted\n# A1 had the previous "
             "domain been split\n# A1 with split value of 0.250000\n"},
        {5, TRUE, "\n" + line + "# A1 The above domain has been extracted\n# A1 with split value 0.250000\n"},
        {6, TRUE, "\n" + line + "# A1 Domain currently being analysed\n"},
        {7, TRUE, "\n" + line + "WARNING : Unrecognised comment type\n"},
        {0, TRUE, "\n" + line + "WARNING : Unrecognised comment type\n"},
        // Not ok: only type 3 prints, not even the blank line otherwise.
        {1, FALSE, ""},
        {6, FALSE, ""},
        {9, FALSE, ""},
    };
    for (const Case& c : cases) {
        Vzd_Domain d = dom("A1", 1, 2);
        d.ok = c.ok;
        // 0.25 is exact in binary, so its six printed decimals, 0.250000, do not depend on
        // rounding; the same goes for 1.5 in the compactness test. dom leaves ok and value alone,
        // so both are set here.
        d.value = 0.25f;
        auto run = run_captured([&] { vzd_d_comments(c.type, d, numbering); });
        EXPECT_EQ(run.out, c.out) << "type " << c.type << " ok " << c.ok;
        EXPECT_EQ(run.status, 0);
    }
}

// Only type 1 starts with a blank line. An unknown type still prints the domain line before its
// warning.
TEST_F(Writers, CompactnessCommentsByType) {
    struct Case {
        int type;
        std::string out;
    };
    const Case cases[] = {
        {1, "\n" + line + "# A1 Analysing compactness of sub-domains of above domain\n"},
        {2, line + "# A1 Compactness of domain 1.500000\n"},
        {3, line + "# A1 Average compactness > MAX_ALLOWABLE_GLOB\n# A1 Reverting to parent domain above\n"},
        {4,
         line +
             "# A1 One of the sub-domains has compactness > MAX_ALLOWABLE_GLOB\n# A1 Reverting to parent domain above\n"},
        {5, line + "# A1 Average compactness > MAX_ALLOWABLE_GLOB\n"},
        {6, line + "# Combined with domain A1\n"},
        {8, line + "WARNING : Unrecognised comment type\n"},
    };
    for (const Case& c : cases) {
        Vzd_Domain d = dom("A1", 1, 2);
        d.glob = 1.5f;
        auto run = run_captured([&] { vzs_glob_comments(c.type, d, numbering); });
        EXPECT_EQ(run.out, c.out) << "type " << c.type;
    }
}

TEST_F(Writers, BitCommentsShowTheBitThenItsDomain) {
    auto run = run_captured([] { vzs_bit_comments(dom("b7", 4, 5), dom("A1", 1, 2), numbering); });
    EXPECT_EQ(run.out,
              "\n/data/pdb1abc.ent 1abcb7 { B 5 _ to B 6 _ }\n"
              "# b7 This \"bit left over\" has been assigned to domain\n" +
                  line);
}

TEST_F(Writers, CommentsAreFlushedBeforeReturning) {
    // A child that ends without flushing its streams keeps only what was flushed.
    auto run = run_captured([] {
        vzs_glob_comments(6, dom("A1", 1, 2), numbering);
        std::_Exit(0);
    });
    EXPECT_EQ(run.out, line + "# Combined with domain A1\n");
}

// What a writer made, read back by the domain reader.
domain_loc read_back(const std::string& text) {
    // The counters start at -1, a value none of the checks accepts, so a reader that leaves them
    // unset fails. Messages go to msg, and even a remark on a line that loads is a failure. The
    // checks are EXPECT because gtest's ASSERT needs a function returning void; an empty record
    // stands in when nothing was read, instead of indexing an empty vector.
    std::FILE* in = voral::test::text_stream(text);
    std::vector<domain_loc> read;
    int count = -1, transformed = -1;
    voral::test::MemStream msg;
    int r = QAV_getdomain(in, read, count, 1, transformed, "/none", 0, msg);
    std::fclose(in);
    EXPECT_EQ(r, 0) << msg.str() << text;
    EXPECT_EQ(msg.str(), "") << text;
    EXPECT_EQ(count, 1) << text;
    EXPECT_EQ(transformed, 0) << text;
    return read.empty() ? domain_loc{} : read[0];
}

TEST_F(Writers, DomainLinesReadBackOnARealNumbering) {
    // 1r19: four chains numbered from 277 with breaks; 2n0n: a residue 9A.
    for (std::string entry : {"1r19", "2n0n"}) {
        std::vector<brookn> bn = get_bn(voral::test::data_path(entry + ".dssp"));
        // Chain breaks take up places in the numbering, so the k-th residue is not simply position
        // k + 1. Choosing ends through this list keeps a segment from starting or ending on a
        // break.
        std::vector<int> positions;  // positions (from 1) of residues, breaks left out
        for (std::size_t p = 0; p < bn.size(); ++p)
            if (bn[p].cid != '!') positions.push_back(static_cast<int>(p) + 1);
        ASSERT_GE(positions.size(), 8u);
        const int n = static_cast<int>(positions.size());
        auto at = [&](int k) { return positions[static_cast<std::size_t>(k)]; };
        code = entry + "A";
        pdb_file = voral::test::data_path(entry + ".pdb");
        Vzd_Domain_List dl;
        // The first domain takes the front quarter and the back half, the second the stretch
        // between. With 8 residues, counted from 0, that is 0-2 and 5-7 against 3-4. The bit, 2-3
        // and 1-2, overlaps them, which the writers do not mind.
        dl.domains = {dom("1", at(0), at(n / 4), 2, at(n / 2 + 1), at(n - 1)),
                      dom("2", at(n / 4 + 1), at(n / 2), 1, 0, 0)};
        dl.bits_left_over = {dom("b", at(n / 3), at(n / 3 + 1), 2, at(1), at(2), 0)};
        auto pos = [&](int p) { return bn[static_cast<std::size_t>(p) - 1]; };
        const Vzd_Domain& d1 = dl.domains[0];
        const Vzd_Domain& d2 = dl.domains[1];
        const Vzd_Domain& b = dl.bits_left_over[0];

        domain_loc one = read_back(vzs_write_domain_string(d1, bn));
        EXPECT_EQ(one.filename, *pdb_file);
        EXPECT_EQ(one.id, entry + "A1");
        // These are the reader's kinds, one per segment, with 3 for a residue range; they are
        // unrelated to the type of a Vzd_Domain, which is 2 here.
        EXPECT_EQ(one.type, (std::vector<int>{3, 3}));
        EXPECT_EQ(one.start, (std::vector<brookn>{pos(d1.start1), pos(d1.start2)}));
        EXPECT_EQ(one.end, (std::vector<brookn>{pos(d1.end1), pos(d1.end2)}));
        EXPECT_EQ(one.reverse, (std::vector<int>{0, 0}));

        // Entry 1 merged into entry 0; the bit left over joins with its first segment
        // only in the script, but with both here.
        dl.domains[1].d_assigned = 0;
        domain_loc all = read_back(vzs_write_domain_defn_with_all(dl, 0, bn));
        EXPECT_EQ(all.id, entry + "A1");
        // Two segments from the host, one from the merged entry and two from the bit.
        EXPECT_EQ(all.nobj, 5);
        EXPECT_EQ(all.start,
                  (std::vector<brookn>{pos(d1.start1), pos(d1.start2), pos(d2.start1), pos(b.start1), pos(b.start2)}));
        EXPECT_EQ(all.end, (std::vector<brookn>{pos(d1.end1), pos(d1.end2), pos(d2.end1), pos(b.end1), pos(b.end2)}));
        EXPECT_EQ(all.type, std::vector<int>(5, 3));
    }
}

TEST_F(Writers, BlanksReadBackAsBlanks) {
    // The reader looks for the structure file a line names, so the fixture's path is replaced by
    // that of a test data file. The residues still come from the small numbering above.
    pdb_file = voral::test::data_path("1ubi.pdb");
    domain_loc d = read_back(vzs_write_domain_string(dom("X", 4, 6, 2, 1, 2), numbering));
    // The underscores must come back as spaces, both for insertion codes and for the blank chain
    // at position 6, the end of the first segment.
    EXPECT_EQ(d.start, (std::vector<brookn>{numbering[3], numbering[0]}));
    EXPECT_EQ(d.end, (std::vector<brookn>{numbering[5], numbering[1]}));
}

}  // namespace
