// Build constants of one shell build. The variant is a compile definition
// (SELKA_SHELL_VARIANT) set by selka_add_shell; the module constants may be
// overridden by definitions of their own (the test libraries do).
#pragma once

#define SELKA_SHELL_ORXAMG4ED 1
#define SELKA_SHELL_ORXAMGD 2
#define SELKA_SHELL_DCGSOLV 3
#define SELKA_SHELL_ZCGSOLV 4

#ifndef SELKA_SHELL_VARIANT
#define SELKA_SHELL_VARIANT SELKA_SHELL_ORXAMG4ED
#endif

#if SELKA_SHELL_VARIANT == SELKA_SHELL_ORXAMG4ED
#define SELKA_SHELL_DEFAULT_MODULE "ORXAMG4ED"
#define SELKA_SHELL_DEFAULT_VERSION "1.0.0.14"
#define SELKA_SHELL_DEFAULT_BUILDDATE "Oct 14 2005 10:00:19"
#define SELKA_SHELL_DEFAULT_DUMPKIND 2
#elif SELKA_SHELL_VARIANT == SELKA_SHELL_ORXAMGD
#define SELKA_SHELL_DEFAULT_MODULE "ORXAMGD"
#define SELKA_SHELL_DEFAULT_VERSION "2.0.1.35"
#define SELKA_SHELL_DEFAULT_BUILDDATE "Mar 22 2004 16:36:51"
#define SELKA_SHELL_DEFAULT_DUMPKIND 1
#elif SELKA_SHELL_VARIANT == SELKA_SHELL_DCGSOLV
#define SELKA_SHELL_DEFAULT_MODULE "DCGSOLV"
#define SELKA_SHELL_DEFAULT_VERSION "1.0.0.37"
#define SELKA_SHELL_DEFAULT_BUILDDATE "Jan 18 2004 02:42:27"
#define SELKA_SHELL_DEFAULT_DUMPKIND 20
#elif SELKA_SHELL_VARIANT == SELKA_SHELL_ZCGSOLV
#define SELKA_SHELL_DEFAULT_MODULE "ZCGSOLV"
#define SELKA_SHELL_DEFAULT_VERSION "1.0.0.37"
#define SELKA_SHELL_DEFAULT_BUILDDATE "Jan 18 2004 02:41:35"
#define SELKA_SHELL_DEFAULT_DUMPKIND 20
#else
#error "unknown SELKA_SHELL_VARIANT"
#endif

#ifndef SELKA_SHELL_MODULE
#define SELKA_SHELL_MODULE SELKA_SHELL_DEFAULT_MODULE
#endif
#ifndef SELKA_SHELL_VERSION
#define SELKA_SHELL_VERSION SELKA_SHELL_DEFAULT_VERSION
#endif
#ifndef SELKA_SHELL_BUILDDATE
#define SELKA_SHELL_BUILDDATE SELKA_SHELL_DEFAULT_BUILDDATE
#endif
#ifndef SELKA_SHELL_DUMPKIND
#define SELKA_SHELL_DUMPKIND SELKA_SHELL_DEFAULT_DUMPKIND
#endif

namespace orx_variant {

constexpr int id = SELKA_SHELL_VARIANT;
constexpr bool iccg = id == SELKA_SHELL_DCGSOLV || id == SELKA_SHELL_ZCGSOLV;
constexpr bool multigrid = !iccg;
constexpr bool complex_params = id == SELKA_SHELL_ZCGSOLV;
// orxamgd's own rules: a memory limit of 1000 MB that an unset variable
// keeps and that the environment report shows; used memory is the resident
// set (the virtual size counts address space that was never touched); text
// copies keep printable ASCII only; the float search compares magnitudes.
constexpr bool orxamgd = id == SELKA_SHELL_ORXAMGD;
constexpr double memmax_initial = orxamgd ? 1000.0 : 0.0;
// The older writers (ICCG builds and orxamgd): errors from 1000 on, and
// counted texts keep only printable ASCII.
constexpr bool older_writers = id != SELKA_SHELL_ORXAMG4ED;
constexpr int error_boundary = older_writers ? 1000 : 10000;
// Parameter-file slots below this are skipped.
constexpr int first_file_slot = iccg ? 3 : 1;
constexpr int skipped_file_slot = 2;
// Listing of a parameter vector: values per line and the column format.
constexpr int listing_per_line = iccg ? 7 : 5;
constexpr const char* listing_format = iccg ? "%2.2d:%-8lg " : "%2.2d:%-7lg ";
// Element size stored at attach; the ICCG entries set theirs per call.
constexpr int attach_elemsize = iccg ? 0 : 8;
// Dump texts.
constexpr const char* dump_info_text = iccg ? "ORX Will dump matrix data" : "ORX will dump matrix data";
constexpr const char* dump_overwrite_text = iccg ? "dump file will overwrite" : "dump file will be overwritten";

constexpr const char* module = SELKA_SHELL_MODULE;
constexpr const char* version = SELKA_SHELL_VERSION;
constexpr const char* builddate = SELKA_SHELL_BUILDDATE;
constexpr int dumpkind = SELKA_SHELL_DUMPKIND;

} // namespace orx_variant
