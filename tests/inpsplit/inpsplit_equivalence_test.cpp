// What inpsplit writes from the common texts is byte for byte what the
// kind-specific readers write from the equivalent texts of each kind.
#include <string>
#include <vector>

#include "inpsplit_fixture.hpp"
#include "model_steps.hpp"
#include "model_writer.hpp"
#include "props/props_steps.hpp"

using namespace inpsplit_test;

namespace {

struct Vec {
    int lno;
    double dir[3];
    double amp;
    double phase;
};

struct Block {
    int head[6];      // nop, iswtv, propsg, j0vect, propep, propcp flags
    double v[4];      // mu', sigma, third value, mu''
    Vec m, h, j;
};

struct Edge {
    int n1, n2;
    double amp, phase;
    int n3, n4;
    double coef;
};

struct Node {
    int nog;
    double amp, phase;
    int noi;
    double acoef;
};

// Varied values: a table material (unit M with isproptv 1), directions to
// normalise, phases, local systems, flags.
const Block blocks[] = {
    {{1, 2, 1, 0, 1, 1}, {1.5, 2.5e6, 3.5, -4.5},
     {2, {0, 3, 4}, 10, 30}, {1, {1, 1, 0}, 5, 45}, {4, {1, 1, 0}, 7, 60}},
    {{3, 0, 0, 1, 0, 0}, {4e-7, 5e7, 0, 1e-9},
     {0, {0, 0, 0}, 2, 10}, {0, {0, 1e-6, 0}, 3, -20}, {0, {0, 0, 1}, 1e6, -90}},
};
const Edge edges[] = {{1, 2, 3, 60, 4, 5, 0.5}, {2, 3, -1, 135, 0, 0, 1}};
const Node nodes[] = {{1, 2, 90, 0, 1}, {4, 0.5, -30, 2, -1}};

std::string vec_line(const Vec& v, bool phased)
{
    std::string s = std::to_string(v.lno);
    for (double d : v.dir)
        s += " " + num(d);
    s += " " + num(v.amp);
    if (phased)
        s += " " + num(v.phase);
    return s + "\n";
}

// kind -1: the common text; 0, 1, 2 the kind's own text.
std::string prop_text(int kind)
{
    const int heads = kind == 0 ? 2 : kind == 1 ? 4 : 6;
    const int values = kind == 0 ? 3 : kind == 1 ? 2 : 4;
    const bool phased = kind == -1 || kind == 2;
    const int nheads = kind == -1 ? 6 : heads;
    const int nvalues = kind == -1 ? 4 : values;
    std::string s;
    for (const Block& b : blocks) {
        for (int k = 0; k < nheads; ++k)
            s += (k ? " " : "") + std::to_string(b.head[k]);
        s += "\n";
        for (int k = 0; k < nvalues; ++k)
            s += (k ? " " : "") + num(b.v[k]);
        s += "\n" + vec_line(b.m, phased) + vec_line(b.h, phased);
        if (kind != 0)
            s += vec_line(b.j, phased);
    }
    for (int k = 0; k < nheads; ++k)
        s += k ? " 0" : "0";
    return s + "\n";
}

std::string fixc_text(int kind)
{
    const bool phased = kind == -1 || kind == 2;
    const auto value = [&](double amp, double phase) {
        return num(amp) + (phased ? " " + num(phase) : "");
    };
    std::string s;
    if (kind != 0) {
        for (const Edge& e : edges)
            s += std::to_string(e.n1) + " " + std::to_string(e.n2) + " " + value(e.amp, e.phase) +
                 " " + std::to_string(e.n3) + " " + std::to_string(e.n4) + " " + num(e.coef) + "\n";
        s += phased ? "0 0 0 0 0 0 0\n" : "0 0 0 0 0 0\n";
    }
    for (const Node& n : nodes)
        s += std::to_string(n.nog) + " " + value(n.amp, n.phase) + " " + std::to_string(n.noi) +
             " " + num(n.acoef) + "\n";
    return s + (phased ? "0 0 0 0 0\n" : "0 0 0 0\n");
}

struct KindId {
    const char* prefix;
    t_text_step prop_step;
    t_text_step fixc_step;
};
const KindId kind_ids[] = {
    {"sc", sc_rd_prop_data, sc_rd_fixc_data},
    {"at", at_rd_prop_data, at_rd_fixc_data},
    {"as", as_rd_prop_data, as_rd_fixc_data},
};

// The control record that the solver of the kind would hold for the same
// model: the values of the default master control file with isproptv 1.
cntl kind_cntl()
{
    cntl c;
    c.isw_dim = 0;
    c.maxnog = 10;
    c.maxfelm = 10;
    c.maxprp = 5;
    c.maxedg = 10;
    c.isproptv = 1;
    c.eps_zero = 1e-10;
    c.pi = t_cntl_pi;
    c.rad = t_cntl_rad;
    return c;
}

// Runs the text conversion of the kind's solver road in a child in the
// folder: the model readers, then the kind's property and fixed-condition
// readers.
void run_kind_readers(const WorkFolder& wf, const KindId& id)
{
    Outcome o = run_captured(wf.path(), [&](FILE* log) {
        const cntl c = kind_cntl();
        t_road_rd_model_data(c, log);
        std::string p = id.prefix;
        t_run_text_step(c, "prop", id.prop_step, (p + "-prop-data.txt").c_str(),
                        (p + "-prop-struct.tmp").c_str(), log);
        t_run_text_step(c, "fixc", id.fixc_step, (p + "-fixc-data.txt").c_str(),
                        (p + "-fixc-data.tmp").c_str(), log);
    });
    ASSERT_EQ(o.status, 0) << id.prefix << "\n" << o.log;
}

} // namespace

