// The report's data as the page's script reads it, and the file the writer leaves (or
// does not leave) behind. What the page does with it is tests/browser's.

#include <gtest/gtest.h>

#include <filesystem>

#include <zlib.h>

#include "gzip_base64.h"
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
        {"quote\" back\\ tab\t nl\n cr\r nul" + std::string(1, '\0'), "\"quote\\\" back\\\\ tab\\t nl\\n cr\\u000d nul\\u0000\""},
        {"line\u2028para\u2029", "\"line\\u2028para\\u2029\""},
        {"caf\u00e9 \u00c5", "\"caf\u00e9 \u00c5\""},
        // Not UTF-8: one character per byte, in an array the script knows as bytes.
        {"a\xff\xc3<", "[\"a\\u00ff\\u00c3\\u003c\"]"},
        {"\xed\xa0\x80", "[\"\\u00ed\\u00a0\\u0080\"]"},  // a surrogate's encoding
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(json_text(text), json) << text;
}

TEST(ReportData, NumberingsAreRunsOfConsecutiveNumbers) {
    const std::vector<brookn> numbering = {{1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', ' '}, {5, 'A', ' '},
                                           {5, 'A', 'B'}, {6, 'A', ' '}, {0, '!', ' '}, {1, 'B', ' '},
                                           {2, 'B', ' '}, {3, 'C', ' '}};
    std::string out;
    append_numbering_json(out, numbering);
    EXPECT_EQ(out, "[[\"A\",1,3],[\"A\",5,1],[\"A\",5,1,\"B\"],[\"A\",6,1],0,[\"B\",1,2],[\"C\",3,1]]");
    out.clear();
    append_numbering_json(out, {});
    EXPECT_EQ(out, "[]");
}

TEST(ReportData, RowsAreCompactAndKeepWhatTheTsvPrints) {
    auto map = std::make_shared<domain_map>();
    map->domains = {"1abc-1", "1abc-2"};
    map->numbering = std::make_shared<const std::vector<brookn>>(std::vector<brookn>{{1, 'A', ' '}, {2, 'A', ' '}, {3, 'A', ' '}, {4, 'A', ' '}});
    map->segments = {{0, {1, 'A', ' '}, {1, 'A', ' '}, 0, 0, true},
                     {0, {0, 'A', '?'}, {0, 'A', '?'}, 0, 3, true},  // a CHAIN A: labels differ
                     {1, {9, 'A', ' '}, {12, 'A', 'X'}, -1, -1, false}};
    screen_row row;
    row.input = "in.domains";
    row.code = "1abc";
    row.kesto = "FAIL";
    row.mirel = "PASS";
    row.reason = "why";
    row.insertion = "1abc-2";
    row.insertion_size = 5;
    row.host = "1abc-1";
    row.host_size = 8;
    row.ratio = 8.0f / 5.0f;
    row.candidate_ratio = 8.0f / 5.0f;
    row.map = map;
    std::string out;
    append_row_json(out, row, 3);
    EXPECT_EQ(out, R"(["in.domains","1abc",2,1,"why",)"
                   R"("[3,[\"1abc-1\",\"1abc-2\"],[[0,0,0],[0,0,3,\"A 0?\",\"A 0?\"],[1,-1,-1,\"A 9\",\"A 12X\"]]]",)"
                   R"(1.60000002,2,3,["1abc-2",5,"1abc-1",8,"1.60000002",null]])");

    // An id with bytes to escape is escaped twice in the map: once as the map's own
    // JSON, once as the text of the row's string (checked by hand).
    map->domains = {"a\"<b", "1abc-2"};
    out.clear();
    append_row_json(out, row, 3);
    EXPECT_NE(out.find(R"("[3,[\"a\\\"\\u003cb\",\"1abc-2\"],)"), std::string::npos) << out;

    // Rows are deflated and in base64 in the page: '<', '>' and '&' go as they are.
    map->domains = {"1abc-1", "1abc-2"};
    row.reason = "ratio 1.20 > 1.6 <&>";
    out.clear();
    append_row_json(out, row, 3);
    EXPECT_TRUE(out.starts_with(R"(["in.domains","1abc",2,1,"ratio 1.20 > 1.6 <&>","[3,)")) << out;

    // Bytes that are not UTF-8 keep their form, in a row as in any text.
    row.input = "in\xff";
    out.clear();
    append_row_json(out, row, 3);
    EXPECT_TRUE(out.starts_with(R"([["in\u00ff"],"1abc",)")) << out;

    screen_row plain;
    plain.input = "x";
    plain.mirel = "NONE";
    out.clear();
    append_row_json(out, plain, -1);
    EXPECT_EQ(out, R"(["x","",0,4,"",0,0,0,0])");
}

// The decoders a browser has, written out plainly for the tests (RFC 4648 base64; zlib's
// inflate of one gzip member).
std::string unbase64(std::string_view text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0, value = 0;
    for (char c : text) {
        if (c == '=') break;
        value = value << 6 | static_cast<unsigned>(digits.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xff);
        }
    }
    return out;
}

std::string gunzip(const std::string& member) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
    z.avail_in = static_cast<uInt>(member.size());
    std::string out;
    int status = Z_OK;
    while (status == Z_OK) {
        char piece[4096];
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = sizeof piece;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(piece, sizeof piece - z.avail_out);
    }
    EXPECT_EQ(status, Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the member";
    inflateEnd(&z);
    return out;
}

// The members of a page's rows, inflated one by one and put together.
std::string gunzip_members(std::string_view encoded) {
    std::string out;
    for (std::size_t at = 0; at <= encoded.size();) {
        std::size_t end = encoded.find(' ', at);
        if (end == std::string_view::npos) end = encoded.size();
        out += gunzip(unbase64(encoded.substr(at, end - at)));
        at = end + 1;
    }
    return out;
}

TEST(GzipBase64, Rfc4648VectorsAndARoundTripInMembers) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},     {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},  {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(base64(bytes), text);
        EXPECT_EQ(unbase64(text), bytes);
    }
    // Text that deflates poorly (a simple generator's bytes), in members of every size
    // from 0 bytes, and one that deflates well.
    std::string text;
    unsigned x = 12345;
    for (int i = 0; i < 300000; ++i) text += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    for (int level : {1, 6}) {
        gzip_base64 gz(level);
        std::string encoded;
        for (std::size_t at = 0, n = 0; at < text.size(); at += n, n = n * 3 + 1)
            gz.add_member(std::string_view(text).substr(at, n), encoded);
        EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= "),
                  std::string::npos);
        EXPECT_EQ(encoded.front(), 'H') << "a gzip member's first bytes, 1f 8b";
        EXPECT_EQ(gunzip_members(encoded), text) << "level " << level;
    }
    gzip_base64 gz;
    std::string encoded;
    const std::string rows(100000, 'a');
    gz.add_member(rows, encoded);
    EXPECT_LT(encoded.size(), 1000u);
    EXPECT_EQ(gunzip_members(encoded), rows);
}

TEST(ReportWriter, WritesOnePageWithEachNumberingOnce) {
    test::TempDir dir;
    const std::string path = (dir.path / "r.html").string();
    auto map = std::make_shared<domain_map>();
    map->domains = {"d"};
    map->numbering = std::make_shared<const std::vector<brookn>>(std::vector<brookn>{{1, 'A', ' '}, {2, 'A', ' '}});
    map->numbering_path = "1abc.dssp";
    map->segments = {{0, {1, 'A', ' '}, {2, 'A', ' '}, 0, 1, true}};
    report_writer report(path);
    for (int i = 0; i < 3; ++i) {
        screen_row row;
        row.input = "r" + std::to_string(i);
        row.map = map;
        report.add(row);
    }
    report.finish();
    const std::string page = test::read_file(path);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(page.find('@'), std::string::npos) << "a slot left unfilled";
    const std::string rows = R"([["r0","",0,0,"","[0,[\"d\"],[[0,0,1]]]",0,1,1],["r1","",0,0,"","[0,[\"d\"],[[0,0,1]]]",0,1,1],)"
                             R"(["r2","",0,0,"","[0,[\"d\"],[[0,0,1]]]",0,1,1]])";
    const std::string opening = "data-encoding=\"gzip base64\">";
    const std::size_t at = page.find(opening) + opening.size();
    EXPECT_EQ(gunzip_members(page.substr(at, page.find("</script>", at) - at)), rows);
    EXPECT_NE(page.find("id=\"voral-numberings\">[[[\"A\",1,2]]]</script>"), std::string::npos);
    for (const char* fetch : {"src=", "href=", "https:", "url("}) EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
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
