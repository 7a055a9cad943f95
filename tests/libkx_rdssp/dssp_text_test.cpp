// DSSP text read whole: the kind of file, the one-pass table and its errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"
#include "voral/dssp_text.h"
#include "voral/input.h"

namespace voral {
namespace {

using test::data_path;
using test::gzip;
using test::read_file;
using test::TempDir;

std::string error_of(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const read_error& e) {
        return e.what();
    }
    return "";
}

class SameAsClassicReaders : public testing::TestWithParam<const char*> {};

// Every column of the one-pass table equals what the classic per-column readers give.
TEST_P(SameAsClassicReaders, EveryColumn) {
    const std::string path = data_path(GetParam());
    const dssp_table t = read_dssp_file(path);
    const std::vector<brookn> bn = get_bn(path);
    ASSERT_FALSE(bn.empty());
    EXPECT_EQ(read_dssp_numbering(read_file(path), path), bn);
    EXPECT_EQ(read_dssp_numbering_file(path), bn);
    EXPECT_EQ(t.numbering, bn);
    EXPECT_EQ(t.aa, get_aa(path));
    EXPECT_EQ(t.ss, get_ss(path));
    EXPECT_EQ(t.acc, get_acc(path));
    const std::vector<ps> pp = get_phipsi(path);
    const std::vector<threed> ca = get_ca(path);
    ASSERT_EQ(t.phipsi.size(), bn.size());
    ASSERT_EQ(t.ca.size(), bn.size());
    ASSERT_EQ(t.is_break.size(), bn.size());
    for (std::size_t i = 0; i < bn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.phipsi[i].phi, pp[i].phi);
        EXPECT_EQ(t.phipsi[i].psi, pp[i].psi);
        EXPECT_EQ(t.ca[i].x, ca[i].x);
        EXPECT_EQ(t.ca[i].y, ca[i].y);
        EXPECT_EQ(t.ca[i].z, ca[i].z);
        EXPECT_EQ(t.is_break[i], t.aa[i] == '!');
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, SameAsClassicReaders,
                         testing::Values("1ubi.dssp", "1hpv.dssp", "2n0n.dssp", "1r19.dssp", "rdssp/classic.dssp"));

TEST(ReadDsspFile, GzipAndConcatenatedGzip) {
    TempDir dir;
    const dssp_table plain = read_dssp_file(data_path("1ubi.dssp"));
    const dssp_table gz = read_dssp_file(data_path("1ubi.dssp.gz"));
    EXPECT_EQ(gz.numbering, plain.numbering);
    EXPECT_EQ(gz.aa, plain.aa);
    // Header and table in separate members, the cut inside a residue line.
    const std::string text = read_file(data_path("2n0n.dssp"));
    const std::size_t cut = text.find("    5    5 A") + 7;
    const dssp_table two = read_dssp_file(dir.write("two.gz", gzip(text.substr(0, cut)) + gzip(text.substr(cut))));
    EXPECT_EQ(two.numbering, get_bn(data_path("2n0n.dssp")));
    EXPECT_EQ(two.ss, get_ss(data_path("2n0n.dssp")));
}

TEST(ClassifyDssp, Forms) {
    const std::string real = read_file(data_path("1ubi.dssp"));
    const std::string before_header = real.substr(0, real.find("  #  RESIDUE"));
    const struct {
        std::string text;
        dssp_form form;
    } cases[] = {
        {real, dssp_form::classic},
        {"  #  RESIDUE AA\n", dssp_form::classic},
        {read_file(data_path("2n0n.dssp.cif")), dssp_form::mmcif},
        // Newer mkdssp: DSSP's own categories; a comment line may come first.
        {"# written by mkdssp\ndata_1ABC\n#\nloop_\n_dssp_struct_summary.entry_id\n", dssp_form::mmcif},
        {"data_1ABC\n_software.name   DSSP\n", dssp_form::mmcif},
        // A coordinate mmCIF that DSSP did not write is not taken for one.
        {"data_1ABC\n_software.name dsspx\n_atom_site.id\n", dssp_form::no_table},
        {"", dssp_form::no_table},
        {"\n\n", dssp_form::no_table},
        {before_header, dssp_form::no_table},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\0\0\n\x01#\xff",
                     17),
         dssp_form::no_table},
        {"HEADER    PROTEIN\nATOM      1  N   MET A   1\n", dssp_form::no_table},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_dssp(c.text), c.form) << c.text.substr(0, 40);
}

