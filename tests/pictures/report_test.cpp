// The report's data as the page's script reads it, and the file the writer leaves (or
// does not leave) behind. What the page does with it is tests/browser's.

#include <gtest/gtest.h>

#include <filesystem>

#include "report_data.h"
#include "test_support.h"
#include "voral/report.h"

namespace voral::pictures {
namespace {

std::string json_text(std::string_view s) {
    std::string out;
    append_json_text(out, s);
    return out;
}

TEST(ReportData, TextStaysDataInsideTheScriptElement) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain/1abc.domains", "\"plain/1abc.domains\""},
        {"a</script><!--&amp;", "\"a\\u003c/script\\u003e\\u003c!--\\u0026amp;\""},
        {"quote\" back\\ tab\t nl\n cr\r nul" + std::string(1, '\0'),
         "\"quote\\\" back\\\\ tab\\t nl\\n cr\\u000d nul\\u0000\""},
        {"line\u2028para\u2029", "\"line\\u2028para\\u2029\""},
        {"caf\u00e9 \u00c5", "\"caf\u00e9 \u00c5\""},
        // Not UTF-8: one character per byte, in an array the script knows as bytes.
        {"a\xff\xc3<", "[\"a\\u00ff\\u00c3\\u003c\"]"},
        {"\xed\xa0\x80", "[\"\\u00ed\\u00a0\\u0080\"]"},  // a surrogate's encoding
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(json_text(text), json) << text;
}

