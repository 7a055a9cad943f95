// The command line parsed by a parser of only the options it names: the same values as
// the whole parser's, or no parse at all (help, the version, errors), which the whole
// parser then answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "named_options.h"

namespace voral::cli {
namespace {

TEST(NamedOptions, WantsWhatTheWordsMayName) {
    const named_options named = named_options::in({"screen", "--jobs=2", "-q0", "--only", "fail", "a.domains"});
    EXPECT_TRUE(named.wants("-j,--jobs"));  // named before its '='
    EXPECT_TRUE(named.wants("-q,--quiet"));
    EXPECT_TRUE(named.wants("-0,--null"));  // a letter of a cluster
    EXPECT_TRUE(named.wants("--only"));
    EXPECT_TRUE(named.wants("files"));  // positional
    EXPECT_FALSE(named.wants("--kesto"));
    EXPECT_FALSE(named.wants("-o,--output"));
    EXPECT_FALSE(named.wants("--jobs2"));
    EXPECT_FALSE(named.every());
}

TEST(NamedOptions, HelpAndTheVersionWantTheWholeParser) {
    for (const std::vector<std::string_view>& words : {std::vector<std::string_view>{"screen", "--help"},
                                                       {"screen", "-qh"},
                                                       {"measure", "--help-all"},
                                                       {"screen", "-V"},
                                                       {"--version"}})
        EXPECT_TRUE(named_options::in(words).every()) << words.back();
}

// What a parse gave: every option given with its values, the files, each kind's source,
// and the values that are not text.
std::string parsed(command_line& line, bool measuring) {
    const input_args& a = measuring ? static_cast<const input_args&>(line.measure) : line.screen;
    std::string out;
    for (const std::string& word : options_given(measuring ? *line.measure_app : *line.screen_app)) out += word + " ";
    out += "| files";
    for (const std::string& f : a.files) out += " " + f;
    out += " | sources";
    for (const std::string& s : a.sources) out += " '" + s + "'";
    out += " | jobs " + std::to_string(a.jobs) + (a.quiet ? " quiet" : "") + (a.kesto ? " kesto" : "") +
           (a.header ? " header" : "") + (a.source_column ? " source" : "");
    if (!measuring)
        out += " | " + line.screen.numbering + " " + std::to_string(line.screen.max_residues) +
               (line.screen.lenient ? " lenient" : "") + " scripts " + line.screen.viewer_scripts.value_or("none");
    return out;
}

TEST(NamedParse, GivesTheWholeParsersValuesOrLeavesTheAnswerToIt) {
    const std::vector<std::vector<const char*>> lines = {
        {"screen", "-q", "a.domains"},
        {"screen", "-qj2", "a.domains", "b.domains"},
        {"screen", "-q0", "--files-from", "list"},
        {"screen", "--jobs=3", "--format=csv", "--only", "fail,error", "--source-column", "a.domains"},
        {"screen", "--kesto", "--numbering", "sequential", "--max-residues", "900", "--choppings", "t.tsv", "--header"},
        {"screen", "--dssp-dirs", "dirs", "--viewer-scripts", "out", "--lenient", "-o", "rows.tsv", "a"},
        {"screen", "-q", "--", "--kesto", "-x"},  // files after "--"
        {"screen", "-q", "a", "measure"},         // a file named as the other command
        {"measure", "-q", "--structures", "pdb", "--format", "jsonl", "a.domains"},
        {"measure", "--cath-domall", "c", "--structures", "s", "-j", "4"},
        // Each of these fails or asks for help, and the whole parser answers.
        {"screen", "--bogus", "a"},
        {"screen", "-j", "0", "a"},
        {"screen", "-qx", "a"},
        {"screen", "--format", "xml", "a"},
        {"screen", "--numbering", "maybe", "a"},
        {"screen", "--dssp", "d", "--dssp-dirs", "f", "a"},
        {"screen", "--files-from"},
        {"screen", "--kesto=2", "a"},
        {"screen", "-q", "--help"},
        {"measure", "--only", "fail", "a"},  // screen's, not measure's
        {"screen"},
    };
    for (const auto& words : lines) {
        std::vector<const char*> argv{"voral"};
        argv.insert(argv.end(), words.begin(), words.end());
        const int argc = static_cast<int>(argv.size());
        const bool measuring = std::string_view(words[0]) == "measure";
        const std::unique_ptr<command_line> named = parse_named(argc, argv.data());
        command_line whole({}, words[0]);
        try {
            whole.app.parse(argc, argv.data());
        } catch (const CLI::ParseError&) {
            EXPECT_EQ(named, nullptr) << argv[argc - 1];
            continue;
        }
        ASSERT_NE(named, nullptr) << argv[argc - 1];
        EXPECT_EQ(parsed(*named, measuring), parsed(whole, measuring));
    }
}

}  // namespace
}  // namespace voral::cli
