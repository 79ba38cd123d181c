// The solver information writers. A file that cannot be opened or written
// is reported and the writer returns: the host process goes on.
#include <cfloat>
#include <cmath>
#include <ctime>
#include <string>

#include "kit_fields.hpp"
#include "kit_forms.hpp"
#include "kit_fortran_unit.hpp"
#include "kit_variant.hpp"
#include "kit_writers.hpp"
#include "orx_log.hpp"

using namespace selka::kit;

namespace {

// All writers share this unit. The inptprmw members leave it open, and the resltw members write to
// it without opening it and then close it.
constexpr int channel = 10;

ClockTime local_time()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

// While this is null, inptprmw_sns takes the system's local time.
InfoClock info_clock = nullptr;

void report(const char* tag, const char* what, const std::string& name)
{
    const std::string line = std::string(" (") + tag + ") E20300; " + what + " " + name;
    orx_dbg(line.c_str(), static_cast<int>(line.size()));
}

// The lines of one writer; after the first failure nothing more is written.
class Info {
public:
    // ok_ starts true so that a writer which never calls open can still write to the unit. There
    // is no closing destructor, which is what keeps the unit open between two writers.
    explicit Info(const char* tag) : tag_(tag) {}

    bool open(const std::string& name)
    {
        name_ = name;
        ok_ = unit_open(channel, name);
        if (!ok_)
            report(tag_, "cannot open", name);
        return ok_;
    }
    void line(const std::string& text)
    {
        // Clearing ok_ makes later calls skip the unit, so a failure is reported once and not for
        // every remaining line.
        if (ok_ && !unit_line(channel, text.c_str())) {
            ok_ = false;
            report(tag_, "cannot write", name_.empty() ? "fort.10" : name_);
        }
    }
    void close()
    {
        // unit_close stands first so that the unit is closed even after a failed line; ok_ then
        // only decides whether a second report is suppressed.
        if (!unit_close(channel) && ok_)
            report(tag_, "cannot write", name_.empty() ? "fort.10" : name_);
    }

private:
    const char* tag_;
    std::string name_;
    bool ok_ = true;
};

// The gap is blanks between the title and the closing stars: banner(3, "Ab", 2, 3) gives "*** Ab
// ***".
std::string banner(int lead, const char* title, int gap, int close)
{
    return std::string(static_cast<std::size_t>(lead), '*') + " " + title +
           std::string(static_cast<std::size_t>(gap), ' ') +
           std::string(static_cast<std::size_t>(close), '*');
}

std::string e13(float v) { return field_e(v, 13, 6); }

// Width and minimum digits are equal, so values are padded with zeros: an mstep of 20 appears as
// 00020.
std::string inner_line(int mstep, int mrc, int madi, int lpmw)
{
    return "mstep=" + field_i(mstep, 5, 5) + ", mrc=" + field_i(mrc, 2, 2) +
           ", madi=" + field_i(madi, 2, 2) + ", lpmw=" + field_i(lpmw, 2, 2);
}

// The signed extreme over an active box, i fastest: the first position
// holding it; NaNs after the first element are passed over.
struct Extreme {
    float value;
    // Positions count from 1; 0 remains only when the box was empty.
    int i = 0, j = 0, k = 0;
};

// Compares signed values, not magnitudes: among -5 and 2 the largest is 2. mdi and mdj describe
// the array's layout, while ni, nj and nk limit the search. An empty box returns the starting
// value, -FLT_MAX or FLT_MAX.
Extreme extreme(const float* v, int mdi, int mdj, int ni, int nj, int nk, bool largest)
{
    Extreme x{largest ? -FLT_MAX : FLT_MAX};
    bool first = true;
    for (int k = 1; k <= nk; ++k)
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i) {
                const float a = v[gidx(i, j, k, mdi, mdj)];
                // The first element is taken unconditionally, so a NaN there stays the result, as
                // every later comparison with it is false. The strict comparisons let the earliest
                // of equal values win.
                if (first || (largest ? a > x.value : a < x.value))
                    x = {a, i, j, k};
                first = false;
            }
    return x;
}

