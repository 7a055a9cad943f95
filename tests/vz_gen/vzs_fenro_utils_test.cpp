// Loading domain description files, and the writers' settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "test_support.h"
#include "voral/vzs_fenro_utils.h"

namespace voral {
namespace {

using test::run_captured;
using test::TempDir;

std::string pdb() { return test::data_path("1hpv.pdb"); }
std::string line(const std::string& id, const std::string& rest = "{ALL }") {
    return pdb() + " " + id + " " + rest + "\n";
}

const std::string fatal_getdomain = "FATAL ERROR : main\nFATAL ERROR : error in getdomain\n";
const std::string domain_file_error = "error in domain specification file\n";

std::size_t open_descriptors() {
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

// What the child below prints for the fatal_error that the loader throws.
std::string thrown(int status, const std::string& what) {
    return "<" + std::to_string(status) + " " + what + ">";
}
const std::string thrown_getdomain = thrown(-1, "main: error in getdomain");

// Loads the file in a child whose working directory is cwd and prints, after the
// loader's own output, "[n]" with the number of domains and their identifiers, or
// the status and message of the fatal_error it throws.
test::Run load(const std::string& path, const std::string& cwd) {
    return run_captured([&] {
        if (chdir(cwd.c_str()) != 0) std::_Exit(3);
        const auto before = open_descriptors();
        try {
            auto domains = vzs_read_fenro(path);
            std::printf("[%zu", domains.size());
            for (const auto& d : domains) std::printf(" %s", d.id.c_str());
            std::printf("]");
        } catch (const fatal_error& e) {
            std::printf("%s", thrown(e.status(), e.what()).c_str());
        }
        // Every way out closes the domain file.
        if (open_descriptors() != before) std::printf(" (a file left open)");
    });
}

TEST(VzsReadFenro, LoadsOrThrows) {
    struct Case {
        const char* name;
        std::string text;
        std::string out, err;
    } cases[] = {
        {"two domains", "% dimer\n" + line("1hpvA", "{ A 1 _ to A 99 _ }") +
                            line("1hpvB", "{ CHAIN B }"),
         "[2 1hpvA 1hpvB]", ""},
        {"empty file", "", "[0]", ""},
        {"comments with braces", "# {ALL}\n%{ {\n\n", "[0]", ""},
        {"last entry opens in column 0", line("1hpvA") + pdb() + " 1hpvB\n{ALL }\n",
         "[1 1hpvA]", ""},
        {"duplicates are reported and loaded", line("1hpvA") + line("1hpvA"),
         "error: domain identifiers must not be the same\n"
         "       found two copies of 1hpvA, domains 1 & 2\n[2 1hpvA 1hpvA]",
         ""},
        {"last line without newline", line("1hpvA") + pdb() + " 1hpvB {ALL }", thrown_getdomain,
         fatal_getdomain},
        {"bad line", pdb() + " 1hpvB ALL\n" + line("1hpvA"),
         "error: line 1 of domain file has no \"{\" before its descriptors\n" + domain_file_error +
             thrown_getdomain,
         fatal_getdomain},
        {"missing structure file", "absent.pdb 1abcA {ALL }\n",
         "error: no directories file found\n"
         "% file for 1abcA not found, nor was any corrsponding file\n"
         "%   found in $FENRODIR\n" + domain_file_error + thrown_getdomain,
         fatal_getdomain},
        {"byte 255 ends the file", line("1hpvA") + "\xff" + line("1hpvB"), "[1 1hpvA]", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        test::Run run = load(dir.write("domains", c.text), dir.path.string());
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }
}

TEST(VzsReadFenro, UnopenableFileThrowsWithStatusOne) {
    TempDir dir;
    std::string path = dir.file("absent");
    test::Run run = load(path, dir.path.string());
    EXPECT_EQ(run.out, thrown(1, "Cannot Open File: " + path + ": No such file or directory"));
    EXPECT_EQ(run.err, "Cannot Open File: " + path + ": No such file or directory\n");
    EXPECT_EQ(run.status, 0);
}

TEST(VzsReadFenro, FallbackLookupWorksWhereTheLiteralRootExists) {
    // The root "$FENRODIR/fenro.defaults" is used as written, relative to the
    // working directory.
    TempDir dir;
    std::string found = dir.write("pdb/1abc.ent", "");
    dir.write("$FENRODIR/fenro.defaults/pdb.directories", dir.file("pdb") + " _ .ent\n");
    std::string path = dir.write("domains", "absent.pdb 1abcA {A 5 _ to A 9 _}\n");
    test::Run run = run_captured([&] {
        if (chdir(dir.path.c_str()) != 0) std::_Exit(3);
        auto domains = vzs_read_fenro(path);
        std::printf("%s", domains.at(0).filename.c_str());
    });
    EXPECT_EQ(run.out, found);
    EXPECT_EQ(run.status, 0);
}

TEST(VzsReadFenro, ReturnsTheParsedRecords) {
    TempDir dir;
    std::string path = dir.write("domains", line("1hpvA", "{REVERSE A 10 _ to A 1 _\n"
                                                          "1 0 0 1 0 1 0 2 0 0 1 3 }"));
    auto domains = vzs_read_fenro(path);
    ASSERT_EQ(domains.size(), 1u);
    const domain_loc& d = domains[0];
    EXPECT_EQ(d.filename, pdb());
    EXPECT_EQ(d.nobj, 1);
    EXPECT_EQ(d.type, std::vector<int>{SEG_RANGE});
    EXPECT_EQ(d.reverse, std::vector<int>{1});
    EXPECT_EQ(d.start[0], (brookn{10, 'A', ' '}));
    EXPECT_EQ(d.end[0], (brookn{1, 'A', ' '}));
    EXPECT_EQ(d.V, (vec3{1, 2, 3}));
}

TEST(VzsSettings, SettersStoreTheLatestCopy) {
    EXPECT_FALSE(code.has_value());
    EXPECT_FALSE(pdb_file.has_value());
    std::string first = "1hpv";
    const std::string& stored = vzs_set_code(first);
    first[0] = 'X';
    EXPECT_EQ(stored, "1hpv");
    EXPECT_EQ(vzs_set_code("2n0n"), "2n0n");
    EXPECT_EQ(code, "2n0n");
    EXPECT_EQ(vzs_set_pdb_file("/data/pdb2n0n.ent"), "/data/pdb2n0n.ent");
    EXPECT_EQ(pdb_file, "/data/pdb2n0n.ent");
}

}  // namespace
}  // namespace voral
