// Stream globals, system-error reports and the reporting open and close.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "test_support.h"
#include "voral/kxutil.h"

using namespace voral;
using voral::test::catch_fatal;
using voral::test::run_captured;

namespace {

// Copied into a string because strerror may reuse its buffer on a later call.
const std::string enoent = std::strerror(ENOENT);

TEST(KXerror, WritesTextThenSystemMessage) {
    struct Case {
        const char* text;
        std::string expected;
    };
    // Empty and null text must both drop the ": " separator, leaving the system message alone on
    // its line.
    const Case cases[] = {
        {"reading", "reading: " + enoent + "\n"},
        {"", enoent + "\n"},
        {nullptr, enoent + "\n"},
    };
    for (const auto& c : cases) {
        auto run = run_captured([&] {
            KXinitfile();
            // Set last before the call, so the message appended is the one for ENOENT.
            errno = ENOENT;
            KXerror(c.text);
        });
        EXPECT_EQ(run.err, c.expected);
        EXPECT_EQ(run.out, "");
    }
}

TEST(KXerror, GlobalsHoldStandardStreamsBeforeInit) {
    EXPECT_EQ(std_err, stderr);
    EXPECT_EQ(std_in, stdin);
    EXPECT_EQ(std_out, stdout);
}

TEST(Error, FlagDecidesWhetherTheProcessEnds) {
    auto returns = run_captured([] {
        errno = ENOENT;
        error("soft", 0);
        std::printf("after");
    });
    EXPECT_EQ(returns.err, "soft: " + enoent + "\n");
    EXPECT_EQ(returns.out, "after");
    EXPECT_EQ(returns.status, 0);

    auto ends = catch_fatal([] {
        errno = ENOENT;
        // Any non-zero flag would do here: 5 is not passed on as the status, which stays 0. The
        // exception text is the printed line without its line feed.
        error("hard", 5);
        std::printf("after");
    });
    EXPECT_EQ(ends.err, "hard: " + enoent + "\n");
    EXPECT_EQ(ends.out, "");
    EXPECT_TRUE(ends.threw);
    EXPECT_EQ(ends.what, "hard: " + enoent);
    EXPECT_EQ(ends.status, 0);
}

TEST(KXfopen, MissingFileReportsAndThrowsOnlyWhenFatalIsOne) {
    const std::string missing = "/nonexistent-voral/a.dom";
    auto fatal = catch_fatal([&] {
        KXfopen(missing, "r", 1);
        std::printf("after");
    });
    EXPECT_TRUE(fatal.threw);
    EXPECT_EQ(fatal.status, 1);
    EXPECT_EQ(fatal.out, "");
    EXPECT_EQ(fatal.err, "Cannot Open File: " + missing + ": " + enoent + "\n");
    EXPECT_EQ(fatal.what, "Cannot Open File: " + missing + ": " + enoent);

    // Here 2 counts as soft, unlike in error(), where 5 ended the run: only 1 makes a failed open
    // fatal.
    for (int flag : {0, 2}) {
        auto soft = run_captured([&] {
            if (KXfopen(missing, "r", flag) == nullptr) std::printf("null");
        });
        EXPECT_EQ(soft.status, 0);
        EXPECT_EQ(soft.out, "null");
    }
}

TEST(KXfopen, EachReportNamesOnlyItsOwnPath) {
    auto run = run_captured([] {
        // The longer path goes first, so characters left over from it would show up after the
        // shorter one in the second report.
        KXfopen("/nonexistent-voral/a-much-longer-name", "r", 0);
        KXfopen("/nonexistent-voral/b", "r", 0);
    });
    EXPECT_EQ(run.err, "Cannot Open File: /nonexistent-voral/a-much-longer-name: " + enoent + "\n" +
                           "Cannot Open File: /nonexistent-voral/b: " + enoent + "\n");
}

TEST(KXfopen, OpensAndClosesAnExistingFile) {
    voral::test::TempDir dir;
    auto path = dir.write("x", "abc");
    std::FILE* f = KXfopen(path, "r", 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'a');
    // A successful close hands back 0, as fclose does, even with the fatal flag set.
    EXPECT_EQ(KXfclose(f, 1), 0);
}

}  // namespace
