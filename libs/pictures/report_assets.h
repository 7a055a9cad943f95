#pragma once
// The reports' pages, styles and scripts: libs/pictures/report/, embedded when the library
// is built (cmake/embed.cmake).

#include <string_view>

namespace voral::pictures {

// What both reports' pages begin and end with, around each page's own file.
extern const std::string_view page_head_html;
extern const std::string_view page_foot_html;
extern const std::string_view report_html;
extern const std::string_view report_css;
extern const std::string_view report_js;
// What both reports' scripts share, before each page's own in its script element.
extern const std::string_view shared_js;
extern const std::string_view measure_report_html;
extern const std::string_view measure_report_css;
extern const std::string_view measure_report_js;

}  // namespace voral::pictures
