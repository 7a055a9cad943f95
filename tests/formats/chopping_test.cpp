// Domain chopping tables: the published files of each format, chopping strings, malformed
// lines, overlaps, grouping of one-domain rows and format detection.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "voral/cath_domall.h"
#include "voral/chopping.h"
#include "voral/input.h"
#include "test_support.h"

namespace voral {
namespace {

std::string slurp(const std::string& name) {
    std::ifstream in(std::string(VORAL_TEST_DATA) + "/choppings/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Segments as "A2_-A78_" ('_' for a blank chain or insertion code), space-separated.
std::string segments(const domain_loc& d) {
    auto ch = [](unsigned char c) { return c == ' ' ? '_' : static_cast<char>(c); };
    std::string s;
    for (int k = 0; k < d.nobj; ++k) {
        const brookn& a = d.start[static_cast<std::size_t>(k)];
        const brookn& b = d.end[static_cast<std::size_t>(k)];
        s += std::string(k ? " " : "") + ch(a.cid) + std::to_string(a.n) + ch(a.in) + "-" + ch(b.cid) +
             std::to_string(b.n) + ch(b.in);
    }
    return s;
}

std::string describe(const domain_loc& d) { return d.id + ": " + segments(d); }

using V = std::vector<std::string>;

V describe(const std::vector<domain_loc>& ds) {
    V v;
    for (const domain_loc& d : ds) v.push_back(describe(d));
    return v;
}

const chopping_chain* chain_named(const std::vector<chopping_chain>& cs, const std::string& id) {
    for (const chopping_chain& c : cs)
        if (c.id == id) return &c;
    ADD_FAILURE() << "no chain " << id;
    return nullptr;
}

chopping_options as(chopping_format f) {
    chopping_options o;
    o.format = f;
    return o;
}

TEST(Chopping, TedTablesOfThreeMethods) {
    // One chain in the TED-form output of Chainsaw, Merizo and UniDoc; the domains are the
    // strings of the files split by hand.
    struct {
        const char* file;
        V a1l157;
    } cases[] = {
        {"dap_chopping_chainsaw.txt", {"A1L157_01: _1_-_119_ _210_-_252_", "A1L157_02: _120_-_209_"}},
        {"dap_chopping_merizo.txt", {"A1L157_01: _1_-_119_ _221_-_253_", "A1L157_02: _120_-_133_ _143_-_220_"}},
        {"dap_chopping_unidoc.txt", {"A1L157_01: _1_-_85_", "A1L157_02: _86_-_133_ _143_-_253_"}},
    };
    for (const auto& c : cases) {
        const std::vector<chopping_chain> chains = read_choppings(slurp(c.file), as(chopping_format::ted));
        ASSERT_EQ(chains.size(), 5u) << c.file;
        for (const chopping_chain& ch : chains) EXPECT_EQ(ch.error, "") << c.file;
        const chopping_chain* a = chain_named(chains, "A1L157");
        ASSERT_TRUE(a);
        EXPECT_EQ(describe(a->domains), c.a1l157) << c.file;
        EXPECT_EQ(a->nres, 253);
    }
    // Records as the screens take them.
    const chopping_chain c = read_choppings(slurp("dap_chopping_chainsaw.txt"), as(chopping_format::ted))[1];
    EXPECT_EQ(c.line, 2);
    const domain_loc& d = c.domains[0];
    EXPECT_EQ(d.nobj, 2);
    EXPECT_EQ(d.type, (std::vector<int>{SEG_RANGE, SEG_RANGE}));
    EXPECT_EQ(d.reverse, (std::vector<int>{0, 0}));
    EXPECT_EQ(d.length.size(), 2u);
    EXPECT_EQ(d.filename, "");
}

TEST(Chopping, ChainsawHeaderAndOneDomainLinesInATedTable) {
    // cath-alphaflow's fixture: Chainsaw's header row is skipped; it writes 5yh0J one
    // domain a line, each line with the chain's md5, nres and ndom 2: one chain.
    const std::vector<chopping_chain> chains =
        read_choppings(slurp("cath_alphaflow_chainsaw_domain_list.tsv"), as(chopping_format::ted));
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0].id, "5yntA");
    EXPECT_EQ(chains[0].nres, 300);
    EXPECT_EQ(describe(chains[0].domains), (V{"5yntA_01: _3_-_292_"}));
    EXPECT_EQ(chains[1].error, "");
    EXPECT_EQ(chains[1].id, "5yh0J");
    EXPECT_EQ(chains[1].line, 3);
    EXPECT_EQ(chains[1].nres, 378);
    EXPECT_EQ(describe(chains[1].domains), (V{"5yh0J_01: _135_-_366_", "5yh0J_02: _377_-_547_"}));
}

// A chain as "id at its line: its domains, or its error".
std::string summary(const chopping_chain& c) {
    std::string s = c.id + " at " + std::to_string(c.line) + ": ";
    if (!c.error.empty()) return s + c.error;
    for (std::size_t k = 0; k < c.domains.size(); ++k) s += (k ? ", " : "") + describe(c.domains[k]);
    return s;
}

TEST(Chopping, TedChainOverSeveralLines) {
    // Each case's lines from line 2, between a whole chain on line 1 and one after them.
    const std::string m = "\tm\t100\t";
    struct {
        V lines;
        V chains;  // what the case's lines give
    } cases[] = {
        {{"A" + m + "3\t1-50_95-99\t0.1", "A" + m + "3\t60-90,110-120\t0.1"},
         {"A at 2: A_01: _1_-_50_ _95_-_99_, A_02: _60_-_90_, A_03: _110_-_120_"}},
        // Blank and comment lines amid a chain's lines, and '\r' line ends.
        {{"A" + m + "2\t1-50\t0.1\r", "# note", "", "A" + m + "2\t60-90\t0.1\r"},
         {"A at 2: A_01: _1_-_50_, A_02: _60_-_90_"}},
        {{"A" + m + "2\t1-50\t0.1", "# note", "A\tn\t100\t2\t60-90\t0.1"},
         {"A at 2: line 4: the md5 \"n\" disagrees with the \"m\" of line 2, where chain A begins"}},
        {{"A" + m + "2\t1-50\t0.1", "A\tm\t101\t2\t60-90\t0.1"},
         {"A at 2: line 3: the residue count 101 disagrees with the 100 of line 2, where chain A begins"}},
        // A chain written twice in a row, each line whole, is no chain of four domains.
        {{"A" + m + "2\t1-50,60-90\t0.1", "A" + m + "2\t1-50,60-90\t0.1"},
         {"A at 2: line 2: the domain count 2 disagrees with the 4 domains of chain A's lines 2 to 3"}},
        {{"A" + m + "2\t1-50\t0.1", "A" + m + "3\t60-90\t0.1"},
         {"A at 2: line 3: the domain count 3 disagrees with the 2 domains of chain A's lines 2 to 3"}},
        // A line without domains beside the chain's others, before or after them, or the
        // chain without domains written twice.
        {{"A" + m + "1\t1-50\t0.1", "A" + m + "1\tNULL\t0.1"},
         {"A at 2: line 3: the chopping \"NULL\" gives no domain, but chain A goes on over lines 2 to 3: each of "
          "a chain's lines gives some of its domains"}},
        {{"A" + m + "1\t\t0.1", "A" + m + "1\t1-50\t0.1"},
         {"A at 2: line 2: the chopping \"\" gives no domain, but chain A goes on over lines 2 to 3: each of a "
          "chain's lines gives some of its domains"}},
        {{"A" + m + "0\tNULL\t0.1", "A" + m + "0\tna\t0.1"},
         {"A at 2: line 2: the chopping \"NULL\" gives no domain, but chain A goes on over lines 2 to 3: each of "
          "a chain's lines gives some of its domains"}},
        // Checks of the merged chain: overlaps (at its first line), the domains' numbers
        // and their chains.
        {{"A" + m + "2\t1-50\t0.1", "A" + m + "2\t40-90\t0.1"},
         {"A at 2: line 2: domains A_01 and A_02 both hold residue 40 (judged by residue number and insertion code: the chain's numbering was not at hand)"}},
        {{"A" + m + "3\t1-50\t0.1", "A" + m + "3\t60-90,,95\t0.1"},
         {"A at 2: line 3: domain A_03 of chopping \"60-90,,95\" is empty"}},
        {{"A" + m + "2\tAB:1-50\t0.1", "A" + m + "2\tCD:60-90\t0.1"},
         {"A at 2: line 3: segment \"CD:60-90\" names chain \"CD\" beside chain \"AB\": a chain of more than one "
          "character must be the only chain of its ranges"}},
        {{"A" + m + "2\t1-50\t0.1", "A" + m + "2\t60-90\tsoon"},
         {"A at 2: line 3: the score \"soon\" is not a number"}},
        // Lines of one id apart are chains apart, and the later one an error naming both
        // lines (the earlier has been given); lines of no id are chains apart.
        {{"A" + m + "1\t1-50\t0.1", "B" + m + "1\t1-50\t0.1", "A" + m + "1\t60-90\t0.1"},
         {"A at 2: A_01: _1_-_50_", "B at 3: B_01: _1_-_50_",
          "A at 4: line 4: chain A comes back after other chains (its first line is line 2): a chain's lines stand "
          "together"}},
        {{m + "0\tNULL\t0", m + "0\tNULL\t0"},
         {" at 2: line 2: the chain id is empty", " at 3: line 3: the chain id is empty"}},
        // Blank-separated fields: the id is the first word.
        {{"A m 100 2 1-50 0.1", "  A m 100 2 60-90 0.1"}, {"A at 2: A_01: _1_-_50_, A_02: _60_-_90_"}},
    };
    for (const auto& c : cases) {
        std::string text = "G1" + m + "1\t1-9\t1\n";
        for (const std::string& l : c.lines) text += l + "\n";
        text += "G2" + m + "0\tNULL\t1\n";
        const std::vector<chopping_chain> chains = read_choppings(text, as(chopping_format::ted));
        ASSERT_EQ(chains.size(), c.chains.size() + 2) << c.lines[0];
        V got;
        for (std::size_t k = 1; k + 1 < chains.size(); ++k) got.push_back(summary(chains[k]));
        EXPECT_EQ(got, c.chains) << c.lines[0];
        for (const chopping_chain& ch : chains) EXPECT_TRUE(ch.error.empty() || ch.domains.empty()) << ch.error;
        EXPECT_EQ(summary(chains.front()), "G1 at 1: G1_01: _1_-_9_");
        EXPECT_EQ(summary(chains.back()), "G2 at " + std::to_string(c.lines.size() + 2) + ": ");
    }
    // The chain of several characters its lines name is the merged chain's; ted-consensus
    // and generic stay one chain a line.
    const std::vector<chopping_chain> long_chain =
        read_choppings("A" + m + "2\tAB:1-50\t0.1\nA" + m + "2\tAB:60-90\t0.1\n", as(chopping_format::ted));
    ASSERT_EQ(long_chain.size(), 1u);
    EXPECT_EQ(long_chain[0].long_chain, "AB");
    EXPECT_EQ(read_choppings("A" + m + "1\t0\t0\t1-50\tna\tna\nA" + m + "1\t0\t0\t60-90\tna\tna\n",
                             as(chopping_format::ted_consensus))
                  .size(),
              2u);
    // The same lines as a block, as a table cut into blocks is read on other threads:
    // the lines' numbers tell the blank and comment lines left out between them.
    const std::vector<chopping_chain> merged =
        read_chopping_block({"A" + m + "2\t1-50\t0.1\r\nA" + m + "2\t60-90\t0.1", 7, {7, 9}}, as(chopping_format::ted));
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(summary(merged[0]), "A at 7: A_01: _1_-_50_, A_02: _60_-_90_");
    const std::vector<chopping_chain> twice =
        read_chopping_block({"A" + m + "1\t0\t0\t1-50\tna\tna\nA" + m + "1\t0\t0\t60-90\tna\tna", 7, {}},
                            as(chopping_format::ted_consensus));
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(summary(twice[1]),
              "A at 8: line 8: chain A is given again, no other chain between (its first line is "
              "line 7): a chain is one line of this table");
}

// The blocks a stream cuts, "first line: text [numbers]".
V blocks_of(std::span<const chopping_block> blocks) {
    V v;
    for (const chopping_block& b : blocks) {
        std::string numbers;
        for (int n : b.numbers) numbers += (numbers.empty() ? " [" : " ") + std::to_string(n);
        v.push_back(std::to_string(b.line) + ": " + b.text + (numbers.empty() ? "" : numbers + "]"));
    }
    return v;
}

// The blocks a stream of options cuts text into, at block_bytes.
std::vector<chopping_block> cut_blocks(chopping_stream& cutter, const std::string& text, std::size_t block_bytes) {
    std::vector<chopping_block> blocks;
    int n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t nl = std::min(text.find('\n', pos), text.size());
        for (chopping_block& b : cutter.cut(std::string_view(text).substr(pos, nl - pos), ++n, block_bytes))
            blocks.push_back(std::move(b));
        pos = nl + 1;
    }
    for (chopping_block& b : cutter.cut_finish()) blocks.push_back(std::move(b));
    return blocks;
}

TEST(Chopping, BlocksEndWhereChainsDo) {
    // Each line fills a block (1 byte), which then ends at the first line of another id;
    // blank and comment lines are left out, and a header row dropped.
    chopping_stream stream(as(chopping_format::ted));
    struct {
        const char* line;
        V gives;
    } steps[] = {
        {"# head", {}},
        {"chain_id\tsequence_md5\tnres\tndom\tchopping\tconfidence", {}},
        {"A\tm\t100\t2\t1-50\t0.1", {}},
        {"", {}},
        {"A\tanything at all", {}},
        {"  A x", {}},  // no tab: split at blanks, as its fields are
        {"B x\ty", {"3: A\tm\t100\t2\t1-50\t0.1\nA\tanything at all\n  A x [3 5 6]"}},
        {"\tq", {"7: B x\ty"}},
        {"\tq", {}},  // of one id, "": one block, two chains
    };
    int number = 0;
    for (const auto& s : steps) EXPECT_EQ(blocks_of(stream.cut(s.line, ++number, 1)), s.gives) << number;
    EXPECT_EQ(blocks_of(stream.cut_finish()), (V{"8: \tq\n\tq"}));
    EXPECT_TRUE(stream.cut_finish().empty());

    // Read block by block, a table gives the chains it gives read whole, whatever the
    // blocks' size: chains over several lines and blank lines, bad rows amid a chain's.
    // (A chain that comes back in a later block is the reader of the blocks' to tell.)
    const std::string m = "\tab63df12971e6813b64e4508d3163b9f\t300\t";
    std::string ted = "chain_id\tsequence_md5\tnres\tndom\tchopping\tconfidence\n";
    for (int k = 0; k < 30; ++k)
        ted += "s" + std::to_string(k) + m + "2\t1-50\t0.1\n\ns" + std::to_string(k) + m + "2\t60-90\t0.1\n";
    ted += "\tq\n\tq\nx" + m + "1\t1-50\t0.1\n# note\ny" + m + "1\t1-50\t0.1\ny" + m + "1\tNULL\t0.1";
    std::string cath;
    for (int k = 0; k < 30; ++k)
        cath += std::to_string(1000 + k) + "A01 v 1.1 1-50:A\nbad\n" + std::to_string(1000 + k) + "A02 v 1.1 60-90:A\n";
    cath += "1abcA01 v 1.1 1-50:A\n1abcA02 v 1.1 40-90:A";
    for (const auto& [text, format] :
         {std::pair{ted, chopping_format::ted}, std::pair{cath, chopping_format::cath_b}}) {
        V whole;
        for (const chopping_chain& c : read_choppings(text, as(format))) whole.push_back(summary(c));
        for (const bool recognise : {false, true})
            for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{1} << 20}) {
                chopping_stream cutter(as(recognise ? chopping_format::generic : format), recognise);
                const std::vector<chopping_block> blocks = cut_blocks(cutter, text, bytes);
                EXPECT_EQ(cutter.options().format, format);
                V read;
                for (const chopping_block& b : blocks)
                    for (const chopping_chain& c : read_chopping_block(b, cutter.options())) read.push_back(summary(c));
                EXPECT_EQ(read, whole) << bytes;
                // A one-chain-a-line table is cut at every chain; a one-domain-a-row table
                // only with 128 runs of rows on either side of the cut, more than it has.
                if (bytes == 0) {
                    EXPECT_EQ(blocks.size() >= 30u, format == chopping_format::ted);
                }
            }
    }
}

