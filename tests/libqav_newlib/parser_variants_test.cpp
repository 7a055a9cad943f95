// The older readers of domain description files: the selector that can switch the
// structure-file check off, and the dialect that names two structure files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "voral/getdomain_variants.h"

namespace voral {
namespace {

using test::MemStream;
using test::run_captured;
using test::TempDir;
using test::text_stream;

// Follows the specific message when a domain line or its block cannot be read. The maximum-limit
// and duplicate-identifier errors come without it, so the expected texts below add it case by
// case.
const std::string domain_file_error = "error in domain specification file\n";

// Holds what one reader call leaves behind. A count still at -7 after a result of -1 means the
// reader gave up before storing it; a duplicate identifier also returns -1, but with the count
// already written.
struct Parsed {
    int result = 0;
    int count = -7;  // sentinel: not written
    int transformed = -7;
    std::vector<domain_loc> domains;
    std::string messages;
};

enum class Reader { getdomain, getdomain2, newgetdomain };

// Runs one reader over text held in memory and collects its messages. The default base names no
// real directory, so a missing structure file stays missing unless a test passes its own base.
// QAV_newgetdomain takes neither base nor selector, so both are ignored for it.
Parsed parse(Reader reader, const std::string& text, int max = 100, const std::string& base = "/nonexistent",
             int selector = 0) {
    Parsed p;
    std::FILE* in = text_stream(text);
    MemStream msg;
    switch (reader) {
        case Reader::getdomain:
            p.result = QAV_getdomain(in, p.domains, p.count, max, p.transformed, base, selector, msg);
            break;
        case Reader::getdomain2:
            p.result = QAV_getdomain2(in, p.domains, p.count, max, p.transformed, base, selector, msg);
            break;
        case Reader::newgetdomain: p.result = QAV_newgetdomain(in, p.domains, p.count, max, p.transformed, msg); break;
    }
    p.messages = msg.str();
    std::fclose(in);
    return p;
}

std::string pdb() { return test::data_path("1hpv.pdb"); }
std::string dssp() { return test::data_path("1hpv.dssp"); }

// The size check must be an ASSERT, because the loop indexes both vectors by the size of the
// first. It leaves only this helper, and the calling test goes on.
void expect_same_records(const Parsed& a, const Parsed& b, const std::string& what) {
    ASSERT_EQ(a.domains.size(), b.domains.size()) << what;
    for (std::size_t k = 0; k < a.domains.size(); ++k) {
        const domain_loc& x = a.domains[k];
        const domain_loc& y = b.domains[k];
        EXPECT_EQ(x.filename, y.filename) << what;
        EXPECT_EQ(x.id, y.id) << what;
        EXPECT_EQ(x.nobj, y.nobj) << what;
        EXPECT_EQ(x.type, y.type) << what;
        EXPECT_EQ(x.start, y.start) << what;
        EXPECT_EQ(x.end, y.end) << what;
        EXPECT_EQ(x.reverse, y.reverse) << what;
        EXPECT_EQ(x.length, y.length) << what;
        EXPECT_EQ(x.R, y.R) << what;
        EXPECT_EQ(x.V, y.V) << what;
    }
}

// With selector 0 or 1 the second reader reads every file exactly as the first does:
// records, results, counts and messages.
TEST(Getdomain2, ReadsTheFormatAsTheMainReaderDoes) {
    // The first reader serves as the reference, so no expected values are listed. The texts mix
    // good files with ones that fail at different points, such as a missing brace, a short
    // transformation, a repeated identifier or an overlong line, because both readers must stop at
    // the same place with the same message.
    const std::string files[] = {
        "% comment {\n" + pdb() + " 1hpvA { reverse a 1 _ to A 99 b CHAIN b all }\n" + pdb() +
            " 1hpvB { B 1 _ to B 99 _\n 0 1 0 5\n-1 0 0 6 0 0 1 7 } x\n",
        pdb() + " 1hpvA {   }\n",
        pdb() + " 1hpvA { CHAIN }\n",
        pdb() + " 1hpvA { ALL \n1 2 3\n",
        pdb() + " 1hpvA { ALL }\n" + pdb() + " 1hpvA { ALL }\n",
        pdb() + " 1hpvA { ALL }\n" + pdb() + " 1hpvB { ALL }",
        pdb() + " 1hpvA ALL\n",
        "missing.pdb 1hpvA { ALL }\n",
        pdb() + " 1hpvA { ALL }" + std::string(2000, ' ') + "\n",
    };
    for (int selector : {0, 1}) {
        for (const std::string& text : files) {
            // The maximum decides how far a file is read. With 1, the file that holds 1hpvA twice
            // ends after its first domain and the repeat goes unnoticed; with 5 it is an error;
            // with 0 even the first domain is too many.
            for (int max : {0, 1, 5}) {
                Parsed a = parse(Reader::getdomain, text, max, "/nonexistent", selector);
                Parsed b = parse(Reader::getdomain2, text, max, "/nonexistent", selector);
                std::string what =
                    text.substr(0, 120) + " selector " + std::to_string(selector) + " max " + std::to_string(max);
                EXPECT_EQ(a.result, b.result) << what;
                EXPECT_EQ(a.count, b.count) << what;
                EXPECT_EQ(a.transformed, b.transformed) << what;
                EXPECT_EQ(a.messages, b.messages) << what;
                expect_same_records(a, b, what);
            }
        }
    }
}

// The same line resolves to a different file for each selector. A lookup name is built from the
// directory, a prefix, the 1abc of the identifier 1abcA and a suffix; '_' stands for no prefix,
// which gives d/1abc.dssp beside p/pdb1abc.ent.
TEST(Getdomain2, SelectsTheDirectoriesFileOrNoCheckAtAll) {
    TempDir dir;
    std::string base = dir.path.string();
    std::string in_pdb = dir.write("p/pdb1abc.ent", "");
    std::string in_dssp = dir.write("d/1abc.dssp", "");
    dir.write("pdb.directories", dir.file("p") + " pdb .ent\n");
    dir.write("dssp.directories", dir.file("d") + " _ .dssp\n");
    const std::string line = "no-such-file.pdb 1abcA {ALL }\n";
    struct Case {
        Reader reader;
        int selector;
        std::string filename;
    } cases[] = {
        {Reader::getdomain2, 0, in_pdb},
        {Reader::getdomain2, 1, in_dssp},
        // Any other selector keeps the name as written, found or not.
        {Reader::getdomain2, 2, "no-such-file.pdb"},
        {Reader::getdomain2, -1, "no-such-file.pdb"},
        // The main reader takes every non-zero selector as the DSSP one.
        {Reader::getdomain, 2, in_dssp},
    };
    for (const auto& c : cases) {
        Parsed p = parse(c.reader, line, 10, base, c.selector);
        ASSERT_EQ(p.result, 0) << c.selector << p.messages;
        EXPECT_EQ(p.domains[0].filename, c.filename) << c.selector;
        EXPECT_EQ(p.messages, "");
    }
    // Without a check even an empty base is never looked at.
    Parsed p = parse(Reader::getdomain2, line, 10, "", 7);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.messages, "");
}

TEST(Newgetdomain, ReadsTwoFileNamesThenTheIdentifier) {
    Parsed p = parse(Reader::newgetdomain, "# two structures per domain\n" + pdb() + " " + dssp() +
                                               " 1hpvA  words { a 1 _ to A 50 _ REVERSE CHAIN B }\n" + pdb() + " " +
                                               pdb() + " 1hpvB {ALL \n1 0 0 1\n0 1 0 2\n0 0 1 3 }\n");
    ASSERT_EQ(p.result, 0) << p.messages;
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(p.transformed, 1);
    const domain_loc& a = p.domains[0];
    EXPECT_EQ(a.filename, pdb());
    EXPECT_EQ(a.filename2, dssp());
    EXPECT_EQ(a.id, "1hpvA");
    EXPECT_EQ(a.type, (std::vector<int>{3, 2}));
    // The fields are number, chain and insertion code. The lower-case 'a' of the text is stored as
    // 'A' and '_' as a blank, while a whole-chain segment has no residue numbers and carries 0 and
    // '?' instead. REVERSE marks just the segment after it, so the flags are 0 and 1.
    EXPECT_EQ(a.start, (std::vector<brookn>{{1, 'A', ' '}, {0, 'B', '?'}}));
    EXPECT_EQ(a.end, (std::vector<brookn>{{50, 'A', ' '}, {0, 'B', '?'}}));
    EXPECT_EQ(a.reverse, (std::vector<int>{0, 1}));
    EXPECT_EQ(p.domains[1].filename2, pdb());
    EXPECT_EQ(p.domains[1].V, (vec3{1, 2, 3}));
    EXPECT_EQ(p.messages, "");
}

// The second blank already counts as the one before the identifier, so the word after it is taken
// both as second file name and as identifier. The real 1hpvA then falls among the words skipped
// before the brace, and no error is raised.
TEST(Newgetdomain, TwoBlanksAfterTheFirstFileMakeTheSecondFileTheIdentifier) {
    Parsed p = parse(Reader::newgetdomain, pdb() + "  " + pdb() + " 1hpvA {ALL }\n");
    ASSERT_EQ(p.result, 0) << p.messages;
    EXPECT_EQ(p.domains[0].filename2, pdb());
    EXPECT_EQ(p.domains[0].id, pdb());
}

TEST(Newgetdomain, MissingFilesAreReportedOnStandardOutputWithoutLookup) {
    TempDir dir;
    // A directories file where the lookup of the main reader would find the entry.
    dir.write("pdb.directories", dir.path.string() + " pdb .ent\n");
    dir.write("pdb1abc.ent", "");
    // The two names are checked in order and the first missing one ends the reading, so the case
    // with both missing reports only missing1.pdb. Blanks after the closing brace do not pass for
    // an identifier.
    struct Case {
        std::string text;
        std::string out;  // standard output
        std::string messages;
    } cases[] = {
        {pdb() + " missing2.pdb 1abcA {ALL }\n", "error: file missing2.pdb not found\n", domain_file_error},
        {"missing1.pdb " + pdb() + " 1abcA {ALL }\n", "error: file missing1.pdb not found\n", domain_file_error},
        {"missing1.pdb missing2.pdb 1abcA {ALL }\n", "error: file missing1.pdb not found\n", domain_file_error},
        {pdb() + " " + pdb() + "{ALL}\n", "",
         "error: line 1 of domain file has no identifier after its two file names\n" + domain_file_error},
        {pdb() + " " + pdb() + "{ALL} \t\n", "",
         "error: line 1 of domain file has no identifier after its two file names\n" + domain_file_error},
    };
    for (const auto& c : cases) {
        Parsed p;
        auto run = run_captured([&] {
            std::FILE* in = text_stream(c.text);
            // The missing-file message goes to standard output even though another stream is
            // passed for messages. Passing stderr keeps the two apart, and printing the result
            // puts it behind that message in the captured text.
            int r = QAV_newgetdomain(in, p.domains, p.count, 10, p.transformed, stderr);
            std::printf("result %d", r);
        });
        EXPECT_EQ(run.out, c.out + "result -1") << c.text;
        EXPECT_EQ(run.err, c.messages) << c.text;
    }
}

TEST(Newgetdomain, SharesTheMainReadersLimitsAndChecks) {
    const std::string two = pdb() + " " + pdb() + " ";
    // A descriptor error is not always fatal: {ALL} lacks the blank after its keyword, which gives
    // a message but still a domain, while {CHAIN} runs out before its chain letter and fails. The
    // repeated identifier is found after reading, so its count is 2 and not -7.
    struct Case {
        std::string text;
        int max, result, count;
        std::string messages;
    } cases[] = {
        {"", 5, 0, 0, ""},
        {two + "a {ALL}\n", 5, 0, 1, "error in domain descriptors\n"},
        {two + "a {CHAIN}\n", 5, -1, -7, "error in domain descriptors\n" + domain_file_error},
        {two + "a {ALL }\n" + two + "b {ALL }\n", 1, 0, 1, ""},
        {two + "a {ALL }\n", 0, -1, -7, "error have exceeded maximum domain limit\n"},
        {two + "a {ALL }\n" + two + "a {ALL }\n", 5, -1, 2,
         "error: domain identifiers must not be the same\n"
         "       found two copies of a, domains 1 & 2\n"},
        {two + "a {ALL \n1 0 0\n", 5, -1, -7, "error: transformation missing in domain file\n" + domain_file_error},
        {two + "a {ALL }" + std::string(1990, ' ') + "\n", 5, -1, -7,
         "error: line length in domain file exceeds memory limit\n" + domain_file_error},
    };
    for (const auto& c : cases) {
        Parsed p = parse(Reader::newgetdomain, c.text, c.max);
        EXPECT_EQ(p.result, c.result) << c.text.substr(0, 200);
        EXPECT_EQ(p.count, c.count) << c.text.substr(0, 200);
        EXPECT_EQ(p.messages, c.messages) << c.text.substr(0, 200);
    }
}

// A step passes the current token and the blanks after it. From "12 " it reaches the end of the
// text, which is still a valid position because a blank followed the token; only the next step,
// with nothing left, returns null and writes the message. That is why a last keyword needs a blank
// before the brace.
TEST(Steppers, EveryReaderStepsTokensAlike) {
    MemStream msg;
    const char* text = "A  12 ";
    EXPECT_EQ(QAV_newskiptononspace(text, msg), text + 3);
    EXPECT_EQ(QAV_newskiptononspace(text + 3, msg), text + 6);
    EXPECT_EQ(QAV_newskiptononspace(text + 6, msg), nullptr);
    EXPECT_EQ(msg.str(), "error in domain descriptors\n");
}

}  // namespace
}  // namespace voral
