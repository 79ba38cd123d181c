// The edge-element set-up: the node level and the first coarse edge level
// here, every further level by the set-up core, each stored as it comes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>

#include "amg.hpp"
#include "amg_aggregate.hpp"
#include "amg_setup.hpp"

namespace {

constexpr const char* setup_tag = "amgsetup_dns2";
constexpr int code_param_repaired = 1200;
constexpr int code_level_limit = 1046;

// The result is false in every case, so a failing step can record its code, print it and leave
// with one return statement.
bool fail(amg_setup& s, int code, const char* text = nullptr)
{
    s.IERR = code;
    amg_code_line(setup_tag, code, text);
    return false;
}

// Sizes the lists in the given order and stops at the first failure; lists before that one keep
// their new size.
template <class T>
bool take_all(std::initializer_list<std::pair<std::vector<T>*, std::int64_t>> lists)
{
    for (auto [v, n] : lists)
        if (!amg_take(*v, n))
            return false;
    return true;
}

// The source must hold at least n entries. It may be longer, as the work lists usually are, and
// only its first n entries are stored.
template <class T>
bool store_copy(std::vector<T>& to, const std::vector<T>& from, std::int64_t n)
{
    if (!amg_take(to, n))
        return false;
    std::copy_n(from.begin(), n, to.begin());
    return true;
}

// The work lists of the level being made: its edge matrix, its transfers
// from the finer level, and (for checks) the maps behind it.
struct level_work {
    std::vector<float> AD, ALU, PV, RV;
    std::vector<int> LND, LNT, PN, PC, RN, RC;
    int n = 0, nnz = 0, NP = 0, NR = 0;
};

// L counts from 1, hence the slot L - 1. PN is copied with nprev entries because it has one per
// row of the finer level, while the matrix lists and RN follow the size w.n of the level itself.
// The lists are copied, not moved, since w is filled again by the next step while the stored level
// is still being read.
bool store_level(amg_setup& s, int L, int nprev, const level_work& w,
                 const std::vector<int>& agg, const std::vector<int>& es,
                 const std::vector<int>& ee)
{
    amg_level& v = s.store.level[L - 1];
    v.ND = w.n;
    v.NS = w.nnz;
    v.NP = w.NP;
    v.NR = w.NR;
    bool ok = store_copy(v.AD, w.AD, w.n) && store_copy(v.RN, w.RN, w.n) &&
              store_copy(v.ALU, w.ALU, w.nnz) && store_copy(v.LNT, w.LNT, w.nnz) &&
              store_copy(v.LND, w.LND, w.n) && store_copy(v.PN, w.PN, nprev) &&
              store_copy(v.PV, w.PV, w.NP) && store_copy(v.PC, w.PC, w.NP) &&
              store_copy(v.RV, w.RV, w.NR) && store_copy(v.RC, w.RC, w.NR);
    // The aggregates and the end nodes of the edges are kept on request only; agg is stored at its
    // own length, as it counts nodes of the finer level and not edges.
    if (ok && s.keep_maps)
        ok = store_copy(v.AGG, agg, static_cast<std::int64_t>(agg.size())) &&
             store_copy(v.EDGE_S, es, w.n) && store_copy(v.EDGE_E, ee, w.n);
    return ok;
}

// param(19) picks the node interpolation; outside 0..2 no builder would
// run and the transfers would read lists nothing wrote.
void repair_param19(amg_setup& s)
{
    int sel = amg_param_int(s.param, 19);
    // Slots of param count from 1 in the messages, so param(19) is param[18]. The self-comparison
    // is true for a NaN alone, which is thus replaced by 1 even if its integer form falls within
    // 0..2.
    if (sel >= 0 && sel <= 2 && !(s.param[18] != s.param[18]))
        return;
    s.param[18] = 1.0;
    s.IERR = code_param_repaired;
    amg_code_line(setup_tag, code_param_repaired, "invalid param(19). set param(19)=1", true);
}

// Builds two systems in turn. The node graph is split, interpolated and multiplied into the coarse
// node matrix cnd, cnv, cnn, cnc; its connections are then numbered as coarse edges, and the edge
// transfers and the coarse edge matrix are formed in w. On false the contents of w must not be
// stored.
bool first_level(amg_setup& s, level_work& w, std::vector<float>& cnd, std::vector<float>& cnv,
                 std::vector<int>& cnn, std::vector<int>& cnc, std::vector<int>& cg2h,
                 std::vector<int>& cgs, std::vector<int>& cge, std::vector<int>& agg, int& NC,
                 int& NSC, int& mmsfcw)
{
    const int ND = s.ND, NS = s.NS, NDX = s.Nnode;
    const double* param = s.param;
    // The node buffers are sized from the node graph itself: a mesh has
    // more nodes than edges, or more graph entries than NS, as often as not.
    std::int64_t nsx = 0, connected = 0;
    for (int i = 0; i < NDX; ++i) {
        nsx += s.LNDX[i];
        connected += s.LNDX[i] > 0;
    }
    // The sum is held in 64 bits and tested before narrowing, because the entry counts and row
    // starts below are plain int.
    if (nsx > 2147483647)
        return fail(s, amg_err_alloc);
    const int NSX = static_cast<int>(nsx);
    std::vector<double> ndiag, nval;
    std::vector<int> ncnt, ncol, NSTR, IA, ICF, npn, nrn, IAE;
    if (!take_all<double>({{&ndiag, NDX}, {&nval, NSX}}) ||
        !take_all<int>({{&ncnt, NDX}, {&ncol, NSX}, {&NSTR, NDX}, {&IA, NDX + 1LL},
                        {&ICF, NDX}, {&npn, NDX}, {&IAE, ND + 1LL}}) ||
        !amg_take(s.store.level, s.store.MMM))
        return fail(s, amg_err_alloc);

    double p29 = param[28];
    // Without a positive param(29) the transfers get one entry per edge or per connected node,
    // whichever is more. A NaN also fails the test below and keeps this default.
    std::int64_t room = std::max<std::int64_t>(ND, connected);
    // A positive param(29) is a factor on the edge count, capped at the largest int: ND=1000 with
    // 1.5 gives room for 1500 entries.
    if (p29 > 0)
        room = static_cast<std::int64_t>(std::min(static_cast<double>(ND) * p29, 2147483647.0));
    mmsfcw = static_cast<int>(room);
    if (!take_all<float>({{&w.PV, mmsfcw}, {&w.RV, mmsfcw}}) ||
        !take_all<int>({{&w.PC, mmsfcw}, {&w.RC, mmsfcw}}))
        return fail(s, amg_err_alloc, "too large mmsfcw. change param(29)");
    amg_stat_line(0, NDX, NSX, 0);
    amg_stat_line(0, ND, NS, 0);

    for (int i = 0; i < NDX; ++i)
        ndiag[i] = s.ADX[i];
    // The splitting and the weights work on these copies, not on the caller's graph. The same copy
    // is made again before the node product, so that the product sees the entries as the caller
    // stored them.
    auto restore_graph = [&] {
        for (int k = 0; k < NSX; ++k) {
            nval[k] = s.ALUX[k];
            ncol[k] = s.LNTX[k];
        }
    };
    restore_graph();
    std::copy_n(s.LNDX, NDX, ncnt.begin());
    // Row starts count from 1: rows of 2 and 3 entries give 1, 3, 6.
    IA[0] = 1;
    for (int i = 0; i < NDX; ++i)
        IA[i + 1] = IA[i] + s.LNDX[i];

    srtandclr2_dns(ndiag.data(), nval.data(), ncnt.data(), ncol.data(), IA.data(), ICF.data(),
                   NDX, NSX, NC, NSTR.data(), param, s.IERR);
    if (s.IERR >= amg_err_fatal)
        return false;
    // Room for the node transfers: one entry per coarse node, plus NSTR for each node marked
    // negative. Three coarse nodes and two negative nodes with NSTR 2 and 1 need 6. The sum must
    // fit the lists already taken, or the weights would run past their end.
    std::int64_t cap = NC;
    for (int i = 0; i < NDX; ++i)
        if (ICF[i] < 0)
            cap += NSTR[i];
    if (cap > mmsfcw)
        return fail(s, amg_err_capacity, "too small mmsfcw. change param(29)");
    if (!amg_take(nrn, NC))
        return fail(s, amg_err_alloc);
    int npnode = static_cast<int>(cap), nrnode = 0, nf = 0;
    mkwght2_dns2(ndiag.data(), nval.data(), w.PV.data(), w.RV.data(), param, ncol.data(),
                 ncnt.data(), IA.data(), w.PC.data(), npn.data(), w.RC.data(), nrn.data(),
                 ICF.data(), NSTR.data(), NDX, NC, nf, NSX, npnode, nrnode,
                 amg_param_int(param, 19), s.IERR);
    if (s.IERR >= amg_err_fatal)
        return false;
    // Needed before the product, since nval and ncol have been through the splitting and the
    // weights.
    restore_graph();

    // The size of the coarse node matrix is not known yet, so it gets as many entries as the fine
    // edge matrix has; mkac3_sdns is told this limit through NS.
    if (!take_all<float>({{&cnd, NC}, {&cnv, NS}}) || !take_all<int>({{&cnn, NC}, {&cnc, NS}}))
        return fail(s, amg_err_alloc);
    mkac3_sdns(ndiag.data(), nval.data(), cnd.data(), cnv.data(), w.PV.data(), w.RV.data(),
               ncnt.data(), ncol.data(), IA.data(), cnn.data(), cnc.data(), npn.data(),
               nrn.data(), w.PC.data(), w.RC.data(), NDX, NC, NS, s.IERR);
    if (s.IERR >= amg_err_fatal)
        return false;
    std::int64_t nsc = 0;
    for (int k = 0; k < NC; ++k)
        nsc += cnn[k];
    NSC = static_cast<int>(nsc);
    // The unused tail is cut off once the real count is known, so that these lists carry NSC
    // entries into the next coarsening step.
    cnv.resize(NSC);
    cnc.resize(NSC);
    cnv.shrink_to_fit();
    cnc.shrink_to_fit();
    amg_stat_line(1, NC, NSC, npnode);

    // A connection between two nodes is stored once in each of their rows, so ten entries make
    // five coarse edges. This relies on a symmetric pattern.
    const int NEDGE = NSC / 2;
    std::vector<int> IAC;
    if (!take_all<int>({{&cg2h, NSC}, {&cgs, NEDGE}, {&cge, NEDGE}, {&IAC, NC + 1LL}}))
        return fail(s, amg_err_alloc);
    IAC[0] = 1;
    for (int k = 0; k < NC; ++k)
        IAC[k + 1] = IAC[k] + cnn[k];
    // Must run while w.PC still holds the node interpolation: mkwght_h2 below reuses the same
    // lists for the edge transfers. From here on ICF is read as the aggregate of a node and no
    // longer as the splitting mark.
    if (!amg_aggregate(npn.data(), w.PC.data(), s.LNDX, NDX, ICF.data(), setup_tag, s.IERR))
        return false;
    if (s.keep_maps)
        agg = ICF;
    mkghrs(cg2h.data(), cgs.data(), cge.data(), cnn.data(), cnc.data(), IAC.data(), NC, NSC,
           NEDGE, s.IERR);
    if (s.IERR >= amg_err_fatal)
        return false;
    // The shared lists were sized by param(29) and must now offer one entry per fine edge. With
    // ND=1000 and a factor of 0.5 there are 500, and the set-up ends here even if the node
    // transfers did fit.
    if (ND > mmsfcw)
        return fail(s, amg_err_capacity, "too small mmsfcw. change param(29)");
    if (!take_all<int>({{&w.PN, ND}, {&w.RN, NEDGE}}))
        return fail(s, amg_err_alloc);
    mkwght_h2(w.PV.data(), w.RV.data(), w.PN.data(), w.RN.data(), w.PC.data(), w.RC.data(),
              s.LNDX, s.LNTX, IA.data(), cnn.data(), cnc.data(), IAC.data(), ICF.data(), s.LG2H,
              s.LH2GS, s.LH2GE, cg2h.data(), cgs.data(), cge.data(), NDX, NSX, NC, NSC, ND,
              NEDGE, w.NP, w.NR, s.IERR);
    if (s.IERR >= amg_err_fatal)
        return false;
    // The fine edge matrix has its own row starts; IA belongs to the node graph and cannot serve
    // the product below.
    IAE[0] = 1;
    for (int i = 0; i < ND; ++i)
        IAE[i + 1] = IAE[i] + s.LND[i];

    // The room for the coarse edge matrix is an estimate steered by param(21), as the true count
    // comes out of the product alone.
    long long mmsw = amg_mmsw(ND, NS, param[20], false);
    if (!take_all<float>({{&w.AD, NEDGE}, {&w.ALU, mmsw}}) ||
        !take_all<int>({{&w.LND, NEDGE}, {&w.LNT, mmsw}})) {
        char line[120];
        std::snprintf(line, sizeof line, "too large mmsw. change param(21); stat=%5d", 1);
        amg_text_line(line);
        return fail(s, amg_err_alloc);
    }
    // Second product, now with the edge matrix and edge transfers. It takes the double-precision
    // fine values and writes the coarse level in single precision.
    mkac3_sdns(s.AD, s.ALU, w.AD.data(), w.ALU.data(), w.PV.data(), w.RV.data(), s.LND, s.LNT,
               IAE.data(), w.LND.data(), w.LNT.data(), w.PN.data(), w.RN.data(), w.PC.data(),
               w.RC.data(), ND, NEDGE, static_cast<int>(mmsw), s.IERR);
    if (s.IERR >= amg_err_fatal)
        return false;
    w.n = NEDGE;
    // Only the first nnz entries of ALU and LNT carry the matrix; the rest is spare room and is
    // dropped when the level is stored.
    w.nnz = std::accumulate(w.LND.begin(), w.LND.begin() + NEDGE, 0);
    return true;
}

}  // namespace

