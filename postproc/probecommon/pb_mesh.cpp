/*
 * Loads a 2-D mesh from its text file into node and element records and derives the adjacency that
 * point location walks through. The file is read twice: the first pass checks the numbering and
 * finds the table sizes, the second fills the records. Allocation sits between the passes because
 * it needs the counts, and the neighbour tables are built last because they need complete records.
 * Errors are logged and end in a PbStop, which pb_load_mesh lets through after closing the file.
 */
#include "pb_mesh.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "checked_size.hpp"
#include "log_lines.hpp"
#include "mt_layout.hpp"
#include "pb_line.hpp"

// Leaves the last line read in ln, so after skipping 4 lines pb_count_msh finds the count line
// there.
static void skip_lines(FILE* fp, PbLine& ln, int n, FILE* log)
{
    for (int i = 0; i < n; ++i)
        rd_line(fp, ln, log);
}

// The tables are sized by the largest numbers: a number beyond the count
// line would size them for a mesh the file does not hold.
static void check_count(const PbLine& ln, int number, int count, const char* what, FILE* log)
{
    if (number > count) {
        std::fprintf(log, "   Error. in rd_msh ... %s no. over the count line(%d). \n", what,
                     count);
        stop_at_line(ln, log);
    }
}

// The mesh's other readers (gridform, modelprep) number nodes and elements
// by their lines' places: a written number that is not its place would be
// read here as another node or element than theirs. The sentence is the
// mesh text's own.
static void check_position(const PbLine& ln, int number, int position, const char* what,
                           FILE* log)
{
    // Position starts at 1, so a record numbered 0 is refused here although it passes check_count.
    if (number != position) {
        std::fprintf(log, "   Error. in rd_msh ... %s. \n",
                     mt_number_off(what, number, position).c_str());
        stop_at_line(ln, log);
    }
}

// Since each number must equal the running count plus one, the final nnode and nelem are both the
// largest number and the number of records. The section loops end at a line whose first field is
// -1, which is why the lower bound handed to get_param_int is -1.
void pb_count_msh(FILE* fp, PbMesh& m, FILE* log)
{
    PbLine ln;
    // Borrows the characters of m.path, so the path must be set before the call and stay unchanged
    // while ln is in use.
    ln.file = m.path.c_str();
    skip_lines(fp, ln, 4, log);
    // The count line: E, N, ...
    const int elems = get_param_int(ln, 1, 0, log, {"element count E"});
    const int nodes = get_param_int(ln, 2, 0, log, {"node count N"});
    // Kept because ln is overwritten by the next read, while pb_mesh_alloc_fail quotes this line
    // later.
    m.count_line = ln.buf;
    rd_line(fp, ln, log);
    m.nnode = m.nelem = m.maxreg = 0;
    for (;;) {
        rd_line(fp, ln, log);
        int nog = get_param_int(ln, 1, -1, log, {"node number"});
        if (nog == -1)
            break;
        check_count(ln, nog, nodes, "node", log);
        check_position(ln, nog, m.nnode + 1, "node", log);
        m.nnode = std::max(m.nnode, nog);
    }
    rd_line(fp, ln, log);
    for (;;) {
        rd_line(fp, ln, log);
        int noe = get_param_int(ln, 1, -1, log, {"element number"});
        if (noe == -1)
            break;
        check_count(ln, noe, elems, "felm", log);
        check_position(ln, noe, m.nelem + 1, "element", log);
        // The value is dropped; the call is made for its check, so a malformed type stops the run
        // before anything is allocated.
        get_param_int(ln, 2, 0, log, {"element type"});
        m.maxreg = std::max(m.maxreg, get_param_int(ln, 3, 1, log, {"region"}));
        m.nelem = std::max(m.nelem, noe);
    }
}

