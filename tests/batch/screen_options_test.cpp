// The checks and words of screen_options that both front ends take from the library.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <array>

#include "voral/screen_options.h"

namespace {

using namespace voral;

// Each case is a set of options and the fault expected for it. Two cases hold two faults at once,
// which fixes the order of the checks as well as their words.
TEST(ScreenOptions, TheFirstFaultIsNamedWithItsPlace) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "voral_screen_options_test";
    // A directory that already exists is no error here, so one left by a run that stopped at an
    // ASSERT is used again.
    std::filesystem::create_directories(dir);
    const std::string folder = dir.string(), file = (dir / "dirs").string(), missing = (dir / "none").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before any check looks at it. The path called missing is never created.
    std::ofstream(file) << folder << '\n';
    struct fault_case {
        const char* what;
        screen_options options;
        // Empty for options without a fault; place and why are then not compared.
        std::optional<screen_option> option;
        std::string place, why;
    };
    // Starts from the defaults, so a case differs from them only by the change it is given.
    const auto with = [](auto change) {
        screen_options o;
        change(o);
        return o;
    };
    const std::vector<fault_case> cases = {
        {"the defaults", {}, std::nullopt, "", ""},
        {"places that serve", with([&](screen_options& o) {
             o.numbering.dssp_dirs = file;
             o.numbering.structures_dir = folder;
         }),
         std::nullopt, "", ""},
        {"no screen", with([](screen_options& o) {
             // The third flag is set and yet does not count as a screen.
             o.checks = {false, false, true};
         }),
         screen_option::screens, "", "run at least one screen"},
        {"no screen comes before a bad place", with([&](screen_options& o) {
             o.checks.kesto = o.checks.mirel = false;
             o.numbering.dssp_dir = missing;
         }),
         screen_option::screens, "", "run at least one screen"},
        {"a folder and a directories file", with([&](screen_options& o) {
             // The folder is also missing, but the clash of the two settings is reported before
             // that.
             o.numbering.dssp_dir = missing;
             o.numbering.dssp_dirs = file;
         }),
         screen_option::dssp_and_dssp_dirs, "", "give the folder of DSSP files or the directories file, not both"},
        {"a folder not there", with([&](screen_options& o) { o.numbering.dssp_dir = missing; }),
         screen_option::dssp_dir, missing, "no such directory"},
        {"a file for a folder", with([&](screen_options& o) { o.numbering.dssp_dir = file; }), screen_option::dssp_dir,
         file, "not a directory"},
        {"a folder for a directories file", with([&](screen_options& o) { o.numbering.dssp_dirs = folder; }),
         screen_option::dssp_dirs, folder, "a directory, not a directories file"},
        {"structures not there", with([&](screen_options& o) { o.numbering.structures_dir = missing; }),
         screen_option::structures_dir, missing, "no such directory"},
        {"no residue allowed", with([](screen_options& o) { o.numbering.max_residues = 0; }),
         screen_option::max_residues, "", "must be 1 or more"},
    };
    for (const fault_case& c : cases) {
        const auto fault = screen_options_problem(c.options);
        // An ASSERT, since the loop reads c.option below: past this line, a fault found means an
        // option was expected.
        ASSERT_EQ(fault.has_value(), c.option.has_value()) << c.what;
        if (!fault) continue;
        EXPECT_EQ(fault->option, *c.option) << c.what;
        EXPECT_EQ(fault->place, c.place) << c.what;
        EXPECT_EQ(fault->why, c.why) << c.what;
    }
    std::filesystem::remove_all(dir);
}

// Words are split at commas and matched exactly, in lower case. An empty item refuses the whole
// text, while a repeated one changes nothing: low,low gives the same as low.
TEST(ScreenOptions, TedLevelsAreReadOrRefused) {
    struct level_case {
        const char* text;
        std::optional<std::array<bool, 3>> levels;  // high, medium, low
    };
    const std::vector<level_case> cases = {
        {"high", std::array{true, false, false}},
        {"high,medium", std::array{true, true, false}},
        {"med,low", std::array{false, true, true}},
        {"low,low", std::array{false, false, true}},
        {"", std::nullopt},
        {"high,", std::nullopt},
        {",high", std::nullopt},
        {"High", std::nullopt},
        {"high medium", std::nullopt},
    };
    for (const level_case& c : cases) {
        const auto got = parse_ted_levels(c.text);
        ASSERT_EQ(got.has_value(), c.levels.has_value()) << c.text;
        if (got) {
            // The inner parentheses keep the commas of the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((std::array{got->high, got->medium, got->low}), *c.levels) << c.text;
        }
    }
    chopping_options o;  // high and medium by default
    // The levels replace those already set and are not added to them: high and medium go from true
    // to false.
    set_ted_levels(*parse_ted_levels("low"), o);
    EXPECT_FALSE(o.high || o.medium);
    EXPECT_TRUE(o.low);
}

TEST(ScreenOptions, NumberingKindsByName) {
    EXPECT_EQ(numbering_kind_names(), (std::vector<std::string>{"files", "sequential"}));
    // Name to kind and back must give the same name, so two listed names cannot share a kind.
    for (const std::string& name : numbering_kind_names())
        EXPECT_EQ(numbering_kind_name(*numbering_kind_named(name)), name);
    // Lookup takes neither another case nor a shortened name.
    EXPECT_FALSE(numbering_kind_named("Files"));
    EXPECT_FALSE(numbering_kind_named("seq"));
}

}  // namespace
