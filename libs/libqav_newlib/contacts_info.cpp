// Readers of per-residue summary files of the newer layout: the records, the range of a
// segment, and the positions and accessibilities of a stretch of indexes.

#include <climits>

#include "voral/dssp_sum.h"
#include "voral/residue_codes.h"

namespace voral {

namespace {

// "%d %c %d %c" from the start: index, chain, residue number, insertion code. Reading
// stops at the first field that is not there; the fields after it keep their defaults.
bool scan_residue(std::string_view line, sum_info& r) {
    std::size_t pos = 0;
    return detail::scan_int(line, pos, r.seqno) && detail::scan_char(line, pos, r.cid) && detail::scan_int(line, pos, r.n) &&
           detail::scan_char(line, pos, r.in);
}

sum_info summary_record(const std::string& line, bool& read) {
    sum_info r;
    read = scan_residue(line, r);
    std::string name = line.size() > 14 ? line.substr(14, 3) : std::string();
    name.resize(3, ' ');
    r.aa = QAV_a3to1(name);
    std::size_t pos = 50;
    if (line.size() > pos) detail::scan_int(line, pos, r.acc);
    r.colmark = line.size() > 54 ? line[54] : ' ';
    return r;
}

unsigned char written(unsigned char c) { return c == ' ' ? '_' : c; }

// The number of entries of a stretch, or 0 when first > last. A stretch wider than an
// int can count is refused with a message.
std::size_t stretch_size(int first, int last, bool& ok) {
    ok = true;
    if (first > last) return 0;
    const long long n = static_cast<long long>(last) - first + 1;
    if (n > INT_MAX) {
        std::fprintf(stderr, "error: sum file indexes %d to %d are too many to hold\n", first, last);
        ok = false;
        return 0;
    }
    return static_cast<std::size_t>(n);
}

bool in_stretch(int seqno, int first, int last) { return seqno >= first && seqno <= last; }

}  // namespace

std::vector<sum_info> QAV_sum_get_info(std::FILE* sum) {
    const std::vector<std::string> lines = detail::read_summary_lines(sum);
    std::vector<sum_info> info;
    info.reserve(lines.size());
    detail::unreadable_lines unread;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool read = false;
        info.push_back(summary_record(lines[i], read));
        if (!read) unread.add(i + 1);
    }
    unread.report("whose index, chain, residue number and insertion code cannot be read");
    return info;
}

// The whole file starts at its first record's index, as a line position starts at 1.
range QAV_sum_get_brange(std::FILE* sum, int type, brookn first, brookn last) {
    const std::vector<sum_info> info = QAV_sum_get_info(sum);
    std::vector<detail::summary_key> keys;
    keys.reserve(info.size());
    for (const sum_info& r : info) keys.push_back({brookn{r.n, r.cid, r.in}, r.seqno});
    first = brookn{first.n, written(first.cid), written(first.in)};
    last = brookn{last.n, written(last.cid), written(last.in)};
    return detail::find_summary_range(keys, type, first, last);
}

std::vector<int> QAV_sum_get_index(std::FILE* sum, int first, int last, int& count) {
    count = 0;
    bool ok = true;
    const std::size_t size = stretch_size(first, last, ok);
    if (!ok) return {};
    const std::vector<sum_info> info = QAV_sum_get_info(sum);
    if (sum == nullptr) return {};
    std::vector<int> index(size, -1);
    std::size_t repeats = 0;
    int repeated = 0;
    for (const sum_info& r : info) {
        if (!in_stretch(r.seqno, first, last)) continue;
        int& entry = index[static_cast<std::size_t>(static_cast<long long>(r.seqno) - first)];
        if (entry != -1 && repeats++ == 0) repeated = r.seqno;
        entry = count++;
    }
    if (repeats > 0)
        std::fprintf(stderr, "warning: sum file repeats %zu indexes, the first %d; the last line of each is kept\n", repeats,
                     repeated);
    return index;
}

// A stretch with first > last has no entries: an empty result.
// More records in the stretch than it has entries (an index written twice) would run past
// the array's end: the surplus is not stored, and a message says so.
std::vector<int> QAV_sum_get_acc(std::FILE* sum, int first, int last) {
    bool ok = true;
    const std::size_t size = stretch_size(first, last, ok);
    if (!ok) return {};
    const std::vector<sum_info> info = QAV_sum_get_info(sum);
    if (sum == nullptr) return {};
    std::vector<int> acc(size, 0);
    std::size_t next = 0;
    std::size_t surplus = 0;
    for (const sum_info& r : info) {
        if (!in_stretch(r.seqno, first, last)) continue;
        if (next < size) acc[next++] = r.acc;
        else ++surplus;
    }
    if (surplus > 0)
        std::fprintf(stderr, "error: sum file holds %zu more records with indexes %d to %d than there are indexes; their accessibility is not stored\n",
                     surplus, first, last);
    return acc;
}

}  // namespace voral