// Everything a chain record holds, its domains' segment vectors included.
std::string whole_record(const chopping_chain& c) {
    std::string s = summary(c) + " nres " + (c.nres ? std::to_string(*c.nres) : "none") + " long " + c.long_chain;
    for (const domain_loc& d : c.domains)
        s += " | " + std::to_string(d.nobj) + " " + std::to_string(d.type.size()) + std::to_string(d.reverse.size()) +
             std::to_string(d.length.size()) + std::to_string(d.start.size()) + std::to_string(d.end.size()) + " " +
             d.filename + d.aa + std::to_string(d.ncoords);
    return s;
}

// A worker reads block after block into the records of the block before, which screening
// left placed and joined: whatever a record held (more domains and segments, a longer id,
// an error, a long chain, a residue count, another format's chain), the chain read into
// it must be what a fresh read gives.
TEST(Chopping, BlocksReadIntoEarlierRecordsGiveFreshChains) {
    const V chains = {"AF-Q00000-F1-model_v4-a-long-name\tm\t500\t3\t1-50_60-70_80-90,100-120,130-140_150-160\t0.5",
                      "B\tm\t100\t1\tAB:1-50\t0.1",
                      "C\tm\t100\t2\t1-10\t0.1",
                      "D\tm\t100\t0\tNULL\t0.1",
                      "E\tm\t90\t1\t5-9\t0.2",
                      "F\tm\t100\t2\t1-40\t0.1\nF\tm\t100\t2\t50-60\t0.1",
                      "G\tm\t100\t2\t1-20,15-30\t0.1",
                      "H\tm\t100\t1\t-5-3A\t0.1",
                      "B\tm\t100\t1\t1-5\t0.1"};
    std::vector<chopping_chain> records;
    for (std::size_t shift = 0; shift < 2 * chains.size(); ++shift) {
        // Each round the chains in another order, every other round a block of another format.
        std::string text;
        for (std::size_t k = 0; k < chains.size(); ++k) text += (k ? "\n" : "") + chains[(k + shift) % chains.size()];
        chopping_block block{text, 1, {}};
        chopping_format format = chopping_format::ted;
        if (shift % 2 == 1) {
            block = {"1abcA01 v 1.1 1-50:A,60-70:A\n1abcA02 v 1.1 80-90:A\n2abcB01 v 1.1 5-9:B", 1, {}};
            format = chopping_format::cath_b;
        }
        V fresh, again;
        for (const chopping_chain& c : read_chopping_block(block, as(format))) fresh.push_back(whole_record(c));
        const std::size_t n = read_chopping_block(block, as(format), records);
        ASSERT_GE(records.size(), n);
        for (std::size_t k = 0; k < n; ++k) again.push_back(whole_record(records[k]));
        EXPECT_EQ(again, fresh) << "round " << shift;
        // As screening leaves them: placed, joined into runs, ids taken by the rows.
        for (chopping_chain& c : records) {
            c.id.clear();
            for (domain_loc& d : c.domains) {
                d.nobj = d.nobj > 0 ? 1 : 0;
                for (brookn& r : d.start) r.n -= 7;
            }
        }
    }
}

