// The utility toolkit: allocation policies, strings, searching, tokenizing and tables.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "test_support.h"
#include "voral/kxutil.h"

#if defined(__SANITIZE_ADDRESS__)
// Failing allocations must come back as null to be reported, as they do without the
// sanitizer, instead of stopping the test program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

using namespace voral;
using voral::test::catch_fatal;
using voral::test::File;
using voral::test::run_captured;
using voral::test::text_file;

namespace {

const std::string enomem = std::strerror(ENOMEM);
// Half the size_t range is more than the allocator can supply, so the request fails without the
// number itself overflowing.
constexpr std::size_t kTooBig = SIZE_MAX / 2;

// The report without the sanitizer's own note on a failed allocation, when it runs.
std::string report(const std::string& err) {
    std::string out;
    std::size_t at = 0;
    while (at < err.size()) {
        std::size_t end = err.find('\n', at);
        end = end == std::string::npos ? err.size() : end + 1;
        // Works line by line: "==1==note\nmalloc error: x\n" comes back as "malloc error: x\n". A
        // last line without a line feed is kept up to the end of the text.
        if (err.compare(at, 2, "==") != 0) out += err.substr(at, end - at);
        at = end;
    }
    return out;
}

TEST(ToolkitAllocation, PlainFormsThrowWithStatusZeroAfterTheirReport) {
    void* block = KXmalloc(8);  // a failed resize leaves it as it was
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::string err;
    };
    const Case cases[] = {
        {"KXmalloc", [] { KXmalloc(kTooBig); }, "malloc error: " + enomem + "\n"},
        {"KXrealloc", [&] { KXrealloc(block, kTooBig); }, "realloc error: " + enomem + "\n"},
        {"KXfree",
         [] {
             // Nothing fails inside KXfree here, so errno is set by hand to give the report a
             // known system message. The mcheck case below does the same.
             errno = ENOMEM;
             KXfree(nullptr);
         },
         "Attempt to free NULL pointer: " + enomem + "\n"},
        {"mcheck",
         [] {
             errno = ENOMEM;
             // The caller's text does not appear in the expected report, which has fixed wording.
             mcheck(nullptr, "ignored");
         },
         "malloc/realloc error: " + enomem + "\n"},
    };
    for (const auto& c : cases) {
        auto run = catch_fatal([&] {
            c.fail();
            // Reached only if the failing call comes back, so the empty output checked below
            // proves that control left through the exception.
            std::printf("returned");
        });
        EXPECT_TRUE(run.threw) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(report(run.err), c.err) << c.name;
        // The exception carries the same text as the report but without the line feed, which is
        // added here for the comparison.
        EXPECT_EQ(run.what + "\n", c.err) << c.name;
    }
    KXfree(block);
}

