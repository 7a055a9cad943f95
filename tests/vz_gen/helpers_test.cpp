// Fatal reports, warnings, checked allocation and string copies of the domain library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "test_support.h"
#include "voral/vze_error.h"
#include "voral/vzm_mop.h"
#include "voral/vzstr_util.h"

using namespace voral;
using voral::test::run_captured;

namespace {

TEST(VzeError, FatalWritesTwoLinesToStandardErrorAndExitsMinusOne) {
    auto run = run_captured([] { vze_error_fatal("main", "error in getdomain"); });
    EXPECT_EQ(run.err, "FATAL ERROR : main\nFATAL ERROR : error in getdomain\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 255);
}

TEST(VzeError, WarningGoesToStandardOutput) {
    auto run = run_captured([] { vze_error_warn("too many domains"); });
    EXPECT_EQ(run.out, "WARNING : too many domains\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(VzmMop, ZeroBytesAndNullBlockAreOrdinaryRequests) {
    void* zero = vzm_malloc(0);
    EXPECT_NE(zero, nullptr);
    char* grown = static_cast<char*>(vzm_realloc(nullptr, 4));
    ASSERT_NE(grown, nullptr);
    std::memcpy(grown, "abc", 4);
    grown = static_cast<char*>(vzm_realloc(grown, 4000));
    EXPECT_STREQ(grown, "abc");
    std::free(zero);
    std::free(grown);
}

TEST(VzmMop, ExhaustionEndsThroughTheFatalReport) {
    auto run = run_captured([] {
        // What operator new calls when the system has no memory left.
        vzm_install_new_handler();
        std::get_new_handler()();
    });
    EXPECT_EQ(run.err, "FATAL ERROR : vz_realloc\nFATAL ERROR : out of memory\n");
    EXPECT_EQ(run.status, 255);
}

TEST(VzstrUtil, SaveAndCatenate) {
    EXPECT_EQ(vzstr_save("abc"), "abc");
    EXPECT_EQ(vzstr_cat_safe(vzstr_save("abc"), "def"), "abcdef");
    EXPECT_EQ(vzstr_cat_safe(vzstr_save(""), "/dssp_files"), "/dssp_files");
}

}  // namespace
