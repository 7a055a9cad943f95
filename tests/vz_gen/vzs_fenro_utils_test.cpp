// Loading domain description files, and the writers' settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <stdexcept>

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

// Loads the file and prints, after the loader's own output, "[n]" with the number of
// domains and their identifiers. Run in a child: a fatal_error ends it with its
// status, as it ends kesto and mirel (ThrowsWhatItReports checks the exception).
void print_loaded(const std::string& path) {
    try {
        auto domains = vzs_read_fenro(path);
        std::printf("[%zu", domains.size());
        for (const auto& d : domains) std::printf(" %s", d.id.c_str());
        std::printf("]");
    } catch (const fatal_error& e) {
        std::exit(e.status());
    }
}

// print_loaded in a child whose working directory is cwd.
test::Run load(const std::string& path, const std::string& cwd) {
    return run_captured([&] {
        if (chdir(cwd.c_str()) != 0) std::_Exit(3);
        print_loaded(path);
    });
}

TEST(VzsReadFenro, LoadsOrEndsTheProcess) {
    struct Case {
        const char* name;
        std::string text;
        std::string out, err;
        int status;
    } cases[] = {
        {"two domains", "% dimer\n" + line("1hpvA", "{ A 1 _ to A 99 _ }") + line("1hpvB", "{ CHAIN B }"),
         "[2 1hpvA 1hpvB]", "", 0},
        {"empty file", "", "[0]", "", 0},
        {"comments with braces", "# {ALL}\n%{ {\n\n", "[0]", "", 0},
        {"last entry opens in column 0", line("1hpvA") + pdb() + " 1hpvB\n{ALL }\n", "[1 1hpvA]", "", 0},
        {"duplicates are reported and loaded", line("1hpvA") + line("1hpvA"),
         "error: domain identifiers must not be the same\n"
         "       found two copies of 1hpvA, domains 1 & 2\n[2 1hpvA 1hpvA]",
         "", 0},
        {"last line without newline", line("1hpvA") + pdb() + " 1hpvB {ALL }", "", fatal_getdomain, 255},
        {"bad line", pdb() + " 1hpvB ALL\n" + line("1hpvA"),
         "error: line 1 of domain file has no \"{\" before its descriptors\n" + domain_file_error, fatal_getdomain,
         255},
        {"missing structure file", "absent.pdb 1abcA {ALL }\n",
         "error: no directories file found\n"
         "% file for 1abcA not found, nor was any corrsponding file\n"
         "%   found in $FENRODIR\n" +
             domain_file_error,
         fatal_getdomain, 255},
        {"bytes 252 and 255 in a comment", line("1hpvA") + "# \xfc \xff\n" + line("1hpvB"), "[2 1hpvA 1hpvB]", "", 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        test::Run run = load(dir.write("domains", c.text), dir.path.string());
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
    }
}

// The loader over text in memory and the loader over a file: for each text, the same
// messages (into msg, on standard output), the same fatal pair (returned, on standard
// error), the same domains, and nothing on the standard streams from the former.
TEST(VzsParseFenro, BehavesAsTheLoaderDoes) {
    const std::string too_long = "error: line length in domain file exceeds memory limit\n";
    struct Case {
        const char* name;
        std::string text;
        std::string msg;
        std::string where, what;  // empty: loads
        std::string ids;
    } cases[] = {
        {"two domains", "% dimer\n" + line("1hpvA") + line("1hpvB", "{ CHAIN B }"), "", "", "", " 1hpvA 1hpvB"},
        {"empty text", "", "", "", "", ""},
        {"duplicates load", line("1hpvA") + line("1hpvB") + line("1hpvA"),
         "error: domain identifiers must not be the same\n"
         "       found two copies of 1hpvA, domains 1 & 3\n",
         "", "", " 1hpvA 1hpvB 1hpvA"},
        {"bad line", "%\n" + pdb() + " 1hpvB ALL\n" + line("1hpvA"),
         "error: line 2 of domain file has no \"{\" before its descriptors\n" + domain_file_error, "main",
         "error in getdomain", ""},
        {"fewer domains than counted", line("1hpvA", "{ALL } {"), "", "main", "error in getdomain", ""},
        // A NUL used to end the line where it stood, dropping the segments after it.
        {"NUL in a domain line", line("1hpvA") + line("1hpvB", std::string("{ A 1 _ to A 5 _\0 A 9 _ to A 12 _ }", 35)),
         "error: line 2 of domain file holds a NUL byte\n" + domain_file_error, "main", "error in getdomain", ""},
        {"NUL in a comment is harmless", std::string("#\0\n", 3) + line("1hpvA"), "", "", "", " 1hpvA"},
        // Counted braces no longer cost a record each before parsing.
        {"a line of braces", line("1hpvA") + "x " + std::string(5000, '{') + "\n", too_long + domain_file_error, "main",
         "error in getdomain", ""},
        // The parser stops after the one counted domain and never reads the long line.
        {"long comment after the last domain", line("1hpvA") + "#" + std::string(2500, 'x') + "\n", "", "", "",
         " 1hpvA"},
        // A second domain is counted, so the parser reads the long line as a line.
        {"long comment between two domains", line("1hpvA") + "#" + std::string(2500, 'x') + "\n" + line("1hpvB"),
         too_long + domain_file_error, "main", "error in getdomain", ""},
        // The block's scan stops at the rule and drops the rest of its line, however long.
        {"long rule after a line without its closing brace",
         line("1hpvA", "{ALL ") + "#" + std::string(2500, '=') + "\n" + line("1hpvB"), "", "", "", " 1hpvA 1hpvB"},
        {"a bad line past the count", line("1hpvA") + "junk\n", "", "", "", " 1hpvA"},
        // The identifiers are checked before the number read is held against the count.
        {"duplicates, and fewer domains than counted", line("1hpvA") + line("1hpvA", "{ALL } {"),
         "error: domain identifiers must not be the same\n"
         "       found two copies of 1hpvA, domains 1 & 2\n",
         "main", "error in getdomain", ""},
        // "ALL" right before "}" loads, with the token stepper's remark, once per domain.
        {"a remark on each of three domains", line("1hpvA", "{ALL}") + line("1hpvB", "{ALL}") + line("1hpvC", "{ALL}"),
         "error in domain descriptors\nerror in domain descriptors\nerror in domain descriptors\n", "", "",
         " 1hpvA 1hpvB 1hpvC"},
        {"byte 255 is text", line("1hpvA") + "\xff" + std::string(3000, '{'), too_long + domain_file_error, "main",
         "error in getdomain", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.write("domains", c.text);
        const bool loads = c.where.empty();
        test::Run parsed = run_captured([&] {
            test::MemStream msg;
            fenro_load r = parse_domain_text(c.text, "", msg);
            std::string ids;
            for (const auto& d : r.domains) ids += " " + d.id;
            std::string got = msg.str() + "|" + (r.ok ? "ok" : "failed") + "|" + r.where + "|" + r.what + "|" + ids;
            std::FILE* out = std::fopen(dir.file("result").c_str(), "w");
            std::fputs(got.c_str(), out);
            std::fclose(out);
        });
        EXPECT_EQ(parsed.out + parsed.err, "") << c.name;
        EXPECT_EQ(test::read_file(dir.file("result")),
                  c.msg + "|" + (loads ? "ok" : "failed") + "|" + c.where + "|" + c.what + "|" + (loads ? c.ids : ""))
            << c.name;

        test::Run loaded = load(path, dir.path.string());
        EXPECT_EQ(
            loaded.out,
            c.msg + (loads ? "[" + std::to_string(std::count(c.ids.begin(), c.ids.end(), ' ')) + c.ids + "]" : ""))
            << c.name;
        EXPECT_EQ(loaded.err, loads ? "" : "FATAL ERROR : " + c.where + "\nFATAL ERROR : " + c.what + "\n") << c.name;
        EXPECT_EQ(loaded.status, loads ? 0 : 255) << c.name;
    }
}

// The stream loader holds a piece at a time; with a line limit it gives up on a line no
// domain file holds, where the classic reading would read on for the count.
TEST(VzsStreamFenro, StopsAtALineBeyondTheLimit) {
    const std::string head = line("1hpvA");
    std::size_t pulled = 0;
    const fenro_reader endless = [&](char* buf, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, ++pulled) buf[i] = pulled < head.size() ? head[pulled] : 'x';
        return n;
    };
    test::MemStream msg;
    fenro_load r = parse_domain_stream(endless, "", msg, 1000000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.exceeded);
    EXPECT_TRUE(r.domains.empty());
    EXPECT_EQ(r.what, "line 2 is longer than 1000000 bytes, far beyond any domain line");
    EXPECT_EQ(msg.str(), "");  // the long line's own message waits on a count never known
    EXPECT_LT(pulled, 2000000u);

    // Without a limit the same file, ended, loads as the classic reading loads it.
    std::string text = head + std::string(1500000, 'x');
    fenro_load whole = parse_domain_stream(
        [&](char* buf, std::size_t n) {
            const std::size_t got = text.copy(buf, n);
            text.erase(0, got);
            return got;
        },
        "", msg, 0);
    EXPECT_TRUE(whole.ok);
    EXPECT_TRUE(whole.unfinished_last_line);
    ASSERT_EQ(whole.domains.size(), 1u);

    // What the reader throws reaches the caller.
    EXPECT_THROW(
        parse_domain_stream([](char*, std::size_t) -> std::size_t { throw std::runtime_error("broken"); }, "", msg, 0),
        std::runtime_error);
}

TEST(VzsParseFenro, TriesRelativeNamesInTheFolder) {
    TempDir dir;
    dir.write("data/1abc.pdb", "");
    const std::string text = "1abc.pdb 1abcA {ALL }\n" + pdb() + " 1hpvA {ALL }\n";
    test::MemStream msg;
    fenro_load near = parse_domain_text(text, dir.file("data"), msg);
    ASSERT_TRUE(near.ok) << msg.str();
    EXPECT_EQ(near.domains.at(0).filename, dir.file("data") + "/1abc.pdb");
    EXPECT_EQ(near.domains.at(1).filename, pdb());  // absolute: as it stands

    // Without a folder the name is looked up as the parser does, and is not found.
    fenro_load here = parse_domain_text(text, "", msg);
    EXPECT_FALSE(here.ok);
    EXPECT_TRUE(here.domains.empty());
    EXPECT_EQ(here.where + "/" + here.what, "main/error in getdomain");
}

TEST(VzsReadFenro, UnopenableFileEndsWithStatusOne) {
    TempDir dir;
    std::string path = dir.file("absent");
    test::Run run = load(path, dir.path.string());
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Cannot Open File: " + path + ": No such file or directory\n");
    EXPECT_EQ(run.status, 1);
}

// The file is read once, whole: what opens but cannot be read is reported as what
// cannot be opened, a pipe loads, and an endless line ends at the parser's limit.
TEST(VzsReadFenro, ReadsTheFileOnceAndWhole) {
    TempDir dir;
    const std::string folder = dir.path.string() + "/sub";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        std::function<std::string()> source;  // run in the child: the path to load
        std::string out, err;
        int status;
    } cases[] = {
        {"a directory", [&] { return folder; }, "", "Cannot Open File: " + folder + ": Is a directory\n", 1},
        {"a pipe",
         [&] {
             int fds[2];
             if (pipe(fds) != 0) std::_Exit(3);
             const std::string text = line("1hpvA") + line("1hpvB");
             if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(3);
             close(fds[1]);
             return "/dev/fd/" + std::to_string(fds[0]);
         },
         "[2 1hpvA 1hpvB]", "", 0},
        {"/dev/zero", [] { return std::string("/dev/zero"); },
         "error: line length in domain file exceeds memory limit\n" + domain_file_error, fatal_getdomain, 255},
    };
    for (const auto& c : cases) {
        test::Run run = run_captured([&] { print_loaded(c.source()); });
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
    }
}

