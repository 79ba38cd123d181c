// The DXF import: the entity subset in its layouts, point reuse, angle
// snapping, bulges, the move to the origin and the scale, the limits and
// messages, and the faults of whole-name matching, 2-D subclass polylines,
// coincident bulge vertices, arc scaling and the busy flag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../deskfiles/files_model.hpp"
#include "dxf_read.hpp"
#include "dxf_text.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

using namespace dxf_text;

// Runs one DXF text through ReadFileDXF and keeps the outcome, so that a test can state its
// drawing and its expectations together. The constructor writes the text to a temporary folder,
// sets tolerance and scale on a fresh FilesModel, and calls the reader once; the tests then look
// at the result code, the point and line records, the frame's counts and the messages in shown.
// Point and record numbers count from 1, as start and end in a line record do, hence the n - 1 in
// the accessors. The limit and failure tests rely on partial imports staying in the view.
struct Import {
    FilesModel view;
    int result = -1;

    explicit Import(const std::string& text, double tol = 1e-7, double scale = 1.0,
                    bool crlf = false)
    {
        // The folder lives only as long as the constructor, so the reader must be done with the
        // file on return; later checks use the view alone.
        WorkFolder dir;
        std::string body = text;
        if (crlf) {
            body.clear();
            // Each line feed becomes a CR LF pair and other characters pass through, so both forms
            // carry the same groups.
            for (char c : text)
                body += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        dir.write("drawing.dxf", body);
        view.m_Tolerance = tol;
        view.m_DxfScale = scale;
        result = ReadFileDXF(view, dir.file("drawing.dxf").string());
    }
    int points() const { return view.m_Points.size(); }
    int lines() const { return view.m_Lines.size(); }
    const PointRecord& point(int n) const { return view.m_Points.at_pos(n - 1); }
    const LineRecord& record(int n) const { return view.m_Lines.at_pos(n - 1); }
};

// Checks that an arc's end points still fit its centre and radius. Points and arc data are stored
// separately, so a move or a scale applied to just one of them shows up here.
void expect_on_circle(const Import& im, const LineRecord& a)
{
    for (int end : {a.start, a.end}) {
        const PointRecord& p = im.point(end);
        EXPECT_NEAR(std::hypot(p.x - a.centre_x, p.y - a.centre_y), a.radius, 1e-9);
    }
}

TEST(DxfRead, CountsOfTheEntitySubset)
{
    struct Case {
        const char* what;
        std::string entities;
        int points, lines, arcs;
    };
    // The flag 1 under code 70 adds the side from the fourth vertex back to the first, so four
    // vertices give four lines. Code 100 occurs twice and 330 once before the first coordinate;
    // the reader has to pass over them.
    const std::string lw_closed_square =
        pairs({{0, "LWPOLYLINE"}, {5, "30"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
               {100, "AcDbPolyline"}, {90, "4"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "4"},
               {20, "0"}, {10, "4"}, {20, "4"}, {10, "0"}, {20, "4"}});
    // The three numbers are points, line records and arcs. Arcs are line records too, so the arc
    // given twice counts as 2, 1, 1. In the first case the ends lie 0.00000005 apart, under the
    // default tolerance of 0.0000001: they become one point, and the line between them is dropped
    // while the point stays.
    const Case cases[] = {
        {"ends within the tolerance", line(5, 5, 5.00000005, 5), 1, 0, 0},
        {"shared end", line(0, 0, 10, 0) + line(10.00000005, 0, 10, 10), 3, 2, 0},
        {"reversed duplicate", line(0, 0, 1, 0) + line(1, 0, 0, 0), 2, 1, 0},
        {"circle dropped",
         pairs({{0, "CIRCLE"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {40, "3"}}), 0, 0, 0},
        {"same arc twice", arc(0, 0, 1, "0", "90") + arc(0, 0, 1, "0", "90"), 2, 1, 1},
        {"closed LWPOLYLINE, subclass layout", lw_closed_square, 4, 4, 0},
        // Without handles the flag still closes the outline.
        {"closed LWPOLYLINE, no owner",
         pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, "3"}, {70, "1"}, {10, "0"}, {20, "0"},
                {10, "4"}, {20, "0"}, {10, "4"}, {20, "4"}}),
         3, 3, 0},
        {"open flag 0",
         pairs({{0, "LWPOLYLINE"}, {8, "0"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "4"},
                {20, "0"}, {10, "4"}, {20, "4"}}),
         3, 2, 0},
        {"plain POLYLINE",
         pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "1"},
                {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {8, "0"},
                {10, "3"}, {20, "0"}, {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "3"},
                {0, "SEQEND"}, {8, "0"}}),
         3, 3, 0},
        {"3-D subclass POLYLINE",
         pairs({{0, "POLYLINE"}, {5, "40"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                {100, "AcDb3dPolyline"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "8"},
                {0, "VERTEX"}, {5, "41"}, {330, "40"}, {100, "AcDbEntity"}, {8, "0"},
                {100, "AcDbVertex"}, {100, "AcDb3dPolylineVertex"}, {10, "0"}, {20, "0"},
                {30, "0"}, {70, "32"}, {0, "VERTEX"}, {5, "42"}, {330, "40"},
                {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbVertex"},
                {100, "AcDb3dPolylineVertex"}, {10, "5"}, {20, "0"}, {30, "0"}, {70, "32"},
                {0, "SEQEND"}, {5, "43"}}),
         2, 1, 0},
        {"unknown entities skipped",
         pairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "1"}, {0, "INSERT"}, {8, "0"},
                {2, "BLOCK"}, {10, "0"}, {20, "0"}}) +
             line(0, 0, 1, 1),
         2, 1, 0},
    };
    for (const Case& c : cases) {
        Import im(drawing(c.entities));
        EXPECT_EQ(im.result, 0) << c.what;
        EXPECT_EQ(im.points(), c.points) << c.what;
        EXPECT_EQ(im.lines(), c.lines) << c.what;
        // The frame's counts must agree with the lists in the view: index 0 holds points, 1 line
        // records with arcs among them, and 3 the arcs alone.
        EXPECT_EQ(im.view.frame.ModelCounts[0], c.points) << c.what;
        EXPECT_EQ(im.view.frame.ModelCounts[1], c.lines) << c.what;
        EXPECT_EQ(im.view.frame.ModelCounts[3], c.arcs) << c.what;
        // The edit state is set only for a kind that received something; the dropped circle leaves
        // both at 0.
        EXPECT_EQ(im.view.frame.EditState[kKindPoints], c.points > 0 ? 1 : 0) << c.what;
        EXPECT_EQ(im.view.frame.EditState[kKindLines], c.lines > 0 ? 1 : 0) << c.what;
        // The streamed text is evaluated only when the check fails, that is when shown holds a
        // message, so front() is not reached on an empty list.
        EXPECT_TRUE(im.view.shown.empty()) << c.what << ": " << im.view.shown.front().text;
    }
}

