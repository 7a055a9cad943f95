// Domain compactness on real PDB entries, its failures, and the usage text of parvex.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "test_support.h"
#include "voral/globularity.h"

using namespace voral;
using voral::test::catch_fatal;
using voral::test::data_path;
using voral::test::TempDir;

namespace {

// A description line for the measure. The blank before "}" keeps the reader quiet:
// a keyword or chain token directly followed by "}" is taken but reported.
std::string description(const std::string& file, const std::string& segments) {
    return data_path(file) + " dom {" + segments + " }\n";
}

// Reference figures from Biopython over the same files (tests/data/analysis/
// rg_reference.py). The library truncates coordinates to thousandths of an ångström,
// which moves the radius by less than 0.002 Å, and truncates every atom's share of the
// centre, which can move the centre by up to N thousandths of an ångström per axis and
// so can only lengthen the radius, by at most |shift|² / 2Rg.
void expect_near_reference(float G, int n, double rg, double g) {
    const double shift = n * 0.001;
    const double longest = 0.002 + 3 * shift * shift / (2 * rg) + 1e-4;
    EXPECT_GE(G, g - 0.002 - 1e-4) << "reference G " << g;
    EXPECT_LE(G, g + longest) << "reference G " << g;
}

TEST(Globularity, RealDomainsAgreeWithAnIndependentRadiusOfGyration) {
    struct Case {
        const char* file;
        const char* segments;
        int n;
        double rg, g;
    } cases[] = {
        {"1ubi.pdb", "CHAIN A", 76, 11.2147, 0.2159},
        {"1hpv.pdb", "A 1 _ to A 30 _ A 70 _ to A 99 _", 60, 11.6308, 1.5429},
        {"1hpv.pdb", "A 50 _ to A 99 _ B 1 _ to B 49 _", 99, 17.0311, 4.9157},
        {"2n0n.pdb", "ALL", 9, 5.4184, 0.3776},
        {"1r19.pdb", "CHAIN A CHAIN B CHAIN C D 277 _ to D 401 _", 1000, 50.3530, 22.1282},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.segments);
        expect_near_reference(vz_globularity(description(c.file, c.segments)), c.n, c.rg, c.g);
    }
}

TEST(Globularity, AChainCutIntoSegmentsMeasuresAsTheWholeChain) {
    const float whole = vz_globularity(description("1ubi.pdb", "CHAIN A"));
    EXPECT_EQ(vz_globularity(description("1ubi.pdb", "A 1 _ to A 76 _")), whole);
    EXPECT_EQ(vz_globularity(description("1ubi.pdb",
                                         "A 1 _ to A 25 _ A 26 _ to A 50 _ "
                                         "A 51 _ to A 76 _")),
              whole);
    // Every segment is searched for from the top of the file, in the order given: a
    // segment that comes before the previous one in the file is found all the same. The
    // same atoms summed in another order: equal up to the rounding of single precision.
    EXPECT_NEAR(vz_globularity(description("1ubi.pdb", "A 51 _ to A 76 _ A 1 _ to A 50 _")), whole, 1e-5f);
}

TEST(Globularity, ADomainAsCompactAsExpectedMeasuresZero) {
    // Two glycines 2r apart have Rg = r; with r the reference radius of two residues
    // G vanishes, up to the thousandth-of-an-ångström coordinates.
    const double r = static_cast<double>(2.257f) * std::pow(2.0, static_cast<double>(0.3657f));
    TempDir dir;
    char lines[200];
    std::snprintf(lines, sizeof lines,
                  "ATOM      1  CA  GLY A   1    %8.3f  10.000  10.000  1.00  0.00           C\n"
                  "ATOM      2  CA  GLY A   2    %8.3f  10.000  10.000  1.00  0.00           C\n",
                  10.0 - r, 10.0 + r);
    std::string pdb = dir.write("pair.pdb", lines);
    EXPECT_NEAR(vz_globularity(pdb + " pair {ALL }\n"), 0.0f, 0.002f);
}

TEST(Globularity, ThousandAtomsAreMeasuredAndOneMoreThrows) {
    auto run = catch_fatal([] {
        vz_globularity(description("1r19.pdb", "CHAIN A CHAIN B CHAIN C D 277 _ to D 402 _"));
        std::printf("returned");
    });
    EXPECT_EQ(run.out, "error: number of coordinates read surpasses memory limit\n");
    EXPECT_EQ(run.what, "error: number of coordinates read surpasses memory limit");
    EXPECT_EQ(run.status, -1);
    // One segment across all four chains holds the same thousand atoms.
    EXPECT_EQ(vz_globularity(description("1r19.pdb", "A 277 _ to D 401 _")),
              vz_globularity(description("1r19.pdb", "CHAIN A CHAIN B CHAIN C D 277 _ to D 401 _")));
}

TEST(Globularity, FailuresPrintTheirMessageAndThrowItWithMinusOne) {
    struct Case {
        std::string text, out;
    } cases[] = {
        {"/no/such/dir/x.pdb dom {ALL }\n", "error: file /no/such/dir/x.pdb does not exist\n"},
        {description("1ubi.pdb", "A 200 _ to A 210 _"), "error: begin of sequence not found in PDB file\n"},
        {description("1ubi.pdb", "CHAIN B"), "error: begin of sequence not found in PDB file\n"},
        // The reader refuses a line without "{" and says nothing; nor does the measure.
        {data_path("1ubi.pdb") + " dom ALL\n", ""},
        // A description that holds no domain line.
        {data_path("1ubi.pdb") + " dom {ALL }", "error: no domain found in domain description\n"},
        {"% only a comment\n", "error: no domain found in domain description\n"},
        {"", "error: no domain found in domain description\n"},
    };
    for (auto& c : cases) {
        auto run = catch_fatal([&] {
            vz_globularity(c.text);
            std::printf("returned");
        });
        EXPECT_EQ(run.out, c.out) << c.text;
        EXPECT_EQ(run.err, "") << c.text;
        // The message is the one printed, or a reason of its own when none was.
        const std::string printed = c.out.empty() ? "" : c.out.substr(0, c.out.size() - 1);
        EXPECT_EQ(run.what, printed.empty() ? "no domain read from the domain description" : printed) << c.text;
        EXPECT_EQ(run.status, -1) << c.text;
    }
}

TEST(Globularity, MeasureWithoutEndingTheProcess) {
    float G = 0.0f;
    voral::test::MemStream out;
    EXPECT_EQ(measure_globularity(description("1ubi.pdb", "CHAIN A"), G, out), 0);
    EXPECT_EQ(G, vz_globularity(description("1ubi.pdb", "CHAIN A")));
    EXPECT_EQ(measure_globularity("/no/such/x.pdb dom {ALL }\n", G, out), -1);
    EXPECT_EQ(out.str(), "error: file /no/such/x.pdb does not exist\n");
}

TEST(ExitError, PrintsTheUsageOfParvexAndThrows) {
    auto run = catch_fatal([] {
        exit_error();
        std::printf("returned");  // never reached
    });
    EXPECT_EQ(run.out,
              "format: parvex -f <domain file> -d -p -w -a -c -t -P <parameter file> \n"
              "          -d  => read DSSP files\n"
              "          -p  => read PDB files\n"
              "          -w  => weight according to sequence MW\n"
              "          -a  => report all (don't filter)\n"
              "          -c  => include comments\n"
              "          -t  => use thesis method (default is better)\n");
    EXPECT_TRUE(run.threw);
    EXPECT_EQ(run.status, -1);
}

}  // namespace
