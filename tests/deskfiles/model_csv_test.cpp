// The model CSV: the writer's file as the front end reads it, the reader
// merging arc runs and shared edges back, and the writer's refusals, none
// of which may lose the file already saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "files_model.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

// Square 1(0,0) 2(0,10) 3(10,10) 4(10,0): clockwise in this order.
void square(FilesModel& m, double x0 = 0)
{
    int p[4] = {m.point(x0, 0), m.point(x0, 10), m.point(x0 + 10, 10), m.point(x0 + 10, 0)};
    std::vector<std::string> lines;
    for (int k = 0; k < 4; ++k)
        lines.push_back(std::to_string(m.LineDataSet(p[k], p[(k + 1) % 4])));
    ASSERT_EQ(m.SurfaceDataSet(lines, 4, 1), 1);
}

// A(0,0), B(10,0), C(0,10): straight A-B, arc B-C about A of the given
// division, straight C-A (counter-clockwise).
void sector(FilesModel& m, int division)
{
    int a = m.point(0, 0), b = m.point(10, 0), c = m.point(0, 10);
    int l1 = m.LineDataSet(a, b);
    int l2 = m.ArcDataSet(0, 0, 0, 10, 0, 90, b, c, division);
    int l3 = m.LineDataSet(c, a);
    ASSERT_EQ(m.SurfaceDataSet({std::to_string(l1), std::to_string(l2), std::to_string(l3)}, 3, 2),
              1);
}

struct CsvCase : ::testing::Test {
    WorkFolder dir;
    std::string path() { return dir.file("Model.csv").string(); }
    // Writes m back to Model.csv as the front end's linked file.
    void write_linked(FilesModel& m)
    {
        m.m_LinkPath = path();
        m.frame.m_LinkMode = 0;
        m.ExcelFileWriteExit();
    }
    // Writes m to a chosen file (arc records appended).
    void write_chosen(FilesModel& m, const std::string& name = "Model.csv")
    {
        m.frame.m_LinkMode = 1;
        m.save_answers.push_back(dir.file(name).string());
        m.ExcelFileWriteExit();
    }
    void read(FilesModel& m, const std::string& name = "Model.csv")
    {
        m.m_ModelFlag = {1, 1};
        ASSERT_EQ(m.ExcelFileRead(dir.file(name).string(), 0), 0);
    }
};

TEST_F(CsvCase, SquareRoundTrip)
{
    FilesModel m;
    square(m);
    write_linked(m);
    EXPECT_EQ(m.texts(), std::vector<std::string>{"Excelに保存しますか？"});
    EXPECT_EQ(dir.read("Model.csv"),
              "1\n0\n1\nTITLE\n1,1000\n4\n1,2,3,4\n4\n"
              "1,0.000000,0.000000\n2,0.000000,10.000000\n3,10.000000,10.000000\n"
              "4,10.000000,0.000000\n1\n");
    EXPECT_EQ(dir.read("Model_arc.csv"), "0\n");
    EXPECT_EQ(m.frame.m_Modified, 0);
    EXPECT_EQ(dir.files(), (std::set<std::string>{"Model.csv", "Model_arc.csv"}));

    // Read back as written, and as a spreadsheet saves it ("CSV UTF-8": a
    // byte-order mark, CR LF line ends).
    std::string saved;
    for (char c : "\xEF\xBB\xBF" + dir.read("Model.csv"))
        saved += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dir.write("Saved.csv", saved);
    for (const char* name : {"Model.csv", "Saved.csv"}) {
        SCOPED_TRACE(name);
        FilesModel back;
        read(back, name);
        EXPECT_EQ(back.m_Points.size(), 4);
        EXPECT_EQ(back.m_Lines.size(), 4);
        EXPECT_EQ(back.m_Surfaces.size(), 1);
        EXPECT_EQ(back.frame.ModelCounts, (std::array<int, 4>{4, 4, 1, 0}));
        EXPECT_EQ(back.frame.EditState, (std::array<int, 3>{1, 1, 1}));
        EXPECT_TRUE(back.shown.empty());
    }
}