// Drives the hierarchy: a new level sits in w, is tested, stored, and then serves as the finer
// level of the next step. The node matrix travels alongside in cnd, cnv, cnn, cnc and is replaced
// at each step.
void amgsetup_dns2(amg_setup& s)
{
    repair_param19(s);
    s.store.MMM = amg_param_int(s.param, 26);
    // With no level allowed the hierarchy is left empty, and the sums are still formed so that
    // they agree with NLEV = 0.
    if (s.store.MMM < 1) {
        s.store.NLEV = 0;
        amg_store_sums(s.store);
        return;
    }
    level_work w;
    std::vector<float> cnd, cnv;
    std::vector<int> cnn, cnc, cg2h, cgs, cge, agg;
    int NC = 0, NSC = 0, mmsfcw = 0;
    if (!first_level(s, w, cnd, cnv, cnn, cnc, cg2h, cgs, cge, agg, NC, NSC, mmsfcw))
        return;
    // The edge unknowns form a single group covering rows 1 to w.n; the second value is one past
    // its last row.
    s.range[0] = 1;
    s.range[1] = w.n + 1;
    s.store.NLEV = 0;

    int nprev = s.ND;
    const int MMM = s.store.MMM;
    for (;;) {
        // An empty level, or one no smaller than the level above it, is discarded before it is
        // counted. The size test also guarantees that the loop ends, since w.n must fall each
        // time.
        if (w.nnz < 1 || w.n < 1 || w.n >= nprev)
            break;
        int L = ++s.store.NLEV;
        amg_stat_line(L, w.n, w.nnz, w.NP);
        if (!store_level(s, L, nprev, w, agg, cgs, cge)) {
            fail(s, amg_err_alloc);
            break;
        }
        // The level just stored is small enough to be the coarsest. With param(35) = 100, a level
        // of 99 rows ends the set-up and one of 100 is coarsened further.
        if (w.n < s.param[34])
            break;
        // The store has MMM slots. With MMM = 5 the loop stops after storing level 5, before a
        // sixth could be written; the levels made so far stay in place.
        if (L > MMM - 1) {
            s.IERR = code_level_limit;
            amg_code_line(setup_tag, code_level_limit, "too small mmm!!", true);
            break;
        }
        nprev = w.n;
        // The reference stays valid through the call because the vector of levels was sized once,
        // in first_level. Input comes from the store and output goes to w, so the step does not
        // overwrite what it reads.
        const amg_level& cur = s.store.level[L - 1];
        int ndc = 0, nsc = 0, np = 0, nr = 0, ndxc = 0, nsxc = 0, mmsw = 0;
        amgsetupcore_hen_sdns2(cur.AD, cur.ALU, w.AD, w.ALU, w.PV, w.RV, s.param, cnd, cnv, cnn,
                               cnc, cur.LNT, cur.LND, w.LNT, w.LND, w.PC, w.PN, w.RC, w.RN,
                               s.keep_maps ? &agg : nullptr,
                               cg2h, cgs, cge, nprev, ndc, cur.NS, nsc, np, nr, NC, ndxc, NSC,
                               nsxc, 1, s.range, mmsw, mmsfcw, s.IERR);
        w.n = ndc;
        w.nnz = nsc;
        w.NP = np;
        w.NR = nr;
        // The call has already replaced the node matrix by the coarser one, so its sizes must
        // follow before the next step reads it.
        NC = ndxc;
        NSC = nsxc;
        if (s.IERR >= amg_err_fatal)
            break;
    }
    // Reached from each way out of the loop, so the sums also cover a hierarchy that was cut
    // short.
    amg_store_sums(s.store);
}
