#include "voral/domain_file.h"

#include <filesystem>
#include <string_view>

#include "voral/getdomain.h"
#include "voral/getfile.h"
#include "voral/input.h"
#include "voral/mem_stream.h"

namespace voral {

namespace {

constexpr std::string_view white = " \t\n\v\f\r";

// Calls fn(line, number) for each line of text (without its line feed) until it
// returns true; an unfinished last line counts.
template <class Fn>
void each_line(std::string_view text, Fn&& fn) {
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (fn(text.substr(0, end), ++number)) return;
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

bool comment_or_blank(std::string_view line) {
    return line.starts_with('#') || line.starts_with('%') || line.find_first_not_of(white) == std::string_view::npos;
}

std::string first_word(std::string_view text) {
    const std::size_t b = text.find_first_not_of(white);
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(b, text.find_first_of(white, b) - b));
}

// "line N: structure file F of ID not found (tried F, folder/F)": the parser names
// neither the line nor the paths, only an identifier and a lookup through an
// environment variable that users do not set.
std::string structure_not_found(std::string_view text, const std::string& messages, const std::string& folder) {
    constexpr std::string_view mark = "% file for ", tail = " not found, nor was any corrsponding file";
    const std::size_t at = messages.find(mark);
    if (at == std::string::npos) return {};
    const std::size_t end = messages.find(tail, at);
    if (end == std::string::npos) return {};
    const std::string id = messages.substr(at + mark.size(), end - at - mark.size());
    std::string out;
    each_line(text, [&](std::string_view line, std::size_t number) {
        if (comment_or_blank(line) || line.find('{') == std::string_view::npos) return false;
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos || first_word(line.substr(blank + 1)) != id) return false;
        const std::string name = first_word(line);
        std::string tried = name;
        bool opens = QAV_testfile(name);
        if (!folder.empty() && !name.empty() && name[0] != '/') {
            const std::string near = (std::filesystem::path(folder) / name).string();
            opens = opens || QAV_testfile(near);
            tried += ", " + near;
        }
        if (opens) return false;  // this line's file was found: not the one
        out = "line " + std::to_string(number) + ": structure file " + name + " of " + id + " not found (tried " +
              tried + ")";
        return true;
    });
    return out.empty() ? "structure file of " + id + " not found" : out;
}

// "line N is longer than the 1999 characters a domain line may have".
std::string line_too_long(std::size_t line) {
    return (line ? "line " + std::to_string(line) : std::string("a line")) + " is longer than the " +
           std::to_string(domain_steps::max_line_length) + " characters a domain line may have";
}

// Watches the bytes as the loader reads them: whether a line holds text (one that
// neither starts with a comment mark, '#' or '%', nor is blank), and the first line
// longer than a domain line may be, so that reasons can name it.
class text_watch {
public:
    void see(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = p[i];
            if (c == '\n') {
                state_ = start;
                ++line_;
                length_ = 0;
                continue;
            }
            if (++length_ > domain_steps::max_line_length && !long_line) long_line = line_;
            if (state_ == start && (c == '#' || c == '%')) {
                state_ = comment;
            } else if (state_ != comment) {
                state_ = maybe;
                any_text = any_text || white.find(c) == std::string_view::npos;
            }
        }
    }
    bool any_text = false;
    std::size_t long_line = 0;  // its number; 0 while there is none

private:
    enum { start, comment, maybe } state_ = start;
    std::size_t line_ = 1;
    std::size_t length_ = 0;
};

// The parser's report of a structure file not found names neither the line nor the
// paths: a second reading of the file (a small one: it loaded up to there) finds them.
// Standard input cannot be read again; its reason stays the parser's.
std::string missing_structure(const std::string& path, const std::string& messages, const std::string& folder) {
    if (messages.find("% file for ") == std::string::npos) return {};
    std::string text;
    if (path != "-") {
        try {
            text = read_input(path, read_limits{16u << 20, fenro_longest_line});
        } catch (const read_error&) {
        }
    }
    return structure_not_found(text, messages, folder);
}

}  // namespace

domain_file load_domain_file(const std::string& path, const read_limits& limits) {
    // Read a piece at a time: what a domain file could not hold (a line of a megabyte,
    // /dev/zero) ends the load instead of filling memory.
    input_stream in(path, limits);
    const std::string folder = path == "-" ? std::string() : std::filesystem::path(path).parent_path().string();
    domain_file out;
    text_watch watch;
    mem_stream said;
    out.load = parse_domain_stream(
        [&](char* buf, std::size_t n) {
            const std::size_t got = in.read(buf, n);
            out.bytes += got;
            watch.see(buf, got);
            return got;
        },
        folder, said.get(), fenro_longest_line, in.size_hint());
    out.any_text = watch.any_text;
    out.messages = said.str();
    if (!out.load.ok) {
        std::string reason = out.load.exceeded ? std::string() : one_line(out.messages);
        if (out.load.exceeded) {
            // load.what names the line and the bound
        } else if (out.messages.find("line length in domain file exceeds") != std::string::npos) {
            reason = line_too_long(watch.long_line);
        } else if (std::string missing = missing_structure(path, out.messages, folder); !missing.empty()) {
            reason = std::move(missing);
        }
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
