/*
 * Checks small text helpers (blank removal, token stepping, joining, line reading, case
 * conversion) and the reading of today's date. Where a helper exists in two forms, both get the
 * same input and must give the same answer. The two line readers are run on identical text, so
 * their tests differ just where the readers do, at a last line without a newline. The date tests
 * call getdate inside run_captured, since they change the time zone or working directory, and
 * bring the result back as printed text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "test_support.h"
#include "voral/text_util.h"

namespace voral {
namespace {

using test::MemStream;
using test::text_stream;

TEST(Rmsp, RemovesBlanksOnlyInBothForms) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {" A B  C ", "ABC"}, {"ABC", "ABC"},          {"", ""},
        {"    ", ""},        {"a\tb\n c", "a\tb\nc"},  // tabs and newlines are not blanks
    };
    for (const auto& c : cases) {
        // Both forms edit the string in place, so each needs its own copy.
        std::string a = c.in, b = c.in;
        rmsp(a);
        QAV_rmsp(b);
        EXPECT_EQ(a, c.out) << '"' << c.in << '"';
        EXPECT_EQ(b, c.out) << '"' << c.in << '"';
    }
}

// The step goes to the next blank, then past the whole run of blanks, so starting at offset 0 or 2
// of "HELIX    1" gives 9 alike. Null with a message means no blank was found. Trailing blanks are
// different: "X   " gives offset 4, a valid pointer to the terminating NUL, so a caller must test
// for an empty rest as well as for null.
TEST(Skiptononspace, StepsToNextTokenOrReports) {
    struct Case {
        const char* text;
        std::size_t start;
        long expect;  // offset of the result, -1 for null
        bool message;
    } cases[] = {
        {"HELIX    1", 0, 9, false}, {"HELIX    1", 2, 9, false},  // from inside a token
        {"A 1 _", 1, 2, false},                                    // at a blank: that run is skipped
        {"X   ", 0, 4, false},                                     // only blanks follow: the text's end
        {"HELIX", 0, -1, true},      {"", 0, -1, true},           {"A\t1", 0, -1, true},  // a tab is not a separator
    };
    for (const auto& c : cases) {
        MemStream msg;
        const char* r = skiptononspace(c.text + c.start, msg);
        // Offsets are measured from the start of the text, not from where the scan began.
        EXPECT_EQ(r ? r - c.text : -1, c.expect) << c.text;
        EXPECT_EQ(msg.str(), c.message ? "error in domain descriptors\n" : "") << c.text;
    }
}

TEST(StringJoin, JoinsInOrder) {
    EXPECT_EQ(string_join("abc", "def"), "abcdef");
    EXPECT_EQ(string_join("", "def"), "def");
    EXPECT_EQ(string_join("abc", ""), "abc");
}

// An empty string means either a blank line or the end of the stream, so a caller needs feof to
// tell them apart. Here feof is already true once "two" is returned, because the reader met the
// end while looking for its newline; a loop that tests feof before using the line would lose it.
TEST(LineReaders, GetlineKeepsAnUnfinishedLastLine) {
    std::string longline(10000, 'x');
    std::FILE* f = text_stream("one\n\n" + longline + "\ntwo");
    EXPECT_EQ(getline(f), "one");
    EXPECT_EQ(getline(f), "");
    EXPECT_EQ(getline(f), longline);
    EXPECT_EQ(getline(f), "two");
    EXPECT_TRUE(std::feof(f));
    EXPECT_EQ(getline(f), "");
    std::fclose(f);
}

// Same input as for getline, but "two" has no newline and gives nullopt. A blank line is still an
// empty string, so the end can be recognised without feof.
TEST(LineReaders, ReadsDropsAnUnfinishedLastLine) {
    std::string longline(10000, 'y');
    std::FILE* f = text_stream("one\n\n" + longline + "\ntwo");
    EXPECT_EQ(reads(f), "one");
    EXPECT_EQ(reads(f), "");
    EXPECT_EQ(reads(f), longline);
    EXPECT_EQ(reads(f), std::nullopt);
    EXPECT_EQ(reads(f), std::nullopt);
    std::fclose(f);
}

TEST(CaseConversion, OnlyTheAsciiLettersChangeInAllFourForms) {
    for (int i = 0; i < 256; ++i) {
        // Values from 128 up become negative where char is signed; they must come back unchanged
        // too.
        char c = static_cast<char>(i);
        char up = (i >= 'a' && i <= 'z') ? static_cast<char>(i - 32) : c;
        char low = (i >= 'A' && i <= 'Z') ? static_cast<char>(i + 32) : c;
        EXPECT_EQ(ltou(c), up) << i;
        EXPECT_EQ(QAV_ltou(c), up) << i;
        EXPECT_EQ(utol(c), low) << i;
        EXPECT_EQ(QAV_utol(c), low) << i;
    }
}

// What the system's date command says today is, in the zone tz ("" = inherited).
date_rec date_command(const std::string& tz) {
    std::string cmd = (tz.empty() ? "" : "TZ=" + tz + " ") + "date '+%d %m %Y'";
    std::FILE* p = popen(cmd.c_str(), "r");
    date_rec d;
    if (!p) return d;
    // The command prints leading zeros, and %d reads them as decimal, so 08 is 8. A partial read
    // is reset, so no half-filled date is compared.
    if (std::fscanf(p, "%d %d %d", &d.day, &d.month, &d.year) != 3) d = {};
    pclose(p);
    return d;
}

bool same(const date_rec& a, const date_rec& b) { return a.day == b.day && a.month == b.month && a.year == b.year; }

TEST(Getdate, AgreesWithTheDateCommandInTheLocalZone) {
    // Zones 26 hours apart: on any day at least one of them differs from UTC's date,
    // so reading the clock in the wrong zone shows.
    for (std::string tz : {"", "UTC", "Etc/GMT-14", "Etc/GMT+12"}) {
        auto run = test::run_captured([&] {
            // The zone is set in the captured run, which leaves the test process and
            // date_command's inherited zone untouched. In these Etc names the sign is reversed:
            // GMT-14 is 14 hours ahead of UTC.
            if (!tz.empty()) setenv("TZ", tz.c_str(), 1);
            tzset();
            date_rec d = getdate();
            std::printf("%d %d %d", d.day, d.month, d.year);
        });
        date_rec expect = date_command(tz);
        date_rec got;
        ASSERT_EQ(std::sscanf(run.out.c_str(), "%d %d %d", &got.day, &got.month, &got.year), 3);
        if (!same(got, expect)) expect = date_command(tz);  // midnight passed in between
        EXPECT_TRUE(same(got, expect)) << tz << ": " << run.out;
    }
}

// A file named tEmP already lies in the directory where getdate runs. It must keep its contents,
// and the final count of one entry shows that nothing was left beside it.
TEST(Getdate, LeavesTheWorkingDirectoryAlone) {
    test::TempDir dir;
    std::string own = dir.write("tEmP", "somebody's file\n");
    auto run = test::run_captured([&] {
        // A failed chdir ends the run with status 3, so the test cannot pass by having run in the
        // wrong directory.
        if (chdir(dir.path.c_str()) != 0) std::_Exit(3);
        date_rec d = getdate();
        std::printf("%d", d.year);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(test::read_file(own), "somebody's file\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace voral