TEST(ReportData, NumberingsAreRunsOfConsecutiveNumbers) {
    const std::vector<brookn> numbering = {{1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', ' '}, {5, 'A', ' '}, {5, 'A', 'B'},
                                           {6, 'A', ' '}, {0, '!', ' '}, {1, 'B', ' '}, {2, 'B', ' '}, {3, 'C', ' '}};
    std::string out;
    append_numbering_json(out, numbering);
    EXPECT_EQ(out, "[[\"A\",1,3],[\"A\",5,1],[\"A\",5,1,\"B\"],[\"A\",6,1],0,[\"B\",1,2],[\"C\",3,1]]");
    out.clear();
    append_numbering_json(out, {});
    EXPECT_EQ(out, "[]");
    // A sequential numbering's text, made from its chain and length alone, is the one its
    // positions give.
    for (const auto& [chain, count] : {std::pair<unsigned char, int>{'A', 0}, {' ', 1}, {'"', 2}, {'B', 417}}) {
        std::vector<brookn> positions;
        for (int n = 1; n <= count; ++n) positions.push_back({n, chain, ' '});
        std::string runs, sequential;
        append_numbering_json(runs, positions);
        append_sequential_numbering_json(sequential, chain, positions.size());
        EXPECT_EQ(sequential, runs) << count;
    }
}

// A kesto FAIL row with its map, as a worker leaves it; each case below starts from a
// fresh one, so that what one case sets cannot reach the next one's expectation.
screen_row failing_row(std::vector<std::string> ids = {"1abc-1", "1abc-2"}) {
    auto map = std::make_shared<domain_map>();
    map->domains = std::move(ids);
    map->numbering = std::make_shared<const std::vector<brookn>>(
        std::vector<brookn>{{1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', ' '}, {4, 'A', ' '}});
    map->segments = {{0, {1, 'A', ' '}, {1, 'A', ' '}, 0, 0, true},
                     {0, {0, 'A', '?'}, {0, 'A', '?'}, 0, 3, true},  // a CHAIN A: labels differ
                     {1, {9, 'A', ' '}, {12, 'A', 'X'}, -1, -1, false}};
    screen_row row;
    row.input = "in.domains";
    row.code = "1abc";
    row.kesto = verdict::fail;
    row.mirel = verdict::pass;
    row.reason = "why";
    row.insertion = "1abc-2";
    row.insertion_size = 3;
    row.host = "1abc-1";
    row.host_size = 8;
    row.ratio = 8.0f / 3.0f;  // "2.66666675" as the command prints it, "2.67" as the reason
    row.candidate_ratio = 8.0f / 5.0f;
    row.domains = 2;
    row.map = std::move(map);
    return row;
}

std::string row_json(const screen_row& row) {
    std::string out;
    append_row_json(out, row, 3);
    return out;
}

TEST(ReportData, RowsAreCompactAndKeepWhatTheTsvPrints) {
    const screen_row row = failing_row();
    const std::string out = row_json(row);
    // The columns as the TSV has them (no FAIL segments: ""), then the map, candidate,
    // segments in the map, the ratio as the reason writes it, numbering.
    EXPECT_EQ(out, R"(["in.domains","1abc",2,1,"why","1abc-2",3,"1abc-1",8,"2.66666675","",2,)"
                   R"("[[\"1abc-1\",\"1abc-2\"],[[0,0,0],[0,0,3,\"A 0?\",\"A 0?\"],[1,-1,-1,\"A 9\",\"A 12X\"]]]",)"
                   R"(1.60000002,3,"2.67",3])");
    // In two steps, as the workers and the writer make it, twice through one scratch (its
    // room and its ratios kept from row to row).
    row_scratch scratch;
    for (int twice = 0; twice < 2; ++twice) {
        std::string fields;
        append_row_fields(fields, row, scratch);
        close_row_json(fields, 3);
        EXPECT_EQ(fields, out);
    }

    // An id with bytes to escape is escaped twice in the map: once as the map's own
    // JSON, once as the text of the row's string (checked by hand).
    const std::string escaped = row_json(failing_row({"a\"<b", "1abc-2"}));
    EXPECT_NE(escaped.find(R"("[[\"a\\\"\\u003cb\",\"1abc-2\"],)"), std::string::npos) << escaped;

    screen_row plain;
    plain.input = "x";
    plain.mirel = verdict::none;
    std::string none;
    append_row_json(none, plain, -1);
    // The empty code as the input's start of length 0; the eight columns from the reason
    // to the count of domains, none with a value, as one run.
    EXPECT_EQ(none, R"(["x",0,0,4,-8,0,0,0,0,-1])");
}

// A sequential numbering's labels, known from its chain and length, are the ones its
// positions hold: the map shows the same labels whether it is known as sequential or not.
TEST(ReportData, SequentialNumberingsLabelPositionsAsTheirRecordsDo) {
    screen_row row = failing_row();
    auto map = std::make_shared<domain_map>(*row.map);
    map->segments.push_back({1, {2, 'B', ' '}, {3, 'A', ' '}, 1, 2, true});  // in another chain
    map->segments.push_back({1, {2, 'A', ' '}, {4, 'A', ' '}, 1, 3, true});
    row.map = map;
    const std::string read = row_json(row);
    EXPECT_NE(read.find(R"([1,1,2,\"B 2\",\"A 3\"],[1,1,3]]]")"), std::string::npos) << read;
    map->sequential = true;
    EXPECT_EQ(row_json(row), read);
}

// A row's '<' is escaped wherever it stands, so that no row ends the page's data element;
// the '>' of kesto's reasons goes as it is written. Bytes that are not UTF-8 keep their
// form, in a row as in any text.
TEST(ReportData, RowTextsStayDataWhereverTheyStand) {
    screen_row script_id = failing_row({"1abc-1", "</script>"});
    script_id.reason = "ratio 1.20 > 1.6";
    screen_row script_reason = failing_row();
    script_reason.reason = "a</script><!--&";
    screen_row not_utf8 = failing_row();
    not_utf8.input = "in\xff";
    const std::pair<screen_row, std::string> cases[] = {
        {script_id, R"(["in.domains","1abc",2,1,"ratio 1.20 > 1.6",)"},
        {script_id, R"(,"[[\"1abc-1\",\"\\u003c/script\\u003e\"],)"},
        {script_reason, R"(["in.domains","1abc",2,1,"a\u003c/script\u003e\u003c!--\u0026",)"},
        {not_utf8, R"([["in\u00ff"],"1abc",)"},
    };
    for (const auto& [row, piece] : cases) {
        const std::string out = row_json(row);
        EXPECT_NE(out.find(piece), std::string::npos) << out;
    }
}

// The code as the length of the input's start, the ids as what follows the input.
TEST(ReportData, RowsShortenTheCodeAndTheIdsByTheInput) {
    screen_row code_starts_input = failing_row();
    code_starts_input.input = "1abc";
    screen_row not_every_id = failing_row({"1abcA01", "1abc-2"});
    not_every_id.input = "1abcA";
    screen_row other_code = not_every_id;
    other_code.code = "2xyz";
    // A length in bytes would not be the script's, which counts UTF-16 units: only an
    // input of plain ASCII shortens its code.
    screen_row not_ascii = failing_row();
    not_ascii.input = "\u00e9a";
    not_ascii.code = "\u00e9";
    const std::pair<screen_row, std::string> cases[] = {
        {code_starts_input, R"(["1abc",4,2,1,"why",)"},
        {code_starts_input, R"(,"[[\"-1\",\"-2\"],[[0,0,0],)"},
        {not_every_id, R"(["1abcA",4,2,1,"why",)"},
        {not_every_id, R"(,"[[\"1abcA01\",\"1abc-2\"],)"},
        {other_code, R"(["1abcA","2xyz",)"},
        {not_ascii, "[\"\u00e9a\",\"\u00e9\","},
    };
    for (const auto& [row, piece] : cases) {
        const std::string out = row_json(row);
        EXPECT_NE(out.find(piece), std::string::npos) << out;
    }
    const std::string out = row_json(code_starts_input);
    EXPECT_NE(out.find(R"(\"A 12X\"]],1]",)"), std::string::npos) << out;
}

TEST(ReportData, RowTextsTakeTheFastFormOnlyWhenPlain) {
    // A row's texts are copied eight bytes at a time when every byte may go as it is;
    // a byte to escape at any place of a text of any length sends it to the general
    // writer, whose form it must then have ('>' and '&' may go either way).
    const auto loose = [](std::string s) {
        for (const char* e : {"\\u003e", "\\u0026"})
            for (std::size_t at; (at = s.find(e)) != std::string::npos;) s.replace(at, 6, e[5] == 'e' ? ">" : "&");
        return s;
    };
    for (std::size_t length = 0; length <= 19; ++length)
        for (const char bad : {'"', '\\', '<', '\x1f', '\x7f', '\x80', '>', '&'})
            for (std::size_t at = 0; at <= length; ++at) {
                screen_row row;
                row.input = std::string(length, 'a');
                if (at < length) row.input[at] = bad;
                std::string out;
                append_row_json(out, row, -1);
                // The empty code: the input's start of length 0 when the input is plain.
                const std::string head = "[" + loose(json_text(row.input)) + ",";
                EXPECT_TRUE(out.starts_with(head + "0,") || out.starts_with(head + "\"\",")) << out;
            }
}

TEST(ReportWriter, WritesOnePageWithEachNumberingOnce) {
    test::TempDir dir;
    const std::string path = (dir.path / "r.html").string();
    auto map = std::make_shared<domain_map>();
    map->domains = {"d"};
    map->numbering = std::make_shared<const std::vector<brookn>>(std::vector<brookn>{{1, 'A', ' '}, {2, 'A', ' '}});
    map->numbering_path = "1abc.dssp";
    map->numbering_serial = 9;  // a reading of a file
    map->segments = {{0, {1, 'A', ' '}, {2, 'A', ' '}, 0, 1, true}};
    // The heading's texts go in as data: an input's "</script>" cannot end the element.
    report_writer report(path, {{"a</script>.domains"}, {"--dssp", "d"}, "2027-01-04 19:40 UTC"});
    std::vector<screen_row> rows(3);
    for (int i = 0; i < 3; ++i) {
        rows[i].input = "r" + std::to_string(i);
        rows[i].map = map;
        rows[i].domains = 1;
    }
    report.add(rows[0]);
    // Rows 1 and 2 formatted apart, as a worker does, in one run, and added in order:
    // the worker gives the numbering's text once, the writer knows it by its reading.
    const engine::channel<screen_row> channel = report.channel();
    const auto format = channel.format_for_worker();
    std::string run;
    format(rows[1], run);
    format(rows[2], run);
    std::string numbering_text;
    append_numbering_json(numbering_text, *map->numbering);
    EXPECT_NE(run.find(numbering_text), std::string::npos) << run;
    EXPECT_EQ(run.find(numbering_text), run.rfind(numbering_text)) << run;
    channel.write(run);
    report.finish();
    const std::string page = test::read_file(path);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(page.find('@'), std::string::npos) << "a slot left unfilled";
    const std::string expected =
        R"([["r0",0,0,0,-7,1,"[[\"d\"],[[0,0,1]]]",0,1,0,0],["r1",0,0,0,-7,1,"[[\"d\"],[[0,0,1]]]",0,1,0,0],)"
        R"(["r2",0,0,0,-7,1,"[[\"d\"],[[0,0,1]]]",0,1,0,0]])";
    EXPECT_NE(page.find("id=\"voral-rows\">" + expected + "</script>"), std::string::npos);
    EXPECT_NE(page.find("id=\"voral-numberings\">[[[\"A\",1,2]]]</script>"), std::string::npos);
    EXPECT_NE(
        page.find(
            R"(id="voral-heading">[["a\u003c/script\u003e.domains"],["--dssp","d"],"2027-01-04 19:40 UTC"]</script>)"),
        std::string::npos);
    for (const char* fetch : {"src=", "href=", "https:", "url("})
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
}

TEST(ReportWriter, EqualNumberingsShareAnEntryWhateverTheirRecord) {
    // Records made apart (each worker's copy, a numbering made for a row) with the same
    // positions are one entry; records that come back keep theirs; a row without a map
    // has none.
    test::TempDir dir;
    const std::string path = (dir.path / "r.html").string();
    const auto numbering = [](std::vector<brookn> n) {
        return std::make_shared<const std::vector<brookn>>(std::move(n));
    };
    const auto ab = numbering({{1, 'A', ' '}, {2, 'A', ' '}});
    const std::shared_ptr<const std::vector<brookn>> records[] = {
        ab, numbering({{1, ' ', ' '}}), numbering({{1, 'A', ' '}, {2, 'A', ' '}}), ab, nullptr, numbering({})};
    report_writer report(path);
    for (const auto& record : records) {
        screen_row row;
        if (record || &record == &records[5]) {
            auto map = std::make_shared<domain_map>();
            map->numbering = record;
            row.map = map;
        }
        report.add(row);
    }
    // Known by a file's reading: each reading is one entry, equal ones of two readings
    // one too. A sequential numbering goes with its row, in a run with the others.
    struct keyed {
        std::shared_ptr<const std::vector<brookn>> numbering;
        std::uint64_t serial;
        bool sequential;
    };
    const auto a123 = numbering({{1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', ' '}});
    const engine::channel<screen_row> channel = report.channel();
    const auto format = channel.format_for_worker();
    std::string run;
    for (const keyed& k : {keyed{a123, 7, false}, keyed{numbering({{1, 'B', ' '}, {2, 'B', ' '}}), 0, true},
                           keyed{numbering({{1, 'B', ' '}}), 7, false},
                           keyed{numbering({{1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', ' '}}), 8, false},
                           keyed{numbering({}), 0, true}, keyed{ab, 0, true}}) {
        screen_row row;
        auto map = std::make_shared<domain_map>();
        map->numbering = k.numbering;
        map->numbering_serial = k.serial;
        map->sequential = k.sequential;
        row.map = map;
        format(row, run);
    }
    channel.write(run);
    report.finish();
    const std::string page = test::read_file(path);
    const std::string opening = "id=\"voral-rows\">";
    const std::size_t at = page.find(opening) + opening.size();
    const std::string row = R"(["",0,0,0,-8,"[[],[]]",0,0,0,)";
    EXPECT_EQ(page.substr(at, page.find("</script>", at) - at),
              "[" + row + "0]," + row + "1]," + row + "0]," + row + "0]," + R"(["",0,0,0,-8,0,0,0,0,-1],)" + row +
                  "2]," + row + "3]," + row + R"([["B",1,2]]],)" + row + "3]," + row + "3]," + row + "[]]," + row +
                  R"([["A",1,2]]]])");
    EXPECT_NE(page.find("id=\"voral-numberings\">[[[\"A\",1,2]],\n[[\" \",1,1]],\n[],\n[[\"A\",1,3]]]</script>"),
              std::string::npos);
}

TEST(ReportWriter, AnUnwritablePathFailsAtOnceAndAnUnfinishedReportGoes) {
    test::TempDir dir;
    EXPECT_THROW(report_writer((dir.path / "no" / "such" / "r.html").string()), write_error);
    const auto path = dir.path / "r.html";
    {
        report_writer report(path.string());
        report.add(screen_row{});
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace voral::pictures
