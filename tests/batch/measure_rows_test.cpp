// Measure rows as text: the column table written in each format, empty values as empty
// fields or null, and the screened rows' writers unchanged by sharing it.

#include <gtest/gtest.h>

#include "voral/measure_rows.h"

namespace voral {
namespace {

// A0A009DWL0_01 as TED's final_results.tsv publishes it.
measure_row published() {
    measure_row r;
    r.domain = "A0A009DWL0_01";
    r.chain = "A0A009DWL0";
    r.chopping = "36-63";
    // Both ends of 36-63 count, so one segment gives 63 - 36 + 1 = 28 residues.
    r.nres_domain = 28;
    r.num_segments = 1;
    r.residues = 28;
    r.md5_domain = "49c87028d1310d4441cb66e988797dcf";
    r.packing_density = 9.5;
    r.normed_radius_gyration = 0.418;
    r.avg_plddt = 57.4225;
    r.globular = false;
    r.compactness = 1.25;
    // A whole number on purpose: the expected texts hold 9.0, not 9, so a double keeps its decimal
    // point.
    r.radius_gyration = 9.0;
    r.kesto = verdict::pass;
    r.mirel = verdict::fail;
    r.role = domain_role::lone;
    // dssp_helices, dssp_strands and reason stay unset, which lets the format test cover gaps in
    // an otherwise full row.
    return r;
}

TEST(MeasureRows, EachFormatWritesTheTableInOrder) {
    EXPECT_EQ(measure_header(row_format::tsv),
              "domain\tchain\tchopping\tnres_domain\tnum_segments\tresidues\tmd5_domain\tpacking_density\t"
              "normed_radius_gyration\tavg_plddt\tglobular\tcompactness\tradius_gyration\tdssp_helices\t"
              "dssp_strands\tkesto\tmirel\trole\treason\n");
    // JSON rows carry their own keys, so there is no header to write.
    EXPECT_EQ(measure_header(row_format::jsonl), "");
    // The flag adds source as the last column; CSV lines end in CRLF where TSV uses a bare
    // newline.
    EXPECT_TRUE(measure_header(row_format::csv, true).ends_with(",role,reason,source\r\n"));
    std::string tsv;
    append_measure_row(tsv, published(), row_format::tsv);
    EXPECT_EQ(tsv,
              "A0A009DWL0_01\tA0A009DWL0\t36-63\t28\t1\t28\t49c87028d1310d4441cb66e988797dcf\t9.5\t0.418\t"
              "57.4225\tfalse\t1.25\t9.0\t\t\tPASS\tFAIL\tlone\t\n");
    std::string json;
    append_measure_row(json, published(), row_format::jsonl);
    // Unset helices and strands become null, but an unset reason is an empty string.
    EXPECT_EQ(json,
              "{\"domain\":\"A0A009DWL0_01\",\"chain\":\"A0A009DWL0\",\"chopping\":\"36-63\","
              "\"nres_domain\":28,\"num_segments\":1,\"residues\":28,"
              "\"md5_domain\":\"49c87028d1310d4441cb66e988797dcf\",\"packing_density\":9.5,"
              "\"normed_radius_gyration\":0.418,\"avg_plddt\":57.4225,\"globular\":false,"
              "\"compactness\":1.25,\"radius_gyration\":9.0,\"dssp_helices\":null,\"dssp_strands\":null,"
              "\"kesto\":\"PASS\",\"mirel\":\"FAIL\",\"role\":\"lone\",\"reason\":\"\"}\n");
}

TEST(MeasureRows, AnErrorRowHasEmptyValuesAndItsTextsEscaped) {
    measure_row r;
    r.domain = "x,\"1\"";
    r.chain = "a\tb";
    r.kesto = verdict::error;
    r.mirel = verdict::error;
    r.reason = "no structure\nfile";
    r.error = true;
    r.source = "t.tsv";
    std::string tsv, csv, json;
    append_measure_row(tsv, r, row_format::tsv, true);
    append_measure_row(csv, r, row_format::csv);
    append_measure_row(json, r, row_format::jsonl);
    // TSV escapes tab and newline as backslash sequences, so a row stays on one line with its
    // columns aligned; quotes and commas pass through. Thirteen empty fields, chopping to
    // dssp_strands, make the 14 tabs before ERROR.
    EXPECT_EQ(tsv, "x,\"1\"\ta\\tb\t\t\t\t\t\t\t\t\t\t\t\t\t\tERROR\tERROR\t\tno structure\\nfile\tt.tsv\n");
    // CSV quotes instead of escaping: inner quotes are doubled and the newline stays raw inside
    // its quotes, while a tab alone needs none. Without the flag, source is left out though it is
    // set.
    EXPECT_EQ(csv, "\"x,\"\"1\"\"\",a\tb,,,,,,,,,,,,,,ERROR,ERROR,,\"no structure\nfile\"\r\n");
    EXPECT_NE(json.find("\"md5_domain\":null,\"packing_density\":null,"), std::string::npos);
    EXPECT_NE(json.find("\"globular\":null,"), std::string::npos);
    // The closing brace in the match also shows that no source key follows reason.
    EXPECT_NE(json.find("\"role\":null,\"reason\":\"no structure\\nfile\"}"), std::string::npos);
}

}  // namespace
}  // namespace voral
