// The state record, the library's attach and detach, and its
// initialisation. The loader runs the attach as a constructor and the detach
// as a destructor of the library.
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

#include "orx_log.hpp"
#include "orx_param.hpp"
#include "orx_trap.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"

// Holds the global state record and runs the library from load to unload. The constructor and
// destructor both go through library_main, which arms the error trap and a jump target before the
// work starts. Attaching calls ORX_Init, which resets the record, finds the library and program
// directories and reads the settings; a banner built from these fields is then logged. Detaching
// logs the call stamps and closes the log.
ORXDAT_T ORXDAT;
char ORXMESG[512];
sigjmp_buf jmpSetupRetry;
sigjmp_buf jmpErrorRecover;
bool orx_recover_set = false;
bool orx_retry_set = false;
std::uint32_t StartTick = 0;
std::int64_t LimitTick = 0;

namespace {

// An opaque 8-character identifier of the build: a hash of its constants.
void make_buildid(char* out)
{
    // FNV-1a over the three texts, run together without a separator; the 32-bit wrap is part of
    // the hash.
    std::uint32_t h = 2166136261u;
    for (const char* s : {orx_variant::module, orx_variant::version, orx_variant::builddate})
        for (; *s != '\0'; ++s)
            h = (h ^ static_cast<unsigned char>(*s)) * 16777619u;
    // Eight hexadecimal digits and the terminator take 9 bytes, so BUILDID must hold at least
    // that.
    std::snprintf(out, 9, "%08X", h);
}

void detach_steps()
{
    ORXDAT.STATE = orx_state_attach;
    orx_errf("ORX_DETACH", -1, "DATE:%6.6d  TIME:%6.6d", ORX_getidate(), ORX_getitime());
    orx_errf("", -1, "NCALL:0001 DATE:%6.6d TIME:%6.6d", ORXDAT.STAMP0[0], ORXDAT.STAMP0[1]);
    orx_errf("", -1, "NCALL:%4.4d DATE:%6.6d TIME:%6.6d", ORXDAT.NCALL1, ORXDAT.STAMP1[0],
             ORXDAT.STAMP1[1]);
    orx_log_close(true);
    ORXDAT.STATE = orx_state_idle;
}

// The attach or detach work under the filter, as the loader's entry point
// runs it.
void library_main(bool attach)
{
    ORXDAT.ERRORCODE = 0;
    ORX_ErrorTrapOn();
    orx_scope_begin();
    // Gives 0 when first called and nonzero when a fault jumps back. The 1 saves the signal mask,
    // so a signal blocked during its handler can be delivered again after the jump.
    if (sigsetjmp(jmpErrorRecover, 1) != 0) {
        orx_recover_set = false;
        // A filter result of 0 hands the fault on; after any other result it is logged and STATE
        // returns to idle.
        if (ORX_ExceptionFilter(trap_last_fault()) == 0) {
            trap_pass_on(trap_last_fault());
            return;
        }
        ORX_ErrorTrapOff();
        orx_scope_end();
        ORX_ERR_C("DllMain", -1, "Exception was detected");
        ORXDAT.STATE = orx_state_idle;
        return;
    }
    // Set only once sigsetjmp has filled the buffer, and cleared before this function returns,
    // since a jump into an ended frame is undefined.
    orx_recover_set = true;
    if (attach)
        ORX_PROCESS_ATTACH();
    else
        detach_steps();
    orx_recover_set = false;
    ORX_ErrorTrapOff();
    orx_scope_end();
}

__attribute__((constructor)) void orx_library_attach()
{
    library_main(true);
}

__attribute__((destructor)) void orx_library_detach()
{
    library_main(false);
}

} // namespace

// Drops the array pointers without freeing what they point to, and leaves ELEMSIZE alone.
void orx_clear_matrix_record()
{
    ORXDAT.ND = 0;
    ORXDAT.NS = 0;
    ORXDAT.NBDUMP = 0;
    ORXDAT.NXDUMP = 0;
    ORXDAT.NGX = 0;
    ORXDAT.NGY = 0;
    ORXDAT.NGZ = 0;
    ORXDAT.AD = nullptr;
    ORXDAT.LND = nullptr;
    ORXDAT.ALU = nullptr;
    ORXDAT.LNT = nullptr;
    ORXDAT.B = nullptr;
    ORXDAT.X = nullptr;
    ORXDAT.Nnode = 0;
    ORXDAT.LH2GS = nullptr;
    ORXDAT.LH2GE = nullptr;
    ORXDAT.ELEN = nullptr;
}

