// The environment variables of the library, read once at attach.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "orx_log.hpp"
#include "orx_param.hpp"
#include "orx_util.hpp"

namespace {

// A set variable with an empty value counts as unset.
const char* env(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

// "%d" of the value: a leading decimal integer, else 0 (also when it does
// not fit an int).
int leading_int(const char* v)
{
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
    // the test below.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    // "12abc" gives 12, while "abc" and "3000000000" both give 0.
    if (end == v || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return 0;
    return static_cast<int>(n);
}

// A trailing N or n turns the sign: "512N" gives -512. The letter is cut off in a local copy,
// because the conversion and checkTypeFloat need the number alone and the environment's own text
// must stay unchanged.
double memory_limit(const char* v)
{
    char text[64];
    orx_copy_cut(text, sizeof text, v);
    std::size_t n = std::strlen(text);
    double sign = 1.0;
    if (n > 0 && (text[n - 1] == 'N' || text[n - 1] == 'n')) {
        text[n - 1] = '\0';
        sign = -1.0;
    }
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || !checkTypeFloat(text))
        return 0.0;
    return sign * value;
}

} // namespace

extern "C" void ORX_Read_Environ()
{
    // An unset variable leaves the file name that ORXDAT already holds, unlike the switches below,
    // which are reset first.
    if (const char* v = env("ORX_LOG_FILE"))
        orx_copy_cut(ORXDAT.LOGFILE, sizeof ORXDAT.LOGFILE, v);
    if (const char* v = env("ORX_DUMP_FILE"))
        orx_copy_cut(ORXDAT.DUMPFILE, sizeof ORXDAT.DUMPFILE, v);
    if (const char* v = env("ORX_PARAM_FILE"))
        orx_copy_cut(ORXDAT.PARAMFILE, sizeof ORXDAT.PARAMFILE, v);
    ORXDAT.DEBUGLEVEL = 0;
    if (const char* v = env("ORX_DEBUG"))
        ORXDAT.DEBUGLEVEL = v[0] <= '9' ? v[0] - '0' : 0;
    // 1 means off but ready: ORX_ErrorTrapOn acts on 1 alone, so 9 keeps the trap off in the calls
    // that follow. ORX_TRAPOFF set to 0 leaves it at 1.
    ORXDAT.EXCEPTIONSW = 1;
    if (const char* v = env("ORX_TRAPOFF"))
        ORXDAT.EXCEPTIONSW = v[0] != '0' ? 9 : 1;
    ORXDAT.DUMPCYCLE = 0;
    if (const char* v = env("ORX_DUMP"))
        ORXDAT.DUMPCYCLE = leading_int(v);
    ORXDAT.TESTCASE = 0;
    if (const char* v = env("ORX_TESTCASE"))
        ORXDAT.TESTCASE = leading_int(v);
    if (orx_variant::multigrid) {
        // With orx_variant::orxamgd an unset ORX_MEM_MAX keeps the earlier MEMMAX; other multigrid
        // variants start again from 0.0.
        if (!orx_variant::orxamgd)
            ORXDAT.MEMMAX = 0.0;
        if (const char* v = env("ORX_MEM_MAX"))
            ORXDAT.MEMMAX = memory_limit(v);
    }

    ORX_ERR_C("Read_Env", -1, "ORX ENVIRONMENT VARIABLE");
    orx_errf("", -2, "LOG FILE       : %s", ORXDAT.LOGFILE);
    orx_errf("", -2, "EXCEPTION SW   : %d", ORXDAT.EXCEPTIONSW);
    orx_errf("", -2, "DUMP FILE      : %s", ORXDAT.DUMPFILE);
    orx_errf("", -2, "PARAMETER FILE : %s", ORXDAT.PARAMFILE);
    orx_errf("", -2, "DEBUG LEVEL    : %d", ORXDAT.DEBUGLEVEL);
    orx_errf("", -2, "DUMP CYCLE     : %d", ORXDAT.DUMPCYCLE);
    orx_errf("", -2, "TESTCASE       : %d", ORXDAT.TESTCASE);
    if (orx_variant::orxamgd)
        orx_errf("", -2, "MEMORY MAX     : %g", ORXDAT.MEMMAX);
}