// The history of finished chains keeps the last chains_remembered to twice as many: a
// chain of the generation before is found, one of two generations ago is not, whichever
// slots (grown, or the older generation's emptied) a generation is held in.
TEST(Chopping, FinishedChainsRememberTheGenerationBefore) {
    const auto g = static_cast<int>(finished_chains::chains_remembered);
    finished_chains seen;
    const auto add_generation = [&](char name) {
        for (int k = 0; k < g; ++k) seen.add(name + std::to_string(k), k + 1);
    };
    add_generation('c');
    EXPECT_EQ(seen.find("c0"), 1);
    EXPECT_EQ(seen.find_or_add(finished_chains::key_of("c5"), 99), 6);
    EXPECT_EQ(seen.find_or_add("c5", 99), 6);
    add_generation('d');  // a generation of its own, in grown slots
    EXPECT_EQ(seen.find("c0"), 1);
    EXPECT_EQ(seen.find("d0"), 1);
    add_generation('e');  // into the c generation's slots, emptied
    EXPECT_FALSE(seen.find("c0"));
    EXPECT_FALSE(seen.find("c" + std::to_string(g - 1)));
    EXPECT_EQ(seen.find("d" + std::to_string(g - 1)), g);
    EXPECT_EQ(seen.find("e7"), 8);
    add_generation('f');
    EXPECT_FALSE(seen.find("d0"));
    EXPECT_EQ(seen.find("e0"), 1);
    EXPECT_EQ(seen.find("f0"), 1);
    EXPECT_FALSE(seen.find_or_add("fresh", 3));
    EXPECT_EQ(seen.find("fresh"), 3);
}

