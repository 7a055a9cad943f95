#pragma once
// Everything the library offers: the structure library, the domain library's
// writers, loader and analyses, the screens' tests, and the utility toolkit.

#include "voral/boundary_map.h"
#include "voral/fatal_error.h"
#include "voral/globularity.h"
#include "voral/kxutil.h"
#include "voral/qav_newlib.h"
#include "voral/qavg_getdomain.h"
#include "voral/single_domain.h"
#include "voral/small_insertion.h"
#include "voral/vzd_structs.h"
#include "voral/vze_error.h"
#include "voral/vzm_mop.h"
#include "voral/vzs_fenro_utils.h"
#include "voral/vzstr_util.h"