// Needs the tables already sized by the counts of the first pass. Nodes must be filled before
// elements, because an element's node is accepted only if its record has a nonzero number.
void rd_msh(FILE* fp, PbMesh& m, FILE* log)
{
    PbLine ln;
    ln.file = m.path.c_str();
    skip_lines(fp, ln, 5, log);
    const char* node_err = "   Error. in rd_msh ... node-format is illegal. \n";
    const char* felm_err = "   Error. in rd_msh ... felm-format is illegal. \n";
    // Counts records separately from their numbers, so more lines than the first pass found are
    // refused even if a number repeats within range.
    int count = 0;
    for (;;) {
        rd_line(fp, ln, log);
        int nog = get_param_int(ln, 1, -1, log, {"node number"});
        if (nog == -1)
            break;
        // Node 0 has no record; a number above N means the file changed.
        if (++count > m.nnode || nog < 1 || nog > m.nnode) {
            std::fputs(node_err, log);
            stop_at_line(ln, log);
        }
        PbNode& nd = m.nodes[static_cast<std::size_t>(nog - 1)];
        nd.number = nog;
        // Coordinates are in millimetres in the file and metres in memory: 25 becomes 0.025.
        nd.x = get_param_dbl(ln, 2, -1e300, 1e300, log, {"x", "mm"}, true) * 0.001;
        nd.y = get_param_dbl(ln, 3, -1e300, 1e300, log, {"y", "mm"}, true) * 0.001;
        nd.z = get_param_dbl(ln, 4, -1e300, 1e300, log, {"z", "mm"}, true) * 0.001;
    }
    rd_line(fp, ln, log);
    count = 0;
    for (;;) {
        rd_line(fp, ln, log);
        int noe = get_param_int(ln, 1, -1, log, {"element number"});
        if (noe == -1)
            break;
        if (++count > m.nelem || noe < 1 || noe > m.nelem) {
            std::fputs(felm_err, log);
            stop_at_line(ln, log);
        }
        PbElem& e = m.elems[static_cast<std::size_t>(noe - 1)];
        e.number = noe;
        e.type = get_param_int(ln, 2, 0, log, {"element type"});
        e.region = get_param_int(ln, 3, 1, log, {"region"});
        // Clears the four slots first, so a triangle keeps 0 in its unused fourth one.
        e.nodes = {};
        for (int k = 0; k < pb_node_count(e); ++k) {
            const std::string name = "node " + std::to_string(k + 1) + " of element " +
                                     std::to_string(noe);
            // Corner numbers start at field 4: a triangle takes fields 4 to 6, type 204 takes 4 to
            // 7.
            int g = get_param_int(ln, 4 + k, 1, log, {name.c_str()});
            // Every table is indexed by node number: refuse a node without a record.
            if (g > m.nnode || m.nodes[static_cast<std::size_t>(g - 1)].number == 0) {
                std::fputs("   Error. in rd_msh ... node of felm is not in grid. \n", log);
                stop_at_line(ln, log);
            }
            e.nodes[static_cast<std::size_t>(k)] = g;
        }
    }
    if (m.nelem == 0)
        pb_fail(log, felm_err);
    // The neighbour table has room for 2 N + 1 elements.
    if (m.nelem > 2 * m.nnode + 1)
        pb_fail(log, "   Error. in rd_msh ... no. of felm over the limit(2*nodes+1). \n");
}

