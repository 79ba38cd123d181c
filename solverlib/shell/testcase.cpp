// Fault-injection cases: each logs its line, then the library behaves as if
// the processor had raised the named exception there. Nothing is damaged:
// the faults are raised as signals, the overflow is done in unsigned
// arithmetic and the refused allocation is never requested.
#include <cstdint>
#include <cstdio>
#include <limits>

#include "orx_log.hpp"
#include "orx_trap.hpp"
#include "orx_util.hpp"

namespace {

// Keeps the compiler from folding the division and the overflow.
volatile float zero_f = 0.0f;
volatile float one_f = 1.0f;
volatile std::uint32_t big_u = 0x7FFFFFFFu;

} // namespace

extern "C" {

void testcase_c(int number)
{
    switch (number) {
    case 20201:
        ORX_ERR_C("TESTCASE-C", -1, "CASE-20201 Stack over flow");
        trap_simulate(trap_kind::stack_overflow);
        break;
    case 90101: {
        ORX_ERR_C("TESTCASE-C", -1, "CASE-90101 Zero Devide");
        float q = one_f / zero_f;
        std::printf("%f\n", static_cast<double>(q));
        break;
    }
    case 90102:
        ORX_ERR_C("TESTCASE-C", -1, "CASE-90102 Access valiation");
        trap_simulate(trap_kind::access_violation);
        break;
    case 90104: {
        ORX_ERR_C("TESTCASE-C", -1, "CASE-90104-1 Integer Overflow");
        std::uint32_t v = big_u;
        big_u = v + v;  // wraps, as the signed overflow it stands for
        big_u = 0x7FFFFFFFu;
        break;
    }
    default:
        break;
    }
}

void testcase_ftn(const int* number)
{
    switch (*number) {
    case 101:
        ORX_ERR_C("TESTCASE", -1, "CASE-101 Domain error");
        std::printf("%f\n", std::numeric_limits<double>::quiet_NaN());
        break;
    case 20200:
        ORX_ERR_C("TESTCASE", -1, "CASE-20200 Memory allocation error");
        // A request for 100 by 99,999,999 four-byte integers is refused.
        ORX_ERR_C("", 0, "ALLOC_ERR = 1");
        break;
    case 90100:
        ORX_ERR_C("TESTCASE", -1, "CASE-90100 RETRAY");
        RETRAY();
        break;
    case 90101:
        ORX_ERR_C("TESTCASE", -1, "CASE-90101 Zero devide");
        break;
    case 90103:
        ORX_ERR_C("TESTCASE", -1, "CASE-90103 Array bouns check");
        break;
    case 90104:
        ORX_ERR_C("TESTCASE", -1, "CASE-90104-1 Integer Overflow");
        break;
    default:
        break;
    }
}

void TESTCASE_FTN(const int* number)
{
    testcase_ftn(number);
}

} // extern "C"
