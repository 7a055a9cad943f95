// Domain assignments written as domain lines, and the commentary printed while an
// assignment is made.
#include <cstdio>

#include "fenro_text.h"
#include "voral/vze_error.h"
#include "voral/vzs_fenro_utils.h"
#include "voral/vzstr_util.h"

namespace voral {

namespace {

// Every string writer reports its faults under this one name.
constexpr const char* where = "vzs_write_domain_string";

// Appends to s, so the callers can chain it to put several domains on one line. Only type 2 adds
// the second segment; any other type writes start1 to end1 alone.
std::string with_segments(std::string s, const Vzd_Domain& d, std::span<const brookn> bn) {
    s = vzstr_cat_safe(std::move(s), fenro_text::segment(bn, d.start1, d.end1, where));
    if (d.type == 2)
        s = vzstr_cat_safe(std::move(s), fenro_text::segment(bn, d.start2, d.end2, where));
    return s;
}

// Ends a line begun with fenro_text::head. vzs_write_domain_defn skips both head and ending, so
// its result is a bare run of segments.
std::string closed(std::string s) { return vzstr_cat_safe(std::move(s), "}\n"); }

// Uses fputs rather than printf, so a percent sign in the domain's text is printed as it stands.
void print_line(const Vzd_Domain& d, std::span<const brookn> bn) {
    std::fputs(vzs_write_domain_string(d, bn).c_str(), stdout);
}

}  // namespace

std::string vzs_write_domain_defn(const Vzd_Domain& d, std::span<const brookn> bn) {
    return with_segments(std::string(), d, bn);
}

std::string vzs_write_domain_string(const Vzd_Domain& d, std::span<const brookn> bn) {
    return closed(with_segments(fenro_text::head(d.id, where), d, bn));
}

// Writes one line for the domain at index: its own segments, then those of the entries whose
// d_assigned equals index, first from domains and then from bits_left_over, each in list order.
// d_assigned is compared with a position in dl.domains, so reordering that list changes what is
// gathered.
std::string vzs_write_domain_defn_with_all(const Vzd_Domain_List& dl, int index,
                                           std::span<const brookn> bn) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<std::size_t>(index) >= dl.domains.size())
        vze_error_fatal(where, "domain index outside the domain list");
    const Vzd_Domain& host = dl.domains[static_cast<std::size_t>(index)];
    std::string s = with_segments(fenro_text::head(host.id, where), host, bn);
    for (const Vzd_Domain& d : dl.domains)
        if (d.d_assigned == index) s = with_segments(std::move(s), d, bn);
    for (const Vzd_Domain& d : dl.bits_left_over)
        if (d.d_assigned == index) s = with_segments(std::move(s), d, bn);
    return closed(std::move(s));
}

// Joins the bit to the domain without looking at d_assigned, so the line can be written before the
// assignment is recorded.
std::string vzs_write_domain_string_with_bit(const Vzd_Domain& d, const Vzd_Domain& bit,
                                             std::span<const brookn> bn) {
    std::string s = with_segments(fenro_text::head(d.id, where), d, bn);
    return closed(with_segments(std::move(s), bit, bn));
}

// Prints the domain's line followed by remarks that start with '#'. A domain whose ok is false is
// passed over in silence, except for type 3, which has a wording for that case.
void vzd_d_comments(int type, const Vzd_Domain& d, std::span<const brookn> bn) {
    if (!d.ok && type != 3) return;
    const char* id = d.id.c_str();
    std::printf("\n");
    print_line(d, bn);
    switch (type) {
        case 1:
            std::printf("# %s This part is larger than MIN_NO_CONTACT_CUTOFF,\n# %s but smaller than MIN_DOMAIN_SIZE\n", id, id);
            std::printf("# %s It will be considered as a \"bit left over\"\n", id);
            break;
        case 2:
            std::printf("# %s This domain is too small to be subdivided further\n", id);
            break;
        case 3:
            if (d.ok)
                std::printf("# %s Split value too small to allow futher splitting\n", id);
            else
                std::printf("# %s No suitable sub-domains were found\n", id);
            break;
        case 4:
            std::printf("# %s This is the domain that would have been extracted\n", id);
            std::printf("# %s had the previous domain been split\n", id);
            std::printf("# %s with split value of %f\n", id, static_cast<double>(d.value));
            break;
        case 5:
            std::printf("# %s The above domain has been extracted\n# %s with split value %f\n", id,
                        id, static_cast<double>(d.value));
            break;
        case 6:
            std::printf("# %s Domain currently being analysed\n", id);
            break;
        default:
            // The domain's line is already printed by now; an unknown type loses only its remark.
            vze_error_warn("Unrecognised comment type");
            break;
    }
    // Pushes the remark out at once, so it is not held back in the buffer when stdout is a file or
    // a pipe.
    std::fflush(stdout);
}

// Prints three parts in a fixed order, because the remark ends with "assigned to domain" and the
// line of d completes it.
void vzs_bit_comments(const Vzd_Domain& bit, const Vzd_Domain& d, std::span<const brookn> bn) {
    std::printf("\n");
    print_line(bit, bn);
    std::printf("# %s This \"bit left over\" has been assigned to domain\n", bit.id.c_str());
    print_line(d, bn);
    std::fflush(stdout);
}

// Unlike vzd_d_comments, it prints whatever d.ok says. Only type 1 starts with an empty line, so
// the other types run on directly beneath the output before them.
void vzs_glob_comments(int type, const Vzd_Domain& d, std::span<const brookn> bn) {
    const char* id = d.id.c_str();
    if (type == 1) std::printf("\n");
    print_line(d, bn);
    switch (type) {
        case 1:
            std::printf("# %s Analysing compactness of sub-domains of above domain\n", id);
            break;
        case 2:
            std::printf("# %s Compactness of domain %f\n", id, static_cast<double>(d.glob));
            break;
        case 3:
            std::printf("# %s Average compactness > MAX_ALLOWABLE_GLOB\n", id);
            std::printf("# %s Reverting to parent domain above\n", id);
            break;
        case 4:
            std::printf("# %s One of the sub-domains has compactness > MAX_ALLOWABLE_GLOB\n", id);
            std::printf("# %s Reverting to parent domain above\n", id);
            break;
        case 5:
            std::printf("# %s Average compactness > MAX_ALLOWABLE_GLOB\n", id);
            break;
        case 6:
            std::printf("# Combined with domain %s\n", id);
            break;
        default:
            vze_error_warn("Unrecognised comment type");
            break;
    }
    std::fflush(stdout);
}

}  // namespace voral
