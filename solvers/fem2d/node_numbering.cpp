/*
 * Decides for each node whether it has its own unknown, a fixed value or another node's unknown,
 * and writes the node records. t_check_node_data only checks references, while t_set_node_struct
 * does the numbering and, for the scalar analysis, the same check on the way. Both fill one
 * t_numb_work through the readers, which mark where a node is defined, used or fixed and raise
 * top, the bound of the later passes. Fixed conditions must be read before t_number_unknowns,
 * since it tells free nodes from fixed ones by ifixc.
 */
#include "node_numbering.hpp"

#include <algorithm>
#include <cmath>

#include "assembly_records.hpp"
#include "checked_size.hpp"
#include "lazy_table.hpp"
#include "felm_list.hpp"
#include "list_read.hpp"
#include "log_lines.hpp"
#include "model/nodes_record.hpp"
#include "node_struct.hpp"
#include "props/fixc_rec.hpp"
#include "struct_io.hpp"

// The extern declarations in the header give these constants external linkage; a const object at
// namespace scope would otherwise be local to its source file.
const t_numb_kind t_numb_harmonic{t_analysis::harmonic, "as-belm-struct.tmp",
                                  "as-node-struct.tmp"};
const t_numb_kind t_numb_transient{t_analysis::transient, "at-belm-struct.tmp",
                                   "at-node-struct.tmp"};
const t_numb_kind t_numb_scalar{t_analysis::scalar, "sc-belm-struct.tmp",
                                "sc-node-struct.tmp"};

namespace {

template <class T>
void alloc_named(t_table<T>& v, const cntl& c, const char* name, FILE* log)
{
    if (!t_try_alloc(v, c.maxnog))
        t_fail(log, "      Error. Can't allocate (%s).\n", name);
}

// Only the number, the type (102: two nodes, 103: three) and the node
// numbers of a boundary element matter here; the rest is the assembly's.
template <class Belm, class V>
void rd_belms(t_numb_work<V>& w, const cntl& c, const char* file, FILE* belm, FILE* log)
{
    const t_list_spec spec{file, "nob", "maxbelm",
                           "      Error. boundary element no. over the limit.\n", c.maxbelm};
    t_rd_list(belm, spec, &Belm::nob, log, [&](const Belm& b) {
        // Zero stands for an illegal type, so one test rejects everything but 102 and 103.
        const int n = b.itype == 102 ? 2 : b.itype == 103 ? 3 : 0;
        if (n == 0)
            t_fail(log,
                   "      Error. boundary element type no. is illegal.\n"
                   "             nob = %d .\n",
                   b.nob);
        for (int j = 0; j < n; ++j) {
            const std::int32_t nog = b.nodes[j];
            // Must precede the store below, since irefbe has maxnog entries and is indexed by nog
            // - 1.
            if (nog < 1 || nog > c.maxnog)
                t_fail(log,
                       "      Error. bem-connection node no. over the limit.\n"
                       "             element no. = %d j = %d .\n",
                       b.nob, j + 1);
            w.irefbe[nog - 1] = 1;
            w.top = std::max(w.top, nog);
        }
    });
}

// The unnamed pointer is never read; its type selects the overload, complex here and double below,
// so that t_rd_fixc_nodes can make one call for both value types.
std::vector<as_fixc_node> rd_fixed_nodes(const cntl& c, const t_numb_kind&, FILE* fixc,
                                          std::complex<double>*, FILE* log)
{
    return as_rd_fixc_struct(c, fixc, log).nodes;
}

std::vector<at_fixc_node> rd_fixed_nodes(const cntl& c, const t_numb_kind& k, FILE* fixc,
                                          double*, FILE* log)
{
    // The transient and scalar analyses share the value type double, so the overload cannot tell
    // them apart and the kind decides at run time which file layout is read.
    if (k.analysis == t_analysis::scalar)
        return sc_rd_fixc_struct(c, fixc, log);
    return at_rd_fixc_struct(c, fixc, log).nodes;
}

// Maps the value type to the record written by t_wr_node_struct. The primary template is left
// undefined, so another value type fails to compile there.
template <class V>
struct node_of;
template <>
struct node_of<std::complex<double>> {
    using type = as_node;
};
template <>
struct node_of<double> {
    using type = at_node;
};

} // namespace

