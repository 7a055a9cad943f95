// Bytes as a DSSP file through the numbering reader, the column locator and some of the
// property readers. The classic readers report every odd line on standard error, as
// kesto and mirel must; fuzzing, that is gigabytes of log, so the target's standard error
// goes to /dev/null (libFuzzer's -close_fd_mask=2, which keeps libFuzzer's own output and
// the sanitizers' reports on a copy of it).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "voral/rdssp.h"

namespace {

// One scratch file per fuzzing process, removed when it ends.
struct Scratch {
    std::string path = "/tmp/voral_fuzz_dssp_" + std::to_string(getpid());
    ~Scratch() { std::remove(path.c_str()); }
};

const std::string& scratch() {
    static const Scratch s;
    return s.path;
}

std::vector<char*> arguments;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static char quiet[] = "-close_fd_mask=2";
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), quiet);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = scratch();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    using namespace voral;
    const std::vector<brookn> bn = get_bn(path);
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    for (const range& r : i_fields(whole)) (void)strbit(r.s, r.e, whole);
    int count = 0;
    (void)chain_list(path, count);
    if (!bn.empty()) (void)chain_range(path, count, static_cast<char>(bn.back().cid));
    if (get_ca(path).size() != bn.size() || get_hb(path, "ONH2").size() != bn.size() ||
        get_acc(path).size() != bn.size() || get_aa(path).size() != bn.size())
        __builtin_trap();
    if (!bn.empty()) (void)nget_phipsi(path, 1, static_cast<int>(bn.size()));
    return 0;
}
