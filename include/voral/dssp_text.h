#pragma once
// DSSP files for the modern interfaces: what kind of file the text is, and the residue
// table as one record of columns, read in one pass over text in memory or over a file.
// Columns are cut as the classic readers of rdssp.h cut them, so the numbering equals
// get_bn's for the same file.

#include <string>
#include <string_view>
#include <vector>

#include "voral/input.h"
#include "voral/rdssp.h"

namespace voral {

enum class dssp_form {
    classic,   // a header line ("  #  RESIDUE ...") followed by the residue table
    mmcif,     // the mmCIF form mkdssp writes by default ("data_" ... "_dssp_" categories)
    no_table,  // neither: empty, binary, truncated before its header line, another format
};

dssp_form classify_dssp(std::string_view text);

// Every column of the residue table; entry i of each vector is residue line i, break
// lines included (numbering break_entry, is_break true).
struct dssp_table {
    std::vector<brookn> numbering;  // columns 6-12, as get_bn
    std::string aa;                 // column 14, as get_aa
    std::string ss;                 // column 17, as get_ss
    std::vector<int> acc;           // columns 35-38, as get_acc
    std::vector<ps> phipsi;         // as get_phipsi
    std::vector<threed> ca;         // as get_ca
    std::vector<bool> is_break;     // '!' in column 14
};

// The residue numbering / the whole table of DSSP text. name is what messages call the
// file. Throws read_error: "<name>: DSSP file in mmCIF form; write the classic form
// with `mkdssp --output-format dssp`" for mmCIF, "<name>: no DSSP residue table" for
// anything else without a header line, "<name>: DSSP residue table has no residue lines"
// for a header line with nothing after it (a file cut short). read_dssp_table also
// throws "<name>:<line>: residue line without ..." for a residue line (not a break line)
// whose hydrogen-bond, angle and coordinate columns cannot be located: the classic
// readers would read zeros there.
std::vector<brookn> read_dssp_numbering(std::string_view text, const std::string& name);
dssp_table read_dssp_table(std::string_view text, const std::string& name);

// The same from a file, gzip or plain, read a line at a time rather than whole. Also
// throws read_input's errors ("<path>: No such file or directory", broken gzip data)
// and those of limits: content past limits.max_size, and a line longer than 64 KiB
// (or than limits.max_line where that is smaller), which no DSSP file has and which
// ends the read at once ("<path>:<line>: line longer than 65536 bytes").
std::vector<brookn> read_dssp_numbering_file(const std::string& path, const read_limits& limits = {});
dssp_table read_dssp_file(const std::string& path, const read_limits& limits = {});

}  // namespace voral