extern "C" {

void ORX_PROCESS_ATTACH()
{
    // Read before ORX_Init, which sets STATE to idle and would hide an earlier attach.
    int s = ORXDAT.STATE;
    bool reattach = s == orx_state_retry || s == orx_state_attach ||
                    s == orx_state_reattach_mark || s == orx_state_entry;
    ORXDAT.STATE = orx_state_attach;
    ORX_Init();
    // Reported only now because ORX_Init closes an open log and zeroes ERRORCODE.
    if (reattach)
        ORX_ERR_C("ORX_ATTACH", 90200, "ORX DLL was RE-ATTACH ??? ");
    orx_errf("ORX_ATTACH", -1, "MODULE:%s DATE:%6.6d  TIME:%6.6d", orx_variant::module,
             ORX_getidate(), ORX_getitime());
    orx_errf("", -1, "+++ %s  Ver.%s  SELKA suite sparse solver library", orx_variant::module,
             ORXDAT.VERSION);
    orx_errf("", -1, "+++        %s compiled at %s ", ORXDAT.BUILDID, ORXDAT.BUILDDATE);
    orx_errf("", -1, "+++        DLLHOME:%s", ORXDAT.DLLHOME);
    orx_errf("", -1, "+++        EXEFILE:%s", ORXDAT.EXEFILE);
    ORXDAT.STATE = orx_state_idle;
}

void ORX_PROCESS_DETACH()
{
    detach_steps();
}

int ORX_Init()
{
    orx_copy_cut(ORXDAT.BUILDDATE, sizeof ORXDAT.BUILDDATE, orx_variant::builddate);
    orx_copy_cut(ORXDAT.VERSION, sizeof ORXDAT.VERSION, orx_variant::version);
    make_buildid(ORXDAT.BUILDID);

    ORXDAT.NCALL0 = 0;
    ORXDAT.NCALL1 = 0;
    ORXDAT.STAMP0[0] = ORXDAT.STAMP0[1] = 0;
    ORXDAT.STAMP1[0] = ORXDAT.STAMP1[1] = 0;
    ORXDAT.LOGFILE[0] = '\0';
    ORXDAT.DUMPFILE[0] = '\0';
    ORXDAT.PARAMFILE[0] = '\0';
    if (ORXDAT.LOGSTREAM != nullptr)
        std::fclose(ORXDAT.LOGSTREAM);
    ORXDAT.LOGSTREAM = nullptr;
    ORXDAT.DEBUGLEVEL = 0;
    ORXDAT.EXCEPTIONSW = 9;
    ORXDAT.DUMPCYCLE = 0;
    ORXDAT.STATE = orx_state_idle;
    ORXDAT.ERRORCODE = 0;
    ORXDAT.DUMPKIND = orx_variant::dumpkind;
    // ICCG builds keep the previous ELEMSIZE here, even when ORX_Init runs again.
    if (orx_variant::attach_elemsize != 0)
        ORXDAT.ELEMSIZE = orx_variant::attach_elemsize;
    orx_clear_matrix_record();
    ORXDAT.MEMMAX = orx_variant::memmax_initial;
    ORXDAT.DLLHOME[0] = '\0';
    ORXDAT.EXEFILE[0] = '\0';

    // Drive and directory of the library file and of the program.
    Dl_info info{};
    // The address of a function in this library makes dladdr name the library file. The whole path
    // must be shorter than DLLHOME although only the directory is kept, else DLLHOME stays empty;
    // /opt/lib/x.so gives /opt/lib/.
    if (dladdr(reinterpret_cast<void*>(&ORX_Init), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] != '\0' && std::strlen(info.dli_fname) < sizeof ORXDAT.DLLHOME)
        getPathName(info.dli_fname, ORXDAT.DLLHOME);
    char exe[orx_path_cap] = {};
    char exedir[orx_path_cap] = {};
    // readlink adds no terminator and cuts a longer path silently, so the end is set at n. On
    // failure EXEFILE and exedir stay empty.
    ssize_t n = readlink("/proc/self/exe", exe, orx_exefile_max);
    if (n > 0) {
        exe[n] = '\0';
        orx_copy_cut(ORXDAT.EXEFILE, orx_exefile_max + 1, exe);
        getPathName(ORXDAT.EXEFILE, exedir);
    }

    // The search path of the trace-back, cut at its capacity.
    char* sp = ORXDAT.SYMPATH;
    const int cap = sizeof ORXDAT.SYMPATH;
    sp[0] = '\0';
    // Each part gets its separator in front, so the text begins with one. The casts give the list
    // a single element type, which the loop needs to compile.
    for (const char* part : {static_cast<const char*>(ORXDAT.DLLHOME),
                             static_cast<const char*>(exedir), "."}) {
        orx_append_cut(sp, cap, ";");
        orx_append_cut(sp, cap, part);
    }
    for (const char* var : {"PATH", "SYSTEMROOT"}) {
        const char* value = std::getenv(var);
        if (value != nullptr) {
            orx_append_cut(sp, cap, ";");
            orx_append_cut(sp, cap, value);
        }
    }

    // Must follow the defaults above, which would overwrite anything it stored in those fields.
    ORX_Read_Environ();

    // Cleared before ORX_Read_Param, so entries of an earlier attach do not linger.
    ORXDAT.NPARAMLIST = 0;
    for (int i = 0; i < orx_nlist; ++i) {
        ORXDAT.PARAMSLOT[i] = 0;
        ORXDAT.PARAMVALUE[i] = orx_param_of(0.0);
    }
    for (int i = 0; i < orx_nslots; ++i)
        ORXDAT.PARAMDEFAULT[i] = orx_param_of(0.0);

    ORX_Read_Param();
    return 0;
}

} // extern "C"
