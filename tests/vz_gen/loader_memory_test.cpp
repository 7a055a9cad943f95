// The loader without the screens' new-handler: exhausted memory is reported as the
// domain library reports it, never as an uncaught std::bad_alloc.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "test_support.h"
#include "voral/vzs_fenro_utils.h"

namespace {
// Requests of this many bytes or more fail; set only inside a child process.
std::size_t refuse_from = SIZE_MAX;
}  // namespace

void* operator new(std::size_t n) {
    if (n >= refuse_from) throw std::bad_alloc();
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace voral {
namespace {

TEST(LoaderMemory, ExhaustionIsTheDocumentedReport) {
    test::TempDir dir;
    std::string text;
    for (int i = 0; i < 20000; ++i) text += test::data_path("1hpv.pdb") + " d" + std::to_string(i) + " {ALL }\n";
    const std::string path = dir.write("domains", text);

    // Reading the file: the text outgrows the limit.
    test::Run read = test::run_captured([&] {
        refuse_from = 1 << 20;
        try {
            vzs_read_fenro(path);
        } catch (const fatal_error& e) {
            refuse_from = SIZE_MAX;
            std::printf("%s %d", e.what(), e.status());
        }
    });
    EXPECT_EQ(read.out, "vz_realloc: out of memory -1");
    EXPECT_EQ(read.err, "FATAL ERROR : vz_realloc\nFATAL ERROR : out of memory\n");
    EXPECT_EQ(read.status, 0);

    // Parsing text in memory: the records outgrow it, and the pair comes back.
    test::Run parsed = test::run_captured([&] {
        test::MemStream msg;
        refuse_from = 1 << 20;
        const fenro_load r = parse_domain_text(text, "", msg);
        refuse_from = SIZE_MAX;
        std::printf("%d %s %s %zu", r.ok, r.where.c_str(), r.what.c_str(), r.domains.size());
    });
    EXPECT_EQ(parsed.out, "0 vz_realloc out of memory 0");
    EXPECT_EQ(parsed.err, "");
    EXPECT_EQ(parsed.status, 0);
}

}  // namespace
}  // namespace voral
