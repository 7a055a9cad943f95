/*
 * Fills the shared head and foot templates around a page's own body. A writer appends the head to
 * its buffer first, then its body, and calls finish_page last, since that closes the file. Each
 * template's slots are checked before it is cut.
 */
#include "page_frame.h"

#include "page_file.h"
#include "report_assets.h"
#include "report_data.h"

namespace voral::pictures {

namespace {

// The head's places for what the writer puts in, in the order they come.
constexpr std::string_view head_slots[] = {"@TITLE@", "@CSS@", "@NAME@", "@HEADING@", "@PALETTE@", "@COLUMNS@"};

constexpr std::string_view foot_slots[] = {"@JS@"};

std::string_view head_piece(std::size_t k) { return page_piece(page_head_html, head_slots, k); }

}  // namespace

// Six slots cut the template into seven pieces, 0 to 6, and the value for slot k goes between
// pieces k and k + 1. The appends must therefore follow the order of head_slots.
void append_page_head(std::string& page, std::string_view title, std::span<const std::string_view> styles,
                      const report_heading& heading, std::string_view columns_json) {
    check_page_slots(page_head_html, head_slots);
    page.append(head_piece(0));
    page.append(title);
    page.append(head_piece(1));
    for (const std::string_view style : styles) page.append(style);
    page.append(head_piece(2));
    page.append(title);
    page.append(head_piece(3));
    append_heading_json(page, heading.inputs, heading.options, heading.date);
    page.append(head_piece(4));
    append_palette_json(page);
    page.append(head_piece(5));
    page.append(columns_json);
    page.append(head_piece(6));
}

// The shared script precedes the page's own, so what it defines is already set up when the page's
// script runs.
void finish_page(page_file& file, std::string_view script) {
    check_page_slots(page_foot_html, foot_slots);
    std::string& page = file.buffer();
    page.append(page_piece(page_foot_html, foot_slots, 0));
    page.append(shared_js);
    page.append(script);
    page.append(page_piece(page_foot_html, foot_slots, 1));
    file.finish();
}

}  // namespace voral::pictures
