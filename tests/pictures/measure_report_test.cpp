// The measures' report's data as its script reads it, on a real AlphaFold model, and the
// file the writer leaves. What the page does with it is tests/browser's.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "measure_report_data.h"
#include "test_support.h"
#include "voral/measure_report.h"
#include "voral/measures.h"

namespace voral::pictures {
namespace {

// A chain's residues and the B-factor of each one's CA atom, as the measure unit hands
// them to the report.
std::shared_ptr<const chain_plddt> plddt_of(const chain_atoms& chain) {
    auto out = std::make_shared<chain_plddt>();
    out->file = chain.file;
    for (const atom_residue& r : chain.residues) {
        out->residues.push_back(r.id);
        float plddt = std::nanf("");
        for (std::size_t k = r.first_atom; k < r.first_atom + r.atom_count; ++k)
            if (chain.atoms[k].name == "CA") plddt = static_cast<float>(chain.atoms[k].b_factor);
        out->plddt.push_back(plddt);
    }
    return out;
}

const chain_atoms& model() {
    static const chain_atoms chain = read_chain_atoms_file(test::data_path("measures/models/A0A009DXE7.pdb"));
    return chain;
}

// A0A009DXE7_01 as TED publishes it (final_results.subset.tsv), DSSP counts and the
// verdicts made up.
measure_row published_row() {
    measure_row row;
    row.domain = "A0A009DXE7_01";
    row.chain = "A0A009DXE7";
    row.chopping = "6-101";
    row.nres_domain = 96;
    row.num_segments = 1;
    row.residues = 96;
    row.md5_domain = "83446acea50389eb85c1dd22f968bf85";
    row.packing_density = 11.5;
    row.normed_radius_gyration = 0.303;
    row.avg_plddt = 83.3413;
    row.globular = true;
    row.dssp_helices = 3;
    row.kesto = verdict::pass;
    static const auto chain = plddt_of(model());  // one record, shared by the chain's rows
    row.chain_residues = chain;
    return row;
}

std::string row_json(const measure_row& row) {
    std::string out;
    append_measure_row_json(out, row, row.chain_residues.get());
    return out;
}

TEST(MeasureReportData, RowsHoldTheTsvTextsAndTheirSegmentsOnTheChain) {
    // Residues 1..N in the model: residue 6 is position 5.
    EXPECT_EQ(row_json(published_row()),
              "[\"A0A009DXE7_01\",\"A0A009DXE7\",\"6-101\",96,1,96,\"83446acea50389eb85c1dd22f968bf85\","
              "\"11.5\",\"0.303\",\"83.3413\",true,null,null,3,null,\"PASS\",\"-\",\"\",\"\",[[5,100]]]");

    measure_row row = published_row();
    row.packing_density = 12.0;  // "12.0", as the TSV writes it, not the number 12
    row.normed_radius_gyration = std::nan("");
    row.globular.reset();
    row.chopping = "6-101_149-187_180-999";  // its last end not in the model
    row.domain = "</script><b id=\"x\">&amp;";
    row.reason = "no CA in 'A 7'";
    row.role = domain_role::host;
    const std::string json = row_json(row);
    EXPECT_EQ(
        json,
        "[\"\\u003c/script\\u003e\\u003cb id=\\\"x\\\"\\u003e\\u0026amp;\",\"A0A009DXE7\",\"6-101_149-187_180-999\","
        "96,1,96,\"83446acea50389eb85c1dd22f968bf85\",\"12.0\",null,\"83.3413\",null,null,null,3,null,"
        "\"PASS\",\"-\",\"host\",\"no CA in 'A 7'\",[[5,100],[148,186],[\"180-999\"]]]");

    // Without a chain (its structure could not be read), or with a chopping that is none,
    // a row has no segments.
    row.chopping = "6-101";
    EXPECT_TRUE(row_json(row).ends_with(",[[5,100]]]"));
    std::string out;
    append_measure_row_json(out, row, nullptr);
    EXPECT_TRUE(out.ends_with(",[]]")) << out;
    row.chopping = "6-x";
    EXPECT_TRUE(row_json(row).ends_with(",[]]")) << row_json(row);
}

TEST(MeasureReportData, ChainsCarryEveryResidueAndItsPlddt) {
    const auto chain = plddt_of(model());
    std::string out;
    append_chain_json(out, chain.get());
    // 188 residues numbered 1..188, one run; the file's CA B-factors in order.
    const std::string start = "[\"" + model().file + "\",[[\"A\",1,188]],[";
    ASSERT_TRUE(out.starts_with(start)) << out.substr(0, 120);
    const std::string plddt = out.substr(start.size(), out.size() - start.size() - 2);
    EXPECT_EQ(std::count(plddt.begin(), plddt.end(), ',') + 1, 188);
    EXPECT_EQ(plddt.substr(0, plddt.find(',')), "52.06") << plddt.substr(0, 60);  // residue 1's CA
    std::size_t at = 0;
    for (int k = 0; k < 5; ++k) at = plddt.find(',', at) + 1;
    EXPECT_EQ(plddt.substr(at, plddt.find(',', at) - at), "96.88");
    EXPECT_TRUE(out.ends_with("]]"));

    // A residue without a CA atom has no pLDDT: null, not NaN (no JSON).
    chain_plddt gap{"x.pdb", {{1, 'A', ' '}, {2, 'A', ' '}}, {50.25f, std::nanf("")}};
    out.clear();
    append_chain_json(out, &gap);
    EXPECT_EQ(out, "[\"x.pdb\",[[\"A\",1,2]],[50.25,null]]");
    out.clear();
    append_chain_json(out, nullptr);
    EXPECT_EQ(out, "0");
}

TEST(MeasureReportData, ThresholdsAndColumnsComeFromTheLibrary) {
    std::string out;
    append_thresholds_json(out);
    EXPECT_EQ(out,
              "[[\"avg_plddt\",70,\"at_least\"],[\"packing_density\",10.333,\"at_least\"],"
              "[\"normed_radius_gyration\",0.356,\"below\"]]");
    out.clear();
    append_measure_columns_json(out);
    std::string expected = "[";
    for (const auto& f : measure_fields) {
        if (f.when_asked) continue;
        if (expected.size() > 1) expected += ',';
        expected += "[\"" + std::string(f.name) + "\",\"" + std::string(field_kind_name(f.kind)) + "\"]";
    }
    EXPECT_EQ(out, expected + "]");
    // Each threshold names a decimal column of the table.
    for (const char* name : {"avg_plddt", "packing_density", "normed_radius_gyration"})
        EXPECT_NE(out.find("[\"" + std::string(name) + "\",\"decimal\"]"), std::string::npos) << name;
}

// The page's rows: chains, each [chain, [rows]].
std::string page_rows(const std::string& page) {
    const std::string open = "<script type=\"application/json\" id=\"voral-chains\">";
    const std::size_t from = page.find(open) + open.size();
    return page.substr(from, page.find("</script>", from) - from);
}

TEST(MeasureReportWriter, WritesAChainOnceForTheRowsThatFollowOneAnother) {
    test::TempDir dir;
    const std::string path = dir.file("m.html");
    measure_row first = published_row(), second = published_row(), lone = published_row(), failed;
    second.domain = "A0A009DXE7_02";
    second.chopping = "149-187";
    lone.domain = "again";  // the same chain's record, after another chain's row
    failed.domain = "broken_01";
    failed.chain = "broken";
    failed.reason = "broken.pdb: no such file";
    failed.error = true;
    {
        measure_report_writer w(path, {{"models/"}, {"--report", path}, "today"});
        for (const measure_row* r : {&first, &second, &failed, &lone}) w.add(*r);
        w.finish();
        EXPECT_EQ(w.rows(), 4u);
    }
    const std::string page = test::read_file(path);
    std::string chain;
    append_chain_json(chain, first.chain_residues.get());
    EXPECT_EQ(page_rows(page), "[[" + chain + ",[" + row_json(first) + "," + row_json(second) + "]],\n[0,[" +
                                   row_json(failed) + "]],\n[" + chain + ",[" + row_json(lone) + "]]]");
    for (const char* slot : {"@CSS@", "@HEADING@", "@PALETTE@", "@COLUMNS@", "@THRESHOLDS@", "@CHAINS@", "@JS@"})
        EXPECT_EQ(page.find(slot), std::string::npos) << slot;
    EXPECT_NE(page.find("voralShared"), std::string::npos);  // the shared script, then the page's

    // No rows: an empty list.
    {
        measure_report_writer w(dir.file("empty.html"));
        w.finish();
    }
    EXPECT_EQ(page_rows(test::read_file(dir.file("empty.html"))), "[]");
}

TEST(MeasureReportWriter, LeavesNoUnfinishedFileAndNamesAPathItCannotWrite) {
    test::TempDir dir;
    const std::string path = dir.file("unfinished.html");
    {
        measure_report_writer w(path);
        w.add(published_row());
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    try {
        measure_report_writer w(dir.file("no/such/dir/r.html"));
        FAIL() << "opened a path in no folder";
    } catch (const write_error& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/dir/r.html: "), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace voral::pictures