template <class V>
void t_alloc_check_work(t_numb_work<V>& w, const cntl& c, FILE* log)
{
    alloc_named(w.idefng, c, "idefng", log);
    alloc_named(w.ireffe, c, "ireffe", log);
    // Without boundary elements irefbe stays empty; code that indexes it must test iswbelm first.
    if (c.iswbelm == 1)
        alloc_named(w.irefbe, c, "irefbe", log);
}

template <class V>
void t_alloc_numb_work(t_numb_work<V>& w, const cntl& c, bool with_irefbe, FILE* log)
{
    alloc_named(w.ggg, c, "ggg", log);
    alloc_named(w.fai0, c, "fai0", log);
    alloc_named(w.acoef, c, "acoef", log);
    alloc_named(w.idefng, c, "idefng", log);
    alloc_named(w.nufai, c, "nufai", log);
    alloc_named(w.ireffe, c, "ireffe", log);
    if (with_irefbe)
        alloc_named(w.irefbe, c, "irefbe", log);
    alloc_named(w.ifixc, c, "ifixc", log);
    alloc_named(w.noind, c, "noind", log);
}

template <class V>
void t_rd_numb_nodes(t_numb_work<V>& w, const cntl& c, FILE* nodes, FILE* log)
{
    const t_list_spec spec{"t-nodes-struct.tmp", "nog", "maxnog",
                           "      Error. node no. over the limit.\n", c.maxnog};
    // An empty ggg marks the check pass, which needs only the defined flags and no coordinates.
    const bool store = !w.ggg.empty();
    t_rd_list(nodes, spec, &t_nodes::nog, log, [&](const t_nodes& n) {
        // The list reader has already ended the run for numbers outside 1..maxnog and stops at 0,
        // so the index is in range.
        w.idefng[n.nog - 1] = 1;
        w.top = std::max(w.top, n.nog);
        if (!store)
            return;
        // x is the radius in an axisymmetric model. The test sits after the early return, so it
        // runs only in the numbering pass.
        if (c.isw_dim == 1 && n.x < 0.0)
            t_fail(log, "      Error. radius < 0.0 for AX.  nog === %d \n", n.nog);
        w.ggg[n.nog - 1] = {n.x, n.y, 0.0};
    });
}

template <class V>
void t_rd_numb_felms(t_numb_work<V>& w, const cntl& c, FILE* felms, FILE* log)
{
    t_rd_felms_checked(c, felms, log, [&](const t_felms& e, int n) {
        for (int j = 0; j < n; ++j) {
            // The first element that uses the node, for the error of an
            // undefined one.
            if (w.ireffe[e.node[j] - 1] == 0)
                w.ireffe[e.node[j] - 1] = e.noe;
            w.top = std::max(w.top, e.node[j]);
        }
    });
}

template <class V>
void t_rd_numb_belms(t_numb_work<V>& w, const cntl& c, const t_numb_kind& k, FILE* belm,
                     FILE* log)
{
    switch (k.analysis) {
    case t_analysis::harmonic:
        rd_belms<as_belm>(w, c, k.belm_file, belm, log);
        break;
    case t_analysis::transient:
        rd_belms<at_belm>(w, c, k.belm_file, belm, log);
        break;
    case t_analysis::scalar:
        rd_belms<sc_belm>(w, c, k.belm_file, belm, log);
        break;
    }
}

template <class V>
void t_check_node_refs(const t_numb_work<V>& w, const cntl& c, FILE* log)
{
    // Runs over every number named by the inputs read so far, which is why the readers of nodes,
    // elements and boundary elements must come before it.
    for (int k = 1; k <= w.top; ++k) {
        if (w.ireffe[k - 1] != 0 && w.idefng[k - 1] == 0)
            t_fail(log,
                   "      Error. node no. %d not defined.\n"
                   "             element %d of t-felm-data.txt names it; t-node-data.txt has "
                   "no node %d.\n",
                   k, w.ireffe[k - 1], k);
        // The iswbelm test must stay first: irefbe is allocated only when it is 1.
        if (c.iswbelm == 1 && w.irefbe[k - 1] == 1 && w.ireffe[k - 1] == 0)
            t_fail(log,
                   "      Error. node no. %d is illegal.\n"
                   "             Because, the node in boundary element\n"
                   "             refered by no finite element.\n",
                   k);
    }
}

