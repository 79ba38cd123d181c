// The B-H factor of a harmonic run from modelprep's files: at frequency 0
// the field is static and the table is read as the curve it is; above 0
// it is an RMS curve. The model is one-dimensional: an iron slab between a
// go and a return coil, each 10 mm wide, closed by natural boundaries. The
// field-free outer walls give H = J0 x 10 mm in the iron whatever its
// permeability (Ampere's law round the go coil), so the solved B is the
// table's B at the field the factor scales it to, read off a table row.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "mp_fixture.hpp"

using namespace mp_test;

namespace {

// H in the iron: 10 Oe = 1000 / (4 pi) x 10 A/m, carried by J0 over 10 mm.
const double h_iron = 10.0 * 1000.0 / (4.0 * M_PI);
const char* const j0 = "79577.4715459";   // h_iron / 0.01 m, A/m2

std::string slab_ana(const std::string& freq)
{
    const std::string j = j0;
    return em_ana("Iron between a go and a return coil",
                  "3\n1,COIL,1,1,0,0\n2,CORE,2,2,0,0\n3,COIL,1,1,0,0\n",
                  "1,1," + j + "," + freq + "\n2,2,-" + j + "," + freq + "\n", freq);
}

// Air for the coils; a non-conducting saturating iron whose rows hold the
// fields each factor looks up: 10 Oe (factor 1), 10/sqrt 2 Oe (0.707106781)
// and 5 Oe (0.5).
const std::string slab_prop = std::string("2\n") + air_entry +
                              "2,IRON,7,1,x\n"
                              "1,20.0,0.0,50.0,3.8e6\n"
                              "1,0.0,0.0\n"
                              "2,1.0,8000.0\n"
                              "3,5.0,12000.0\n"
                              "4,7.0710678,14000.0\n"
                              "5,10.0,15000.0\n"
                              "6,100.0,18000.0\n"
                              "7,1000.0,20000.0\n";

// Line 10 of "t-cntl-data.txt" with its fourth field, coef_bh, set.
std::string with_coef(const std::string& cntl, const char* coef)
{
    std::vector<std::string> lines = selka_test::lines_of(cntl);
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string l = lines[k];
        if (k == 9)
            l = l.substr(0, l.rfind(' ') + 1) + coef;
        text += l + "\n";
    }
    return text;
}

double modulus(const std::string& eresl, std::size_t rec, std::size_t first)
{
    double s = 0.0;
    for (std::size_t k = 0; k < 3; ++k)
        s += std::norm(std::complex<double>(selka_test::f64_at(eresl, rec * 256 + first + 16 * k),
                                            selka_test::f64_at(eresl, rec * 256 + first + 16 * k + 8)));
    return std::sqrt(s);
}

TEST(ModelprepStaticBH, AStaticFieldReadsItsTableAsItIs)
{
    const struct {
        const char* what;
        const char* freq;
        const char* coef;      // line 10's coef_bh as modelprep writes it
        const char* edit;      // written by hand in its place (nullptr: none)
        double b;              // |B| in the iron, T
        const char* applied;   // the log's note of the factor
    } cases[] = {
        {"frequency 0, as modelprep writes it", "0.0", "1.00000E+00", nullptr, 1.5,
         "  Note. coef_bh = 1: the B and H amplitudes are scaled by it before the B-H table "
         "lookup (as written in bh-cntl-data.txt).\n"},
        {"frequency 0, the default asked for by hand", "0.0", "1.00000E+00", "0.00000E+00", 1.5,
         "  Note. coef_bh = 1: the B and H amplitudes are scaled by it before the B-H table "
         "lookup (frequency 0: a static field, the tables read as they are).\n"},
        {"frequency 0, a factor of the user's", "0.0", "1.00000E+00", "5.00000E-01", 1.2 / 0.5,
         "  Note. coef_bh = 0.5: the B and H amplitudes are scaled by it before the B-H table "
         "lookup (as written in bh-cntl-data.txt).\n"},
        // The amplitude sqrt 2 x B(H / sqrt 2).
        {"50 Hz: an RMS curve", "50.0", "0.00000E+00", nullptr, std::sqrt(2.0) * 1.4,
         "  Note. coef_bh = 0.707106781: the B and H amplitudes are scaled by it before the B-H "
         "table lookup (the tables read as RMS curves).\n"},
    };
    // Six 5-mm columns: the go coil, the iron, the return coil.
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(6, 1, 5.0, false, [](int i, int) { return i / 2 + 1; }, nodes, elems);
    for (const auto& c : cases)
        for (const char* driver : {"satmag-n1", "satmag"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + driver);
            WorkFolder wf;
            wf.write("Ana.csv", slab_ana(c.freq));
            wf.write("Prop.csv", slab_prop);
            wf.write("Model.msh", selka_test::msh_text(nodes, elems));
            ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0) << wf.stderr_text();
            const std::string cntl = wf.read("t-cntl-data.txt");
            EXPECT_EQ(selka_test::lines_of(cntl).at(9), std::string("        20  5.00000E-02        0  ") + c.coef);
            if (c.edit != nullptr)
                wf.write("t-cntl-data.txt", with_coef(cntl, c.edit));
            ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
            ASSERT_EQ(wf.run(driver), 0) << wf.log("satmag.log");
            const std::string log = wf.log("satmag.log");
            EXPECT_NE(log.find(c.applied), std::string::npos) << log;
            const std::string eresl = wf.read("as-eresl-struct.tmp");
            ASSERT_EQ(eresl.size(), (elems.size() + 1) * 256);
            for (std::size_t e = 0; e < elems.size(); ++e) {
                if (elems[e].region != 2)
                    continue;
                // The one-dimensional field is exact on the mesh; the table
                // holds five digits.
                EXPECT_NEAR(modulus(eresl, e, 64), h_iron, 1e-6 * h_iron) << "element " << e + 1;
                EXPECT_NEAR(modulus(eresl, e, 16), c.b, 1e-5 * c.b) << "element " << e + 1;
            }
        }
}

} // namespace
