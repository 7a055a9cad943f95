#include "progress.h"

namespace voral::cli {

std::string progress_text(std::size_t done, std::size_t total, double seconds) {
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    char text[128];
    // A total of 0 is one not known (standard input): no fraction and no time left.
    const int n = total ? std::snprintf(text, sizeof text, "%zu/%zu inputs", done, total)
                        : std::snprintf(text, sizeof text, "%zu inputs", done);
    if (!total && rate > 0 && n > 0) {
        std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "  %.0f/s", rate);
    } else if (rate > 0 && n > 0) {
        const auto left = static_cast<long long>(static_cast<double>(total - done) / rate + 0.5);
        std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "  %.0f/s  %lld:%02lld left", rate,
                      left / 60, left % 60);
    }
    return text;
}

void progress_line::update(std::size_t done, std::size_t total) {
    const auto now = clock::now();
    if (drawn_ && now - last_ < std::chrono::milliseconds(200) && (done < total || !total)) return;
    last_ = now;
    drawn_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // Carriage return, the text, and erase to the end of the line left by a longer one.
    std::fprintf(out_, "\r%s\033[K", progress_text(done, total, seconds).c_str());
    std::fflush(out_);
}

void progress_line::clear() {
    if (!drawn_) return;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
    drawn_ = false;
}

}  // namespace voral::cli