template <class V>
void t_rd_fixc_nodes(t_numb_work<V>& w, const cntl& c, const t_numb_kind& k, FILE* fixc,
                     FILE* log)
{
    // The null pointer carries nothing but the type V, for overload selection.
    for (const t_fixc_node<V>& f : rd_fixed_nodes(c, k, fixc, static_cast<V*>(nullptr), log)) {
        w.ifixc[f.nog - 1] = 1;
        w.fai0[f.nog - 1] = f.fai0;
        w.noind[f.nog - 1] = f.noi;
        w.acoef[f.nog - 1] = f.acoef;
        // The independent node counts too: the second sweep of t_number_unknowns looks up its
        // nufai, so the first sweep has to reach it.
        w.top = std::max({w.top, f.nog, f.noi});
    }
}

// Works in two sweeps, because a dependent node may name an independent node with a higher number.
// With nodes 1 to 4 all used, node 2 fixed and node 3 dependent on 4, the first sweep gives nufai
// 1, -1, -1, 2; the second gives node 3 unknown 2, and ndim is 2.
template <class V>
int t_number_unknowns(t_numb_work<V>& w, const cntl& c, FILE* log)
{
    int ndim = 0;
    for (int k = 0; k < w.top; ++k) {
        // A node used by no element keeps nufai 0, even when the fixed conditions name it.
        if (w.ireffe[k] == 0)
            continue;
        // Dependent nodes also have ifixc 1, so they get -1 here until the second sweep replaces
        // it.
        if (w.ifixc[k] == 1) {
            w.nufai[k] = -1;
            continue;
        }
        // Counts before storing, so unknowns start at 1, leaving 0 for unused nodes; exactly
        // maxndim unknowns are still accepted.
        if (++ndim > c.maxndim)
            t_fail(log, "      Error. unknown no. over the limit.\n");
        w.nufai[k] = ndim;
        // A free node has no fixed part and takes its unknown with coefficient 1.
        w.fai0[k] = V{};
        w.acoef[k] = 1.0;
    }
    // Ascending order: an independent node that is itself dependent has its
    // unknown already when its number is smaller, and still -1 otherwise.
    for (int k = 0; k < w.top; ++k) {
        const std::int32_t n = w.noind[k];
        // A fixed node without an independent node leaves here and keeps its -1.
        if (w.ireffe[k] == 0 || w.ifixc[k] == 0 || n <= 0)
            continue;
        // Compares the magnitude, so a negative coefficient such as -1 is accepted.
        if (std::fabs(w.acoef[k]) < c.eps_zero)
            t_fail(log,
                   "      Error. coefficient of unknown is zero.\n"
                   "             the dependent node no. === %d \n",
                   k + 1);
        // Catches -1 as well as the 0 of a node no element uses. If 5 depends on 3 and 3 on 1,
        // node 3 is resolved first and 5 follows; if 3 depends on 5 and 5 on 1, node 3 still finds
        // -1 and the run ends.
        if (w.nufai[n - 1] < 1)
            t_fail(log,
                   "      Error. the independent node is fixed.\n"
                   "             the dependent node no. === %d \n",
                   k + 1);
        w.nufai[k] = w.nufai[n - 1];
    }
    std::fprintf(log, "      ndim(total no. of unknown) = %d \n", ndim);
    return ndim;
}

