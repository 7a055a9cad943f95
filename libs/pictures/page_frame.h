#pragma once
// What both reports' pages begin and end with: the head (report/page_head.html: the
// title, the styles, and the heading, palette and columns every page's script reads) and
// the foot (report/page_foot.html: the script). Each page's own file stands between.

#include <span>
#include <string>
#include <string_view>

#include "voral/report.h"

namespace voral::pictures {

class page_file;

// Appends the head: title as the page's title and its first line, styles one after
// another, columns_json as the columns' JSON.
void append_page_head(std::string& page, std::string_view title, std::span<const std::string_view> styles,
                      const report_heading& heading, std::string_view columns_json);

// Appends the foot, its script the shared one and then script, and finishes the file
// (page_file::finish).
void finish_page(page_file& file, std::string_view script);

}  // namespace voral::pictures