// A block's keys found from its lines' ids alone are those its read gives, with each
// chain's line: over every format's table, and a ted table of lines that hold no chain
// (comments, blank lines, header rows, carriage returns) among and inside chains, one
// of them a chain named as a header's first column, which joins the header's run.
TEST(Chopping, KeysOfABlockFromItsLinesAreThoseItsReadGives) {
    const std::string m = "\tm\t100\t";
    const std::string header = "chain_id\tsequence_md5\tnres\tndom\tchopping\tconfidence";
    const std::string ted = "A" + m + "1\t1-50\t0.1\r\n# x\n\nB" + m + "2\t1-40\t0.1\n" + header + "\nB" + m +
                            "2\t50-60\t0.1\n\tq\n\tq\nC" + m + "1\tbad\t0.1\nA" + m + "1\t1-5\t0.1\n" + header + "\n" +
                            header + "\nD" + m + "1\t1-5\t0.1\n" + header + "\nchain_id" + m + "1\t1-5\t0.1";
    struct table {
        std::string text;
        chopping_format format;
        std::string chain;
    };
    std::vector<table> tables = {{ted, chopping_format::ted, ""}};
    for (const auto& [file, format] : std::vector<std::pair<std::string, chopping_format>>{
             {"dap_chopping_merizo.txt", chopping_format::ted},
             {"cath_alphaflow_chainsaw_domain_list.tsv", chopping_format::ted},
             {"dap_consensus.tsv", chopping_format::ted_consensus},
             {"dap_final_results.tsv", chopping_format::ted_domains},
             {"cath_b.txt", chopping_format::cath_b},
             {"ecod_v295.tsv", chopping_format::ecod},
             {"CATH-663.csv", chopping_format::merizo_benchmark},
             {"chainsaw_model_v3_on_cath1363_test.first200.csv", chopping_format::chainsaw_benchmark},
             {"AF-Q96HM7-F1-model_v4_merizo_v2.domains", chopping_format::merizo},
             {"2xdqA_merizo-v2.idx", chopping_format::merizo},
             {"dataset10.uniprot_domain_ids.csv", chopping_format::af_domain_ids}})
        tables.push_back({slurp(file), format, file == "2xdqA_merizo-v2.idx" ? "2xdqA" : ""});
    for (const table& t : tables) {
        chopping_options options = as(t.format);
        options.chain_id = t.chain;
        for (const std::size_t bytes : {std::size_t{1}, std::size_t{300}}) {
            chopping_stream cutter(options);
            std::size_t chains = 0;
            for (const chopping_block& b : cut_blocks(cutter, t.text, bytes)) {
                std::vector<std::uint64_t> keys;
                const std::vector<chopping_chain> read = read_chopping_block(b, cutter.options(), &keys);
                std::vector<std::pair<std::uint64_t, int>> want;
                for (std::size_t k = 0; k < read.size(); ++k) want.emplace_back(keys[k], read[k].line);
                EXPECT_EQ(chopping_block_keys(b, cutter.options()), want)
                    << chopping_format_name(t.format) << " at " << b.line;
                chains += read.size();
            }
            EXPECT_GT(chains, 0u) << chopping_format_name(t.format);
        }
    }
}

TEST(Chopping, TablesReadFromFiles) {
    // A gzip Merizo residue map is of the chain its file's name gives; a table of no known
    // format, and a file that is not there, are read_errors naming the file.
    const test::TempDir dir;
    const std::vector<chopping_chain> map =
        read_choppings_file(dir.write("1abcA.idx.gz", test::gzip("6:1,7:1,8:2,9:2\n")), {}, true);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(summary(map[0]), "1abcA at 1: 1abcA_01: _6_-_7_, 1abcA_02: _8_-_9_");
    const std::string odd = dir.write("odd.txt", "what\t1-5\n");
    try {
        read_choppings_file(odd, {}, true);
        ADD_FAILURE() << "read";
    } catch (const read_error& e) {
        EXPECT_EQ(std::string(e.what()), odd +
                                             ": not a chopping table of a known format by its first lines (name the "
                                             "format: " +
                                             chopping_format_names() + ")");
    }
    EXPECT_EQ(read_choppings_file(odd, as(chopping_format::generic)).size(), 1u);  // named, it is read
    try {
        read_choppings_file(dir.file("none.tsv"), {});
        ADD_FAILURE() << "read";
    } catch (const read_error& e) {
        EXPECT_EQ(e.error_number(), ENOENT);
    }
}

TEST(Chopping, ConsensusLevels) {
    const std::string text = slurp("dap_consensus.tsv");
    const std::vector<chopping_chain> ted_set = read_choppings(text, as(chopping_format::ted_consensus));
    ASSERT_EQ(ted_set.size(), 5u);
    for (const chopping_chain& c : ted_set) EXPECT_EQ(c.error, "");
    EXPECT_EQ(describe(chain_named(ted_set, "A6NKD2")->domains),
              (V{"A6NKD2_01: _159_-_288_", "A6NKD2_02: _118_-_156_"}));  // high, then medium
    EXPECT_EQ(describe(chain_named(ted_set, "A1L157")->domains),
              (V{"A1L157_01: _2_-_120_ _222_-_253_", "A1L157_02: _121_-_134_ _144_-_210_"}));
    EXPECT_TRUE(chain_named(ted_set, "P02647")->domains.empty());  // na, na: no domain, no error

    chopping_options high_only = as(chopping_format::ted_consensus);
    high_only.medium = false;
    EXPECT_EQ(describe(read_choppings(text, high_only)[4].domains), (V{"A6NKD2_01: _159_-_288_"}));

    // The low level of this file holds overlapping domains: an error unless the caller
    // takes overlaps.
    chopping_options all = as(chopping_format::ted_consensus);
    all.low = true;
    const std::string sorted = slurp("dap_consensus_sorted.tsv");
    const chopping_chain strict = read_choppings(sorted, all)[2];
    EXPECT_EQ(
        strict.error,
        "line 3: domains AF-A0A002-F1-model_v4_02 and AF-A0A002-F1-model_v4_03 both hold residue 2 (judged by residue number and insertion code: the chain's numbering was not at hand)");
    all.check_overlaps = false;
    const chopping_chain taken = read_choppings(sorted, all)[2];
    EXPECT_EQ(taken.error, "");
    ASSERT_EQ(taken.domains.size(), 9u);
    EXPECT_EQ(describe(taken.domains[2]), "AF-A0A002-F1-model_v4_03: _2_-_146_ _261_-_310_");
    EXPECT_EQ(overlap_by_number(chopping_overlap(taken.domains)), strict.error.substr(8));
}

TEST(Chopping, DomainTableAgreesWithConsensus) {
    // The pipeline's final table holds, one row each, the high and medium domains of its
    // consensus: the same residues, read through two formats.
    const std::vector<chopping_chain> rows =
        read_choppings(slurp("dap_final_results.tsv"), as(chopping_format::ted_domains));
    const std::vector<chopping_chain> consensus =
        read_choppings(slurp("dap_consensus_sorted.tsv"), as(chopping_format::ted_consensus));
    for (const chopping_chain& c : rows) EXPECT_EQ(c.error, "") << c.id;
    EXPECT_EQ(rows.size(), 29u);  // 47 rows, of 29 chains (counted with cut and uniq)
    ASSERT_EQ(consensus.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const std::string code = "A0A00" + std::to_string(k);
        const chopping_chain* r = chain_named(rows, code);
        ASSERT_TRUE(r);
        const chopping_chain& c = consensus[static_cast<std::size_t>(k)];
        ASSERT_EQ(c.id, "AF-" + code + "-F1-model_v4");
        ASSERT_EQ(r->domains.size(), c.domains.size()) << code;
        for (std::size_t i = 0; i < c.domains.size(); ++i) {
            EXPECT_EQ(segments(r->domains[i]), segments(c.domains[i])) << code;
            EXPECT_EQ(r->domains[i].id, code + "_0" + std::to_string(i + 1));
        }
        EXPECT_FALSE(r->nres);
    }
    // Without a header row, and with TED's own identifiers; a level not taken drops its row.
    chopping_options high_only = as(chopping_format::ted_domains);
    high_only.medium = false;
    const std::vector<chopping_chain> ted = read_choppings(
        "AF-Q1-F1-model_v4_TED01\tx\thigh\t1-50\nAF-Q1-F1-model_v4_TED02\tx\tmedium\t51-90_95-99\n", high_only);
    ASSERT_EQ(ted.size(), 1u);
    EXPECT_EQ(ted[0].id, "AF-Q1-F1-model_v4");
    EXPECT_EQ(describe(ted[0].domains), (V{"AF-Q1-F1-model_v4_TED01: _1_-_50_"}));
}

