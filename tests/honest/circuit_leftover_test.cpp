// A solver couples the circuit files circdrv wrote only while
// "t-volt-data.txt" asks for them and is the text they were made from: a
// circuit left from an earlier configuration is dropped, one made from
// another text is refused naming circdrv, and one that is the user's (no
// record, or edited since) is coupled as it is, with a note.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chain_fixture.hpp"

using namespace chain_test;

namespace {

struct Row {
    const char* what;
    const char* solver;
    std::function<bool(WorkFolder&)> setup;   // the coupled folder
    std::function<void(WorkFolder&)> slip;    // then done by hand
    int status;
    const char* message;                      // in standard error ("": none)
    std::vector<std::string> gone;
    std::vector<std::string> there;
};

bool harmonic_coupled(WorkFolder& wf)
{
    write_coil(wf, "as");
    return wf.run("harmsolv") == 0 && wf.exists("t-voltc-result.txt");
}

bool transient_coupled(WorkFolder& wf)
{
    return prepare_transient_coil(wf) && wf.run("transolv") == 0 &&
           wf.exists("t-voltr-result.txt");
}

void remove_text(WorkFolder& wf)
{
    std::filesystem::remove(wf.file("t-volt-data.txt"));
}

// The text removed in a folder whose files have no record: kept from
// before the records, or written by hand.
void from_before(WorkFolder& wf)
{
    remove_text(wf);
    std::filesystem::remove(wf.file("made-from.txt"));
}

const char* const user_note = "Note. t-volt-data1.tmp is not as circdrv wrote it and there is no "
                              "t-volt-data.txt: the circuit is coupled as it is.";

} // namespace

TEST(CircuitLeftover, ASolverCouplesOnlyTheCircuitItsTextAsksFor)
{
    const std::vector<std::string> harmonic_circuit = {"t-volt-data1.tmp", "t-volt-data2.tmp",
                                                       "t-voltc-matrix.tmp", "t-voltc-vector.tmp",
                                                       "t-voltc-result.txt"};
    const std::vector<std::string> transient_circuit = {"t-volt-data1.tmp", "t-volt-data2.tmp",
                                                        "t-voltp-solution.tmp",
                                                        "t-voltr-result.txt"};
    const Row rows[] = {
        {"harmonic, the text removed: circdrv's files go, the field is solved alone", "harmsolv",
         harmonic_coupled, remove_text, 0, "", harmonic_circuit, {"as-node-resl.txt"}},
        {"transient, the text removed", "transolv", transient_coupled, remove_text, 0, "",
         transient_circuit, {"at-node-resl.txt", "t-voltr-matrix.tmp"}},
        {"transient, the text changed since circdrv: refused before anything is written",
         "transolv", transient_coupled,
         [](WorkFolder& wf) {
             coil_test::CoilBranch b = coil_branch();
             b.R = 2.0;
             wf.write("t-volt-data.txt", coil_test::coil_circuit(b));
         },
         1,
         "Error. t-volt-data1.tmp was made by circdrv from another t-volt-data.txt: run circdrv "
         "again, then the steps after it.",
         {"at-node-resl.txt", "t-voltr-result.txt"}, {"t-volt-data1.tmp", "t-volt-data2.tmp"}},
        {"transient, a folder kept from before the records: the circuit is the user's",
         "transolv", transient_coupled,
         from_before, 0, user_note, {}, {"t-volt-data1.tmp", "t-voltr-result.txt"}},
        {"harmonic, the same", "harmsolv", harmonic_coupled, from_before, 0, user_note, {},
         {"t-volt-data1.tmp", "t-voltc-result.txt"}},
        {"harmonic, circdrv's unknowns edited by hand since: the user's circuit, whole",
         "harmsolv", harmonic_coupled,
         [](WorkFolder& wf) {
             remove_text(wf);
             patch_f64(wf, "t-volt-data2.tmp", branch1_const + 2 * 8, 2.0);   // the resistance
         },
         0, "Note. t-volt-data2.tmp is not as circdrv wrote it", {},
         {"t-volt-data1.tmp", "t-voltc-result.txt"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        ASSERT_TRUE(r.setup(wf)) << wf.stderr_text();
        r.slip(wf);
        EXPECT_EQ(wf.run(r.solver), r.status) << wf.stderr_text();
        if (*r.message != '\0') {
            EXPECT_NE(wf.stderr_text().find(r.message), std::string::npos) << wf.stderr_text();
        }
        for (const std::string& f : r.gone)
            EXPECT_FALSE(wf.exists(f)) << f;
        for (const std::string& f : r.there)
            EXPECT_TRUE(wf.exists(f)) << f;
    }
}
