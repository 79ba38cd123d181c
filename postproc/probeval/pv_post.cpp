// rdpos1 and rdpost walk the post file with this one reader; the plan
// sizes the twelve segments of the working storage.
#include "pv_post.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "freelist.hpp"
#include "pb_line.hpp"
#include "pb_list_form.hpp"

namespace {

// The nine values of an element record.
const t_field_name element_value[9] = {{"Bx", "T"},       {"By", "T"},
                                       {"Bz", "T"},       {"value 4 (not used)"},
                                       {"centre x", "m"}, {"centre y", "m"},
                                       {"centre z", "m"}, {"volume", "m3"},
                                       {"loss value", "W/m3"}};

// The file ended where `what` was due (a copy stopped short, a full disk
// while it was written): a cut block would pass for a smaller model.
// in_line: the file ends inside the line last read (its blanks), where
// `what` was due; else after it.
[[noreturn]] void cut_short(const FreeList& fl, const std::string& what, const char* name,
                            FILE* log, bool in_line = false)
{
    pb_fail_error(log, "end of file before " + what + " in post file : " + name + ", line " +
                           std::to_string(fl.line() + (in_line ? 0 : 1)));
}

// Reads the next id of the `block`; false at its -1, which the file must
// hold.
bool next_id(FreeList& fl, const char* block, const char* name, FILE* log, int& id)
{
    const std::string what = std::string("the -1 ending the ") + block;
    if (!fl.begin_item())
        cut_short(fl, what, name, log);
    id = 0;
    const FreeList::Status st = fl.int_value(id);
    // Blanks and then the file's end: the line of an id cut at a disk
    // block, not the block's end.
    if (st == FreeList::Status::end)
        cut_short(fl, what, name, log, true);
    if (st == FreeList::Status::bad)
        pb_list_refuse(fl, name,
                       {std::string(block) == "node block" ? "node id" : "element id"}, true,
                       log);
    fl.end_item();
    return id != -1;
}

// The first nvals of the `total` values of record `id` (a `what`), on the
// line after its id: a line of fewer would take the next record's line
// for the rest (an id line written twice).
void values(FreeList& fl, int nvals, int total, const char* what, int id, const char* name,
            double* v, FILE* log)
{
    if (!fl.begin_item())
        cut_short(fl, std::string("the values of ") + what + " " + std::to_string(id), name, log);
    for (int i = 0; i < nvals; ++i) {
        if (!fl.value_on_line())
            pb_fail_error(log, std::to_string(i) + " of " + std::to_string(total) +
                                   " values on the line of " + what + " " + std::to_string(id) +
                                   " in post file : " + name + ", line " +
                                   std::to_string(fl.line()));
        if (fl.real_value(v[i]) != FreeList::Status::ok) {
            const std::string value_name = std::string("value of ") + what + " " +
                                           std::to_string(id);
            pb_list_refuse(fl, name,
                           total == 9 ? element_value[i] : t_field_name{value_name.c_str()},
                           false, log);
        }
    }
    pb_list_refuse_joined(fl, total, name, log, [&](int k) {
        if (total != 9)
            return std::string("value of ") + what + " " + std::to_string(id);
        const t_field_name& f = element_value[k];
        return std::string(f.name) + (f.unit != nullptr ? std::string(" (") + f.unit + ")" : "");
    });
    fl.end_item();
}

} // namespace

std::int64_t pv_walk_post(FILE* fp, const char* name, int nvals, FILE* log,
                          const std::function<void(const double* v)>& elem)
{
    std::rewind(fp);
    FreeList fl(fp, name);
    std::string skip;
    if (!fl.whole_line(skip))
        cut_short(fl, "the title", name, log);
    double v[9];
    int id = 0;
    while (next_id(fl, "node block", name, log, id))
        values(fl, 1, 1, "node", id, name, v, log);
    if (!fl.whole_line(skip))
        cut_short(fl, "the line ahead of the element block", name, log);
    std::int64_t n = 0;
    int last = 0;
    while (next_id(fl, "element block", name, log, id)) {
        if (n == INT32_MAX)
            pb_fail_error(log, "post data over limit in rdpos1");
        // The ids are not used, but a record written twice or out of place
        // would pass for a centre of its own and move the fit.
        if (id <= last)
            pb_fail_error(log, "element id " + std::to_string(id) + " after id " +
                                   std::to_string(last) + " in post file : " + name + ", line " +
                                   std::to_string(fl.line()));
        last = id;
        values(fl, nvals, 9, "element", id, name, v, log);
        elem(v);
        ++n;
    }
    return n;
}

PvPlan pv_memory_plan(std::int64_t maxb, std::int64_t maxe, std::int64_t ndatab,
                      std::int64_t ndatae, std::int64_t maxlen, FILE* log)
{
    // Counts below 2^31 keep every sum far inside 64 bits.
    for (int mswt = 0; mswt <= 5; ++mswt) {
        const std::int64_t nb = ndatab / (mswt + 1), ne = ndatae / (mswt + 1);
        const std::int64_t nmax = std::max(nb, ne);
        const std::int64_t words = 3 * maxb + 3 * maxb + 6 * nb + nb + nb + 3 * maxe + 3 * maxe +
                                   6 * ne + ne + ne + nmax + nmax;
        const std::int64_t last = words + 1;
        std::fprintf(log, "\n\n\n\n");
        std::fprintf(log, " === memory switch............mswt   =%10d\n", mswt);
        std::fprintf(log, " === memory required(words)...last   =%10lld\n",
                     static_cast<long long>(last));
        std::fprintf(log, " === memory assigned(words)...maxlen =%10lld\n",
                     static_cast<long long>(maxlen));
        if (last <= maxlen)
            return {mswt, last};
    }
    return {};
}
