/*
 * Copies the node results into the previous-step file through tl_copy_list, ending the run on a
 * value that is not finite.
 */
#include <cmath>

#include "at_tfunc.hpp"
#include "resl_records.hpp"
#include "tl_list_copy.hpp"

void st_set_npresl_struct(cntl c, FILE* nresl, FILE* npresl, FILE* log, const char* in_name,
                          std::vector<std::int32_t>* nodes)
{
    std::fputs("      === in func. st_set_npresl_struct ===\n", log);
    const tl_list_names n{in_name, "sc-npresl-struct.tmp", "nog", "maxnog",
                          "      Error. node no. over the limit.\n"};
    // The previous-step values enter the next step's time term.
    tl_copy_list(n, &sc_nresl::nog, c.maxnog, nresl, npresl, log, [&](sc_nresl& r) {
        if (!std::isfinite(r.aval))
            t_fail_not_finite(log, in_name, "r:aval");
        // Numbers are appended in file order without clearing the vector, so a caller wanting just
        // this list passes it empty.
        if (nodes != nullptr)
            nodes->push_back(r.nog);
    });
}
