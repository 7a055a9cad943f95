#include "voral/domain_file.h"

#include <filesystem>

#include "voral/input.h"
#include "voral/mem_stream.h"

namespace voral {

domain_file load_domain_file(const std::string& path) {
    // Read a piece at a time: what a domain file could not hold (a line of a megabyte,
    // /dev/zero) ends the load instead of filling memory.
    input_stream in(path);
    const std::string folder =
        path == "-" ? std::string() : std::filesystem::path(path).parent_path().string();
    domain_file out;
    mem_stream said;
    out.load = vzs_stream_fenro([&in](char* buf, std::size_t n) { return in.read(buf, n); },
                                folder, said.get(), fenro_longest_line, in.size_hint());
    out.messages = said.str();
    if (!out.load.ok) {
        std::string reason = out.load.exceeded ? std::string() : one_line(out.messages);
        // The loader's pair alone means the parser read fewer domains than the file's
        // braces promise; a last line without a line feed is the usual cause.
        if (reason.empty() && out.load.what == "error in getdomain") {
            reason = "fewer domains read than counted by their '{'";
            if (out.load.unfinished_last_line) reason += " (a last line without a line feed is not read)";
        }
        out.error = path + ": " + (reason.empty() ? out.load.what : reason);
    }
    return out;
}

}  // namespace voral