TEST(Chopping, CathBAgreesWithCathDomall) {
    const std::vector<chopping_chain> b = read_choppings(slurp("cath_b.txt"), as(chopping_format::cath_b));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].id, "101mA");
    EXPECT_EQ(describe(b[0].domains), (V{"101mA00: A0_-A153_"}));
    EXPECT_EQ(b[1].id, "10gsA");
    // CathDomall v4.4.0's line of the same chain (FORMAT_EXAMPLES.txt of the shared data),
    // read by the CathDomall reader: the same domain 1.
    const std::vector<cath_chain> domall =
        read_cath_domall("10gsA D02 F01 2 A 2 - A 78 - A 187 - A 208 - 1 A 79 - A 186 - A 209 - A 209 - (1)\n");
    ASSERT_EQ(b[1].domains.size(), 1u);
    EXPECT_EQ(describe(b[1].domains[0]), describe(domall[0].domains[0]));
}

TEST(Chopping, EcodLayouts) {
    const std::vector<chopping_chain> develop = read_choppings(slurp("ecod_develop291.tsv"), as(chopping_format::ecod));
    ASSERT_EQ(develop.size(), 1u);
    EXPECT_EQ(develop[0].error, "");
    EXPECT_EQ(develop[0].id, "5fofA");
    EXPECT_EQ(describe(develop[0].domains), (V{"e5fofA1: A258_-A340_ A363_-A567_"}));

    const std::vector<chopping_chain> v295 = read_choppings(slurp("ecod_v295.tsv"), as(chopping_format::ecod));
    ASSERT_EQ(v295.size(), 2u);
    EXPECT_EQ(v295[0].id, "2nmzA");
    EXPECT_EQ(describe(v295[0].domains), (V{"e2nmzA1: A1_-A99_"}));
    EXPECT_EQ(v295[1].id, "P44140_F1");  // an AlphaFold model's row: no PDB code, no chain
    EXPECT_EQ(describe(v295[1].domains), (V{"P44140_F1_nD2: _131_-_315_"}));
    EXPECT_EQ(v295[1].line, 5);
}

// ECOD writes chains of mmCIF-era entries with up to 4 characters ("SM:9-163", pdb_range
// strings of the plinder test in FORMAT_EXAMPLES of the shared data). A boundary holds
// one character, so the chain is given apart and its segments are blank.
TEST(Chopping, LongChains) {
    const std::vector<chopping_chain> ecod = read_choppings(
        "#uid\tecod_domain_id\tmanual_rep\tt_id\tpdb\tchain\tpdb_range\tseqid_range\n"
        "1\te6abcSM1\tx\t1.1\t6abc\tSM\tSM:9-163L\tSM:1-155\n"
        "2\te6abcSM2\tx\t1.1\t6abc\tSM\tSM:170-200\tSM:160-190\n"
        "3\te6abcA1\tx\t1.1\t6abc\tA\tA:1-50\tA:1-50\n"
        "4\te6abcB1\tx\t1.1\t6abc\tB\tB:1-50\tB:1-50\n"
        "5\te6abcB2\tx\t1.1\t6abc\tB\tBB:60-90\tBB:60-90\n",
        as(chopping_format::ecod));
    ASSERT_EQ(ecod.size(), 3u);
    EXPECT_EQ(ecod[0].id, "6abcSM");
    EXPECT_EQ(ecod[0].error, "");
    EXPECT_EQ(ecod[0].long_chain, "SM");
    EXPECT_EQ(describe(ecod[0].domains), (V{"e6abcSM1: _9_-_163L", "e6abcSM2: _170_-_200_"}));
    EXPECT_EQ(ecod[1].long_chain, "");
    EXPECT_EQ(
        ecod[2].error,
        "line 6: the ranges of this row and of line 5 of chain 6abcB name different chains (\"BB\", \"\"): a chain "
        "of more than one character must be the only chain of its ranges");
    // A TED-form string and a CATH-B suffix take it too.
    const chopping_parse p = parse_chopping("AB:1-10_AB:20-30,11-19:AB", "X");
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.long_chain, "AB");
    EXPECT_EQ(describe(p.domains), (V{"X_01: _1_-_10_ _20_-_30_", "X_02: _11_-_19_"}));
    EXPECT_EQ(parse_chopping("AB:1-10,CD:11-19", "X").error,
              "segment \"CD:11-19\" names chain \"CD\" beside chain \"AB\": a chain of more than one character must "
              "be the only chain of its ranges");
}

TEST(Chopping, ChoppingStrings) {
    struct {
        const char* text;
        V domains;  // empty with error set for a bad string
        const char* error;
    } cases[] = {
        {"NULL", {}, ""},
        {"NO_SS", {}, ""},
        {"na", {}, ""},
        {"", {}, ""},
        {"6-18_296-459,19-156,157-162_192-295",
         {"X_01: _6_-_18_ _296_-_459_", "X_02: _19_-_156_", "X_03: _157_-_162_ _192_-_295_"},
         ""},
        {"5,7-9_12", {"X_01: _5_-_5_", "X_02: _7_-_9_ _12_-_12_"}, ""},  // bare residues
        {"-1-105", {"X_01: _-1_-_105_"}, ""},
        {"-9--3", {"X_01: _-9_-_-3_"}, ""},
        {"1B-99A,52A", {"X_01: _1B-_99A", "X_02: _52A-_52A"}, ""},
        {"A:1-10_A:20-30,11-19:B", {"X_01: A1_-A10_ A20_-A30_", "X_02: B11_-B19_"}, ""},
        {"1-10,,20-30", {}, "domain X_02 of chopping \"1-10,,20-30\" is empty"},
        {"1-10_", {}, "domain X_01 \"1-10_\" has an empty segment"},
        {"1-10,20-x",
         {},
         "segment \"20-x\" is not a residue range (a-b or a, numbers with an optional insertion "
         "code, an optional chain as A: or :A)"},
        {"1-2-3",
         {},
         "segment \"1-2-3\" is not a residue range (a-b or a, numbers with an optional insertion "
         "code, an optional chain as A: or :A)"},
        {"SM:9-163", {"X_01: _9_-_163_"}, ""},  // its chain given apart: see LongChains
        {"ABCDE:9-163", {}, "the chain \"ABCDE\" of segment \"ABCDE:9-163\" is not 1 to 4 letters or digits"},
        {"9--163", {}, "segment \"9--163\" ends before it starts"},
        {"1-99999999999", {}, "the residue number \"99999999999\" is out of range in segment \"1-99999999999\""},
    };
    for (const auto& c : cases) {
        const chopping_parse p = parse_chopping(c.text, "X");
        EXPECT_EQ(describe(p.domains), c.domains) << c.text;
        EXPECT_EQ(p.error, c.error) << c.text;
    }
    // One domain with ','-separated segments, as CATH-B and ECOD write them.
    EXPECT_EQ(describe(parse_chopping_domain("SM:-9--3,SM:1", "d").domains), (V{"d: _-9_-_-3_ _1_-_1_"}));
    EXPECT_EQ(describe(parse_chopping_domain("A:1B-99A,A:100-120", "d").domains), (V{"d: A1B-A99A A100_-A120_"}));
    EXPECT_TRUE(parse_chopping_domain("NULL", "d").domains.empty());
    // Other separators: ';' between domains, '+' between segments.
    EXPECT_EQ(describe(parse_chopping("1-5+9-12;6-8", "Y", ';', '+').domains),
              (V{"Y_01: _1_-_5_ _9_-_12_", "Y_02: _6_-_8_"}));
}

