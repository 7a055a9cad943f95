// Assignments the screens would read as something else than what they say, over real
// DSSP files: an ERROR row that says what it is, or under --lenient the screens' verdict
// with a remark. Also the reasons of inputs that cannot be had: unreadable DSSP files,
// missing structure files, over-long domain lines.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "dssp_source.h"
#include "screen_one.h"
#include "test_support.h"
#include "voral/dssp_text.h"

namespace voral::batch {
namespace {

const std::string data = VORAL_TEST_DATA;

// Numberings by name: the real 1hpv (chains A and B, both 1-99), the same file with
// chain B renamed a, and that one without its chain A.
struct Numberings {
    std::map<std::string, dssp_numbering> by_name;
    Numberings() {
        by_name["1hpv"] = {data + "/1hpv.dssp", read_dssp_numbering_file(data + "/1hpv.dssp"), ""};
        by_name["1ubi"] = {data + "/1ubi.dssp", read_dssp_numbering_file(data + "/1ubi.dssp"), ""};
        const std::string aa = data + "/chain_case/1hpv.dssp";
        by_name["A and a"] = {aa, read_dssp_numbering_file(aa), ""};
        dssp_numbering only_a = by_name["A and a"];
        std::erase_if(only_a.numbering, [](const brookn& b) { return b.cid == 'A'; });
        by_name["a only"] = only_a;
    }
};

struct Case {
    const char* what;
    const char* input;   // a domain file's text, or a CathDomall line when it starts with '@'
    const char* dssp;    // the numbering every code looks up
    const char* strict;  // the ERROR row's reason; empty: screened in either mode
    const char* remark;  // what the lenient reason holds
};

const Case cases[] = {
    {"one identifier twice", "1hpv-A { A 1 _ to A 99 _ }\n1hpv-B { B 1 _ to B 99 _ }\n1hpv-A { A 1 _ to A 9 _ }\n",
     "1hpv", "two domains named 1hpv-A (domains 1 and 3)",
     "two domains named 1hpv-A (domains 1 and 3), screened as two"},
    {"domains of two proteins", "1hpv-A { A 1 _ to A 99 _ }\n1ubi { A 1 _ to A 76 _ }\n", "1hpv",
     "domains of more than one protein: 1ubi is of 1ubi, the first domain of 1hpv",
     "domains of more than one protein: 1ubi is of 1ubi, the first domain of 1hpv; all screened in the numbering of 1hpv"},
    {"codes differing in case are one protein", "1hpv-A { A 1 _ to A 99 _ }\n1HPV-B { B 1 _ to B 99 _ }\n", "1hpv", "",
     ""},
    {"chain a is read as A, and the file has both", "1hpv-a { a 1 _ to a 99 _ }\n", "A and a",
     "chain A of 1hpv-a is one letter for two chains of $/chain_case/1hpv.dssp, A and a: domain letters are read in upper case",
     "chain A of 1hpv-a stands for DSSP chains A and a, screened as A"},
    {"chain A written in a file with both: still one letter for two", "1hpv-A { A 1 _ to A 99 _ }\n", "A and a",
     "chain A of 1hpv-A is one letter for two chains of $/chain_case/1hpv.dssp, A and a: domain letters are read in upper case",
     "chain A of 1hpv-A stands for DSSP chains A and a, screened as A"},
    {"a whole chain named by a letter of two chains", "1hpv-a { CHAIN a }\n", "A and a",
     "chain A of 1hpv-a is one letter for two chains of $/chain_case/1hpv.dssp, A and a: domain letters are read in upper case",
     "chain A of 1hpv-a stands for DSSP chains A and a, screened as A"},
    {"chain a of a file that has only a", "1hpv-a { a 1 _ to a 99 _ }\n", "a only",
     "chain A of 1hpv-a is chain a in $/chain_case/1hpv.dssp: domain letters are read in upper case",
     "chain A of 1hpv-a is DSSP chain a only by case; not in the DSSP numbering, screened as the screens do"},
    {"chains that differ in more than case", "1hpv-A { A 1 _ to A 99 _ }\n1hpv-B { B 1 _ to B 99 _ }\n", "1hpv", "",
     ""},
    {"a segment written end before start", "1hpv-A { A 1 _ to A 20 _ A 50 _ to A 21 _ }\n1hpv-B { B 1 _ to B 99 _ }\n",
     "1hpv", "segment A 50 _ to A 21 _ of 1hpv-A ends before it starts",
     "segment A 50 _ to A 21 _ of 1hpv-A ends before it starts, screened as written"},
    {"across chains, B before A", "1hpv { B 1 _ to A 99 _ }\n", "1hpv",
     "segment B 1 _ to A 99 _ of 1hpv ends before it starts",
     "segment B 1 _ to A 99 _ of 1hpv ends before it starts, screened as written"},
    {"a segment of one residue", "1hpv-A { A 7 _ to A 7 _ A 8 _ to A 99 _ }\n", "1hpv", "", ""},
    {"a CathDomall segment written end before start", "@1hpvA D01 F00  1  A 99 - A 1 -", "1hpv",
     "segment A 99 _ to A 1 _ of 1hpvA01 ends before it starts",
     "segment A 99 _ to A 1 _ of 1hpvA01 ends before it starts, screened as written"},
    // CathDomall keeps a letter's case, but the screens, given the same assignment as a
    // domain file, would read a as A: the letter is refused as in a domain file.
    {"a CathDomall chain a of a file with A and a", "@1hpva D01 F00  1  a 1 - a 99 -", "A and a",
     "chain a of 1hpva01 is one letter for two chains of $/chain_case/1hpv.dssp, a and A: domain letters are read in upper case",
     "chain a of 1hpva01 stands for DSSP chains a and A, screened as a"},
    {"text without a line feed holds no domain line", "1hpv-A A 1 _ to A 99 _", "1hpv",
     "no domain line in 22 bytes of text (not a domain file: binary, or text in another encoding such as UTF-16)",
     "no domain; read as a file without domains, though it holds 22 bytes of text and no domain line"},
    {"comments alone are a file without domains", "# nothing yet\n% nor here\n\n", "1hpv", "", "no domain"},
};

std::string with_data(std::string text) {
    if (const auto at = text.find('$'); at != std::string::npos) text.replace(at, 1, data);
    return text;
}

TEST(Strict, RefusesWhatTheScreensReadOtherwiseAndLenientSaysIt) {
    const Numberings n;
    for (const Case& c : cases) {
        const dssp_numbering& dssp = n.by_name.at(c.dssp);
        const numbering_lookup lookup = [&](const std::string&) -> const dssp_numbering& { return dssp; };
        test::TempDir dir;
        dir.write("1hpv.pdb", "");  // the structure file every domain line names
        screen_options strict, lenient;
        lenient.checks.lenient = true;
        const auto screen = [&](const screen_options& o) {
            if (c.input[0] == '@') return screen_chain(*read_cath_line(c.input + 1, 1), lookup, o);
            std::string text;
            for (std::string_view rest = c.input; !rest.empty();) {
                const auto end = rest.find('\n');
                const std::string_view line = rest.substr(0, end);
                const bool domain = line.find('{') != std::string_view::npos;
                text += (domain ? "1hpv.pdb " : "") + std::string(line) + (end == rest.npos ? "" : "\n");
                rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
            }
            return screen_path(dir.write("in.domains", text), lookup, o);
        };
        const screen_row s = screen(strict), l = screen(lenient);
        if (*c.strict) {
            EXPECT_EQ((std::pair{s.kesto, s.mirel}), (std::pair{verdict::error, verdict::error})) << c.what;
            EXPECT_EQ(s.reason, with_data(c.strict)) << c.what;
        } else {
            EXPECT_FALSE(s.error()) << c.what << ": " << s.reason;
            EXPECT_EQ(s.reason, l.reason) << c.what;
        }
        EXPECT_FALSE(l.error()) << c.what << ": " << l.reason;
        EXPECT_NE(l.reason.find(c.remark), std::string::npos) << c.what << ": " << l.reason;
    }
}

// The classic parser's own report of two domains with one identifier is not repeated
// beside the engine's remark.
TEST(Strict, ADuplicateIsSaidOnce) {
    const Numberings n;
    const numbering_lookup lookup = [&](const std::string&) -> const dssp_numbering& { return n.by_name.at("1hpv"); };
    test::TempDir dir;
    dir.write("1hpv.pdb", "");
    screen_options lenient;
    lenient.checks.lenient = true;
    const std::string path =
        dir.write("d", "1hpv.pdb 1hpv-A { A 1 _ to A 99 _ }\n1hpv.pdb 1hpv-A { B 1 _ to B 99 _ }\n");
    EXPECT_EQ(screen_path(path, lookup, lenient).reason, "two domains named 1hpv-A (domains 1 and 2), screened as two");
}

TEST(LoaderReasons, NameThePathsTriedAndTheLimit) {
    const numbering_lookup never = [](const std::string&) -> const dssp_numbering& {
        throw std::logic_error("no lookup for a file that does not load");
    };
    test::TempDir dir;
    dir.write("1hpv.pdb", "");
    const std::string folder = dir.path.string();
    struct Reason {
        std::string text, reason;
    };
    const Reason reasons[] = {
        {"1hpv.pdb 1hpv-A { A 1 _ to A 99 _ }\n# a comment\nmissing.pdb 1hpv-B { B 1 _ to B 99 _ }\n",
         "line 3: structure file missing.pdb of 1hpv-B not found (tried missing.pdb, " + folder + "/missing.pdb)"},
        {"/nowhere/1hpv.pdb 1hpv-A { A 1 _ to A 99 _ }\n",
         "line 1: structure file /nowhere/1hpv.pdb of 1hpv-A not found (tried /nowhere/1hpv.pdb)"},
        {"1hpv.pdb 1hpv-A { A 1 _ to A 99 _ }\n1hpv.pdb 1hpv-B {" + std::string(1990, ' ') + "B 1 _ to B 99 _ }\n",
         "line 2 is longer than the 1999 characters a domain line may have"},
    };
    for (const Reason& r : reasons) {
        const std::string path = dir.write("in.domains", r.text);
        const screen_row row = screen_path(path, never, screen_options{});
        EXPECT_TRUE(row.error());
        EXPECT_EQ(row.reason, path + ": " + r.reason);
        EXPECT_EQ(row.reason.find("FENRODIR"), std::string::npos);
    }
}

// A DSSP file that is there but cannot be read says why, in both ways of finding it; a
// name that reads wins over one before it that does not.
TEST(DsspSource, AnUnreadableFileGivesTheSystemsReason) {
    test::TempDir dir;
    const std::string dssp = dir.path / "dssp";
    std::filesystem::create_directories(dssp);
    const std::string dirs = dir.write("dirs", dssp + " _ .dssp\n");
    struct Form {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    std::vector<Form> forms = {
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }, "Is a directory"},
        {"a symbolic link loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
         "Too many levels of symbolic links"},
    };
    if (geteuid() != 0)  // root reads whatever the permissions say
        forms.push_back({"a file without read permission",
                         [](const std::string& p) {
                             std::FILE* f = std::fopen(p.c_str(), "w");
                             std::fclose(f);
                             chmod(p.c_str(), 0);
                         },
                         "Permission denied"});
    for (const Form& f : forms) {
        const std::string path = dssp + "/1hpv.dssp";
        f.make(path);
        for (const dssp_place& place : {dssp_place{dssp, "", "", {}, ""}, dssp_place{"", dirs, "", {}, ""}}) {
            const dssp_numbering got = load_dssp("1hpv", place);
            EXPECT_EQ(got.error, "cannot read DSSP file " + path + ": " + f.says) << f.what;
        }
        std::filesystem::copy_file(data + "/1hpv.dssp", dssp + "/1HPV.dssp");  // the upper-case name reads
        for (const dssp_place& place : {dssp_place{dssp, "", "", {}, ""}, dssp_place{"", dirs, "", {}, ""}}) {
            const dssp_numbering got = load_dssp("1hpv", place);
            EXPECT_EQ(got.error, "") << f.what;
            EXPECT_EQ(got.path, dssp + "/1HPV.dssp") << f.what;
        }
        std::filesystem::remove_all(dssp);
        std::filesystem::create_directories(dssp);
    }
    EXPECT_EQ(load_dssp("1hpv", {dssp, "", "", {}, ""}).error,
              "no DSSP file 1hpv.dssp in " + dssp +
                  " (nor .dssp.gz, .cif, .cif.gz, .mmcif, the code in any case)");  // a missing one
    std::filesystem::create_symlink(dssp + "/absent", dssp + "/1hpv.dssp");         // a dangling link: missing too
    EXPECT_EQ(
        load_dssp("1hpv", {"", dirs, "", {}, ""}).error,
        "no DSSP file for 1hpv found through " + dirs + " (tried " + dssp + "/1hpv.dssp and " + dssp + "/1HPV.dssp)");
}

}  // namespace
}  // namespace voral::batch