TEST(InpsplitEquivalence, StructFilesOfEachKind)
{
    const selka_test::Model model = selka_test::strip_model(2, 1, 0.0, 2.0, 1.0);
    for (int kind = 0; kind <= 2; ++kind) {
        const KindId& id = kind_ids[kind];
        WorkFolder split;
        write_mesh(split, model);
        split.write("t-lcs-data.txt", "1 0 0\n0 0 0\n1 0 0\n0 1 0\n0 0 0\n");
        split.write("t-prop-data.txt", prop_text(-1));
        // The scalar run's common text has edge lines too; they are skipped.
        split.write("t-fixc-data.txt", fixc_text(-1));
        ASSERT_EQ(run_inpsplit(split, MasterCntl{}
                                          .set(1, std::to_string(kind) + " 0")
                                          .set(4, "1 1 1 0 0 1 1")
                                          .set(5, "1 0 0 0 0 0 0")),
                  0)
            << split.read("inpsplit.log");

        WorkFolder own;
        write_mesh(own, model);
        own.write("t-lcs-data.txt", "1 0 0\n0 0 0\n1 0 0\n0 1 0\n0 0 0\n");
        own.write(std::string(id.prefix) + "-prop-data.txt", prop_text(kind));
        own.write(std::string(id.prefix) + "-fixc-data.txt", fixc_text(kind));
        run_kind_readers(own, id);

        std::string p = id.prefix;
        for (const std::string& name : {std::string("t-lcs-struct.tmp"), std::string("t-nodes-struct.tmp"),
                                        std::string("t-felms-struct.tmp"), p + "-prop-struct.tmp",
                                        p + "-fixc-data.tmp"}) {
            ASSERT_TRUE(split.exists(name)) << name;
            EXPECT_EQ(split.read(name), own.read(name)) << name;
        }
        // Both blocks and the end record.
        const std::size_t rec[] = {88, 120, 216};
        EXPECT_EQ(split.read(p + "-prop-struct.tmp").size(), 3 * rec[kind]);
    }
}