TEST(Chopping, Overlaps) {
    auto overlap = [](const char* text) { return chopping_overlap(parse_chopping(text, "X").domains); };
    EXPECT_EQ(overlap("1-50,51-100"), "");
    EXPECT_EQ(overlap("1-50_80-90,51-79_91-100"), "");  // interleaved, disjoint
    EXPECT_EQ(overlap("A:1-50,B:1-50"), "");            // same numbers, two chains
    EXPECT_EQ(overlap("52-60,1-52"), "domains X_01 and X_02 both hold residue 52");
    EXPECT_EQ(overlap("1-100,20-30_150-160,25-40"), "domains X_01 and X_02 both hold residue 20");
    EXPECT_EQ(overlap("1-10_95-120,50-60,100-110"), "domains X_01 and X_03 both hold residue 100");
    EXPECT_EQ(overlap("A:52-52A,A:52A-60"), "domains X_01 and X_02 both hold residue A:52A");
    EXPECT_EQ(overlap("52-53,52A"), "domains X_01 and X_02 both hold residue 52A");  // 52A lies in 52-53
    EXPECT_EQ(overlap("1-10_5-20"), "domain X_01 holds residue 5 twice");
}

TEST(Chopping, MalformedLines) {
    struct {
        chopping_format format;
        const char* line;
        const char* error;
    } cases[] = {
        {chopping_format::ted, "A1\tm\t100\t1\t1-50",
         "the line has 5 fields, not the 6 or 7 of id md5 nres ndom chopping score [time]"},
        {chopping_format::ted, "A1\tm\tx\t1\t1-50\t0.5", "the residue count \"x\" is not a count"},
        {chopping_format::ted, "A1\tm\t100\t-1\t1-50\t0.5", "the domain count \"-1\" is not a count"},
        {chopping_format::ted, "A1\tm\t100\t1\t1-50\tgood", "the score \"good\" is not a number"},
        {chopping_format::ted, "A1\tm\t100\t1\t1-50\t0.5\tsoon", "the time \"soon\" is not a number"},
        {chopping_format::ted, "A1\tm\t100\t1\t1-50,40-60\t0.5",
         "the domain count 1 disagrees with the 2 domains of the chopping"},
        {chopping_format::ted, "A1\tm\t100\t2\t1-50,40-60\t0.5",
         "domains A1_01 and A1_02 both hold residue 40 (judged by residue number and insertion code: the chain's numbering was not at hand)"},
        {chopping_format::ted, "\tm\t100\t0\tNULL\t0", "the chain id is empty"},
        {chopping_format::ted, "A1\tm\t100\t1\t1-5\xff\t0.5",
         "segment \"1-5\\xff\" is not a residue range (a-b or a, numbers with an optional insertion code, an optional chain as A: or :A)"},
        {chopping_format::ted_consensus, "A1\tm\t100\t1\t0\t0\tna\tna\tna",
         "the count of high domains 1 disagrees with the 0 domains of its chopping"},
        {chopping_format::ted_consensus, "A1\tm\t100\t0\t0\t1\tna\tna",
         "the line has 8 fields, not the 9 of id md5 nres n_high n_med n_low high medium low"},
        {chopping_format::ted_domains, "A1\tm\thigh\t1-50",
         "the domain id \"A1\" is not <chain id>_TEDnn or <chain id>_nn"},
        {chopping_format::ted_domains, "A1_01\tm\tsure\t1-50",
         "the consensus level \"sure\" is not high, medium, med or low"},
        {chopping_format::ted_domains, "A1_01\tm\thigh\tNULL", "domain A1_01 has no chopping"},
        {chopping_format::ted_domains, "A1_01\tm\thigh", "the line has 3 fields, fewer than 4"},
        {chopping_format::cath_b, "10gsA01 v4_2_0 3.40.30.10",
         "the line has 3 fields, not the 4 of domain version class ranges"},
        {chopping_format::cath_b, "10gsA v4_2_0 3.40.30.10 2-78:A",
         "the domain id \"10gsA\" is not a chain name and a two-digit domain number"},
        {chopping_format::cath_b, "10gsA01 v4_2_0 3.40.30.10 2-78:A;187-208:A",
         "segment \"2-78:A;187-208:A\" is not a residue range (a-b or a, numbers with an optional insertion code, an optional chain as A: or :A)"},
        {chopping_format::ecod, "1\te1abcA1\tx\t1.1\t1abc\tA\tA:1-10",
         "the line has 7 fields, fewer than the 8 of uid ecod_domain_id manual_rep t_id pdb chain pdb_range seqid_range"},
        {chopping_format::ecod, "1\te1abcA1\tx\t1.1\t1abc\t\tA:1-10\tA:1-10",
         "domain e1abcA1 has a PDB code but no chain"},
        {chopping_format::ecod, "1\tQ1_F1\tx\t1.1\t\t\t1-10\t1-10",
         "domain \"Q1_F1\" has neither a PDB code and chain nor a model id ending in _nD<k>"},
        {chopping_format::ecod, "1\te1abcA1\tx\t1.1\t1abc\tA\tSMALL:9-163\tx",
         "the chain \"SMALL\" of segment \"SMALL:9-163\" is not 1 to 4 letters or digits"},
        {chopping_format::ecod, "1\te1abcSM1\tx\t1.1\t1abc\tSM\tSM:9-163,A:170-180\tx",
         "segment \"A:170-180\" names chain \"A\" beside chain \"SM\": a chain of more than one character must be the only chain of its ranges"},
        {chopping_format::ecod, "1\te1abcSM1\tx\t1.1\t1abc\tSM\tA:1-5,SM:9-163\tx",
         "segment \"SM:9-163\" names chain \"SM\" beside a one-character chain: a chain of more than one character must be the only chain of its ranges"},
    };
    for (const auto& c : cases) {
        // Each bad line between two good ones of its format: reading goes on after it.
        std::string good1, good2;
        switch (c.format) {
            case chopping_format::ted:
                good1 = "G1\tm\t9\t1\t1-9\t1";
                good2 = "G2\tm\t9\t0\tNULL\t1";
                break;
            case chopping_format::ted_consensus:
                good1 = "G1\tm\t9\t1\t0\t0\t1-9\tna\tna";
                good2 = "G2\tm\t9\t0\t0\t0\tna\tna\tna";
                break;
            case chopping_format::ted_domains:
                good1 = "G1_01\tm\thigh\t1-9";
                good2 = "G2_01\tm\tlow\t1-9";
                break;
            case chopping_format::cath_b:
                good1 = "1g01A01 v 1.1 1-9:A";
                good2 = "1g02A01 v 1.1 1-9:A";
                break;
            default:
                good1 = "1\te1g01A1\tx\t1\t1g01\tA\tA:1-9\tA:1-9";
                good2 = "2\te1g02A1\tx\t1\t1g02\tA\tA:1-9\tA:1-9";
                break;
        }
        const std::vector<chopping_chain> chains =
            read_choppings(good1 + "\n" + c.line + "\n" + good2 + "\n", as(c.format));
        ASSERT_EQ(chains.size(), 3u) << c.line;
        EXPECT_EQ(chains[0].error, "") << good1;
        EXPECT_EQ(chains[1].error, std::string("line 2: ") + c.error) << c.line;
        EXPECT_TRUE(chains[1].domains.empty());
        EXPECT_EQ(chains[2].error, "") << good2;
        EXPECT_EQ(chains[2].line, 3);
    }
}

