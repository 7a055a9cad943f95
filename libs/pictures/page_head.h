#pragma once
// The head both reports' pages begin with (report/page_head.html): the title, the styles,
// and the heading, palette and columns every page's script reads. Each page's own file
// goes on from there.

#include <span>
#include <string>
#include <string_view>

#include "voral/report.h"

namespace voral::pictures {

// Appends the head: title as the page's title and its first line, styles one after
// another, columns_json as the columns' JSON.
void append_page_head(std::string& page, std::string_view title, std::span<const std::string_view> styles,
                      const report_heading& heading, std::string_view columns_json);

}  // namespace voral::pictures
