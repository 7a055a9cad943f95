// <voral/voral.h> alone gives a program every public call, classic and modern.

#include <voral/voral.h>

#include <gtest/gtest.h>

namespace voral {
namespace {

TEST(Umbrella, HoldsTheClassicAndTheModernCalls) {
    // Taking an address needs a declaration from the one header and a definition at link time, so
    // a missing call breaks the build rather than an expectation.
    EXPECT_NE(&small_insertion_test, nullptr);
    EXPECT_NE(&parse_domain_text, nullptr);
    EXPECT_NE(&read_dssp_file, nullptr);
    EXPECT_NE(&read_ca_trace, nullptr);
    EXPECT_NE(&load_domain_file, nullptr);
    EXPECT_NE(&read_cath_line, nullptr);
    using rows_to_sink = void (*)(const std::vector<input_source>&, const screen_options&, unsigned, const row_sink&,
                                  const progress_fn&);
    // The cast compiles only if an overload has exactly this signature.
    EXPECT_NE(static_cast<rows_to_sink>(&screen_sources), nullptr);
    EXPECT_EQ(input_kind_named("cath-domall")->name, "cath-domall");
}

}  // namespace
}  // namespace voral
