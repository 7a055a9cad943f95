#include <ctime>

#include "voral/text_util.h"

namespace voral {

// The date comes from the clock in the local time zone, as the `date` command would
// print it; no command is run and no file is written.
date_rec getdate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    date_rec d;
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return d;
    d.day = local.tm_mday;
    d.month = local.tm_mon + 1;
    d.year = local.tm_year + 1900;
    return d;
}

}  // namespace voral