TEST(ToolkitAllocation, NoQuitFormsReportAndReturnNull) {
    auto run = run_captured([] {
        std::printf("%d", KXmallocNQ(kTooBig) == nullptr);
        char* block = static_cast<char*>(KXmalloc(4));
        std::strcpy(block, "abc");
        // The result is only compared, never assigned to block. Overwriting the pointer with null
        // would lose the old block, which is still owned here and is freed below.
        std::printf("%d", KXreallocNQ(block, kTooBig) == nullptr);
        std::printf("%s", block);  // the old block stays valid
        KXfree(block);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "11abc");
    EXPECT_EQ(report(run.err), "malloc error: " + enomem + "\nrealloc error: " + enomem + "\n");
}

TEST(ToolkitAllocation, ZeroBytesIsNotAFailure) {
    void* a = KXmalloc(0);
    void* b = KXmallocNQ(0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    // The standard realloc may return null for size 0, so a wrapper that treated every null as a
    // failure would throw here. The result replaces a because the old pointer is no longer valid.
    a = KXrealloc(a, 0);
    EXPECT_NE(a, nullptr);
    KXfree(a);
    KXfree(b);
    mcheck(&a);  // a non-null pointer passes
}

TEST(ToolkitStrings, CopiesAndInPlaceConversions) {
    const std::string mixed = "Ab1_z";
    EXPECT_EQ(KXstrdup(mixed), mixed);
    EXPECT_EQ(KXstoupper(mixed), "AB1_Z");
    EXPECT_EQ(KXstolower(mixed), "ab1_z");
    EXPECT_EQ(mixed, "Ab1_z");

    std::string s = mixed;
    // Comparing addresses shows that the in-place forms return the caller's own string, while the
    // forms above leave their argument alone.
    EXPECT_EQ(&KXstoup(s), &s);
    EXPECT_EQ(s, "AB1_Z");
    EXPECT_EQ(&KXstolo(s), &s);
    EXPECT_EQ(s, "ab1_z");

    std::string chain = "_A_B";
    EXPECT_EQ(KXsubchar(chain, ' ', '_'), " A B");  // the replacement comes first
}

TEST(ToolkitStrings, RemoveCharLeavesAStringWithoutItUntouched) {
    std::string s = "abc";
    const char* before = s.data();
    EXPECT_EQ(KXremovechar(s, 'x'), "abc");
    EXPECT_EQ(s.data(), before);
    EXPECT_EQ(KXremovechar(s, 'b'), "ac");
    std::string only = "bbb";
    EXPECT_EQ(KXremovechar(only, 'b'), "");
}

TEST(ToolkitStrings, AppendDropsOnlyTheFirstStringsLineFeeds) {
    std::string s = "a\nb\n";
    // Line feeds are stripped before the join: "a\nb\n" becomes "ab", then "x\ny" is added with
    // its own line feed intact.
    EXPECT_EQ(KXstrappend(s, "x\ny"), "abx\ny");
}

TEST(ToolkitStrings, BlankBuffersCreatedStringsAndJoins) {
    char buf[5] = {'x', 'x', 'x', 'x', 'x'};
    // The count includes the terminator: 3 writes two blanks and a zero, and the x at indexes 3
    // and 4 must survive.
    EXPECT_EQ(KXstrblank(buf, 3), buf);
    EXPECT_EQ(std::memcmp(buf, "  \0xx", 5), 0);
    EXPECT_STREQ(KXstrblank(buf, 1), "");
    EXPECT_EQ(buf[1], ' ');  // nothing past index n - 1 is written

    // This count also includes the terminator, so 4 gives three zero characters. Both 1 and 0 give
    // an empty string, so taking one from 0 must not wrap round to a huge length.
    EXPECT_EQ(KXstrcreate(4), std::string(3, '\0'));
    EXPECT_EQ(KXstrcreate(1), "");
    EXPECT_EQ(KXstrcreate(0), "");

    EXPECT_EQ(KXcat({}), "");
    EXPECT_EQ(KXcat({"1ubi", "", ".dssp"}), "1ubi.dssp");
}

TEST(ToolkitSearch, PointersStayInsideTheCallersString) {
    // The array holds two strings back to back. The search passes the first string's terminator at
    // index 2 and stops at index 3.
    char packed[] = "ab\0cd";
    EXPECT_EQ(KXfnonnull(packed), packed + 3);
    EXPECT_STREQ(KXfnonnull(packed), "cd");

    char s[] = "abcabd";
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // "abd" matches two characters at index 0, fails on the third and must be tried again further
    // on, to be found at 3. An empty pattern gives null, where strstr would return the whole
    // string. "abcabdX" runs one character past the text and must not match.
    const Case cases[] = {
        {"abd", s + 3}, {"abc", s}, {"d", s + 5}, {"", nullptr}, {"abx", nullptr}, {"abcabdX", nullptr},
    };
    // These are pointer comparisons, so a result pointing into a copy would fail even with equal
    // text.
    for (const auto& c : cases) EXPECT_EQ(KXstrlocate(s, c.pattern), c.expected) << c.pattern;
    char empty[] = "";
    EXPECT_EQ(KXstrlocate(empty, "a"), nullptr);
}

TEST(ToolkitTokens, StrtokCutsInPlaceAndKeepsItsOwnPosition) {
    // Runs of delimiters count as one and yield no empty tokens: "ab" starts at index 2 and "c" at
    // 6, and the last comma leaves nothing to return.
    char line[] = ",,ab,,c,";
    char other[] = "x y";
    char* t1 = KXstrtok(line, ",");
    EXPECT_EQ(t1, line + 2);
    EXPECT_STREQ(t1, "ab");
    // The standard strtok keeps a hidden position between calls. Interleaving the two would break
    // one of the scans if KXstrtok shared it.
    EXPECT_STREQ(std::strtok(other, " "), "x");  // the standard tokenizer runs alongside
    char* t2 = KXstrtok(nullptr, ",");
    EXPECT_EQ(t2, line + 6);
    EXPECT_STREQ(t2, "c");
    EXPECT_EQ(KXstrtok(nullptr, ","), nullptr);
    EXPECT_STREQ(std::strtok(nullptr, " "), "y");

    char delims[] = " ,  ";
    EXPECT_EQ(KXstrtok(delims, ", "), nullptr);
}

TEST(ToolkitTokens, GetTokenNeedsADelimiterAfterEveryToken) {
    struct Case {
        std::string input;
        std::vector<std::string> tokens;
    };
    // In the first case "cd" is dropped because the input ends before a delimiter follows it. The
    // strings with odd bytes need explicit lengths, since a zero byte would otherwise end the
    // first one early. The second is split after \xff because c and d are hex digits and would be
    // read as part of the escape.
    const Case cases[] = {
        {"  ab cd", {"ab"}},
        {"ab,cd,", {"ab", "cd"}},
        {" , ,", {}},
        {"", {}},
        {std::string("ab\0cd ", 6), {"ab", "cd"}},  // a zero byte delimits
        {std::string("ab \xff"
                     "cd ",
                     7),
         {"ab"}},  // 255 reads as the end
    };
    for (const auto& c : cases) {
        auto f = text_file(c.input);
        std::vector<std::string> got;
        while (auto t = KXGetToken(f.get(), " ,")) got.push_back(*t);
        EXPECT_EQ(got, c.tokens) << c.input;
    }
}

TEST(ToolkitTables, BuildFillAndReportFailure) {
    auto t = uchararr(2, 3);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->size(), 2u);
    EXPECT_EQ((*t)[1].size(), 3u);
    // Rows and columns are counts, so 2 by 2 fills indexes 0 and 1 each way. Column 2 keeps the
    // zero it was created with.
    KXUCinit(*t, 2, 2, 'z');
    EXPECT_EQ((*t)[1][1], 'z');
    EXPECT_EQ((*t)[1][2], 0);
    KXUCinit(*t, 5, 9, 'q');  // bounds beyond the table touch nothing outside it
    EXPECT_EQ((*t)[1][2], 'q');

    auto c = chararr(1, 1);
    ASSERT_TRUE(c);
    KXCinit(*c, 1, 1, '#');
    EXPECT_EQ((*c)[0][0], '#');
    // With zero rows nothing is written, so the earlier '#' stays.
    KXCinit(*c, 0, 1, '?');
    EXPECT_EQ((*c)[0][0], '#');

    // A negative size in either position is reported like a failed allocation and gives an empty
    // result. The two calls may be evaluated in either order, which does not matter because their
    // reports are identical.
    auto run = run_captured([] { std::printf("%d%d", !uchararr(2, -1), !chararr(-1, 2)); });
    EXPECT_EQ(run.out, "11");
    EXPECT_EQ(run.err, "malloc error: " + enomem + "\nmalloc error: " + enomem + "\n");
}

}  // namespace