TEST(ReadDsspFile, FilesWithoutATableNameThemselves) {
    TempDir dir;
    const std::string real = read_file(data_path("2n0n.dssp"));
    const std::string header_end = "Z-CA\n";
    const std::size_t table = real.find(header_end) + header_end.size();
    const std::string cif = data_path("2n0n.dssp.cif");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {cif, cif + ": DSSP file in mmCIF form; write the classic form with `mkdssp --output-format dssp`"},
        {dir.write("cif.gz", gzip(read_file(cif))),
         dir.file("cif.gz") + ": DSSP file in mmCIF form; write the classic form with `mkdssp --output-format dssp`"},
        {dir.write("empty.dssp", ""), dir.file("empty.dssp") + ": no DSSP residue table"},
        {dir.write("binary.dssp", std::string("\0\x01\x02\xff\n\x80\x81", 7)),
         dir.file("binary.dssp") + ": no DSSP residue table"},
        {dir.write("before.dssp", real.substr(0, real.find("  #  RESIDUE"))),
         dir.file("before.dssp") + ": no DSSP residue table"},
        {dir.write("header.dssp", real.substr(0, table)),
         dir.file("header.dssp") + ": DSSP residue table has no residue lines"},
        {dir.write("broken.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xff\xff", 13)),
         dir.file("broken.gz") + ": broken gzip data: invalid block type"},
        {dir.path.string(), dir.path.string() + ": Is a directory"},
        // Cut inside the fifth residue line, which then lacks its coordinates.
        {dir.write("cut.dssp", real.substr(0, real.find("    5    5 A") + 60)),
         dir.file("cut.dssp") + ":33: residue line without the hydrogen-bond, angle and coordinate columns "
                                "(4 commas and 12 decimal points from column 39 on)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { read_dssp_file(c.path); }), c.message);
        if (c.path != dir.file("cut.dssp")) {
            EXPECT_EQ(error_of([&] { read_dssp_numbering_file(c.path); }), c.message);
        }
    }
    // The numbering needs only columns 6-12: the cut file still gives five residues.
    EXPECT_EQ(read_dssp_numbering(read_input(dir.file("cut.dssp")), "cut").size(), 5u);
    EXPECT_EQ(read_dssp_numbering_file(dir.file("cut.dssp")).size(), 5u);
    EXPECT_EQ(error_of([&] { read_dssp_numbering(read_input(dir.file("header.dssp")), "h"); }),
              "h: DSSP residue table has no residue lines");
    EXPECT_EQ(error_of([&] { read_dssp_numbering(read_input(cif), "c"); }),
              "c: DSSP file in mmCIF form; write the classic form with `mkdssp --output-format dssp`");
}

