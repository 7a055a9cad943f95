// What `voral screen` writes: rows in its three formats, the summary, the progress text.

#include <gtest/gtest.h>

#include "progress.h"
#include "summary.h"
#include "voral/row_text.h"

namespace voral::cli {
namespace {

// Sets only the names, verdicts and reason; the insertion, host, ratio, segments and domains keep
// their defaults, which the formats show as missing until a test assigns them.
screen_row row(std::string input, std::string code, verdict kesto, verdict mirel, std::string reason) {
    screen_row r;
    r.input = std::move(input);
    r.code = std::move(code);
    r.kesto = kesto;
    r.mirel = mirel;
    r.reason = std::move(reason);
    return r;
}

TEST(RowFormat, EachFormatWritesOneLinePerRow) {
    screen_row fail = row("dom/1hpv_flap.domains", "1hpv", verdict::fail, verdict::pass,
                          "1hpv-A2 (16 residues) in the gap of 1hpv-A1 (83), ratio 5.19 > 1.6");
    fail.insertion = "1hpv-A2";
    fail.insertion_size = 16;
    fail.host = "1hpv-A1";
    fail.host_size = 83;
    // 83/16 is exactly 5.1875 in binary, so it prints without a rounding tail. The 5.19 in the
    // reason is plain text that is copied through, not computed from this field.
    fail.ratio = 83.0f / 16.0f;
    fail.domains = 3;
    EXPECT_EQ(
        row_header(row_format::tsv),
        "input\tcode\tkesto\tmirel\treason\tinsertion\tinsertion_size\thost\thost_size\tratio\tsegments\tdomains\n");
    // Segments was never set, so its cell stays empty and two tabs stand between 5.1875 and 3;
    // every row keeps the header's twelve columns.
    EXPECT_EQ(format_row(fail, row_format::tsv),
              "dom/1hpv_flap.domains\t1hpv\tFAIL\tPASS\t1hpv-A2 (16 residues) in the gap of 1hpv-A1 (83), "
              "ratio 5.19 > 1.6\t1hpv-A2\t16\t1hpv-A1\t83\t5.1875\t\t3\n");
    EXPECT_EQ(format_row(fail, row_format::jsonl),
              "{\"input\":\"dom/1hpv_flap.domains\",\"code\":\"1hpv\",\"kesto\":\"FAIL\",\"mirel\":\"PASS\","
              "\"reason\":\"1hpv-A2 (16 residues) in the gap of 1hpv-A1 (83), ratio 5.19 > 1.6\","
              "\"insertion\":\"1hpv-A2\",\"insertion_size\":16,\"host\":\"1hpv-A1\",\"host_size\":83,"
              "\"ratio\":5.1875,\"segments\":null,\"domains\":3}\n");
    // The text form takes its details from the reason alone and ends it with a full stop; the
    // size, ratio and domain fields do not appear.
    EXPECT_EQ(format_row(fail, row_format::text),
              "dom/1hpv_flap.domains (1hpv): kesto FAIL, mirel PASS: 1hpv-A2 (16 residues) in the gap of "
              "1hpv-A1 (83), ratio 5.19 > 1.6.\n");
    // The opposite case: segments is set and the insertion fields are not, so tsv has five empty
    // cells before the 4 and jsonl writes null for each of them.
    screen_row lone =
        row("1ubi_pieces.domains", "1ubi", verdict::pass, verdict::fail, "1ubi is the only domain, in 4 segments");
    lone.segments = 4;
    lone.domains = 1;
    EXPECT_EQ(format_row(lone, row_format::tsv),
              "1ubi_pieces.domains\t1ubi\tPASS\tFAIL\t1ubi is the only domain, in 4 segments\t\t\t\t\t\t4\t1\n");
    const std::string json = format_row(lone, row_format::jsonl);
    EXPECT_NE(json.find(",\"insertion\":null,\"insertion_size\":null,\"host\":null,\"host_size\":null,"
                        "\"ratio\":null,\"segments\":4,\"domains\":1}"),
              std::string::npos)
        << json;
    // A ratio just above 1.6 keeps the digits that put it above: 8/5 in single precision.
    screen_row close = fail;
    // The float nearest to 1.6 is about 1.6000000238. Nine significant digits give 1.60000002,
    // where six would print 1.6 and hide that the value is above the limit.
    close.ratio = 8.0f / 5.0f;
    EXPECT_NE(format_row(close, row_format::jsonl).find("\"ratio\":1.60000002,"), std::string::npos);
    // A screen that was not run is left out of the text form, while NONE is a result and is
    // printed.
    EXPECT_EQ(format_row(row("a", "", verdict::not_run, verdict::none, "no domain"), row_format::text),
              "a: mirel NONE: no domain.\n");
    EXPECT_EQ(format_row(row("a", "1abc", verdict::pass, verdict::not_run, ""), row_format::text),
              "a (1abc): kesto PASS.\n");
    EXPECT_EQ(row_header(row_format::jsonl), "");
    EXPECT_EQ(row_header(row_format::text), "");
}

TEST(RowFormat, OddBytesInNamesCannotBreakALine) {
    // In tsv the backslash is doubled as well, so an escaped tab can be told from a backslash
    // followed by a t. The quote and the 0x01 byte pass through there, but JSON must escape both.
    const screen_row odd = row("a\tb\nc\\d\"e\x01", "", verdict::error, verdict::error, "bad\r");
    EXPECT_EQ(format_row(odd, row_format::tsv), "a\\tb\\nc\\\\d\"e\x01\t\tERROR\tERROR\tbad\\r\t\t\t\t\t\t\t\n");
    EXPECT_EQ(format_row(odd, row_format::jsonl),
              "{\"input\":\"a\\tb\\nc\\\\d\\\"e\\u0001\",\"code\":\"\",\"kesto\":\"ERROR\",\"mirel\":\"ERROR\","
              "\"reason\":\"bad\\r\",\"insertion\":null,\"insertion_size\":null,\"host\":null,"
              "\"host_size\":null,\"ratio\":null,\"segments\":null,\"domains\":null}\n");
    // UTF-8 passes; a byte that is not UTF-8 becomes U+FFFD, so the line stays JSON.
    struct Case {
        std::string in, json;
    };
    // The bad inputs are a lone byte, a cut-off sequence, an overlong slash, a surrogate (U+D800)
    // and a value past U+10FFFF. Each rejected byte gets its own replacement, so the surrogate's
    // three bytes give three, and the "(" after a cut-off 0xc3 survives.
    for (const Case& c :
         {Case{"\xc3\xa9", "\xc3\xa9"}, Case{"\xe2\x82\xac", "\xe2\x82\xac"},
          Case{"\xf0\x9f\x99\x82", "\xf0\x9f\x99\x82"}, Case{"\xff", "\\ufffd"}, Case{"\xc3", "\\ufffd"},
          Case{"\xc3(", "\\ufffd("}, Case{"\xc0\xaf", "\\ufffd\\ufffd"}, Case{"\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},
          Case{"\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"}}) {
        const std::string line = format_row(row(c.in, "", verdict::not_run, verdict::not_run, ""), row_format::jsonl);
        EXPECT_EQ(line.substr(0, line.find(",\"code\"")), "{\"input\":\"" + c.json + "\"") << c.json;
    }
    EXPECT_EQ(row_format_named("xml"), std::nullopt);
    // csv quotes a field only where it must, its quotes doubled.
    const std::string csv =
        format_row(row("a,b", "x\"y", verdict::not_run, verdict::not_run, "line\nfeed\r"), row_format::csv);
    // A verdict that was not run is written as "-", so the first ",-," marks the end of the input
    // and code fields.
    EXPECT_EQ(csv.substr(0, csv.find(",-,")), "\"a,b\",\"x\"\"y\"");
    // Unlike tsv, csv keeps line breaks raw inside the quotes, so one row can span several lines.
    EXPECT_NE(csv.find(",\"line\nfeed\r\","), std::string::npos) << csv;
    EXPECT_TRUE(csv.ends_with("\r\n"));
}

TEST(Summary, CountsVerdictsOfTheScreensRun) {
    tally t;
    t.add(row("a", "1abc", verdict::pass, verdict::pass, ""));
    t.add(row("b", "1abc", verdict::fail, verdict::none, ""));
    t.add(row("c", "", verdict::error, verdict::error, "x"));
    // The third row has an error in both screens and still counts once here, while the summary
    // counts it under each screen.
    EXPECT_EQ(t.errors, 1u);
    EXPECT_EQ(summary(t, true, true, 1.234),
              "voral: 3 inputs in 1.23 s; kesto 1 PASS, 1 FAIL, 1 ERROR; mirel 1 PASS, 0 FAIL, 1 NONE, 1 ERROR\n");
    tally one;
    one.add(row("a", "1abc", verdict::not_run, verdict::fail, ""));
    // The first flag is false, so the kesto part is dropped.
    EXPECT_EQ(summary(one, false, true, 0), "voral: 1 input in 0.00 s; mirel 0 PASS, 1 FAIL, 0 NONE, 0 ERROR\n");
}

TEST(Progress, SaysDoneRateAndTimeLeft) {
    EXPECT_EQ(progress_text(0, 10000, 0.0), "0/10000 inputs");
    // 1000 inputs in 2 s is 500/s, and the 9000 left take 18 s. With nothing done yet there is no
    // rate to divide by, so the line above shows only the count.
    EXPECT_EQ(progress_text(1000, 10000, 2.0), "1000/10000 inputs  500/s  0:18 left");
    // 99900 left at 100/s is 999 s, or 16 min 39 s.
    EXPECT_EQ(progress_text(100, 100000, 1.0), "100/100000 inputs  100/s  16:39 left");
}

}  // namespace
}  // namespace voral::cli
