// The two kinds of input: domain description files and CathDomall chains.

#include <filesystem>
#include <new>

#include "mem_stream.h"
#include "screen_one.h"
#include "voral/fatal_error.h"
#include "voral/input.h"

namespace voral::batch {

domain_file load_domain_file(const std::string& path) {
    // Read a piece at a time: what a domain file could not hold (a line of a megabyte,
    // /dev/zero) ends the load instead of filling memory.
    input_stream in(path);
    // Structure files are named relative to the domain file, wherever voral runs.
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

screen_row screen_path(const std::string& path, const numbering_lookup& lookup,
                       const screen_options& options) {
    try {
        domain_file file = load_domain_file(path);
        if (!file.load.ok) return error_row(path, "", file.error, options);
        screen_row row = screen_domains(path, std::move(file.load.domains), lookup, options);
        // The parser's remarks on a file it loaded (two domains with one identifier).
        const std::string messages = one_line(file.messages);
        if (!messages.empty() && !row.error())
            row.reason += (row.reason.empty() ? "" : "; ") + messages;
        return row;
    } catch (const read_error& e) {
        return error_row(path, "", e.what(), options);
    } catch (const fatal_error& e) {
        return error_row(path, "", path + ": " + e.what(), options);
    } catch (const std::bad_alloc&) {
        return error_row(path, "", path + ": out of memory", options);
    }
}

screen_row screen_chain(cath_chain chain, const numbering_lookup& lookup,
                        const screen_options& options) {
    if (!chain.error.empty())
        return error_row(chain.name, chain.name.substr(0, 4), chain.error, options);
    try {
        return screen_domains(chain.name, std::move(chain.domains), lookup, options);
    } catch (const std::bad_alloc&) {
        return error_row(chain.name, chain.name.substr(0, 4), "out of memory", options);
    }
}

}  // namespace voral::batch