TEST(DxfRead, ArcPointsSnappingAndTheMoveToTheOrigin)
{
    // The tolerance of 0.01 differs from the default on purpose: the last check of this block
    // shows that the reader puts 1e-7 back.
    Import quarter(drawing(arc(0, 0, 10, "0", "90")), 0.01);
    ASSERT_EQ(quarter.lines(), 1);
    const LineRecord& a = quarter.record(1);
    EXPECT_EQ(a.kind, kLineArc);
    EXPECT_EQ(a.division, 10);
    EXPECT_EQ(a.start_angle, 0);
    EXPECT_EQ(a.end_angle, 90);
    // cos 90 degrees lies below 1e-7 and is stored as 0: the lower left is
    // already the origin, nothing moves.
    EXPECT_EQ(quarter.point(a.start).x, 10);
    EXPECT_EQ(quarter.point(a.start).y, 0);
    EXPECT_EQ(quarter.point(a.end).x, 0);
    EXPECT_EQ(quarter.point(a.end).y, 10);
    EXPECT_EQ(quarter.view.m_Tolerance, 1e-7);

    // The start angle is 0.00000005 short of 360 and snaps to it. The end angle 10 is then below
    // the start, so a full turn is added and 370 is stored, which keeps the end above the start.
    Import snapped(drawing(arc(0, 0, 1, "359.99999995", "10")));
    ASSERT_EQ(snapped.lines(), 1);
    EXPECT_EQ(snapped.record(1).start_angle, 360);
    EXPECT_EQ(snapped.record(1).end_angle, 370);

    // The smallest x over points and arc midpoints goes to 0, and y too.
    Import moved(drawing(line(-3, 7, 2, 9) + arc(0, 20, 5, "135", "225")));
    // The start values lie above every coordinate in the drawing, so the first point replaces
    // them.
    double min_x = 1e300, min_y = 1e300;
    for (int n = 1; n <= moved.points(); ++n) {
        min_x = std::min(min_x, moved.point(n).x);
        min_y = std::min(min_y, moved.point(n).y);
    }
    // The arc's midpoint (-5, 20) lies left of every point: x moves by 5,
    // y by the line's 7.
    EXPECT_NEAR(min_x, 5 - 5 * std::sqrt(0.5), 1e-9);
    // The arc ends are at x = -3.54 before the move and at 1.46 after it, so no point lies on x =
    // 0. In y the line's lower end at 7 is the minimum and lands on 0, which takes the arc's
    // centre from 20 to 13.
    EXPECT_NEAR(min_y, 0, 1e-12);
    EXPECT_NEAR(moved.record(2).centre_x, 5, 1e-9);
    EXPECT_NEAR(moved.record(2).centre_y, 13, 1e-12);
    expect_on_circle(moved, moved.record(2));
}

