// The Cα trace reader on hostile input: it ends in a read_error at the first line no PDB
// file has, or at the content cap, and reads a real file within the same limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_support.h"
#include "voral/ca_trace.h"

namespace voral {
namespace {

using test::data_path;
using test::gzip;
using test::read_file;
using test::TempDir;

std::string error_of(const std::string& path, const read_limits& limits) {
    try {
        read_ca_trace(path, std::nullopt, limits);
    } catch (const read_error& e) {
        return e.what();
    }
    return "";
}

TEST(CaTrace, HostileInputStops) {
    TempDir dir;
    const std::string pdb = read_file(data_path("1hpv.pdb"));
    const std::size_t first = pdb.find("\nATOM ") + 1;
    const std::string atom = pdb.substr(first, pdb.find('\n', first) + 1 - first);
    ASSERT_LE(atom.size(), 81u);
    const struct {
        std::string name, bytes;
        read_limits limits;
        std::string message;  // after "<path>"
    } cases[] = {
        {"zeros.gz", gzip(std::string(std::size_t{16} << 20, '\0'), 9), {}, ":1: line longer than 65536 bytes"},
        {"long_line", atom + atom + std::string(70000, ' ') + "\n", {}, ":3: line longer than 65536 bytes"},
        {"caller_line", atom + atom, {0, 80}, ":1: line longer than 80 bytes"},
        {"capped.gz",
         gzip(pdb),
         {pdb.size() - 1, 0},
         ": content larger than the input size cap of " + std::to_string(pdb.size() - 1) + " bytes"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, c.bytes);
        EXPECT_EQ(error_of(path, c.limits), path + c.message) << c.name;
    }
    // At the cap, and with lines at 81 bytes, the file reads.
    const std::string path = dir.write("at_cap.gz", gzip(pdb));
    EXPECT_EQ(read_ca_trace(path, std::nullopt, {pdb.size(), 81}).coords.size(),
              read_ca_trace(data_path("1hpv.pdb")).coords.size());
}

}  // namespace
}  // namespace voral