// Where the programs end, the loader reports as they do and throws: the message is the
// report, the status the one they end with.
TEST(VzsReadFenro, ThrowsWhatItReports) {
    TempDir dir;
    const std::string absent = dir.file("absent");
    const std::string bad = dir.write("bad", pdb() + " 1hpvB ALL\n");
    struct Case {
        std::string path, err, what;
        int status;
    } cases[] = {
        {absent, "Cannot Open File: " + absent + ": No such file or directory\n",
         "Cannot Open File: " + absent + ": No such file or directory", 1},
        {dir.path.string(), "Cannot Open File: " + dir.path.string() + ": Is a directory\n",
         "Cannot Open File: " + dir.path.string() + ": Is a directory", 1},
        {bad, fatal_getdomain, "main: error in getdomain", -1},
    };
    for (const Case& c : cases) {
        const test::Fatal f = test::catch_fatal([&] { vzs_read_fenro(c.path); });
        EXPECT_TRUE(f.threw) << c.path;
        EXPECT_EQ(f.err, c.err) << c.path;
        EXPECT_EQ(f.what, c.what) << c.path;
        EXPECT_EQ(f.status, c.status) << c.path;
    }
}

TEST(VzsReadFenro, LeavesNoDescriptorOpen) {
    TempDir dir;
    const std::string path = dir.write("domains", line("1hpvA"));
    auto open_descriptors = [] {
        auto fds = std::filesystem::directory_iterator("/proc/self/fd");
        return std::distance(std::filesystem::begin(fds), std::filesystem::end(fds));
    };
    const auto before = open_descriptors();
    for (int i = 0; i < 50; ++i) ASSERT_EQ(vzs_read_fenro(path).size(), 1u);
    EXPECT_EQ(open_descriptors(), before);
}