TEST(DxfRead, BulgesGiveArcsOnTheirVertices)
{
    // Half circle from (0,0) to (2,0) counter-clockwise, below the chord:
    // its midpoint (1,-1) moves the drawing up by 1.
    Import half(drawing(pairs({{0, "LWPOLYLINE"}, {8, "0"}, {70, "1"}, {10, "0"}, {20, "0"},
                               {42, "1"}, {10, "2"}, {20, "0"}})));
    ASSERT_EQ(half.lines(), 2);
    // A bulge is the tangent of a quarter of the included angle, so 1 means 180 degrees. The chord
    // of length 2 is then the diameter, which gives radius 1 and the centre (1,0), or (1,1) after
    // the move.
    const LineRecord& a = half.record(1);
    EXPECT_EQ(a.kind, kLineArc);
    EXPECT_NEAR(a.centre_x, 1, 1e-12);
    EXPECT_NEAR(a.centre_y, 1, 1e-12);
    EXPECT_NEAR(a.radius, 1, 1e-12);
    EXPECT_NEAR(a.start_angle, 180, 1e-9);
    EXPECT_NEAR(a.end_angle, 360, 1e-9);
    EXPECT_EQ(a.start, 1);
    EXPECT_EQ(a.end, 2);
    // The closing side joins the same two points as the arc, yet it is no duplicate, since one
    // record is curved and the other straight. It is stored from point 1 to 2 although the outline
    // runs back from 2 to 1.
    const LineRecord& chord = half.record(2);
    EXPECT_EQ(chord.kind, kLineStraight);
    EXPECT_EQ(chord.start, 1);
    EXPECT_EQ(chord.end, 2);

    // A negative bulge mirrors: quarter arc about (1,-1) from (2,0) to (0,0).
    Import mirror(drawing(pairs({{0, "LWPOLYLINE"}, {8, "0"}, {10, "0"}, {20, "0"},
                                 {42, "-0.41421356"}, {10, "2"}, {20, "0"}})));
    // The bulge is minus the tangent of 22.5 degrees, so the arc spans 90 degrees and a chord of 2
    // gives the radius sqrt(2). Without the closing flag there is just this one record.
    ASSERT_EQ(mirror.lines(), 1);
    const LineRecord& m = mirror.record(1);
    EXPECT_NEAR(m.centre_x, 1, 1e-7);
    EXPECT_NEAR(m.centre_y, -1, 1e-7);
    EXPECT_NEAR(m.radius, std::sqrt(2.0), 1e-7);
    EXPECT_NEAR(m.start_angle, 45, 1e-6);
    EXPECT_NEAR(m.end_angle, 135, 1e-6);
    // Arcs are stored counter-clockwise. A negative bulge runs clockwise from vertex 1 to vertex
    // 2, so the ends are exchanged: point 2 at 45 degrees is the start and point 1 at 135 degrees
    // the end.
    EXPECT_EQ(m.start, 2);
    EXPECT_EQ(m.end, 1);
}

TEST(DxfRead, ScaleMovesPointsAndArcsAboutTheCentre)
{
    Import im(drawing(line(0, 0, 10, 0) + arc(5, 0, 5, "0", "180")), 1e-7, 2.0);
    // Extents x 0 to 10, y 0 to 5: centre (5, 2.5). (10,0) lay 5 right of it.
    ASSERT_EQ(im.points(), 2);
    // Each coordinate becomes centre + 2 * (value - centre): x 0 gives 5 - 10 = -5, x 10 gives 15,
    // and y 0 gives 2.5 - 5 = -2.5. The result is not moved back to the origin afterwards.
    EXPECT_NEAR(im.point(1).x, -5, 1e-12);
    EXPECT_NEAR(im.point(2).x, 15, 1e-12);
    EXPECT_NEAR(im.point(2).y, -2.5, 1e-12);
    const LineRecord& a = im.record(2);
    EXPECT_NEAR(a.radius, 10, 1e-12);
    EXPECT_NEAR(a.centre_x, 5, 1e-12);
    EXPECT_NEAR(a.centre_y, -2.5, 1e-12);
    expect_on_circle(im, a);
    // The arc's top (5,5) is no stored point but counts towards the extents: 2.5 + 2 * 2.5 = 7.5.
    EXPECT_NEAR(im.view.m_ModelMaxY, 7.5, 1e-9);
}

