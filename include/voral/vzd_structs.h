#pragma once
// Records of a domain assignment: the domains of one chain as segments of positions
// (from 1) in a residue-numbering array, the pieces left over, and the thresholds of
// the process that assigns them.

#include <string>
#include <vector>

#include "voral/local.h"

namespace voral {

// Largest and smallest allowed start and end of segment 1 and of segment 2.
struct Vzd_Range_Info {
    int s1_s_max = 0;
    int s1_s_min = 0;
    int s1_e_max = 0;
    int s1_e_min = 0;
    int s2_s_max = 0;
    int s2_s_min = 0;
    int s2_e_max = 0;
    int s2_e_min = 0;
};

// One domain or piece of a domain. Position p names element p - 1 of the numbering.
struct Vzd_Domain {
    int start1 = 0;
    int end1 = 0;
    int start2 = 0;
    int end2 = 0;
    int type = 0;         // 2: the second segment (start2, end2) is used as well
    int d_assigned = -2;  // -2: a domain in its own right; else the index of its host in domains
    float value = 0.0f;   // split value with which the domain was cut out
    float glob = 0.0f;    // compactness
    Vzd_Range_Info range;
    std::string id;
    bool_t ok = FALSE;
};

// An assignment in progress. Each array's size is its count.
struct Vzd_Domain_List {
    std::vector<Vzd_Domain> domains;
    std::vector<Vzd_Domain> d_split_up;
    std::vector<Vzd_Domain> bits_left_over;
};

struct Vzd_Contact_Info {
    int res_num = 0;
    char ctype = ' ';
};

struct Vzd_Contact_List {
    std::vector<std::vector<Vzd_Contact_Info>> cl;
    std::vector<std::vector<Vzd_Contact_Info>> rcl;
    std::vector<std::vector<Vzd_Contact_Info>> bl;
    std::vector<std::vector<Vzd_Contact_Info>> rbl;
};

struct Vzd_Chain_Info {
    char cid = ' ';
    int start = 0;
    int end = 0;
};

struct Vzd_Seg_Cont {
    int s1_int = 0;
    int s2_int = 0;
    int s1_ext = 0;
    int s2_ext = 0;
    int s1_s2_cont = 0;
    int s1_sht_int = 0;
    int s2_sht_int = 0;
    int s1_sht_ext = 0;
    int s2_sht_ext = 0;
    int s1_s2_sht_cont = 0;
};

struct Vzd_Helix_Info {
    int start = 0;
    int end = 0;
    int length = 0;
    int hel_ramp = 0;
    float c_dens = 0.0f;
    float area = 0.0f;
};

// Thresholds of the assignment process.
struct Vzd_Parameters {
    int MIN_DOMAIN_SIZE = 0;
    int MIN_SEGMENT_SIZE_END = 0;
    int MIN_SEGMENT_SIZE_MID = 0;
    int MIN_DOUBLE_SPLIT = 0;
    int MIN_NO_CONTACT_CUTOFF_MID = 0;
    int MIN_NO_CONTACT_CUTOFF_END = 0;
    float E_WEIGHT = 0.0f;
    float MAX_ALLOWABLE_GLOB = 0.0f;
    float MIN_PEAK_SS_ONLY_C = 0.0f;
    float MIN_PEAK_C = 0.0f;
    float MIN_PEAK_SS_ONLY_DC = 0.0f;
    float MIN_PEAK_DC = 0.0f;
    float MIN_PEAK_SS_ONLY_MC = 0.0f;
    float MIN_PEAK_MC = 0.0f;
    float MIN_PEAK_BLO_C = 0.0f;
    float MIN_PEAK_SS_ONLY_BLO_C = 0.0f;
    float MIN_PEAK_BLO_DC = 0.0f;
    float MIN_PEAK_SS_ONLY_BLO_DC = 0.0f;
    float MIN_SS_PER = 0.0f;
    int MIN_HELIX_LENGTH = 0;
    int HELIX_RAMP = 0;
    float HELIX_REDUCE_C_DENS = 0.0f;
    int INCREMENT_DIVIDER = 0;
};

// The process-wide thresholds; the library itself never reads or writes them.
inline Vzd_Parameters params;

}  // namespace voral
