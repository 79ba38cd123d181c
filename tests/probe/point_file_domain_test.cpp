// The fields of the point file and the walk switch outside their domain: a
// probeheat2 point number that repeats or leaves a gap (a point lost
// without a word) is refused at its line; a walk switch that is neither 1
// nor 0 is taken as the search with a note, the exit status unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_files.hpp"
#include "work_folder.hpp"

using namespace probe_files;
using selka_test::WorkFolder;

TEST(ProbePointFileDomain, Probeheat2NumbersArePlacesOneToN)
{
    const GridInputs in;
    struct Case {
        const char* name;
        std::string pin;
        std::string error;   // the log's error line
        std::string where;   // standard error: the field, why, the file and line
    };
    const Case cases[] = {
        // Only places 1 and 2 were visited: point 3 was not written.
        {"a gap", "1 0.005 0.005\n3 0.015 0.015\n0\n",
         "   Error. in rd_pin ... point no. 3 beyond the 2 points of the file: the numbers are "
         "the points' places, 1 to n without gaps. \n",
         "point number \"3\" is beyond the 2 points of the file: the numbers are the points' "
         "places, 1 to n without gaps at Model.pin, line 2."},
        {"a gap, out of order", "\xEF\xBB\xBF" "4 0.005 0.005\r\n1 0.015 0.015\r\n2 0 0\r\n0\r\n",
         "   Error. in rd_pin ... point no. 4 beyond the 3 points of the file: the numbers are "
         "the points' places, 1 to n without gaps. \n",
         "point number \"4\" is beyond the 3 points of the file: the numbers are the points' "
         "places, 1 to n without gaps at Model.pin, line 1."},
        // The second point 1 took the first one's place.
        {"a number twice", "1 0.005 0.005\n1 0.015 0.015\n0\n",
         "   Error. in rd_pin ... point no. 1 given twice: the numbers are the points' places, "
         "1 to n, each once. \n",
         "point number \"1\" is given twice (lines 1 and 2): the numbers are the points' "
         "places, 1 to n, each once at Model.pin, line 2."},
    };
    for (const Case& c : cases) {
        WorkFolder w;
        w.write("Model.msh", in.msh);
        w.write("Temp.pst", in.temp);
        w.write("Model.pin", c.pin);
        EXPECT_EQ(w.run("probeheat2", command(probeheat2)), 1) << c.name;
        const std::string log = w.read("probe.log");
        EXPECT_NE(log.find(c.error), std::string::npos) << c.name << ":\n" << log;
        EXPECT_NE(w.stderr_text().find(c.where), std::string::npos) << c.name << ": "
                                                                     << w.stderr_text();
        EXPECT_FALSE(w.exists("out.field")) << c.name;
    }
}

TEST(ProbePointFileDomain, WalkSwitchOtherThanOneOrZeroIsNoted)
{
    const GridInputs in;
    struct Case {
        const char* walk;
        bool noted;
    };
    const Case cases[] = {{"0", false}, {"1", false}, {"11", true}, {"", true}, {"walk", true}};
    for (const Tool* t : {&probeval2, &probeheat2})
        for (const Case& c : cases) {
            const std::string what = std::string(t->program) + " walk \"" + c.walk + "\"";
            WorkFolder w;
            w.write("Model.msh", in.msh);
            w.write(t->post, std::string(t->post) == "Temp.pst" ? in.temp : in.model);
            w.write("Model.pin", "1 0.005 0.005\n0\n");
            EXPECT_EQ(w.run(t->program, command(*t, c.walk)), 0) << what << w.stderr_text();
            const std::string note = std::string("Note. walk switch \"") + c.walk +
                                     "\" is neither 1 nor 0: the points are located by the "
                                     "search.\n";
            EXPECT_EQ(w.stderr_text(), c.noted ? t->program + (": " + note) : "") << what;
            EXPECT_EQ(w.read("probe.log").find("   " + note) != std::string::npos, c.noted)
                << what;
            EXPECT_TRUE(w.exists("out.field")) << what;
        }
}