TEST(DxfRead, TheTenThousandthPointIsRefusedWithOneMessage)
{
    std::string entities;
    // Every line brings two new points, 10000 in all. The last line still gets its first point as
    // number 9999; its second is refused, so that line is not made and 4999 remain.
    for (int k = 0; k < 5000; ++k)
        entities += line(k, 0, k, 1);
    Import im(drawing(entities));
    // Reaching the limit is not a failed read: the result stays 0, what was imported is kept, and
    // the message is the sign that something is left out.
    EXPECT_EQ(im.result, 0);
    EXPECT_EQ(im.points(), 9999);
    EXPECT_EQ(im.lines(), 4999);
    ASSERT_EQ(im.view.shown.size(), 1u);
    EXPECT_EQ(im.view.shown[0].text, kDxfPointLimit);
    EXPECT_EQ(im.view.shown[0].caption, "エラー");
}

TEST(DxfRead, FailuresReportAndClearTheBusyFlag)
{
    struct Case {
        const char* what;
        std::string text;    // empty: no file at all
        int result;
        int lines;
    };
    // The result is 1 when the file is missing or ends before the first group of the entities.
    // Once entities are being read, an error gives 0 and the lines completed before it stay, as in
    // the bad value case, where the first LINE survives. The hexadecimal case has to fail although
    // the C library's strtod would accept 0x10.
    const Case cases[] = {
        {"missing file", "", 1, 0},
        {"ends after SECTION", "  0\nSECTION\n", 1, 0},
        {"ends after the ENTITIES header", "  0\nSECTION\n  2\nENTITIES\n", 1, 0},
        {"no ENDSEC", pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + line(0, 0, 1, 0), 0, 1},
        {"bad value", drawing(line(0, 0, 1, 0) + pairs({{0, "LINE"}, {10, "abc"}, {20, "0"}})), 0,
         1},
        {"hexadecimal value",
         drawing(pairs({{0, "LINE"}, {10, "0x10"}, {20, "0"}, {11, "1"}, {21, "1"}})), 0, 0},
        {"group code not a number", drawing(line(0, 0, 1, 0) + "LINE\n"), 0, 1},
    };
    for (const Case& c : cases) {
        FilesModel view;
        WorkFolder dir;
        if (!c.text.empty())
            dir.write("d.dxf", c.text);
        // Tolerance and busy flag start at values that differ from those expected afterwards, so
        // the checks prove that every exit, early ones too, resets both.
        view.m_Tolerance = 0.5;
        view.m_EditBusy = 1;
        EXPECT_EQ(ReadFileDXF(view, dir.file("d.dxf").string()), c.result) << c.what;
        EXPECT_EQ(view.m_EditBusy, 0) << c.what;
        EXPECT_EQ(view.m_Tolerance, 1e-7) << c.what;
        EXPECT_EQ(view.m_Lines.size(), c.lines) << c.what;
        ASSERT_EQ(view.shown.size(), 1u) << c.what;
        EXPECT_EQ(view.shown[0].text, kDxfReadError) << c.what;
    }

    // No ENTITIES section: nothing imported, nothing said.
    Import none(pairs({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}));
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(none.view.shown.empty());
}

TEST(DxfRead, NamesStartEntitiesOnlyWholeAtGroupZero)
{
    // Text and layer values beginning with entity names start nothing.
    Import im(drawing(pairs({{0, "TEXT"}, {8, "ARC-NOTES"}, {10, "50"}, {20, "50"}, {40, "2.5"},
                             {1, "LINE"}, {50, "0"}, {51, "45"}, {11, "60"}, {21, "60"},
                             {0, "LINE"}, {8, "LINE-A"}, {10, "0"}, {20, "0"}, {11, "3"},
                             {21, "4"}, {0, "LWPOLYLINES"}, {10, "9"}, {20, "9"}})));
    // The two points are the ends (0,0) and (3,4) of the one real LINE. The TEXT carries codes 50,
    // 51, 11 and 21, which an arc or a line would use, so a false start on its layer or text value
    // could add to the counts. LWPOLYLINES checks that a longer name does not match either.
    EXPECT_EQ(im.points(), 2);
    EXPECT_EQ(im.lines(), 1);
    EXPECT_TRUE(im.view.shown.empty());
}