TEST_F(CsvCase, ArcIsWrittenAsItsDividingPointsAndMergedBack)
{
    FilesModel m;
    sector(m, 10);
    write_chosen(m);
    std::string text = dir.read("Model.csv");
    // Counter-clockwise, so reversed: A, C, nine dividing points, B.
    EXPECT_NE(text.find("TITLE\n1,1000\n12\n1,3,4,5,6,7,8,9,10,11,12,2\n12\n"), std::string::npos)
        << text;
    // Density 2, one record, serial 1.
    EXPECT_NE(text.find("\n2\n1\n1\n0.0000000000,0.0000000000,10.0000000000,0.0000000000,"
                        "90.0000000000\n10,-1\n3,4,5,6,7,8,9,10,11,12\n0\n"),
              std::string::npos)
        << text;
    EXPECT_FALSE(dir.exists("Model_arc.csv"));
    // The store is as before the write, but for the reversal.
    EXPECT_EQ(m.m_Points.size(), 3);
    EXPECT_EQ(m.m_Surfaces.at_pos(0).vertices[1], 3);

    FilesModel back;
    read(back);
    EXPECT_EQ(back.m_Points.size(), 3);
    ASSERT_EQ(back.m_Lines.size(), 3);
    EXPECT_EQ(back.frame.ModelCounts[3], 1);
    int arcs = 0;
    for (int p = 0; p < 3; ++p) {
        const LineRecord& l = back.m_Lines.at_pos(p);
        if (l.kind != kLineArc)
            continue;
        ++arcs;
        EXPECT_EQ(l.division, 10);
        EXPECT_EQ(l.start, 2);    // runs from the arc's own start point
        EXPECT_EQ(l.end, 3);
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(back.m_Surfaces.size(), 1);
}

TEST_F(CsvCase, SharedArcIsWrittenTwiceAndReadAsOne)
{
    FilesModel m;
    sector(m, 6);
    int d = m.point(10, 10);
    int l4 = m.LineDataSet(2, d), l5 = m.LineDataSet(d, 3);
    ASSERT_EQ(m.SurfaceDataSet({"2", std::to_string(l5), std::to_string(l4)}, 3, 1), 1);
    write_chosen(m);
    std::string text = dir.read("Model.csv");
    EXPECT_NE(text.find("\n2\n1\n"), std::string::npos) << text;    // two records
    FilesModel back;
    read(back);
    EXPECT_EQ(back.m_Lines.size(), 5);
    EXPECT_EQ(back.frame.ModelCounts[3], 1);
    EXPECT_EQ(back.m_Surfaces.size(), 2);
    EXPECT_EQ(back.m_Points.size(), 4);
}

TEST_F(CsvCase, LinkedWriteLeavesTheArcFileBeside)
{
    FilesModel m;
    sector(m, 4);
    write_linked(m);
    std::string text = dir.read("Model.csv");
    // The model ends with the density line: no arc count, no records.
    EXPECT_EQ(text.substr(text.size() - 2), "2\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + 1 + 1 + 1 + 6 + 1);
    EXPECT_EQ(dir.read("Model_arc.csv").substr(0, 2), "1\n");
    // Read alone, the model has straight edges between the dividing points.
    FilesModel back;
    read(back);
    EXPECT_EQ(back.m_Lines.size(), 6);
    EXPECT_EQ(back.frame.ModelCounts[3], 0);
}

TEST_F(CsvCase, RefusalsKeepTheSavedFile)
{
    dir.write("Model.csv", "saved before\n");
    struct Case {
        const char* name;
        void (*build)(FilesModel&);
        std::string message;
    };
    const std::vector<Case> cases{
        {"no surface", [](FilesModel&) {}, "領域が一つも定義されていません"},
        {"second surface apart", [](FilesModel& m) { square(m); square(m, 50); },
         "領域設定順エラー"},
    };
    for (const Case& c : cases) {
        FilesModel m;
        c.build(m);
        m.frame.m_Modified = 3;
        write_linked(m);
        EXPECT_EQ(m.shown.back().text, c.message) << c.name;
        EXPECT_EQ(m.frame.m_Modified, 1) << c.name;
        EXPECT_EQ(dir.read("Model.csv"), "saved before\n") << c.name;
    }
    // Answers but Yes write nothing; Cancel while closing keeps it open.
    FilesModel m;
    square(m);
    m.frame.m_Modified = 3;
    m.answers = {kAnswerCancel};
    write_linked(m);
    EXPECT_EQ(m.shown[0].buttons, MessageButtons::yes_no_cancel);
    EXPECT_EQ(m.frame.m_Modified, 1);
    m.frame.m_Modified = 3;
    m.answers = {kAnswerNo};
    write_linked(m);
    EXPECT_EQ(m.frame.m_Modified, 0);
    EXPECT_EQ(dir.read("Model.csv"), "saved before\n");
    // A mesh on show: nothing asked, nothing written.
    m.shown.clear();
    m.frame.m_MeshLoaded[0] = 1;
    write_linked(m);
    EXPECT_TRUE(m.shown.empty());
}

TEST_F(CsvCase, FailedDividingPointKeepsTheOldFiles)
{
    dir.write("Model.csv", "saved before\n");
    dir.write("Model_arc.csv", "0\n");
    FilesModel m;
    sector(m, 10);
    // Fill the point store to three short of its bound: the arc's nine
    // dividing points cannot all be made.
    while (m.m_Points.size() < kStoreMaxRecords - 3)
        m.point(500, 500);
    int before = m.m_Points.size();
    write_linked(m);
    EXPECT_EQ(dir.read("Model.csv"), "saved before\n");
    EXPECT_EQ(dir.read("Model_arc.csv"), "0\n");
    EXPECT_EQ(m.frame.m_Modified, 1);
    EXPECT_EQ(m.m_Points.size(), before);
    EXPECT_EQ(dir.files(), (std::set<std::string>{"Model.csv", "Model_arc.csv"}));
}

TEST_F(CsvCase, LongLoopGetsCappedDivisionsAndTheQuestion)
{
    FilesModel m;
    sector(m, 300);
    m.answers = {kAnswerYes, kAnswerNo};
    write_chosen(m);
    // cap = trunc((250 - 3) / 302 * 300) = 245: a loop of 2 + 245.
    std::string text = dir.read("Model.csv");
    EXPECT_NE(text.find("TITLE\n1,1000\n247\n"), std::string::npos);
    EXPECT_NE(text.find("\n245,-1\n"), std::string::npos);
    EXPECT_EQ(m.shown.back().text,
              "輪郭点数が250を超え,ライン分割数の自動調整を行います。よろしいですか？");
    EXPECT_EQ(m.frame.m_Modified, 1);
    EXPECT_EQ(m.m_Lines.at_pos(1).division, 300);    // the store keeps its division
}

TEST_F(CsvCase, SharpStarIsWrittenClockwise)
{
    // Counter-clockwise star of five 20-degree tips.
    FilesModel m;
    std::vector<int> p;
    const double deg = 3.14159265358979323846 / 180;
    for (int k = 0; k < 10; ++k) {
        double r = k % 2 == 0 ? 100 : 100 * std::sin(10 * deg) / std::sin(126 * deg);
        double a = (90 + 36 * k) * deg;
        p.push_back(m.point(r * std::cos(a), r * std::sin(a)));
    }
    std::vector<std::string> lines;
    for (int k = 0; k < 10; ++k)
        lines.push_back(std::to_string(m.LineDataSet(p[k], p[(k + 1) % 10])));
    ASSERT_EQ(m.SurfaceDataSet(lines, 10, 1), 1);
    write_linked(m);
    // Reversed: vertex 1 stays, then 10, 9, ... 2.
    EXPECT_NE(dir.read("Model.csv").find("\n1,10,9,8,7,6,5,4,3,2\n"), std::string::npos);
}

TEST_F(CsvCase, ReaderErrorsAndSkips)
{
    FilesModel m;
    m.m_ModelFlag = {1, 1};
    EXPECT_EQ(m.ExcelFileRead(dir.file("absent.csv").string(), 0), 1);
    EXPECT_EQ(m.texts(), std::vector<std::string>{ViewErrorText(9)});

    dir.write("Short.csv", "1\n1\n1\n");
    FilesModel s;
    s.m_ModelFlag = {1, 1};
    EXPECT_EQ(s.ExcelFileRead(dir.file("Short.csv").string(), 0), 1);
    EXPECT_EQ(s.texts(), std::vector<std::string>{ViewErrorText(10)});

    // The second square's loop names point 9, which is not in the list;
    // the first square is created, the bad value stops the read.
    dir.write("Bad.csv", "1\r\n1\r\n1\r\nTITLE\r\n1,1000\r\n4\r\n1,2,x,4\r\n");
    FilesModel b;
    b.m_ModelFlag = {1, 1};
    EXPECT_EQ(b.ExcelFileRead(dir.file("Bad.csv").string(), 0), 0);
    EXPECT_EQ(b.texts(), std::vector<std::string>{ViewErrorText(11)});
    EXPECT_EQ(b.m_Points.size(), 0);

    // Model flag 0: nothing from the body, and the read says that nothing
    // is drawn; with load kind 2 the mesh is drawn and nothing is said.
    FilesModel z;
    z.m_ModelFlag = {1, 0};
    EXPECT_EQ(z.ExcelFileRead(dir.file("Bad.csv").string(), 0), 0);
    EXPECT_EQ(z.texts(), std::vector<std::string>{kCsvFlagOff});
    EXPECT_EQ(z.m_ModelPath, dir.file("Bad.csv").string());
    FilesModel mesh;
    mesh.m_ModelFlag = {2, 0};
    EXPECT_EQ(mesh.ExcelFileRead(dir.file("Bad.csv").string(), 0), 0);
    EXPECT_TRUE(mesh.shown.empty());

    // A whole file without a surface or a point: read, nothing to draw.
    dir.write("Empty.csv", "1\n1\n1\nTITLE\n0,1000\n\n0\n\n0\n");
    FilesModel e;
    e.m_ModelFlag = {1, 1};
    EXPECT_EQ(e.ExcelFileRead(dir.file("Empty.csv").string(), 0), 0);
    EXPECT_EQ(e.texts(), std::vector<std::string>{kCsvNoPoint});
    // Points without a surface are drawn: nothing to say.
    dir.write("Points.csv", "1\n1\n1\nTITLE\n0,1000\n\n1\n1,0,0\n\n");
    FilesModel p;
    p.m_ModelFlag = {1, 1};
    EXPECT_EQ(p.ExcelFileRead(dir.file("Points.csv").string(), 0), 0);
    EXPECT_TRUE(p.shown.empty()) << p.texts()[0];
    EXPECT_EQ(p.m_Points.size(), 1);
}

TEST_F(CsvCase, CoincidentPointsAndRejectedSurfaces)
{
    // Point 5 lies on point 3; the second loop crosses itself.
    dir.write("Model.csv",
              "1\n1\n1\nTITLE\n2,1000\n4,4\n1,2,5,4\n1,3,2,4\n5\n"
              "1,0,0\n2,0,10\n3,10,10\n4,10,0\n5,10.00000001,10\n1,1\n");
    FilesModel m;
    read(m);
    EXPECT_EQ(m.m_Points.size(), 4);
    EXPECT_EQ(m.m_Surfaces.size(), 1);
    EXPECT_EQ(m.shown.back().text, ViewErrorText(15));
    // A loop of more than 250 lines is refused too, not overrun.
    std::string big = "1\n1\n1\nTITLE\n1,1000\n251\n";
    for (int k = 1; k <= 251; ++k)
        big += std::to_string(k) + (k < 251 ? "," : "\n");
    big += "251\n";
    for (int k = 1; k <= 251; ++k) {
        double a = k * 2 * 3.14159265358979323846 / 251;
        big += std::to_string(k) + "," + std::to_string(100 * std::cos(a)) + "," +
               std::to_string(-100 * std::sin(a)) + "\n";
    }
    big += "1\n";
    dir.write("Big.csv", big);
    FilesModel g;
    read(g, "Big.csv");
    EXPECT_EQ(g.m_Surfaces.size(), 0);
    EXPECT_EQ(g.shown.back().text, ViewErrorText(15));
}

}  // namespace
