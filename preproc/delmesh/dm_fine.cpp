// Interior node generation: the worst-shaped element first, its longest
// edge split at the midpoint, the new node moved to the weighted centroid
// of its elements where it is not on a region border.
#include "dm_mesh.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Single-precision pi and pi/3, as the shape measure has always used.
constexpr double pi_f = 3.1415927410125732;
constexpr double pi3_f = 1.0471975803375244;

// The selection sort of the queue (largest first, the first one met on a
// tie exchanged into place) done with a max tree over positions, so it
// gives the same order in n log n.
void selection_sort(std::vector<int>& q, const std::vector<double>& meas)
{
    std::size_t n = q.size();
    if (n < 2)
        return;
    std::size_t size = 1;
    while (size < n)
        size *= 2;
    std::vector<long> tree(2 * size, -1);  // position of the best leaf, -1 none
    auto better = [&](long a, long b) {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        double ma = meas[q[a]], mb = meas[q[b]];
        if (mb > ma)
            return b;
        return a;  // a lies left of b: the first one met wins a tie
    };
    auto update = [&](std::size_t pos, bool alive) {
        std::size_t k = size + pos;
        tree[k] = alive ? static_cast<long>(pos) : -1;
        for (k /= 2; k >= 1; k /= 2)
            tree[k] = better(tree[2 * k], tree[2 * k + 1]);
    };
    for (std::size_t i = 0; i < n; ++i)
        tree[size + i] = static_cast<long>(i);
    for (std::size_t k = size - 1; k >= 1; --k)
        tree[k] = better(tree[2 * k], tree[2 * k + 1]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        auto best = static_cast<std::size_t>(tree[1]);
        std::swap(q[i], q[best]);
        update(best, true);
        update(i, false);
    }
}

// The queue of elements by decreasing measure. An insertion goes after
// every entry of equal measure, except one at the front (a measure at least
// the first one's), which goes before them. Ordered by (measure, rank) with
// ranks handed out upward for the back and downward for the front, a heap
// with each element's place gives the same first entry and drops any entry
// with no shifting of the others.
class FineQueue {
public:
    explicit FineQueue(std::size_t rows) : m_(rows, 0), rank_(rows, 0), at_(rows, -1) {}

    // The entries of a pass, already in order (which is a heap).
    void start(const std::vector<int>& sorted, const std::vector<double>& meas)
    {
        for (int e : heap_)
            at_[e] = -1;
        heap_.clear();
        next_back_ = 0;
        next_front_ = -1;
        for (int e : sorted) {
            m_[e] = meas[e];
            rank_[e] = next_back_++;
            at_[e] = static_cast<long>(heap_.size());
            heap_.push_back(e);
        }
    }
    bool empty() const { return heap_.empty(); }
    int front() const { return heap_.front(); }
    void insert(int e, double m)
    {
        bool first = heap_.empty() || m >= m_[heap_.front()];
        m_[e] = m;
        rank_[e] = first ? next_front_-- : next_back_++;
        at_[e] = static_cast<long>(heap_.size());
        heap_.push_back(e);
        up(at_[e]);
    }
    void drop(int e)
    {
        long i = at_[e];
        if (i < 0)
            return;
        at_[e] = -1;
        int last = heap_.back();
        heap_.pop_back();
        if (last == e)
            return;
        heap_[i] = last;
        at_[last] = i;
        up(i);
        down(at_[last]);
    }

private:
    bool before(int a, int b) const { return m_[a] != m_[b] ? m_[a] > m_[b] : rank_[a] < rank_[b]; }
    void place(long i, int e)
    {
        heap_[i] = e;
        at_[e] = i;
    }
    void up(long i)
    {
        int e = heap_[i];
        while (i > 0 && before(e, heap_[(i - 1) / 2])) {
            place(i, heap_[(i - 1) / 2]);
            i = (i - 1) / 2;
        }
        place(i, e);
    }
    void down(long i)
    {
        int e = heap_[i];
        long n = static_cast<long>(heap_.size());
        for (;;) {
            long c = 2 * i + 1;
            if (c >= n)
                break;
            if (c + 1 < n && before(heap_[c + 1], heap_[c]))
                ++c;
            if (!before(heap_[c], e))
                break;
            place(i, heap_[c]);
            i = c;
        }
        place(i, e);
    }
    std::vector<int> heap_;
    std::vector<double> m_;
    std::vector<long> rank_;
    std::vector<long> at_;
    long next_back_ = 0, next_front_ = -1;
};