// Works in two sweeps: the first lists the elements around each node, the second uses those lists
// to find the neighbour across each edge. jnb must be all zero on entry, since it serves as the
// fill count of each node's list.
void pb_build_tables(PbMesh& m, FILE* log)
{
    for (const PbElem& e : m.elems) {
        if (e.number == 0)
            continue;
        for (int k = 0; k < pb_node_count(e); ++k) {
            int g = e.nodes[static_cast<std::size_t>(k)];
            if (g == 0) {
                std::fputs("Error. in func list_nei\n", stdout);
                throw PbStop();
            }
            int& n = m.jnb[static_cast<std::size_t>(g - 1)];
            // Tested before the write, since a 51st element would land in the next node's places.
            if (n >= pb_nei_limit) {
                std::fprintf(log, "   Error. in func list_nei ... node %d in over %d felms.\n", g,
                             pb_nei_limit);
                std::fflush(log);
                throw PbStop();
            }
            // Each node owns a block of pb_nei_limit places: the third element of node 3 goes to
            // index 2 * 50 + 2 = 102.
            m.nei[static_cast<std::size_t>(g - 1) * pb_nei_limit + static_cast<std::size_t>(n)] =
                e.number;
            ++n;
        }
    }
    for (const PbElem& a : m.elems) {
        if (a.number == 0)
            continue;
        int nk = pb_node_count(a);
        for (int k = 0; k < nk; ++k) {
            int g = a.nodes[static_cast<std::size_t>(k)];
            int h = a.nodes[static_cast<std::size_t>((k + 1) % nk)];
            if (g == 0 || h == 0)
                pb_fail(log, "   Error. in func list_jac(nog=0).\n");
            std::size_t base = static_cast<std::size_t>(g - 1) * pb_nei_limit;
            // An element sharing the edge g-h must contain g, so searching g's own list is enough
            // and avoids comparing all pairs of elements.
            for (int i = 0; i < m.jnb[static_cast<std::size_t>(g - 1)]; ++i) {
                int f = m.nei[base + static_cast<std::size_t>(i)];
                if (f == a.number)
                    continue;
                const PbElem& ef = m.elems[static_cast<std::size_t>(f - 1)];
                for (int j = 0; j < pb_node_count(ef); ++j) {
                    int q = ef.nodes[static_cast<std::size_t>(j)];
                    // Edge k is stored in slot (k + 2) % nk, the slot pb_locate reads: a
                    // triangle's edges 0, 1, 2 go to slots 2, 0, 1, a quadrilateral's edge 3 to
                    // slot 1. A slot left at 0 marks a free edge, which ends the walk.
                    if (q != g && q == h)
                        m.jac[static_cast<std::size_t>(a.number - 1)]
                             [static_cast<std::size_t>((k + 2) % nk)] = f;
                }
            }
        }
    }
}

// The count line is read as line 4 of the file.
static constexpr int count_line_no = 4;

void pb_mesh_alloc_fail(const PbMesh& m, const char* table, FILE* log)
{
    // The tables follow the mesh's lines, which the count line bounds:
    // the error names that line.
    std::fprintf(log,
                 "      Error. Can't allocate (%s).\n"
                 "             sized by the count line of %s, line %d : %s\n",
                 table, m.path.c_str(), count_line_no, m.count_line.c_str());
    std::fflush(log);
    throw PbStop();
}

static void alloc_or_stop(bool ok, const PbMesh& m, const char* table, FILE* log)
{
    if (!ok)
        pb_mesh_alloc_fail(m, table, log);
}

void pb_alloc_mesh(PbMesh& m, FILE* log)
{
    std::int64_t nei = 0;
    alloc_or_stop(t_try_alloc(m.nodes, m.nnode), m, "nodes", log);
    alloc_or_stop(t_try_alloc(m.elems, m.nelem), m, "elems", log);
    alloc_or_stop(t_try_alloc(m.jnb, m.nnode), m, "jnb", log);
    // The product is checked first, so an overflowing size is reported like a failed allocation;
    // 1000 nodes need 50000 places.
    alloc_or_stop(t_size_mul(m.nnode, pb_nei_limit, nei) && t_try_alloc(m.nei, nei), m, "nei",
                  log);
    alloc_or_stop(t_try_alloc(m.jac, m.nelem), m, "jac", log);
}

void pb_load_mesh(const char* path, PbMesh& m, FILE* log)
{
    m.path = path;
    for (int pass = 0; pass < 2; ++pass) {
        // Done before the file is reopened, so a failed allocation leaves no open file behind.
        if (pass == 1)
            pb_alloc_mesh(m, log);
        FILE* fp = t_fopen_file(path, "r");
        if (!fp) {
            std::fprintf(log, "   Error. Can't open Model.msh : %s (%s).\n", path,
                         std::strerror(errno));
            std::fflush(log);
            throw PbStop();
        }
        try {
            if (pass == 0) {
                pb_refuse_encoding(path, path, log);
                pb_count_msh(fp, m, log);
            } else {
                rd_msh(fp, m, log);
            }
        } catch (...) {
            // Closes the file on a stop from either pass, then passes the exception on unchanged.
            std::fclose(fp);
            throw;
        }
        std::fclose(fp);
    }
    pb_build_tables(m, log);
}
