// The structure readers' mmCIF reader against gemmi's own reading of the same text: the
// document it keeps is what gemmi's parser gives with the other categories erased (and
// what gemmi refuses it refuses with gemmi's message), and the structure it builds is
// gemmi's make_structure of that document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>

#include "test_support.h"
#include "voral/detail/mmcif_categories.h"
#include "voral/input.h"

namespace voral {
namespace {

using detail::structure_categories;
using test::data_path;

bool kept(const std::string& tag) { return voral::detail::in_categories(tag, structure_categories); }

// A line per block, pair and loop (its tags, then its values in brackets), so that a
// difference shows as a line of gtest's diff.
std::string describe(const gemmi::cif::Document& doc) {
    std::string out;
    for (const gemmi::cif::Block& block : doc.blocks) {
        out += "data_" + block.name + "\n";
        for (const gemmi::cif::Item& item : block.items) {
            if (item.type == gemmi::cif::ItemType::Pair)
                out += std::to_string(item.line_number) + ": " + item.pair[0] + " [" + item.pair[1] + "]\n";
            if (item.type != gemmi::cif::ItemType::Loop) continue;
            out += std::to_string(item.line_number) + ": loop_";
            for (const std::string& tag : item.loop.tags) out += " " + tag;
            out += "\n";
            for (const std::string& value : item.loop.values) out += "[" + value + "]";
            out += "\n";
        }
    }
    return out;
}

// With atom_values::numbering, what a numbering reads of an atom only.
std::string describe(const gemmi::Structure& st, detail::atom_values values = detail::atom_values::all) {
    std::string out = "structure " + st.name + "\n";
    char line[320];
    for (const gemmi::Model& m : st.models) {
        out += "model " + m.name + "\n";
        for (const gemmi::Chain& c : m.chains) {
            out += "chain " + c.name + "\n";
            for (const gemmi::Residue& r : c.residues) {
                std::snprintf(line, sizeof line, "residue %s %s subchain %s entity %s label %s het %d type %d\n",
                              r.name.c_str(), r.seqid.str().c_str(), r.subchain.c_str(), r.entity_id.c_str(),
                              r.label_seq.str().c_str(), r.het_flag, static_cast<int>(r.entity_type));
                out += line;
                for (const gemmi::Atom& a : r.atoms) {
                    if (values == detail::atom_values::numbering) {
                        const bool placing = a.name == "N" || a.name == "C";
                        std::snprintf(line, sizeof line, "  atom %s alt %d charge %d %s %.17g %.17g %.17g\n",
                                      a.name.c_str(), a.altloc, a.charge, a.element.name(), placing ? a.pos.x : 0.0,
                                      placing ? a.pos.y : 0.0, placing ? a.pos.z : 0.0);
                        out += line;
                        continue;
                    }
                    std::snprintf(
                        line, sizeof line,
                        "  atom %s alt %d charge %d %s serial %d %.17g %.17g %.17g occ %.9g b %.9g calc %d tls %d\n",
                        a.name.c_str(), a.altloc, a.charge, a.element.name(), a.serial, a.pos.x, a.pos.y, a.pos.z,
                        a.occ, a.b_iso, static_cast<int>(a.calc_flag), a.tls_group_id);
                    out += line;
                }
            }
        }
    }
    for (const gemmi::Entity& e : st.entities) {
        out += "entity " + e.name + " type " + std::to_string(static_cast<int>(e.entity_type)) + " subchains";
        for (const std::string& s : e.subchains) out += " " + s;
        out += "\n";
    }
    return out;
}

// Both readings of text, or the message of each that refuses it; for a structure, also
// what a numbering reads of each (ours read for a numbering).
struct readings {
    std::string gemmi, ours;
    std::string gemmi_numbering, ours_numbering;
};

readings documents(const std::string& text) {
    readings r;
    try {
        gemmi::cif::Document doc = gemmi::cif::read_memory(text.data(), text.size(), "f");
        detail::erase_other_categories(doc, structure_categories);
        r.gemmi = describe(doc);
    } catch (const std::exception& e) {
        r.gemmi = std::string("refused: ") + e.what();
    }
    try {
        r.ours = describe(detail::as_document(detail::read_cif_categories(text, "f", structure_categories)));
    } catch (const read_error& e) {
        r.ours = std::string("refused: ") + e.what();
    }
    return r;
}

// The structures, from documents that hold the structure categories alone (the
// structure readers erase a loop that mixes in another category first).
readings structures(const std::string& text) {
    const auto keep_whole_loops = [](gemmi::cif::Block& block) {
        for (gemmi::cif::Item& item : block.items)
            if (item.type == gemmi::cif::ItemType::Loop)
                if (!std::all_of(item.loop.tags.begin(), item.loop.tags.end(), kept)) item.erase();
    };
    readings r;
    try {
        gemmi::cif::Document doc = gemmi::cif::read_memory(text.data(), text.size(), "f");
        detail::erase_other_categories(doc, structure_categories);
        keep_whole_loops(doc.blocks.at(0));
        const gemmi::Structure st = gemmi::make_structure(doc);
        r.gemmi = describe(st);
        r.gemmi_numbering = describe(st, detail::atom_values::numbering);
    } catch (const std::exception& e) {
        r.gemmi = r.gemmi_numbering = std::string("refused: ") + e.what();
    }
    for (const detail::atom_values values : {detail::atom_values::all, detail::atom_values::numbering}) {
        std::string& out = values == detail::atom_values::all ? r.ours : r.ours_numbering;
        try {
            detail::cif_categories read = detail::read_cif_categories(text, "f", structure_categories);
            keep_whole_loops(read.doc.blocks.at(0));
            out = describe(detail::structure_of_atom_sites(read, values), values);
        } catch (const std::exception& e) {
            out = std::string("refused: ") + e.what();
        }
    }
    return r;
}

// Every real mmCIF file here, structures and mkdssp's output: gemmi's document and
// structure.
TEST(StructureCif, RealFilesReadAsGemmiReadsThem) {
    for (const char* file :
         {"2n0n.dssp.cif", "numbering/1hpv.cif.gz", "numbering/1hpv.dssp.cif.gz", "numbering/1r19.cif.gz",
          "numbering/1r19.dssp.cif.gz", "numbering/1ubi_microhet_wwpdb.cif.gz", "numbering/2n0n_utf8.dssp.cif",
          "numbering/AF-P00520-F1-model_v3.cif.gz", "measures/models/A0A004.cif"}) {
        SCOPED_TRACE(file);
        std::string text = read_input(data_path(file));
        // gemmi's grammar refuses bytes above 127 outside quotes; the readers hand it
        // stand-ins, and so does this test.
        for (char& c : text)
            if (static_cast<unsigned char>(c) > 127) c = '~';
        const readings d = documents(text);
        EXPECT_EQ(d.ours, d.gemmi);
        EXPECT_EQ(d.ours.rfind("refused", 0), std::string::npos);
        const readings s = structures(text);
        EXPECT_EQ(s.ours, s.gemmi);
        EXPECT_EQ(s.ours_numbering, s.gemmi_numbering);
        EXPECT_NE(s.ours.find("  atom "), std::string::npos);
    }
}

// The tables of a reading are kept by the thread for the next one once it goes: a
// reading made while another lives (a large file's, then a small one's) has tables of
// its own, and each still gives its own structure.
TEST(StructureCif, ReadingsAliveTogetherKeepTheirOwnTables) {
    const std::string large = read_input(data_path("numbering/1r19.cif.gz"));
    const std::string small = read_input(data_path("measures/models/A0A004.cif"));
    const std::string large_alone =
        describe(detail::structure_of_atom_sites(detail::read_cif_categories(large, "f", structure_categories)));
    const std::string small_alone =
        describe(detail::structure_of_atom_sites(detail::read_cif_categories(small, "f", structure_categories)));
    const detail::cif_categories first = detail::read_cif_categories(large, "f", structure_categories);
    const detail::cif_categories second = detail::read_cif_categories(small, "f", structure_categories);
    EXPECT_EQ(describe(detail::structure_of_atom_sites(second)), small_alone);
    EXPECT_EQ(describe(detail::structure_of_atom_sites(first)), large_alone);
}

// The grammar's corners: each text is read as gemmi reads it, or refused with gemmi's
// message at gemmi's line and column.
TEST(StructureCif, GrammarAsGemmis) {
    const char* cases[] = {
        // quotes end at a quote followed by whitespace, '#' or the end
        "data_x\n_atom_site.a 'x'y'\n_atom_site.b \"q\"#c\n_atom_site.c 'z'",
        "data_x\n_a 'abc\n",
        "data_x\n_a \"abc\n",
        "data_x\n_a ''x\n",
        "data_x\n_a 'b\x80'\n",
        // text fields start with ';' at a line's start, anywhere else ';' starts a value
        "data_x\n_atom_site.a\n;te\r\nxt\r\n;\n_atom_site.b ;x\n",
        "data_x\n_a\n;abc\n",
        "data_x\n_a\n;\n;x\n",
        // tags, keywords and names ignore case; a bare data_ and global_ are blocks
        "DATA_X\nLOOP_ _ATOM_SITE.A 'q' \"r\" STOP_\n_Entity.id 1\n",
        "data_\n_atom_site.x 1\ndata_y\n",
        "global_\n_atom_site.x 1\nglobal_\n",
        "data_x \n global_ \n",
        // values that are keywords, missing values, tags without whitespace
        "data_x\n_atom_site.x data_y\n",
        "data_x\n_atom_site.x\nloop_\n",
        "data_x\n_a\n_b 1\n",
        "data_x\n_a\n",
        "data_x\n_a #c",
        "data_x\n_a 1\n\n_b",
        "data_x\n_a $x\n",
        "data_x\n_\n",
        "data_x\n_a _b\n",
        // bytes no token holds
        "data_x\n_a \x01\n",
        "data_x\n_a b\x01\n",
        "data_x\x0b",
        "data_a b\n",
        "x\n",
        "",
        "  # only a comment\n",
        // loops: whole rows, stop_, no values before a keyword or the end, a loop's
        // tags in any category, values cut short
        "data_x\nloop_\n_atom_site.id\n_atom_site.type_symbol\n1\n",
        "data_x\nloop_ _a _b 1 2 3\n",
        "data_x\nloop_\n_a\n",
        "data_x\nloop_\n_a\n_b 1\n",
        "data_x\nloop_\n_atom_site.a\nstop_x\n",
        "data_x\nloop_\n_atom_site.a\n1 2 3 stop_\n_atom_site.b 4",
        "data_x\nloop_ _a.b _atom_site.c 1 2\n",
        "data_x\nloop_ _a",
        "data_x\nloop_",
        "data_x\nloop_x",
        "data_x\nstop_\n",
        "data_x\nloop_ _a 1 b\x01\n",
        "data_x\nloop_ _a _b 1\n2 x\x01\n",
        "data_x\nloop_ _a _b\nx\x01\n",
        "data_x\nloop_ _a _b 1\n2 3 x\x01\n",
        "data_x\nloop_ _atom_site.a\n;\n;x\n",
        // save frames: read, checked and never kept
        "data_x\nsave_a\n_q 1\nloop_ _z 1\nsave_\n_atom_site.a 1\n",
        "data_x\nsave_\n",
        "data_x\nsave_a\nsave_b\n",
        "data_x\nsave_f\n_a\n_b 1\nsave_\n",
        "data_x\nsave_f\n_a 1\nsave_\nsave_F\nsave_\n",
        // names given twice, case ignored
        "data_x\n_a 1\n_A 2\n",
        "data_x\n_atom_site.a 1\nloop_ _atom_site.A 2\n",
        "data_x\n_a 1\ndata_X\n_b 1\n",
        "data_x\nloop_\n_a\n_a\n1 2\n",
        // the first of several faults is said, as gemmi says it
        "data_x\n_a\n_a 1\n_b 'q\n",
        "data_x\n_a\n_a 1\n",
        "data_x\n_a 1\n_a 2\ndata_X\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const readings d = documents(text);
        EXPECT_EQ(d.ours, d.gemmi);
    }
}

// Atoms laid out as gemmi reads them: quoted and repeated model numbers, chains and
// residues that come back, insertion codes in either case or in the number, the flags
// and numbers an atom carries, entities without _struct_asym; and the layouts left to
// make_structure itself (pairs, a tag gemmi needs missing, atoms in a second block).
TEST(StructureCif, AtomsAsMakeStructureMakesThem) {
    const std::string loop =
        "loop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n_atom_site.label_atom_id\n"
        "_atom_site.label_alt_id\n_atom_site.label_comp_id\n_atom_site.label_asym_id\n_atom_site.label_entity_id\n"
        "_atom_site.label_seq_id\n_atom_site.pdbx_PDB_ins_code\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n"
        "_atom_site.Cartn_z\n_atom_site.occupancy\n_atom_site.B_iso_or_equiv\n_atom_site.pdbx_formal_charge\n"
        "_atom_site.auth_seq_id\n_atom_site.auth_asym_id\n_atom_site.pdbx_PDB_model_num\n_atom_site.calc_flag\n"
        "_atom_site.pdbx_tls_group_id\n_atom_site.ccp4_hd_mixture\n";
    const std::string rows =
        "ATOM 1 N N . ALA A 1 1 ? 1.0 2.0 3.0 1.00 10.5 ? 1 A 1 ? ? ?\n"
        "ATOM 2 C CA A ALA A 1 1 ? 1.5(2) 2 3e0 0.5 . -1 1 A 1 c 7 ?\n"
        "ATOM 3 C CA B ALA A 1 1 ? +1.5 2 3 0.5 ? 1 1 A 1 dum 3x ?\n"
        "HETATM 4 H H . ALA A 1 1 ? 1 2 3 1 20 ? 1 A 1 d ? 0.25\n"
        "ATOM 5 N N . GLY A 1 2 a 4 5 6 1 20 ? 2 A 1 ? ? 1\n"
        "ATOM 6 N N . GLY A 1 2 A 4 5 6 1 20 ? 2 A 1 ? ? ?\n"
        "ATOM 7 N N . SER A 1 3 . 4 5 6 1 20 ? 3B A 1 ? ? ?\n"
        "ATOM 8 C CA . ALA A 1 1 ? 1 2 3 1 20 ? 1 A 1 ? ? ?\n"
        "ATOM 9 O O . HOH B 2 . ? inf nan 6 1 20 ? 101 B 1 ? ? ?\n"
        "ATOM 10 N N . ALA A 1 1 ? 1 2 3 1 20 ? 1 A '1' ? ? ?\n"
        "ATOM 11 N N . ALA A 1 1 ? 1 2 3 1 20 ? 1 A 2 ? ? ?\n"
        "ATOM 12 N N . ALA A 1 1 ? 1 2 3 1 20 ? 1 A 1 ? ? ?\n"
        "A 13 N N . ALA C 1 1 ? 1 2 3 1 20 ? 1 C 2 ? ? ?\n"
        "'ATOM' 14 N N . ALA C 1 1 ? 1 2 3 1 20 ? 1 'C' 2 ? ? ?\n";
    const std::string entities = "loop_\n_entity.id\n_entity.type\n1 polymer\n2 water\n";
    const std::string asym = "loop_\n_struct_asym.id\n_struct_asym.entity_id\nA 1\nB 2\n";
    const std::string pairs =
        "_atom_site.id 1\n_atom_site.type_symbol N\n_atom_site.label_atom_id N\n_atom_site.label_alt_id .\n"
        "_atom_site.label_comp_id ALA\n_atom_site.label_asym_id A\n_atom_site.Cartn_x 1\n_atom_site.Cartn_y 2\n"
        "_atom_site.Cartn_z 3\n_atom_site.occupancy 1\n_atom_site.B_iso_or_equiv 20\n_atom_site.auth_seq_id 5\n";
    const std::string cases[] = {
        "data_x\n" + loop + rows + entities + asym,
        "data_x\n" + entities + loop + rows,  // subchains from the residues
        "data_x\n" + loop + rows,
        "data_x\n" + pairs + entities,
        "data_x\nloop_\n_atom_site.id\n_atom_site.type_symbol\n1 C\n",  // tags gemmi needs missing: no atoms
        "data_x\n" + loop + rows + "data_y\n" + pairs,                  // atoms in a second block
        "data_x\nloop_\n_atom_site.id\n_atom_site.type_symbol\n_atom_site.label_alt_id\n_atom_site.label_asym_id\n"
        "_atom_site.Cartn_x\n_atom_site.Cartn_y\n_atom_site.Cartn_z\n_atom_site.occupancy\n_atom_site.B_iso_or_equiv\n"
        "_atom_site.auth_seq_id\n1 C . A 1 2 3 1 1 1\n",                            // no residue or atom name
        "data_x\n" + loop + "ATOM 1 N N AB ALA A 1 1 ? 1 2 3 1 1 ? 1 A 1 ? ? ?\n",  // altloc of two letters
        "data_x\n" + loop + "ATOM 1 N N . ALA A 1 1 ? 1 2 3 1 1 ? 1x A 1 ? ? ?\n",  // number that is none
        "data_x\n" + loop + "ATOM 1 N N . ALA A 1 1 b 1 2 3 1 1 ? 1C A 1 ? ? ?\n",  // two insertion codes
        "data_x\n" + loop + "ATOM 1 N N . ALA A 1 1 ? 1 2 3 1 1 x 1 A 1 ? ? ?\n",   // a charge that is no number
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const readings s = structures(text);
        EXPECT_EQ(s.ours, s.gemmi);
        EXPECT_EQ(s.ours_numbering, s.gemmi_numbering);
    }
}

}  // namespace
}  // namespace voral
