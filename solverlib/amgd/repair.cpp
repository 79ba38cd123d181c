// Repairs of the parameter slots the driver and its routines read: a slot
// that would index outside a table, divide by zero, size nothing or stop
// the iteration from ever converging is set to a working value, each with
// its warning line.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "amg_work.hpp"
#include "amgd_numeric.hpp"
#include "orx_log.hpp"

namespace {

constexpr int code_omg = 1015;
constexpr int code_ratio = 1020;
constexpr int code_slot = 1200;
constexpr int code_theta = 1300;

// " (rcamg_dns22) Wnnnnn;" and the first 40 characters of the text.
void warn(int& IERR, int code, const char* text)
{
    char line[121];
    std::snprintf(line, sizeof line, " (rcamg_dns22) W%5.5d;%.40s", code, text);
    orx_dbg(line, static_cast<int>(std::strlen(line)));
    IERR = std::max(IERR, code);
}

bool within(double v, double lo, double hi)
{
    return std::isgreaterequal(v, lo) && std::islessequal(v, hi);
}

// A whole-number slot below its least value (or not a number) takes value.
void at_least(double* param, int slot, double least, double value, int& IERR)
{
    if (std::isgreaterequal(param[slot - 1], least))
        return;
    param[slot - 1] = value;
    char text[50];
    std::snprintf(text, sizeof text, " invalid param(%d). set param(%d)=%g", slot, slot, value);
    warn(IERR, code_slot, text);
}

} // namespace

void amgd_repair_params(double* param, int& IERR)
{
    if (param[17] != 0.0 && param[17] != 1.0) {
        param[17] = 0.0;
        warn(IERR, code_slot, " invalid param(18). set param(18)=0");
    }
    if (!within(param[19], 0.1, 0.8)) {
        param[19] = 0.2;
        warn(IERR, code_ratio, " invalid param(20). set param(20)=0.2");
    }
    // The interpolation method indexes three rules.
    const int sel = amg_param_int(param, 19);
    if (sel < 0 || sel > 2 || std::isnan(param[18])) {
        param[18] = 1.0;
        warn(IERR, code_slot, " invalid param(19). set param(19)=1");
    }
    // The strength threshold holds between 0 and 1: above 1 a row's largest
    // entry would be weak itself.
    if (!within(param[27], 0.0, 1.0)) {
        param[27] = amg_param_int(param, 19) == 2 ? 1.0 : 0.8;
        char text[50];
        std::snprintf(text, sizeof text, "invalid param(28). set OMG param(28)=%6.4f", param[27]);
        warn(IERR, code_theta, text);
    }
    if (!(std::isgreater(param[29], 0.0) && std::isless(param[29], 2.0))) {
        param[29] = 1.0;
        warn(IERR, code_omg, " invalid OMG. set OMG=1.0");
    }
    at_least(param, 2, 1.0, 40.0, IERR);
    if (std::isgreater(param[1], 1.0e6)) {
        param[1] = 40.0;
        warn(IERR, code_slot, " invalid param(2). set param(2)=40");
    }
    // Sample spacing (a divisor) and ring length (0: automatic).
    at_least(param, 12, 1.0, 1.0, IERR);
    at_least(param, 10, 0.0, 0.0, IERR);
}
