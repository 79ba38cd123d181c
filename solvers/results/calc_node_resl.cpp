// The node result steps of the three analyses: the potential of every node
// that carries a value, as a table line and a record.
#include "calc_resl.hpp"
#include "resl_input.hpp"
#include "resl_kinds.hpp"
#include "resl_text.hpp"

namespace {

// K supplies the value type, the record types, the file names and the headings, so the three
// public steps differ only in K. The solution is read whole first; the node list then hands the
// callback each record r with its potential a.
template <class K>
void calc_node_resl(const cntl& c, FILE* fp_node, FILE* fp_sol, FILE* fp_txt, FILE* fp_nresl,
                    FILE* log)
{
    using V = typename K::V;
    t_log_in_func(log, K::node_step);
    const std::vector<V> x = t_rd_resl_solution<V>(fp_sol, false, 0, log);
    t_wr_resl_head(fp_txt, K::banner(), K::notice, t_resl_node_title,
                   K::node_header[t_resl_dim(c)]);
    t_rd_resl_node_list<typename K::node>(
        c, fp_node, K::node_file, x, log, [&](const typename K::node& r, const V& a) {
            // This leaves only the callback: the node gets neither a table line nor a record, so
            // both outputs can hold fewer nodes than the node file.
            if (r.nufai == 0)
                return;   // used by no element
            // Checked before either output receives the value.
            t_check_resl_row(&a, 1, K::nresl_file, log);
            t_wr_resl_node_line(fp_txt, r.nog, r.x, r.y, a);
            typename K::nresl rec{};
            rec.nog = r.nog;
            rec.aval = a;
            t_wr_resl_rec(fp_nresl, rec, K::nresl_file, log);
        });
    // A value-initialised record closes the file, even when no node was written.
    t_wr_resl_rec(fp_nresl, typename K::nresl{}, K::nresl_file, log);
}

} // namespace

void eas_calc_node_resl(cntl c, FILE* node, FILE* solution, FILE* resl_txt, FILE* nresl,
                        FILE* log)
{
    calc_node_resl<t_resl_harmonic>(c, node, solution, resl_txt, nresl, log);
}

void eat_calc_node_resl(cntl c, FILE* node, FILE* solution, FILE* resl_txt, FILE* nresl,
                        FILE* log)
{
    calc_node_resl<t_resl_transient>(c, node, solution, resl_txt, nresl, log);
}

void esc_calc_node_resl(cntl c, FILE* node, FILE* solution, FILE* resl_txt, FILE* nresl,
                        FILE* log)
{
    calc_node_resl<t_resl_scalar>(c, node, solution, resl_txt, nresl, log);
}
