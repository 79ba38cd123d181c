// The start-up loader: the load kind on the model CSV's first line picks
// the model, the model with its mesh, or the mesh with its results.
#include <gtest/gtest.h>

#include <filesystem>

#include "files_model.hpp"
#include "link_file.hpp"
#include "mesh_fixture.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

// Puts a model CSV beside a fixed geometry file and a fixed result file, runs the loader on it and
// checks what reaches the model and its frame. load() joins the two leading lines a test passes to
// this shared body, so those cases differ only in load kind and model flag. The body holds a
// title, the surface count with the scale, one loop of four points, the points themselves and a
// density. The mesh and result files carry the names derived from the CSV path, so renaming one
// breaks the link.
const char* kSquareBody =
    "1\nTITLE\n1,1000\n4\n1,2,3,4\n4\n1,0,0\n2,0,10\n3,10,10\n4,10,0\n1\n";

struct LinkCase : ::testing::Test {
    WorkFolder dir;
    FilesModel m;
    void SetUp() override
    {
        dir.write("Model.geo", GeoText({{1, 0, 0, 0}, {2, 2, 0, 0}, {3, 2, 1, 0}},
                                       {{1, 203, 1, {1, 2, 3}}}));
        dir.write("Model_post.pst",
                  "TITL\n t\nGVAL\n    1\n 1.0\n    2\n 2.0\n    3\n 3.0\n   -1\n           0\n"
                  "EVAL\n    1\n 1, 1, 1, 1, 1.3, 0.3, 0, 0, 1\n   -1\n  0,  0,  0,  0,  0,  0,  0,  0,  0\n");
    }
    int load(const std::string& first_two)
    {
        dir.write("Model.csv", first_two + kSquareBody);
        return LinkFileRead(m, m.frame, dir.file("Model.csv").string());
    }
};

TEST_F(LinkCase, DerivedNames)
{
    std::string geo, post;
    ASSERT_TRUE(LinkFileNames("/a/Model.csv", geo, post));
    EXPECT_EQ(geo, "/a/Model.geo");
    EXPECT_EQ(post, "/a/Model_post.pst");
    // Names are cut by length, not at the dot: three characters go for the geometry and four for
    // the results, so "x.txt1" gives "x.t" + "geo" and "x." + "_post.pst".
    ASSERT_TRUE(LinkFileNames("x.txt1", geo, post));
    EXPECT_EQ(geo, "x.tgeo");
    EXPECT_EQ(post, "x._post.pst");
    EXPECT_FALSE(LinkFileNames("a.c", geo, post));
}

TEST_F(LinkCase, KindOneAndOtherKindsReadTheModel)
{
    // Kinds 0 and 4 must act as kind 1: the geometry file is there, yet the mesh flags stay 0.
    for (int kind : {1, 0, 4}) {
        FilesModel f;
        dir.write("Model.csv", std::to_string(kind) + "\n1\n" + kSquareBody);
        ASSERT_EQ(LinkFileRead(f, f.frame, dir.file("Model.csv").string()), 0);
        EXPECT_EQ(f.m_Surfaces.size(), 1) << kind;
        EXPECT_EQ(f.m_ModelFlag, (std::array<int, 2>{kind, 1}));
        EXPECT_EQ(f.frame.m_LinkMode, 0);
        EXPECT_EQ(f.frame.m_MeshLoaded, (std::array<int, 2>{0, 0}));
        EXPECT_EQ(f.m_LinkPath, dir.file("Model.csv").string());
        EXPECT_EQ(f.m_EditBusy, 0);
    }
}

TEST_F(LinkCase, KindTwoReadsModelAndMesh)
{
    ASSERT_EQ(load("2\n1\n"), 0);
    EXPECT_EQ(m.m_Surfaces.size(), 1);
    EXPECT_EQ(m.m_NodeCount, 3);
    EXPECT_EQ(m.frame.m_MeshLoaded[0], 1);
    EXPECT_DOUBLE_EQ(m.m_ModelScale, 1000);
    EXPECT_EQ(m.m_MeshMode, 3);
    // Second line 0: no model, the mesh still.
    FilesModel f;
    dir.write("Model.csv", std::string("2\n0\n") + kSquareBody);
    LinkFileRead(f, f.frame, dir.file("Model.csv").string());
    EXPECT_EQ(f.m_Surfaces.size(), 0);
    EXPECT_EQ(f.m_NodeCount, 3);
}

TEST_F(LinkCase, KindThreeReadsMeshAndResultsOnly)
{
    ASSERT_EQ(load("3\n1\n"), 0);
    EXPECT_EQ(m.m_Surfaces.size(), 0);
    EXPECT_EQ(m.frame.m_MeshLoaded[1], 1);
    EXPECT_EQ(m.m_MeshMode, -2);
    // The mesh read leaves this flag at 1 when results are to follow; 0 shows that the result read
    // ran to its end.
    EXPECT_EQ(m.m_Loading, 0);
    // The largest of the nodal values 1, 2 and 3 in the result file.
    EXPECT_DOUBLE_EQ(m.m_ResultMax[5], 3.0);
    EXPECT_TRUE(m.shown.empty());
    // Without a geometry file: "失敗" and no result read.
    std::filesystem::remove(dir.file("Model.geo"));
    FilesModel f;
    dir.write("Model.csv", std::string("3\n1\n") + kSquareBody);
    LinkFileRead(f, f.frame, dir.file("Model.csv").string());
    // Asserted, since the next line indexes the second message.
    ASSERT_EQ(f.shown.size(), 2u);
    EXPECT_EQ(f.shown[1].text, "失敗");
    EXPECT_EQ(f.m_Loading, 0);
}

TEST_F(LinkCase, UnreadableModelFileIsFatal)
{
    // A missing second line, two lines that are not numbers, and an empty file.
    for (const std::string& text : {std::string("1\n"), std::string("x\ny\n"), std::string()}) {
        FilesModel f;
        dir.write("Model.csv", text);
        EXPECT_EQ(LinkFileRead(f, f.frame, dir.file("Model.csv").string()), 1) << text;
        // The message names the file on a line of its own.
        EXPECT_EQ(f.texts(), std::vector<std::string>{std::string(kLinkReadFailed) + "\n" +
                                                      dir.file("Model.csv").string()});
    }
    FilesModel f;
    EXPECT_EQ(LinkFileRead(f, f.frame, dir.file("absent.csv").string()), 1);
    EXPECT_EQ(f.texts(), std::vector<std::string>{std::string(kLinkReadFailed) + "\n" +
                                                  dir.file("absent.csv").string()});
    FilesModel s;
    EXPECT_EQ(LinkFileRead(s, s.frame, "a.c"), 1);
}

TEST_F(LinkCase, NoArgumentLeavesAnEmptyUnlinkedModel)
{
    // Cleared first, so the 1 expected below can only come from the call.
    m.frame.m_LinkMode = 0;
    ASSERT_EQ(LinkFileRead(m, m.frame, ""), 0);
    EXPECT_EQ(m.frame.m_LinkMode, 1);
    EXPECT_EQ(m.m_ModelFlag, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(m.m_Points.size(), 0);
    // A later save asks for a file name.
    m.ExcelFileWriteExit();
    EXPECT_EQ(m.save_dialogs, 1);
}

}  // namespace