// " new point number = %5d" to the console and "new point number= %d %.9g
// %.9g" to the log, the same text as printf gives, which is most of the
// time of a large mesh otherwise.
void say_new_point(const DmMesh& d, int p)
{
    char line[96];
    constexpr const char console_label[] = " new point number = ";
    char* at = std::copy(console_label, console_label + sizeof console_label - 1, line);
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, p).ptr;
    for (long pad = 5 - (end - digits); pad > 0; --pad)
        *at++ = ' ';
    at = std::copy(digits, end, at);
    *at++ = '\n';
    fwrite_unlocked(line, 1, static_cast<std::size_t>(at - line), stdout);

    constexpr const char log_label[] = "new point number= ";
    at = std::copy(log_label, log_label + sizeof log_label - 1, line);
    at = std::copy(digits, end, at);
    for (double v : {d.x[p], d.y[p]}) {
        *at++ = ' ';
        at = dm_g9(at, v);
    }
    *at++ = '\n';
    fwrite_unlocked(line, 1, static_cast<std::size_t>(at - line), d.log);
}

} // namespace

double angle(const DmMesh& d, int p0, int p1, int p2)
{
    double ux = d.x[p1] - d.x[p0], uy = d.y[p1] - d.y[p0];
    double wx = d.x[p2] - d.x[p0], wy = d.y[p2] - d.y[p0];
    double dot = ux * wx + uy * wy;
    double cross = ux * wy - wx * uy;
    if (std::fabs(dot) < 1e-15)
        return M_PI / 2;
    double t = std::atan(cross / dot);
    return t < 0 ? t + M_PI : t;
}

double shape(const DmMesh& d, int e, int& split_edge)
{
    auto [v1, v2, v3] = d.v[e];
    double a3 = angle(d, v3, v1, v2);
    double a1 = angle(d, v1, v2, v3);
    double a2 = pi_f - a3 - a1;
    double d1 = a3 - pi3_f, d2 = a1 - pi3_f, d3 = a2 - pi3_f;
    split_edge = d2 > d1 ? 2 : 1;
    double dm = split_edge == 2 ? d2 : d1;
    if (d3 > dm)
        split_edge = 3;
    return std::fabs(d1) + std::fabs(d2) + std::fabs(d3);
}

void split(DmMesh& d, int e, int k, int f, int j, int p)
{
    int A = d.v[e][k], B = d.v[e][(k + 1) % 3], T = d.v[e][(k + 2) % 3];
    int a = d.nb[e][(k + 1) % 3], b = d.nb[e][(k + 2) % 3];
    int D = d.v[f][(j + 2) % 3];
    int c = d.nb[f][(j + 1) % 3], dd = d.nb[f][(j + 2) % 3];
    int n = d.nelem;
    if (n + 2 >= static_cast<int>(d.v.size()))
        dm_stop(" ***error in subroutine split***", " ***element table overflow***");
    d.v[e] = {p, B, T};
    d.nb[e] = {n + 2, a, n + 1};
    d.v[n + 1] = {p, T, A};
    d.nb[n + 1] = {e, b, f};
    d.reg[n + 1] = d.reg[e];
    d.v[f] = {p, A, D};
    d.nb[f] = {n + 1, c, n + 2};
    d.v[n + 2] = {p, D, B};
    d.nb[n + 2] = {f, dd, e};
    d.reg[n + 2] = d.reg[f];
    d.nelem = n + 2;
    if (B <= d.cap)
        d.nel[B][neibor(d, B, f)] = n + 2;
    incr(d, T, n + 1);
    if (A <= d.cap)
        d.nel[A][neibor(d, A, e)] = n + 1;
    incr(d, D, n + 2);
    d.nel[p] = {e, n + 1, f, n + 2};
    if (b != 0)
        d.nb[b][edge(d, b, e)] = n + 1;
    if (dd != 0)
        d.nb[dd][edge(d, dd, f)] = n + 2;

    int top = 0;
    auto push_if = [&](int item, int nbr) {
        if (nbr != 0 && d.reg[nbr] == d.reg[item])
            ipush(d, item, p, top);
    };
    push_if(e, a);
    push_if(n + 1, b);
    push_if(f, c);
    push_if(n + 2, dd);
    while (top > 0) {
        int L = d.stack[top--];
        int R = d.nb[L][1];
        int m = edge(d, R, L);
        int U = d.v[R][m], V = d.v[R][(m + 1) % 3], W = d.v[R][(m + 2) % 3];
        int Q = d.v[L][(edge(d, L, R) + 2) % 3];
        if (!incirc(d.x[U], d.y[U], d.x[V], d.y[V], d.x[W], d.y[W], d.x[Q], d.y[Q]))
            continue;
        int a2 = d.nb[R][(m + 1) % 3], b2 = d.nb[R][(m + 2) % 3];
        int c2 = d.nb[L][2], o = d.nb[L][0];
        d.v[L] = {V, W, p};
        d.nb[L] = {a2, R, o};
        d.v[R] = {p, W, U};
        d.nb[R] = {L, b2, c2};
        decr(d, U, L);
        decr(d, V, R);
        incr(d, p, R);
        incr(d, W, L);
        ipush(d, L, p, top);
        if (a2 != 0)
            d.nb[a2][edge(d, a2, R)] = L;
        if (c2 != 0)
            d.nb[c2][edge(d, c2, L)] = R;
    }
}

