/*
 * Checks the search for a structure file by its code, the tests for a readable file, and the
 * opening of new and existing files. A lookup reads a directories file line by line, builds a path
 * from directory, prefix, code and suffix, and returns the first path that names a file. Cases
 * that need files build them in a scratch folder of their own, so results do not depend on what
 * earlier cases left behind. Messages are part of the expected behaviour and are compared in full,
 * through memory streams for the lookups and captured standard output for the file openers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_support.h"
#include "voral/getfile.h"

namespace voral {
namespace {

using test::MemStream;
using test::TempDir;

// One lookup, described by the files that exist, the text of the directories file and the path
// that should come back.
struct LookupCase {
    const char* name;
    std::vector<std::string> files;  // created empty, relative to the scratch folder
    std::string directories;         // "@" stands for the scratch folder
    std::string code;
    // How many leading characters of code take part: "1ubiA" with 4 looks for 1ubi, and "ab" with
    // 4 is used whole.
    int n;
    std::string expect;  // relative to the scratch folder, "" for none
};

// Puts the scratch folder's path in place of each '@'. The search restarts at the beginning after
// each replacement, so root itself must not contain an '@' or the loop would never end.
std::string expand(std::string text, const std::string& root) {
    for (std::size_t i; (i = text.find('@')) != std::string::npos;) text.replace(i, 1, root);
    return text;
}

// A candidate is the directory, a slash, then prefix, code and suffix joined without separators:
// "@/d1 pdb .ent" with 1ubi gives d1/pdb1ubi.ent. A prefix or suffix word starting with an
// underscore stands for nothing. The code is tried as given before its upper-case form.
TEST(Getfile, SearchesTheDirectoriesFileInOrder) {
    const std::string long_dir = "a-directory-name-well-beyond-the-old-line-limit/" + std::string(120, 'd');
    const LookupCase cases[] = {
        {"no prefix or suffix", {"d1/1ubi"}, "@/d1 _ _\n", "1ubi", 4, "d1/1ubi"},
        {"underscore words mean none", {"d1/1ubi"}, "@/d1 _pdb _ent\n", "1ubi", 4, "d1/1ubi"},
        {"prefix and suffix", {"d1/pdb1ubi.ent"}, "@/d1 pdb .ent\n", "1ubi", 4, "d1/pdb1ubi.ent"},
        {"upper case when only that exists", {"d1/1UBI.dssp"}, "@/d1 _ .dssp\n", "1ubi", 4, "d1/1UBI.dssp"},
        {"code as given before upper case",
         {"d1/1UBI.dssp", "d1/1ubi.dssp"},
         "@/d1 _ .dssp\n",
         "1ubi",
         4,
         "d1/1ubi.dssp"},
        {"first line that yields wins", {"d1/1ubi", "d2/1ubi"}, "@/d2 _ _\n@/d1 _ _\n", "1ubi", 4, "d2/1ubi"},
        {"later line when the first yields nothing", {"d2/1UBI"}, "@/d1 _ _\n@/d2 _ _\n", "1ubi", 4, "d2/1UBI"},
        {"only the first n characters", {"d1/1ubi"}, "@/d1 _ _\n", "1ubiA", 4, "d1/1ubi"},
        {"a code shorter than n is used whole", {"d1/ab.x"}, "@/d1 _ .x\n", "ab", 4, "d1/ab.x"},
        {"short lines are skipped", {"d1/1ubi.dssp"}, "\n   \n@/d9\n@/d9 _\n@/d1 _ .dssp\n", "1ubi", 4, "d1/1ubi.dssp"},
        {"words past the third are ignored", {"d1/1ubi.dssp"}, "@/d1 _ .dssp extra words\n", "1ubi", 4, "d1/1ubi.dssp"},
        {"tabs, carriage returns, no final newline", {"d1/1ubi.dssp"}, "@/d1\t_\t.dssp\r\n", "1ubi", 4, "d1/1ubi.dssp"},
        {"long words and lines are read whole",
         {long_dir + "/a-long-prefix-of-many-letters1ubi.a-long-suffix"},
         "@/" + long_dir + " a-long-prefix-of-many-letters .a-long-suffix\n",
         "1ubi",
         4,
         long_dir + "/a-long-prefix-of-many-letters1ubi.a-long-suffix"},
        // A directory of the candidate's name opens too, but is no structure file: it
        // used to shadow the real file on a later line.
        {"a directory is passed over",
         {"d1/1ubi.dssp/x", "d2/1ubi.dssp"},
         "@/d1 _ .dssp\n@/d2 _ .dssp\n",
         "1ubi",
         4,
         "d2/1ubi.dssp"},
        {"nothing found", {"d1/2abc"}, "@/d1 _ _\n", "1ubi", 4, ""},
        {"empty directories file", {}, "", "1ubi", 4, ""},
    };
    for (const auto& c : cases) {
        // A new folder for each row keeps one row's files from satisfying the next row's lookup.
        TempDir dir;
        std::string root = dir.path.string();
        // Folders on the way to the file are made too. The row for a passed-over directory relies
        // on this: writing d1/1ubi.dssp/x turns 1ubi.dssp into a directory.
        for (const auto& f : c.files) dir.write(f, "");
        std::string dirs = dir.write("dirs", expand(c.directories, root));
        // An empty expectation stays empty, since adding the root would turn "nothing found" into
        // a path.
        std::string expect = c.expect.empty() ? "" : root + "/" + c.expect;
        // Two streams, because the two functions differ only in what they say: QAV_getfile stays
        // silent when nothing is found, while getfile reports it.
        MemStream quiet, loud;
        EXPECT_EQ(QAV_getfile(c.code, dirs, c.n, quiet), expect) << c.name;
        EXPECT_EQ(getfile(c.code, dirs, c.n, loud), expect) << c.name;
        EXPECT_EQ(quiet.str(), "") << c.name;
        // The message names the code as it was searched for, cut to n characters.
        std::string shown = c.code.substr(0, static_cast<std::size_t>(c.n));
        EXPECT_EQ(loud.str(), c.expect.empty() ? "error: no file found for " + shown +
                                                     " \n -- have you supplied the right "
                                                     "directories/prefix/suffix?\n"
                                               : "")
            << c.name;
    }
}

TEST(Getfile, FindsARealDsspFixture) {
    TempDir dir;
    std::string data = test::data_path("");
    // The first line points to a folder that does not exist, so the search has to go on to the
    // second line to succeed.
    std::string dirs = dir.write("dssp_files", dir.file("none") + " _ .dssp\n" + data + " _ .dssp\n");
    MemStream msg;
    EXPECT_EQ(QAV_getfile("1ubi", dirs, 4, msg), data + "/1ubi.dssp");
    // This relies on a file system that tells upper from lower case; otherwise 1UBI.dssp would
    // open the lower-case fixture.
    EXPECT_EQ(QAV_getfile("1UBI", dirs, 4, msg), "");  // upper case only adds, never lowers
    EXPECT_EQ(msg.str(), "");
}

// A missing directories file is a different failure from a search without result: here even
// QAV_getfile writes a message.
TEST(Getfile, MissingDirectoriesFileIsReportedByBoth) {
    TempDir dir;
    MemStream a, b;
    EXPECT_EQ(QAV_getfile("1ubi", dir.file("absent"), 4, a), "");
    EXPECT_EQ(getfile("1ubi", dir.file("absent"), 4, b), "");
    EXPECT_EQ(a.str(), "error: no directories file found\n");
    EXPECT_EQ(b.str(), "error: no directories file found\n");
}

TEST(Testfile, AllThreeNamesTellReadableFiles) {
    TempDir dir;
    std::string present = dir.write("present", "x");
    std::string locked = dir.write("locked", "x");
    // Without any permission bits the file exists but an ordinary user cannot open it, so the
    // result depends on who runs the test.
    chmod(locked.c_str(), 0);
    std::string fifo = dir.file("fifo");
    // A plain open of a fifo for reading waits until something opens it for writing. Nothing does
    // here, so a check that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        int expect;
    } cases[] = {
        {present, 1},
        {dir.file("absent"), 0},
        {std::string("present\0x", 9), 0},  // a name with a zero byte names no file
        {locked, geteuid() == 0 ? 1 : 0},   // root reads every file
        {dir.path.string(), 0},             // opens for reading, but is a directory
        {fifo, 0},                          // and without waiting for a writer
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testfile(c.path), c.expect) << c.path;
        EXPECT_EQ(QAV_testfile(c.path), c.expect) << c.path;
        EXPECT_EQ(file_exists(c.path), c.expect) << c.path;
    }
}

TEST(Newfile, RefusesExistingFilesAndReportsOnStandardOutput) {
    TempDir dir;
    std::string old = dir.write("old", "keep me\n");
    std::string fresh = dir.file("fresh"), quiet = dir.file("quiet");
    std::string nowhere = dir.file("no/such/dir/file");
    // The bracketed marks go to the same stream as the messages, so the comparison below also
    // fixes which call printed what. A mark follows the message of its own call.
    auto run = test::run_captured([&] {
        std::printf("[%d]", newfile(old, 0) == nullptr);
        std::FILE* f = newfile(fresh, 0);
        std::printf("[%d]", f != nullptr);
        if (f) std::fclose(f);
        // A second argument of 1 suppresses the "creating file" line, which is why two marks stand
        // side by side in the expected text.
        f = newfile(quiet, 1);
        std::printf("[%d]", f != nullptr);
        if (f) std::fclose(f);
        std::printf("[%d]", newfile(nowhere, 0) == nullptr);
    });
    // The "creating file" line is expected for the unreachable path as well, so it announces the
    // attempt and does not confirm success; only the null result tells the caller.
    EXPECT_EQ(run.out, "error: file " + old + " already exists\n[1]creating file " + fresh + ".\n[1][1]creating file " +
                           nowhere + ".\n[1]");
    EXPECT_EQ(run.err, "");
    // The refused file must keep its contents, so it may not be opened for writing before the
    // check.
    EXPECT_EQ(test::read_file(old), "keep me\n");
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(quiet));
}

TEST(Oldfile, OpensExistingFilesAndReportsMissingOnes) {
    TempDir dir;
    std::string old = dir.write("old", "abc");
    std::string absent = dir.file("absent");
    auto run = test::run_captured([&] {
        std::printf("[%d]", oldfile(absent, 0) == nullptr);
        std::FILE* f = oldfile(old, 0);
        // Reading the first letter shows that the stream is open for reading and stands at the
        // start; '-' would mark a null result.
        std::printf("[%c]", f ? std::getc(f) : '-');
        f = oldfile(old, 1);
        std::printf("[%c]", f ? std::getc(f) : '-');
    });
    EXPECT_EQ(run.out, "error: file " + absent + " does not exist\n[1]opening file " + old + ".\n[a][a]");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace voral
