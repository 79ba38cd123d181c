/*
 * Writes the product heading as one fixed string to a stream that the caller has opened and goes
 * on using.
 */
#include "pw_banner.hpp"

void pw_wr_banner(FILE* fp)
{
    std::fputs("\n"
               " Pellam   <losscalc>  Apr.2005\n"
               "\n"
               "   Copyright (C) Pellam 2005. All rights reserved.\n"
               "   Pellam products are based on KORU-SUITE.\n"
               "   Element power losses and their totals from the field results.\n"
               "\n"
               "\n",
               fp);
}
