// A unit's rows as voral measure gives them: one per domain, over the chain its id names,
// with the chain's verdicts, and, when asked, the chain's residues shared by its rows.

#include <gtest/gtest.h>

#include <cmath>

#include "voral/measure_batch.h"

namespace voral {
namespace {

const std::string data = VORAL_TEST_DATA;

input_unit cath_line(std::string text) {
    input_unit u;
    u.text = std::move(text);
    u.line = 1;
    return u;
}

TEST(MeasureUnit, AChainsRowsShareItsResiduesAndCarryItsVerdicts) {
    measure_options o;
    o.screen.numbering.structures_dir = data;
    o.chain_residues = true;
    // 1hpv's flap (A 43-58) cut out of chain A: a small insertion in the gap of A's core.
    const std::vector<measure_row> rows =
        measure_unit(cath_domall_kind(),
                     cath_line("1hpvA D02 F00  2  A    1 - A   42 -  A   59 - A   99 -  1  A   43 - A   58 -"), o, 7);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].domain, "1hpvA01");
    EXPECT_EQ(rows[0].chopping, "1-42_59-99");
    EXPECT_EQ((std::pair{rows[0].role, rows[1].role}), (std::pair{domain_role::host, domain_role::insertion}));
    EXPECT_EQ(rows[0].kesto, verdict::fail);
    EXPECT_EQ(rows[1].place, 7u);
    EXPECT_EQ(rows[1].residues, 16);
    ASSERT_TRUE(rows[0].chain_residues);
    EXPECT_EQ(rows[0].chain_residues, rows[1].chain_residues);  // one reading of the chain
    const chain_plddt& chain = *rows[0].chain_residues;
    ASSERT_EQ(chain.residues.size(), 99u);  // chain A alone, though the file holds B too
    EXPECT_EQ(chain.residues.front(), (brookn{1, 'A', ' '}));
    EXPECT_FALSE(std::isnan(chain.plddt.front()));
}

TEST(MeasureUnit, WhatCannotBeMeasuredIsAnErrorRowNamingIt) {
    measure_options o;
    o.screen.numbering.structures_dir = data;
    const auto missing = measure_unit(cath_domall_kind(), cath_line("9zzzA D01 F00  1  A    1 - A   76 -"), o);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(missing[0].error);
    EXPECT_EQ(missing[0].kesto, verdict::error);
    EXPECT_NE(missing[0].reason.find("no structure file 9zzzA.cif in " + data), std::string::npos);
    EXPECT_FALSE(missing[0].md5_domain.size());
    // A line that does not parse: no domain is known, one row says why.
    const auto bad = measure_unit(cath_domall_kind(), cath_line("1ubiA D01 F00  1  A    x - A   76 -"), o);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_TRUE(bad[0].error && bad[0].domain.empty());
    EXPECT_EQ(bad[0].reason.rfind("line 1: ", 0), 0u) << bad[0].reason;
    // A comment line is no input.
    EXPECT_TRUE(measure_unit(cath_domall_kind(), cath_line("# a comment"), o).empty());
}

}  // namespace
}  // namespace voral
