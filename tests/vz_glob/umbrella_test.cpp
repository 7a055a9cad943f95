// The all-in-one header compiles on its own and its pieces work together: a domain
// read from a string, mapped through a real DSSP numbering.
#include "voral/voral.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

TEST(Umbrella, StringDomainMapsOntoARealNumbering) {
    std::vector<voral::domain_loc> doms;
    int count = 0, transformed = 0;
    voral::test::MemStream msg;
    ASSERT_EQ(voral::qavg_getdomain("1ubi.pdb 1ubi {A 1 _ to A 76 _}\n", doms, count, 1, transformed, msg), 0);
    ASSERT_EQ(count, 1);
    const auto bn = voral::get_bn(voral::test::data_path("1ubi.dssp"));
    ASSERT_EQ(bn.size(), 76u);
    EXPECT_EQ(bn.front(), doms[0].start[0]);
    EXPECT_EQ(bn.back(), doms[0].end[0]);
}

}  // namespace
