/*
 * Wraps the C library's floating-point environment calls, which act on the calling thread alone.
 * The enabling functions change the traps in place, so a caller that wants the old ones back saves
 * first and restores after.
 */
#include "fp_env.hpp"

void trap_fp_save(trap_fp_env& saved)
{
    fegetenv(&saved.env);
}

void trap_fp_restore(const trap_fp_env& saved)
{
    // Restoring the modes with traps enabled and a flag pending would fire at
    // the next operation: clear the flags of the solve first.
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(&saved.env);
}

void trap_fp_enable_solve_traps()
{
    feclearexcept(FE_ALL_EXCEPT);
    // Turns off traps an earlier mode left on, such as underflow; the next call only adds to those
    // enabled.
    fedisableexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

void trap_fp_enable_all_but_inexact()
{
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
    fedisableexcept(FE_INEXACT);
}

void trap_fp_reset()
{
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
}

unsigned trap_fp_status()
{
    // Flags stay set until cleared, so bits can combine: overflow with inexact gives 0x04 | 0x01 =
    // 0x05.
    int flags = fetestexcept(FE_ALL_EXCEPT);
    unsigned bits = 0;
    if (flags & FE_INEXACT)
        bits |= 0x01;
    if (flags & FE_UNDERFLOW)
        bits |= 0x02;
    if (flags & FE_OVERFLOW)
        bits |= 0x04;
    if (flags & FE_DIVBYZERO)
        bits |= 0x08;
    if (flags & FE_INVALID)
        bits |= 0x10;
    return bits;
}

unsigned trap_fp_status_clear()
{
    unsigned bits = trap_fp_status();
    feclearexcept(FE_ALL_EXCEPT);
    return bits;
}

int trap_fp_enabled()
{
    return fegetexcept();
}
