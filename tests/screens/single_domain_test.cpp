/*
 * Checks the verdict on whether an assignment passes as a single domain, and the text printed for
 * it. The segment count matters only when there is exactly one domain: up to three segments pass
 * and four fail. Several domains pass however many segments they have, and an empty list gives no
 * verdict.
 */
#include "voral/single_domain.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen_domains.h"
#include "test_support.h"

namespace voral {
namespace {

using test::make_domain;

TEST(SingleDomainTest, Verdicts) {
    struct Case {
        const char* what;
        std::vector<domain_loc> domains;
        verdict want;
    };
    // Three and four segments stand on either side of the limit. The same four-segment domain
    // fails alone and passes when listed twice.
    const domain_loc three = make_domain({{1, 10}, {20, 30}, {40, 50}});
    const domain_loc four = make_domain({{1, 10}, {20, 30}, {40, 50}, {60, 70}});
    std::vector<Case> cases = {
        {"no domain", {}, verdict::none},
        {"one domain of one segment", {make_domain({{1, 76}})}, verdict::pass},
        {"one domain of three segments", {three}, verdict::pass},
        {"one domain of four segments", {four}, verdict::fail},
        // Segments are counted as listed, not joined.
        {"four abutting segments", {make_domain({{1, 10}, {11, 20}, {21, 30}, {31, 40}})}, verdict::fail},
        {"two domains, one of ten segments",
         {make_domain({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}, {19, 20}}),
          make_domain({{30, 40}})},
         verdict::pass},
        {"two domains of four segments", {four, four}, verdict::pass},
        {"one domain, no segment", {make_domain({})}, verdict::pass},
    };
    // What mirel prints: the verdict and a blank, nothing without a domain.
    for (const Case& c : cases) {
        EXPECT_EQ(single_domain_verdict(c.domains), c.want) << c.what;
        test::MemStream out;
        single_domain_test(c.domains, out);
        // The inner choice leaves verdict::none with an empty string, so a printed blank would
        // fail there too.
        EXPECT_EQ(out.str(), c.want == verdict::fail ? "FAIL " : c.want == verdict::pass ? "PASS " : "") << c.what;
    }
}

}  // namespace
}  // namespace voral