void result_head(Info& f, int gap, int close, int nstp, int lpew)
{
    f.line(banner(18, "Output Parameters", gap, close));
    f.line("nstp=" + field_i(nstp, 5) + ",  lpew=" + field_i(lpew, 5));
}

void norm_lines(Info& f, float rnorm)
{
    f.line("Final Residual Norm = " + e13(rnorm));
    // A norm of 0 gives minus infinity, which field_e can write; 0.001 gives about -3.
    const float l = static_cast<float>(std::log10(static_cast<long double>(rnorm)));
    f.line("      log_10(||r||) = " + e13(l));
}

} // namespace

namespace selka::kit {
void set_info_clock(InfoClock clock) { info_clock = clock; }
} // namespace selka::kit

extern "C" {

// The unit stays open on return, so that resltw_sst can add its results below these lines.
void inptprmw_sst(kit_ignored, kit_ignored, kit_ignored, kit_ignored, kit_ignored, kit_ignored,
                  kit_ignored, const float* REQ, const float* INI, const int* MDI,
                  const int* MDJ, const int* MDK, const int* NI, const int* NJ, const int* NK,
                  const int* MSTEP, const int* MRC, const int* MADI, const int* LPMW,
                  kit_ignored)
{
    Info f("inptprmw_sst");
    if (!f.open("rcvinfo.dat"))
        return;
    f.line(banner(19, "Inner Parameters", banner_gap, 19));
    f.line(inner_line(*MSTEP, *MRC, *MADI, *LPMW));
    f.line("");
    f.line(banner(19, "Input Parameters", banner_gap, 19));
    // The extents have no separator but their leading blanks: 64, 64, 32 appear as "  64  64  32",
    // while four-digit extents run together.
    f.line("mdi,mdj,mdk=" + field_i(*MDI, 4) + field_i(*MDJ, 4) + field_i(*MDK, 4) +
           ";  ni,nj,nk=" + field_i(*NI, 4) + field_i(*NJ, 4) + field_i(*NK, 4));
    f.line("Required Residual Norm =" + e13(*REQ));
    f.line(" Initial Residual Norm =" + e13(*INI));
    f.line("");
}

void inptprmw_sns(kit_ignored, kit_ignored, const float* REQ, const float* INI, const float* DOP,
                  const int* MD, const int* ND, const int* MS, const int* NS, kit_ignored,
                  kit_ignored, kit_ignored, const int* MSTEP, const int* MRC, const int* MADI,
                  const int* LPMW, kit_ignored, const int* LOP, const char* NAME, int L)
{
    // The clock is read once, so the file name and the date line inside the file agree.
    const ClockTime t = info_clock != nullptr ? info_clock() : local_time();
    std::string name = field_i(t.year, 4, 4) + field_i(t.month, 2, 2) + field_i(t.day, 2, 2) +
                       field_i(t.hour, 2, 2) + field_i(t.minute, 2, 2) + ".dat";
    // The century gives way to the letters: a name starting with 2031 then starts with ZQ31.
    // Seconds are not part of the name, so two calls within one minute produce the same one.
    name.replace(0, 2, "ZQ");
    Info f("inptprmw_sns");
    if (!f.open(name))
        return;
    f.line(field_i(t.year, 4, 4) + "/" + field_i(t.month, 2, 2) + "/" + field_i(t.day, 2, 2) +
           "   " + field_i(t.hour, 2, 2) + ":" + field_i(t.minute, 2, 2) + ":" +
           field_i(t.second, 2, 2));
    f.line(banner(19, "Solver Infomation", banner_gap_solver, 20));
    f.line("Matrix Format : Sparse");
    // NAME holds two texts of L characters back to back, so 2 * L characters must be readable and
    // no terminator is needed. With L = 8 the algorithm is characters 0 to 7 and the version 8 to
    // 15; a negative L counts as 0.
    const std::size_t len = static_cast<std::size_t>(L > 0 ? L : 0);
    f.line("    Algorithm : " + std::string(NAME, len));
    f.line("      Version : " + std::string(NAME + len, len));
    f.line(banner(19, "Inner Parameters", banner_gap, 20));
    f.line(inner_line(*MSTEP, *MRC, *MADI, *LPMW));
    // LOP must hold 20 values, written as two lines of ten; the second is indented to align with
    // the first.
    for (int half = 0; half < 2; ++half) {
        std::string s = half == 0 ? "lop=" : "    ";
        for (int m = 0; m < 10; ++m)
            s += field_i(LOP[10 * half + m], 3);
        f.line(s);
    }
    // DOP likewise must hold 20 values, here in four lines of five.
    for (int part = 0; part < 4; ++part) {
        std::string s = part == 0 ? "dop=" : "    ";
        for (int m = 0; m < 5; ++m)
            s += field_f(DOP[5 * part + m], 7, 4);
        f.line(s);
    }
    f.line("");
    f.line(banner(19, "Input Parameters", banner_gap, 20));
    f.line("md=" + field_i(*MD, 9, 9) + ";  nd=" + field_i(*ND, 9, 9) + ";  ms=" +
           field_i(*MS, 9, 9) + ";  ns=" + field_i(*NS, 9, 9));
    f.line("Required Residual Norm = " + e13(*REQ));
    f.line(" Initial Residual Norm = " + e13(*INI));
    f.line("");
}

// Relies on the unit left open by inptprmw_sns, and closes it after the last line.
void resltw_sns(const float* X, const float* RNORM, kit_ignored, const float* R,
                const float* CPU, const int* ND, kit_ignored, const int* NSTP, const int* LPEW)
{
    Info f("resltw_sns");
    result_head(f, banner_gap, 20, *NSTP, *LPEW);
    f.line("Consumed CPU-time = " + field_f(*CPU, 10, 3) + "(s)");
    norm_lines(f, *RNORM);
    const int nd = *ND;
    auto at = [](const Extreme& x) { return e13(x.value) + " (i=" + field_i(x.i, 9, 9) + ")"; };
    // The vector is searched as a box of nd x 1 x 1, so i is the 1-based position in it. The
    // residual maximum is the signed one, so a large negative residual does not show here.
    f.line("       Residual Max = " + at(extreme(R, nd, 1, nd, 1, 1, true)));
    f.line("          Max Value = " + at(extreme(X, nd, 1, nd, 1, 1, true)));
    f.line("      Minimun Value = " + at(extreme(X, nd, 1, nd, 1, 1, false)));
    f.close();
}

void resltw_sst(const float* X, const float* RNORM, kit_ignored, kit_ignored, kit_ignored,
                kit_ignored, kit_ignored, kit_ignored, kit_ignored, kit_ignored, const float* R,
                const int* MDI, const int* MDJ, const int* MDK, const int* NI, const int* NJ,
                const int* NK, const int* NSTP, const int* LPEW)
{
    Info f("resltw_sst");
    result_head(f, banner_gap, 19, *NSTP, *LPEW);
    norm_lines(f, *RNORM);
    auto at = [](const Extreme& x) {
        return e13(x.value) + " (i=" + field_i(x.i, 3, 3) + ", j=" + field_i(x.j, 3, 3) +
               ", k=" + field_i(x.k, 3, 3) + ")";
    };
    const int mdi = *MDI, mdj = *MDJ;
    // The residual is searched over the full array extents, the solution only over the ni x nj x
    // nk box.
    f.line("       Residual Max = " + at(extreme(R, mdi, mdj, mdi, mdj, *MDK, true)));
    f.line("          Max Value = " + at(extreme(X, mdi, mdj, *NI, *NJ, *NK, true)));
    f.line("      Minimun Value = " + at(extreme(X, mdi, mdj, *NI, *NJ, *NK, false)));
    f.close();
}

} // extern "C"