template <class V>
void t_wr_node_struct(const t_numb_work<V>& w, const t_numb_kind& k, FILE* out, FILE* log)
{
    using Node = typename node_of<V>::type;
    // Goes one step past the last node: at i == top the record stays zeroed and serves as the end
    // record.
    for (int i = 0; i <= w.top; ++i) {
        Node rec{};
        if (i < w.top) {
            // Only undefined numbers are skipped. A defined node that no element uses is still
            // written, with nufai 0.
            if (w.idefng[i] == 0)
                continue;
            rec.nog = i + 1;
            rec.x = w.ggg[i][0];
            rec.y = w.ggg[i][1];
            rec.z = w.ggg[i][2];
            rec.nufai = w.nufai[i];
            rec.fai0 = w.fai0[i];
            rec.acoef = w.acoef[i];
        }
        if (!t_write_rec(out, rec))
            t_fail_struct_io(log, k.node_file, "w");
    }
}

// Leaves nothing behind but the log: the work arrays are local, so the numbering step reads the
// node and element files again for itself.
template <class V>
void t_check_node_data(const cntl& c, const t_numb_kind& k, const char* step, FILE* nodes,
                       FILE* felms, FILE* belm, FILE* log)
{
    t_log_in_func(log, step);
    t_numb_work<V> w;
    t_alloc_check_work(w, c, log);
    t_rd_numb_nodes(w, c, nodes, log);
    t_rd_numb_felms(w, c, felms, log);
    if (c.iswbelm == 1)
        t_rd_numb_belms(w, c, k, belm, log);
    t_check_node_refs(w, c, log);
}

template <class V>
void t_set_node_struct(const cntl& c, const t_numb_kind& k, const char* step, FILE* nodes,
                       FILE* felms, FILE* fixc, FILE* belm, FILE* out, FILE* log)
{
    t_log_in_func(log, step);
    t_numb_work<V> w;
    const bool check_here = k.analysis == t_analysis::scalar;
    // irefbe is requested under the same two conditions that lead to its use below; changing one
    // without the other would index an empty table.
    t_alloc_numb_work(w, c, check_here && c.iswbelm == 1, log);
    t_rd_numb_nodes(w, c, nodes, log);
    t_rd_numb_felms(w, c, felms, log);
    t_rd_fixc_nodes(w, c, k, fixc, log);
    if (check_here) {
        if (c.iswbelm == 1)
            t_rd_numb_belms(w, c, k, belm, log);
        // Stands before the numbering, so that no unknown is given to a node that an element names
        // but the node file lacks.
        t_check_node_refs(w, c, log);
    }
    t_number_unknowns(w, c, log);
    t_wr_node_struct(w, k, out, log);
}

// The template bodies are visible only in this source file, so each value type used elsewhere must
// be instantiated here. The last two name V explicitly because it appears in none of their
// parameters and cannot be deduced.
#define T_NUMB_INSTANTIATE(V)                                                                 \
    template void t_alloc_check_work(t_numb_work<V>&, const cntl&, FILE*);                    \
    template void t_alloc_numb_work(t_numb_work<V>&, const cntl&, bool, FILE*);               \
    template void t_rd_numb_nodes(t_numb_work<V>&, const cntl&, FILE*, FILE*);                \
    template void t_rd_numb_felms(t_numb_work<V>&, const cntl&, FILE*, FILE*);                \
    template void t_rd_numb_belms(t_numb_work<V>&, const cntl&, const t_numb_kind&, FILE*,    \
                                  FILE*);                                                     \
    template void t_check_node_refs(const t_numb_work<V>&, const cntl&, FILE*);               \
    template void t_rd_fixc_nodes(t_numb_work<V>&, const cntl&, const t_numb_kind&, FILE*,    \
                                  FILE*);                                                     \
    template int t_number_unknowns(t_numb_work<V>&, const cntl&, FILE*);                      \
    template void t_wr_node_struct(const t_numb_work<V>&, const t_numb_kind&, FILE*, FILE*); \
    template void t_check_node_data<V>(const cntl&, const t_numb_kind&, const char*, FILE*,   \
                                       FILE*, FILE*, FILE*);                                  \
    template void t_set_node_struct<V>(const cntl&, const t_numb_kind&, const char*, FILE*,   \
                                       FILE*, FILE*, FILE*, FILE*, FILE*);

T_NUMB_INSTANTIATE(std::complex<double>)
T_NUMB_INSTANTIATE(double)
