// Fatal reports, warnings, checked allocation and string copies of the domain library.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "test_support.h"
#include "voral/vze_error.h"
#include "voral/vzm_mop.h"
#include "voral/vzstr_util.h"

using namespace voral;
using voral::test::catch_fatal;
using voral::test::run_captured;

// A request the system cannot meet must come back null, as without the sanitizer, so
// that the helpers' own report is what the test sees.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// Standard error without the sanitizer's own notices (lines that begin with "==").
std::string without_sanitizer_notes(const std::string& err) {
    std::string out;
    for (std::size_t at = 0; at < err.size();) {
        std::size_t end = err.find('\n', at);
        // A last line without a newline ends at the end of the text. Either way end is past at, so
        // the loop moves on and stops.
        end = end == std::string::npos ? err.size() : end + 1;
        if (err.compare(at, 2, "==") != 0) out += err.substr(at, end - at);
        at = end;
    }
    return out;
}

}  // namespace

namespace {

TEST(VzeError, FatalWritesTwoLinesToStandardErrorAndThrowsMinusOne) {
    // Run in this process because the exception carries the status: a child's exit status lies in
    // 0..255 and could not show -1.
    auto run = catch_fatal([] { vze_error_fatal("main", "error in getdomain"); });
    EXPECT_EQ(run.err, "FATAL ERROR : main\nFATAL ERROR : error in getdomain\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.threw);
    EXPECT_EQ(run.what, "main: error in getdomain");
    EXPECT_EQ(run.status, -1);
}

TEST(VzeError, WarningGoesToStandardOutput) {
    auto run = run_captured([] { vze_error_warn("too many domains"); });
    EXPECT_EQ(run.out, "WARNING : too many domains\n");
    EXPECT_EQ(run.err, "");
    // Status 0 shows that a warning, unlike a fatal report, lets the program go on.
    EXPECT_EQ(run.status, 0);
}

TEST(VzmMop, ZeroBytesAndNullBlockAreOrdinaryRequests) {
    // The C standard lets malloc(0) return null, which a caller could mistake for exhausted
    // memory; the helper must give a real block that can be freed.
    void* zero = vzm_malloc(0);
    EXPECT_NE(zero, nullptr);
    char* grown = static_cast<char*>(vzm_realloc(nullptr, 4));
    ASSERT_NE(grown, nullptr);
    // Four bytes include the terminating NUL, so the string comparison after the resize is valid.
    std::memcpy(grown, "abc", 4);
    grown = static_cast<char*>(vzm_realloc(grown, 4000));
    EXPECT_STREQ(grown, "abc");
    std::free(zero);
    std::free(grown);
}

TEST(VzmMop, AFailedRequestThrowsAfterTheFatalReportNamingRealloc) {
    // On a 64-bit system this is 2^63 - 1 bytes, more than can be allocated.
    const std::size_t too_much = SIZE_MAX / 2;
    // 0 is a plain allocation, 1 a resize of a null block and 2 a resize of a live 8-byte block;
    // all three must give the same report.
    for (int which : {0, 1, 2}) {
        void* block = which == 2 ? vzm_malloc(8) : nullptr;
        auto run = catch_fatal([&] {
            if (which == 0)
                vzm_malloc(too_much);
            else
                vzm_realloc(block, too_much);
            // Reached only if the helper returns, so the empty output checked below proves that it
            // threw.
            std::printf("returned");
        });
        std::free(block);  // a failed resize leaves the block as it was
        EXPECT_EQ(without_sanitizer_notes(run.err), "FATAL ERROR : vz_realloc\nFATAL ERROR : out of memory\n") << which;
        EXPECT_EQ(run.out, "") << which;
        EXPECT_EQ(run.what, "vz_realloc: out of memory") << which;
        EXPECT_EQ(run.status, -1) << which;
    }
}

TEST(VzmMop, NoHandlerDelaysBadAllocAndTheReportIsThePair) {
    auto run = run_captured([] {
        // operator new calls its handler again and again until memory is found, so one that frees
        // nothing would loop forever. The install call must remove it, leaving a null handler. The
        // handler is process-wide, hence the child process.
        std::set_new_handler([] { std::printf("retried "); });
        install_out_of_memory_handler();
        std::printf("%s", std::get_new_handler() ? "a new-handler" : "no new-handler");
        // Only prints the two lines and returns, so the child ends with status 0.
        report_out_of_memory();
    });
    EXPECT_EQ(run.out, "no new-handler");
    EXPECT_EQ(run.err, "FATAL ERROR : vz_realloc\nFATAL ERROR : out of memory\n");
    EXPECT_EQ(run.status, 0);
}

TEST(VzstrUtil, SaveAndCatenate) {
    EXPECT_EQ(vzstr_save("abc"), "abc");
    // The second string is appended to the saved copy of the first.
    EXPECT_EQ(vzstr_cat_safe(vzstr_save("abc"), "def"), "abcdef");
    EXPECT_EQ(vzstr_cat_safe(vzstr_save(""), "/dssp_files"), "/dssp_files");
}

}  // namespace