// A file is read a line at a time, text in memory whole; both find the table the classic
// reader finds (or the same fault), whatever comes before the header line.
TEST(ReadDsspNumberingFile, SameAsTheTextInMemory) {
    TempDir dir;
    const std::string residue = "    1    7 A M\n";
    const struct {
        std::string text;
        std::size_t residues;  // 0: an error
    } cases[] = {
        {"  #  RESIDUE\n" + residue + "    2        !\n", 2},
        {"\n# a comment line\n\n  #  RESIDUE\n" + residue, 1},
        // A comment whose third character is '#' is the header line to the classic readers.
        {"###\n" + residue, 1},
        {"#\n\n  #  RESIDUE\n" + residue + "  #\n" + residue, 3},
        // A data block that DSSP did not write: still searched for a header line.
        {"data_1ABC\n_atom_site.id\n  #  RESIDUE\n" + residue, 1},
        {"# mkdssp\ndata_1ABC\n_software.name DSSP\n  #  RESIDUE\n" + residue, 0},
        {"  #  RESIDUE\r\n" + residue + "    3   -2 BA", 2},
        {"==== Secondary Structure\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        std::vector<brookn> from_text, from_file;
        const std::string text_error = error_of([&] { from_text = read_dssp_numbering(c.text, "t"); });
        const std::string file = dir.write("t", c.text);
        const std::string file_error = error_of([&] { from_file = read_dssp_numbering_file(file); });
        EXPECT_EQ(from_text.size(), c.residues) << c.text;
        if (c.residues > 0) {
            EXPECT_EQ(from_text, get_bn(file)) << c.text;
        }
        EXPECT_EQ(from_file, from_text) << c.text;
        EXPECT_EQ(file_error.empty() ? "" : file_error.substr(file.size()),
                  text_error.empty() ? "" : text_error.substr(1));
    }
}

// Hostile files end in a read_error at once, not in exhausted memory: no DSSP line comes
// near 64 KiB, and the content has a cap the caller may set.
TEST(ReadDsspFile, HostileInputStops) {
    TempDir dir;
    const std::string header = "  #  RESIDUE AA\n";
    const std::string residue =
        "    1    1 A M              0   0   51      0, 0.0    16,-3.5     0, 0.0     2,-0.4"
        "   0.000 360.0 360.0 360.0 153.6   26.4   25.4    2.9\n";
    const std::string zeros = gzip(std::string(std::size_t{16} << 20, '\0'), 9);
    const std::string blank_lines = gzip(std::string(std::size_t{16} << 20, '\n'), 9);
    const std::string long_line = "line longer than 65536 bytes";
    const struct {
        std::string name, bytes;
        read_limits limits;
        std::string message;  // after "<path>"
    } cases[] = {
        {"zeros.gz", zeros, {}, ":1: " + long_line},
        {"long_before_header", header.substr(0, 3) + std::string(70000, ' ') + "\n" + residue, {}, ":1: " + long_line},
        {"long_residue", header + residue + residue + std::string(70000, 'x'), {}, ":4: " + long_line},
        // The caller's smaller line limit is kept; a larger one is not.
        {"caller_line", header + std::string(200, ' ') + "\n", {0, 100}, ":2: line longer than 100 bytes"},
        {"caller_larger", header + residue + std::string(70000, 'x'), {0, 1 << 20}, ":3: " + long_line},
        {"blank_lines.gz",
         blank_lines,
         {std::uint64_t{1} << 20, 0},
         ": content larger than the input size cap of 1048576 bytes"},
        // mmCIF is read to its end before the verdict: the cap and the line limit still hold.
        {"cif_long", "data_1ABC\n" + std::string(70000, 'x') + "\n_dssp_x\n", {}, ":2: " + long_line},
        {"cif_capped",
         gzip("data_1ABC\n" + std::string(std::size_t{4} << 20, '\n')),
         {std::uint64_t{1} << 20, 0},
         ": content larger than the input size cap of 1048576 bytes"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, c.bytes);
        EXPECT_EQ(error_of([&] { read_dssp_file(path, c.limits); }), path + c.message) << c.name;
        EXPECT_EQ(error_of([&] { read_dssp_numbering_file(path, c.limits); }), path + c.message) << c.name;
    }
    // Lines up to the limit are read.
    const std::string wide =
        header + residue.substr(0, residue.size() - 1) + std::string(65536 - residue.size(), ' ') + "\n";
    EXPECT_EQ(read_dssp_numbering_file(dir.write("wide", wide)).size(), 1u);
    // The classic readers keep no bound: a line past every default is still a residue.
    EXPECT_EQ(get_bn(dir.write("huge_line", header + residue + std::string(std::size_t{2} << 20, 'x'))).size(), 2u);
}

// A file that starts as a data block is DSSP's mmCIF form if any line says so, which is
// known only at its end: an error in a residue-like line before that gives way to the
// mmCIF message, and stands when no line says so. Files and text agree.
TEST(ReadDsspTable, DataBlockVerdictComesFirst) {
    TempDir dir;
    const std::string bad_residue = "#   1    7 A M\n";  // after a header-like comment, no columns
    const std::string mmcif = "DSSP file in mmCIF form; write the classic form with `mkdssp --output-format dssp`";
    const std::string no_columns =
        "residue line without the hydrogen-bond, angle and coordinate columns "
        "(4 commas and 12 decimal points from column 39 on)";
    const struct {
        std::string text, message;  // message after "<name>"
    } cases[] = {
        {"###\n" + bad_residue + "data_1ABC\n_dssp_struct_summary.entry_id\n", ": " + mmcif},
        {"###\n" + bad_residue + "data_1ABC\n_atom_site.id\n", ":2: " + no_columns},
        {"data_1ABC\n  #\n" + bad_residue + "_software.name DSSP\n", ": " + mmcif},
        {"data_1ABC\n  #\n" + bad_residue + "_atom_site.id\n", ":3: " + no_columns},
        // Not a data block: the error stands where it is met.
        {"###\n" + bad_residue + "HEADER\n_dssp_x\n", ":2: " + no_columns},
    };
    for (const auto& c : cases) {
        const std::string file = dir.write("t", c.text);
        EXPECT_EQ(error_of([&] { read_dssp_table(c.text, "t"); }), "t" + c.message) << c.text;
        EXPECT_EQ(error_of([&] { read_dssp_file(file); }), file + c.message) << c.text;
        EXPECT_EQ(error_of([&] { read_dssp_file(dir.write("t.gz", gzip(c.text))); }), dir.file("t.gz") + c.message)
            << c.text;
    }
}

TEST(ReadDsspTable, BreakLinesNeedNoColumns) {
    // A break line cut short after its '!' has no residue to describe: zeros, no error.
    const std::string text =
        "  #  RESIDUE AA\n"
        "    1    1 A M              0   0   51      0, 0.0    16,-3.5     0, 0.0     2,-0.4"
        "   0.000 360.0 360.0 360.0 153.6   26.4   25.4    2.9\n"
        "    2        !\n"
        "    3    3 A I  E     -A   15   0A   0     12,-2.3    12,-2.4    -2,-0.4     2,-0.5"
        "  -0.907  22.3-128.1-129.9 159.8   26.3   30.1    7.5";  // no newline at the end
    const dssp_table t = read_dssp_table(text, "t");
    ASSERT_EQ(t.numbering.size(), 3u);
    EXPECT_EQ(t.numbering[1], (brookn{0, '!', ' '}));
    EXPECT_EQ(t.is_break, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(t.ca[1].x, 0.0f);
    EXPECT_EQ(t.acc[0], 51);
    EXPECT_EQ(t.ss, "  E");
    EXPECT_FLOAT_EQ(t.phipsi[2].phi, -129.9f);
    EXPECT_FLOAT_EQ(t.ca[2].z, 7.5f);
}

}  // namespace
}  // namespace voral