TEST(DxfRead, TwoDimensionalSubclassPolylineKeepsLaterEntities)
{
    // Builds one vertex in the subclass layout. Its bulge belongs to the side that begins at this
    // vertex, so the 1 on the second vertex bends the side from (4,0) to (4,4).
    auto vertex = [](const char* x, const char* y, const char* bulge) {
        return pairs({{0, "VERTEX"}, {5, "51"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"},
                      {100, "AcDbVertex"}, {100, "AcDb2dVertex"}, {10, x}, {20, y}, {30, "0"},
                      {42, bulge}});
    };
    std::string polyline = pairs({{0, "POLYLINE"}, {5, "50"}, {330, "1F"}, {100, "AcDbEntity"},
                                  {8, "0"}, {100, "AcDb2dPolyline"}, {66, "1"}, {10, "0"},
                                  {20, "0"}, {30, "0"}, {70, "1"}}) +
                           vertex("0", "0", "0") + vertex("4", "0", "1") + vertex("4", "4", "0") +
                           pairs({{0, "SEQEND"}, {5, "55"}, {330, "50"}, {100, "AcDbEntity"}});
    Import im(drawing(polyline + line(10, 10, 12, 10)));
    EXPECT_TRUE(im.view.shown.empty());
    // Three sides of the closed polyline and the LINE behind it. The groups after SEQEND must not
    // end the import or swallow that line.
    ASSERT_EQ(im.lines(), 4);
    EXPECT_EQ(im.record(1).kind, kLineStraight);
    EXPECT_EQ(im.record(2).kind, kLineArc);    // (4,0) to (4,4), bulge 1
    // Bulge 1 makes the chord of length 4 a diameter, so the radius is 2.
    EXPECT_NEAR(im.record(2).radius, 2, 1e-12);
    expect_on_circle(im, im.record(2));
    EXPECT_EQ(im.record(3).kind, kLineStraight);    // closing (0,0)-(4,4)
    EXPECT_EQ(im.record(4).kind, kLineStraight);    // the LINE after SEQEND
    EXPECT_EQ(im.points(), 5);
}

TEST(DxfRead, BulgeBetweenCoincidentVerticesDrawsNothing)
{
    Import im(drawing(pairs({{0, "LWPOLYLINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {42, "1"},
                             {10, "0"}, {20, "0"}, {42, "0.5"}, {10, "2"}, {20, "0"}})));
    // The first two vertices coincide, so their chord has length 0 and a centre computed from it
    // would not be finite. All points are checked because the move to the origin could carry such
    // a value into the whole drawing.
    for (int n = 1; n <= im.points(); ++n) {
        EXPECT_TRUE(std::isfinite(im.point(n).x) && std::isfinite(im.point(n).y)) << n;
    }
    EXPECT_EQ(im.points(), 2);
    // Only the second bulge, from (0,0) to (2,0), leaves a record; the repeated vertex reuses its
    // point.
    ASSERT_EQ(im.lines(), 1);
    EXPECT_EQ(im.record(1).kind, kLineArc);
    EXPECT_TRUE(std::isfinite(im.record(1).centre_x) && std::isfinite(im.record(1).centre_y));
    EXPECT_TRUE(im.view.shown.empty());
}

TEST(DxfRead, CrLfLinesReadAsLf)
{
    std::string text = drawing(line(0, 0, 3, 0) + arc(0, 0, 3, "0", "90") +
                               pairs({{0, "LWPOLYLINE"}, {8, "0"}, {70, "1"}, {10, "5"},
                                      {20, "5"}, {42, "0.5"}, {10, "6"}, {20, "5"}}));
    Import lf(text), crlf(text, 1e-7, 1.0, true);
    EXPECT_TRUE(crlf.view.shown.empty());
    ASSERT_EQ(crlf.points(), lf.points());
    ASSERT_EQ(crlf.lines(), lf.lines());
    // The line, the arc, the bulged side and the side that closes the outline.
    EXPECT_EQ(crlf.lines(), 4);
    for (int n = 1; n <= lf.points(); ++n) {
        // Exact equality is meant: both files hold the same digits, so a carriage return must not
        // alter any value.
        EXPECT_EQ(crlf.point(n).x, lf.point(n).x);
        EXPECT_EQ(crlf.point(n).y, lf.point(n).y);
    }
}

}  // namespace