TEST(Chopping, RowsOfAChainStandTogether) {
    // Domain rows cut apart by another chain's, and a chain's count that skips a domain.
    const std::vector<chopping_chain> split = read_choppings(
        "P1_TED01\tm\thigh\t1-50\n"
        "P2_TED01\tm\thigh\t1-50\n"
        "P1_TED02\tm\thigh\t60-90\n"
        "P3_TED01\tm\thigh\t1-50\n"
        "P3_TED03\tm\thigh\t60-90\n",
        as(chopping_format::ted_domains));
    // A chain whose rows come back is one error, where it first stood, naming both lines.
    const std::string back = "comes back after other chains (its first line is line ";
    const std::string together = "): a chain's lines stand together";
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(summary(split[0]), "P1 at 1: line 3: chain P1 " + back + "1" + together);
    EXPECT_EQ(summary(split[1]), "P2 at 2: P2_TED01: _1_-_50_");
    EXPECT_EQ(split[2].error,
              "line 5: domain 3 of chain P3 does not follow on from its domain 1: a chain's rows stand together, "
              "counted from 1");
    EXPECT_TRUE(split[2].domains.empty());

    // CATH-B and ECOD do not count a chain's rows: the chain's name tells it.
    const std::vector<chopping_chain> cath_split = read_choppings(
        "1abcA01 v 1.1 1-50:A\n"
        "1abcA02 v 1.1 51-90:A\n"
        "1abcB01 v 1.1 1-50:B\n"
        "1abcA03 v 1.1 91-120:A\n"
        "1abcA04 v 1.1 121-150:A\n",
        as(chopping_format::cath_b));
    ASSERT_EQ(cath_split.size(), 2u);
    EXPECT_EQ(summary(cath_split[0]), "1abcA at 1: line 4: chain 1abcA " + back + "1" + together);
    EXPECT_EQ(summary(cath_split[1]), "1abcB at 3: 1abcB01: B1_-B50_");
    const std::vector<chopping_chain> ecod_split = read_choppings(
        "1\te1abcA1\tx\t1.1\t1abc\tA\tA:1-50\tA:1-50\n"
        "2\tQ1_F1_nD1\tx\t1.1\t\t\t1-50\t1-50\n"
        "3\te1abcA2\tx\t1.1\t1abc\tA\tA:60-90\tA:60-90\n",
        as(chopping_format::ecod));
    ASSERT_EQ(ecod_split.size(), 2u);
    EXPECT_EQ(summary(ecod_split[0]), "1abcA at 1: line 3: chain 1abcA " + back + "1" + together);
    EXPECT_EQ(ecod_split[1].id, "Q1_F1");
    // A TED domain table that counts again from 1 for a chain that comes back.
    const std::vector<chopping_chain> recount =
        read_choppings("P1_TED01\tm\thigh\t1-50\nP2_TED01\tm\thigh\t1-50\nP1_TED01\tm\thigh\t60-90\n",
                       as(chopping_format::ted_domains));
    ASSERT_EQ(recount.size(), 2u);
    EXPECT_EQ(recount[0].error, "line 3: chain P1 " + back + "1" + together);

    // Past the chains held back, the earlier chain has been given: the later rows are an
    // error of their own, naming the earlier line still.
    std::string far = "1abcA01 v 1.1 1-50:A\n";
    for (std::size_t k = 0; k < chopping_stream::chains_held; ++k)
        far += std::to_string(1000 + k) + "A01 v 1.1 1-50:A\n";
    far += "1abcA02 v 1.1 60-90:A\n";
    const std::vector<chopping_chain> far_split = read_choppings(far, as(chopping_format::cath_b));
    ASSERT_EQ(far_split.size(), chopping_stream::chains_held + 2);
    EXPECT_EQ(summary(far_split.front()), "1abcA at 1: 1abcA01: A1_-A50_");
    EXPECT_EQ(far_split.back().error, "line 66: chain 1abcA " + back + "1" + together);

    // Overlapping domains of one chain's rows are told at the chain's first line; a bad
    // row makes its chain an error; a row that names no chain is an error of its own.
    const std::vector<chopping_chain> cath = read_choppings(
        "1abcA01 v 1.1 1-50:A\n"
        "1abcA02 v 1.1 40-90:A\n"
        "2abcA01 v 1.1 1-50:A\n"
        "2abcA02 v 1.1 1-x:A\n"
        "3abcA01 v 1.1 1-50:A\n"
        "bad\n"
        "3abcA02 v 1.1 60-70:A\n",
        as(chopping_format::cath_b));
    // A row that names no chain does not cut the chain around it in two: its error
    // comes after that chain.
    ASSERT_EQ(cath.size(), 4u);
    EXPECT_EQ(
        cath[0].error,
        "line 1: domains 1abcA01 and 1abcA02 both hold residue A:40 (judged by residue number and insertion code: the chain's numbering was not at hand)");
    EXPECT_EQ(cath[1].id, "2abcA");
    EXPECT_EQ(cath[1].error.substr(0, 31), "line 4: segment \"1-x:A\" is not ");
    EXPECT_EQ(cath[2].error, "");
    EXPECT_EQ(describe(cath[2].domains), (V{"3abcA01: A1_-A50_", "3abcA02: A60_-A70_"}));
    EXPECT_EQ(cath[3].id, "");
    EXPECT_EQ(cath[3].error, "line 6: the line has 1 fields, not the 4 of domain version class ranges");

    // Line by line: a chain is given once chains_held more have ended after it.
    chopping_stream reader(as(chopping_format::cath_b));
    EXPECT_TRUE(reader.add("1abcA01 v 1.1 1-50:A", 1).empty());
    EXPECT_TRUE(reader.add("1abcA02 v 1.1 51-90:A", 2).empty());
    std::vector<chopping_chain> done;
    for (int k = 0; done.empty(); ++k) {
        ASSERT_LE(k, static_cast<int>(chopping_stream::chains_held));
        done = reader.add(std::to_string(1000 + k) + "A01 v 1.1 1-50:A", 3 + k);
    }
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, "1abcA");
    EXPECT_EQ(done[0].domains.size(), 2u);
    EXPECT_EQ(reader.finish().size(), chopping_stream::chains_held + 1);  // and the chain read last
    EXPECT_TRUE(reader.finish().empty());
}

