#include "voral/domain_file.h"

#include <filesystem>

#include "voral/input.h"
#include "voral/mem_stream.h"

namespace voral {

domain_file load_domain_file(const std::string& path) {
    const std::string text = read_input(path);
    const std::string folder =
        path == "-" ? std::string() : std::filesystem::path(path).parent_path().string();
    domain_file out;
    mem_stream said;
    out.load = vzs_parse_fenro(text, folder, said.get());
    out.messages = said.str();
    if (!out.load.ok) {
        std::string reason = one_line(out.messages);
        // The loader's pair alone means the parser read fewer domains than the file's
        // braces promise; a last line without a line feed is the usual cause.
        if (reason.empty() && out.load.what == "error in getdomain") {
            reason = "fewer domains read than counted by their '{'";
            if (!text.empty() && text.back() != '\n') reason += " (a last line without a line feed is not read)";
        }
        out.error = path + ": " + (reason.empty() ? out.load.what : reason);
    }
    return out;
}

}  // namespace voral