void fine(DmMesh& d)
{
    dm_say(d, true, "node= " + std::to_string(d.nnode));
    if (d.ntotal < d.nnode)
        return;
    double almt = 1.0 / d.ntotal;
    std::size_t rows = d.v.size();
    std::vector<double> meas(rows, 0.0);
    std::vector<int> sedge(rows, 0);
    std::vector<int> q;
    FineQueue queue(rows);
    const double guard = static_cast<double>(0.1f);
    for (;;) {
        almt /= 2;
        std::fill(meas.begin(), meas.end(), 0.0);
        std::fill(sedge.begin(), sedge.end(), 0);
        q.clear();
        char line[64];
        std::snprintf(line, sizeof line, "almt= %.9g", almt);
        dm_say(d, true, line);
        for (int e = 1; e <= d.nelem; ++e)
            if (d.reg[e] != 0) {
                meas[e] = shape(d, e, sedge[e]);
                q.push_back(e);
            }
        if (q.empty()) {
            if (d.nnode >= d.ntotal)
                return;
            dm_stop(" ***error in subroutine fine***", " ***no element inside the loops***");
        }
        selection_sort(q, meas);
        queue.start(q, meas);
        while (!queue.empty()) {
            if (d.nnode >= d.ntotal)
                return;
            int e = queue.front();
            int k = sedge[e] - 1;
            int f = d.nb[e][k];
            if (f == 0)
                dm_stop(" ***error in subroutine fine***", " ***split edge has no neighbour***");
            int j = edge(d, f, e);
            int p = ++d.nnode;
            int va = d.v[e][k], vb = d.v[e][(k + 1) % 3];
            d.x[p] = (d.x[va] + d.x[vb]) / 2;
            d.y[p] = (d.y[va] + d.y[vb]) / 2;
            say_new_point(d, p);
            bool inner = d.reg[e] == d.reg[f];
            split(d, e, k, f, j, p);
            if (inner) {
                double mx = d.x[p], my = d.y[p];
                if (fan_centroid(d, p, d.x[p], d.y[p])) {
                    for (int t : d.nel[p])
                        if (area(d, t) <= guard * almt) {
                            d.x[p] = mx;
                            d.y[p] = my;
                            break;
                        }
                }
            } else {
                d.bflag[p] = 1;
            }
            for (int t : d.nel[p]) {
                queue.drop(t);
                meas[t] = 0;
                sedge[t] = 0;
            }
            for (int t : d.nel[p]) {
                int r = d.reg[t];
                if (r == 0 || area(d, t) < almt * d.sf[r - 1])
                    continue;
                meas[t] = shape(d, t, sedge[t]);
                queue.insert(t, meas[t]);
            }
        }
    }
}