TEST(Chopping, FormatDetection) {
    struct {
        V lines;
        std::optional<chopping_format> format;
    } cases[] = {
        {{"chain_id\tsequence_md5\tnres\tndom\tchopping\tconfidence\ttime_sec"}, chopping_format::ted},
        {{"chain_id\tsequence_md5\tnres\tndom\tchopping\tuncertainty", "5yntA\tx\t300\t1\t3-292\t0.008"},
         chopping_format::ted},
        {{"O75821\tc9692cbaa44f5808cb0e96685a87e652\t320\t2\t17-108,232-314\t0.0401"}, chopping_format::ted},
        {{"A1L157\tab63df12971e6813b64e4508d3163b9f\t253\t0\t2\t2\tna\t2-120_222-253,121-134_144-210\t2-86,87-134_144-253"},
         chopping_format::ted_consensus},
        {{"uniprot_id\tmd5_domain\tconsensus_level\tchopping\tnres_domain"}, chopping_format::ted_domains},
        {{"A0A009DWL0_01\t49c87028d1310d4441cb66e988797dcf\tmed\t36-63\t28"}, chopping_format::ted_domains},
        {{"AF-Q1-F1-model_v4_TED01\tx\thigh\t1-50"}, chopping_format::ted_domains},
        {{"101mA00 v4_2_0 1.10.490.10 0-153:A", "10gsA01 v4_2_0 3.40.30.10 2-78:A,187-208:A"}, chopping_format::cath_b},
        {{"#uid\tecod_domain_id\tmanual_rep\tt_id\tpdb\tchain\tpdb_range\tseqid_range"}, chopping_format::ecod},
        {{"# ECOD Domain List", "# Version: v295", "",
          "uid\tecod_domain_id\tmanual_rep\tf_id\tpdb\tchain\tpdb_range\tseqid_range"},
         chopping_format::ecod},
        {{"0\te2nmzA1\tTrue\t1.1.1.3\t2nmz\tA\tA:1-99\tA:1-99\tbeta barrels"}, chopping_format::ecod},
        {{"101mA00 v4_2_0 1.10.490.10 0-153:A", "O75821\tc9692cbaa44f5808cb0e96685a87e652\t320\t2\t17-108\t0.04"},
         std::nullopt},
        {{"1cnsA D02 F00 2 A 1 - A 87 -"}, std::nullopt},
        {{"1chmA D01 F00  1  A    2 - A  402 -"}, std::nullopt},
        // TED form without an md5: every other field has its form, the count its chopping's.
        {{"A1L157\t-\t253\t2\t1-119_210-252,120-209\t0.053", "B x 100 1 1-100 1 2.5"}, chopping_format::ted},
        {{"A\tx\t100\t2\t1-100\t1"}, std::nullopt},
        {{"A\tx\t100\t1\t1-100\tscore"}, std::nullopt},
        {{"19hc,19hcA,A,2,1,292,100-129_168-292:40_1078|1-99_130-167:40_1078"}, chopping_format::merizo_benchmark},
        {{"19hc,19hcA,A,2,1,292,100-129_168-292|1-99_130-167"}, std::nullopt},
        {{"chain_id,true_chopping,pred_chopping,pred_dbounds,pred_dnames", "4w7sA,0-259|260-442,x,0-261|263-442,D1|D2"},
         chopping_format::chainsaw_benchmark},
        {{"AF-Q96HM7-F1-model_v4_merizo_v2\t1\t267\t1.000\t91.921\t1\t1-267"}, chopping_format::merizo},
        {{"6:1,7:1,8:2,9:0"}, chopping_format::merizo},
        {{"uniprot_domain_id", "A0A029HQ60/1-193"}, chopping_format::af_domain_ids},
        {{"A0A029HQ60/1-193", "A0A029HQ60/194-318_400-420"}, chopping_format::af_domain_ids},
        {{"# only a comment"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
        EXPECT_EQ(detect_chopping_format(lines), c.format) << c.lines[0];
    }
    // Every shared file is told by its first lines.
    struct {
        const char* file;
        chopping_format format;
    } files[] = {{"dap_chopping_merizo.txt", chopping_format::ted},
                 {"cath_alphaflow_chainsaw_domain_list.tsv", chopping_format::ted},
                 {"dap_consensus.tsv", chopping_format::ted_consensus},
                 {"dap_final_results.tsv", chopping_format::ted_domains},
                 {"cath_b.txt", chopping_format::cath_b},
                 {"ecod_develop291.tsv", chopping_format::ecod},
                 {"ecod_v295.tsv", chopping_format::ecod},
                 {"CATH-663.csv", chopping_format::merizo_benchmark},
                 {"AFDB-1195.csv", chopping_format::merizo_benchmark},
                 {"chainsaw_model_v3_on_cath1363_test.first200.csv", chopping_format::chainsaw_benchmark},
                 {"AF-Q96HM7-F1-model_v4_merizo_v2.domains", chopping_format::merizo},
                 {"2xdqA_merizo-v2.idx", chopping_format::merizo},
                 {"dataset10.uniprot_domain_ids.csv", chopping_format::af_domain_ids}};
    for (const auto& f : files) {
        const std::string text = slurp(f.file);
        std::vector<std::string_view> lines;
        for (std::size_t pos = 0; pos < text.size() && lines.size() < 4;) {
            const std::size_t nl = text.find('\n', pos);
            lines.push_back(std::string_view(text).substr(pos, nl - pos));
            pos = nl + 1;
        }
        EXPECT_EQ(detect_chopping_format(lines), f.format) << f.file;
    }
    for (std::size_t k = 0; k < chopping_format_count; ++k) {
        const auto f = static_cast<chopping_format>(k);
        EXPECT_EQ(chopping_format_named(chopping_format_name(f)), f);
    }
    EXPECT_FALSE(chopping_format_named("TED"));
}

TEST(Chopping, GenericColumns) {
    chopping_options o = as(chopping_format::generic);
    o.id_column = 3;
    o.chopping_column = 1;
    o.domain_separator = ';';
    o.segment_separator = ',';
    const std::vector<chopping_chain> chains =
        read_choppings("1-5,9-12;6-8\tx\tmine\r\n# note\nNULL\tx\tother\n1-5\tx\n", o);
    ASSERT_EQ(chains.size(), 3u);
    EXPECT_EQ(chains[0].id, "mine");
    EXPECT_EQ(describe(chains[0].domains), (V{"mine_01: _1_-_5_ _9_-_12_", "mine_02: _6_-_8_"}));
    EXPECT_FALSE(chains[0].nres);
    EXPECT_TRUE(chains[1].domains.empty());
    EXPECT_EQ(chains[1].error, "");
    EXPECT_EQ(chains[2].error, "line 4: the line has 2 fields, fewer than the 3 its columns need");

    struct {
        int id, chop;
        char dsep, ssep;
        const char* error;
    } bad[] = {
        {0, 2, ',', '_', "the id column 0 is not 1 or more"},
        {1, 1, ',', '_', "the id and chopping columns are the same"},
        {1, 2, ',', ',', "the domain and segment separators are the same character"},
        {1, 2, '-', '_',
         "the separator \"-\" would be read as part of a range (a digit, letter, '-', ':' or a control character)"},
    };
    for (const auto& b : bad) {
        o.id_column = b.id;
        o.chopping_column = b.chop;
        o.domain_separator = b.dsep;
        o.segment_separator = b.ssep;
        EXPECT_EQ(chopping_options_error(o), b.error);
        const std::vector<chopping_chain> r = read_choppings("a\tb\n", o);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].error, std::string("line 1: ") + b.error);
    }
}

}  // namespace
}  // namespace voral
