// The process-wide state record of one solver library and the items that
// stand beside it. Each library links its own copy of the shell, so each
// has its own record.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include "shell_variant.hpp"

constexpr int orx_nslots = 40;      // slots of a parameter vector
constexpr int orx_nlist = 256;      // entries of the parameter-file list
constexpr int orx_path_cap = 512;   // capacity of the path fields
constexpr int orx_sympath_cap = 2048;
constexpr int orx_exefile_max = 255;

// A complex value as the complex builds store it: real part first.
struct orx_complex {
    double re;
    double im;
};

#if SELKA_SHELL_VARIANT == SELKA_SHELL_ZCGSOLV
using orx_param_t = orx_complex;
inline double orx_param_real(const orx_param_t& v) { return v.re; }
inline orx_param_t orx_param_of(double v) { return {v, 0.0}; }
#else
using orx_param_t = double;
inline double orx_param_real(const orx_param_t& v) { return v; }
inline orx_param_t orx_param_of(double v) { return v; }
#endif

// State word values.
constexpr int orx_state_idle = 0;
constexpr int orx_state_retry = 85;
constexpr int orx_state_attach = 90;
constexpr int orx_state_reattach_mark = 165;
constexpr int orx_state_entry = 170;

struct ORXDAT_T {
    char DLLHOME[orx_path_cap];
    char EXEFILE[orx_path_cap];
    char SYMPATH[orx_sympath_cap];
    int NCALL0;
    int NCALL1;
    int STAMP0[2];
    int STAMP1[2];
    char LOGFILE[orx_path_cap];
    FILE* LOGSTREAM;
    char DUMPFILE[orx_path_cap];
    char PARAMFILE[orx_path_cap];
    int DEBUGLEVEL;
    int EXCEPTIONSW;
    int DUMPCYCLE;
    int TESTCASE;
    char BUILDDATE[128];
    char BUILDID[9];
    char VERSION[15];
    int STATE;
    int ERRORCODE;
    int NPARAMLIST;
    int PARAMSLOT[orx_nlist];
    orx_param_t PARAMVALUE[orx_nlist];
    orx_param_t PARAMDEFAULT[orx_nslots];
    int DUMPKIND;
    int ELEMSIZE;
    int ND;
    int NS;
    int NBDUMP;
    int NXDUMP;
    int NGX;
    int NGY;
    int NGZ;
    const void* AD;
    const int* LND;
    const void* ALU;
    const int* LNT;
    const void* B;
    const void* X;
    union {
        int Nnode;  // kind 2
        int NV;     // kind 1
    };
    union {
        const int* LH2GS;
        const int* LPV;
    };
    union {
        const int* LH2GE;
        const int* LPM;
    };
    const float* ELEN;
    double MEMMAX;
};

extern ORXDAT_T ORXDAT;
// One log line is formatted here before it goes to a writer.
extern char ORXMESG[512];
extern sigjmp_buf jmpSetupRetry;
extern sigjmp_buf jmpErrorRecover;
// Set while the jump buffers hold a live frame; the trap and RETRAY jump
// only into a buffer that is set.
extern bool orx_recover_set;
extern bool orx_retry_set;
extern std::uint32_t StartTick;
extern std::int64_t LimitTick;

extern "C" {
void ORX_PROCESS_ATTACH();
void ORX_PROCESS_DETACH();
int ORX_Init();
}

// Clears the matrix fields ND to ELEN.
void orx_clear_matrix_record();

// Records the row-storage system of an entry's call for the dumps (kind 0).
template <class Args>
void orx_record_row_call(const Args& a)
{
    ORXDAT.ND = a.ND;
    ORXDAT.NS = a.NS;
    ORXDAT.NBDUMP = a.ND;
    ORXDAT.NXDUMP = 0;
    ORXDAT.AD = a.AD;
    ORXDAT.LND = a.LND;
    ORXDAT.ALU = a.ALU;
    ORXDAT.LNT = a.LNT;
    ORXDAT.B = a.B;
}
