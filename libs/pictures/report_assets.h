#pragma once
// The report's page, styles and script: libs/pictures/report/, embedded when the library
// is built (cmake/embed.cmake).

#include <string_view>

namespace voral::pictures {

extern const std::string_view report_html;
extern const std::string_view report_css;
extern const std::string_view report_js;

}  // namespace voral::pictures
