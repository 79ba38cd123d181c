/*
 * Growing and looking up are separate, so a search for an unused number never enlarges the tables.
 */
#include "coil_tables.hpp"

#include <new>

#include "log_lines.hpp"

coil_elem& coil_grow(coil_tables& t, int noe, FILE* log)
{
    const auto n = static_cast<std::size_t>(noe);
    if (n > t.elem.size()) {
        try {
            // Growth may move the entries: references and pointers from earlier calls are then
            // invalid.
            t.elem.resize(n);
        } catch (const std::bad_alloc&) {
            t_fail(log, "      Error. Can't allocate the element tables. noe = %d \n", noe);
        }
    }
    return t.elem[n - 1];
}

coil_elem* coil_find(coil_tables& t, int noe)
{
    if (noe < 1 || static_cast<std::size_t>(noe) > t.elem.size())
        return nullptr;
    return &t.elem[static_cast<std::size_t>(noe) - 1];
}