TEST(VzsReadFenro, FallbackLookupWorksWhereTheLiteralRootExists) {
    // The root "$FENRODIR/fenro.defaults" is used as written, relative to the
    // working directory. The lookup goes by each domain's own code, even where two
    // domains name the same missing file.
    TempDir dir;
    std::string found = dir.write("pdb/1abc.ent", "");
    std::string other = dir.write("pdb/2xyz.ent", "");
    dir.write("$FENRODIR/fenro.defaults/pdb.directories", dir.file("pdb") + " _ .ent\n");
    std::string path = dir.write("domains",
                                 "absent.pdb 1abcA {A 5 _ to A 9 _}\n"
                                 "absent.pdb 2xyzA {A 5 _ to A 9 _}\n");
    test::Run run = run_captured([&] {
        if (chdir(dir.path.c_str()) != 0) std::_Exit(3);
        auto domains = vzs_read_fenro(path);
        std::printf("%s %s", domains.at(0).filename.c_str(), domains.at(1).filename.c_str());
    });
    EXPECT_EQ(run.out, found + " " + other);
    EXPECT_EQ(run.status, 0);
}

TEST(VzsReadFenro, ReturnsTheParsedRecords) {
    TempDir dir;
    std::string path = dir.write("domains", line("1hpvA",
                                                 "{REVERSE A 10 _ to A 1 _\n"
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

TEST(VzsSettings, SettersStoreTheLatestCopyAndReturnTheCallersOwn) {
    EXPECT_FALSE(code.has_value());
    EXPECT_FALSE(pdb_file.has_value());
    std::string first = "1hpv";
    const std::string kept = vzs_set_code(first);
    first[0] = 'X';
    EXPECT_EQ(code, "1hpv");
    // What a caller kept from the first call outlives the next one.
    EXPECT_EQ(vzs_set_code("2n0n"), "2n0n");
    EXPECT_EQ(kept, "1hpv");
    EXPECT_EQ(code, "2n0n");
    EXPECT_EQ(vzs_set_pdb_file("/data/pdb2n0n.ent"), "/data/pdb2n0n.ent");
    EXPECT_EQ(pdb_file, "/data/pdb2n0n.ent");
}

}  // namespace
}  // namespace voral
