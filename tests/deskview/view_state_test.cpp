// The view's drawing state without a GL context: the slot groups of the
// redraw kinds, the zoom arithmetic of trackbar and wheel, the property
// box, and what a mesh read does to the view (reset, busy texts, stale
// mesh layers).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../deskfiles/mesh_fixture.hpp"
#include "property_combo.hpp"
#include "scale_box.hpp"
#include "view_model.hpp"
#include "view_navigation.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

// Records every redraw with the busy screen's texts at that moment.
class ViewProbe : public ViewModel {
public:
    // In this constructor body the recording vectors already exist and virtual calls reach the
    // overrides below, so redraws made while the model is created are recorded too.
    ViewProbe() { CreateModel(); }
    // Keeps the text and answers OK at once, so a message cannot hold up a test.
    int ShowMessage(const std::string& text, const char*, MessageIcon, MessageButtons) override
    {
        shown.push_back(text);
        return kAnswerOk;
    }
    // Marks the slots stale first, then takes one entry for each vector, so equal indexes in
    // progress, titles and loading belong to the same redraw.
    void ReDraw(int kind) override
    {
        ReDrawStale(*this, kind);
        progress.push_back(m_TextStrings[kTextProgress]);
        titles.push_back(m_TextStrings[kTextBusyTitle]);
        loading.push_back(m_Loading);
    }
    std::vector<std::string> shown, progress, titles;
    std::vector<int> loading;
};

// All slots start valid, so a slot found at 0 was made stale by this kind alone.
std::set<int> stale_after(int kind)
{
    ViewProbe v;
    v.m_ListValid.fill(1);
    ReDrawStale(v, kind);
    std::set<int> out;
    for (int i = 0; i < kListSlots; ++i)
        if (!v.m_ListValid[i])
            out.insert(i);
    return out;
}

// Both ends belong to the set; a greater than b gives an empty one.
std::set<int> range(int a, int b)
{
    std::set<int> s;
    for (int i = a; i <= b; ++i)
        s.insert(i);
    return s;
}

TEST(ViewLists, RedrawKindsMakeTheirSlotGroupsStale)
{
    // Kind 1 covers 2, 4 to 13 and 30 to 39; slot 3 and slots 14 to 29 must stay valid.
    std::set<int> one = range(4, 13);
    one.insert(2);
    for (int i : range(30, 39))
        one.insert(i);
    // Kinds 4 and 6 share a group, as do 5 and 7. Kinds 0, 11 and -1 leave every slot valid. The
    // sets are compared whole, so a slot too many fails like one too few.
    const struct {
        int kind;
        std::set<int> slots;
    } cases[] = {
        {1, one},
        {2, {5, 6, 7, 10, 13}},
        {3, {8, 9, 10, 13}},
        {4, {4, 7, 8, 9, 10, 13}},
        {6, {4, 7, 8, 9, 10, 13}},
        {5, {10, 11, 12, 13}},
        {7, {10, 11, 12, 13}},
        {8, {7, 8, 9, 10, 13}},
        {9, {5, 8, 10, 11}},
        {10, {31, 32}},
        {0, {}},
        {11, {}},
        {-1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stale_after(c.kind), c.slots) << "kind " << c.kind;
}

TEST(ViewZoom, TrackbarAndWheelArithmetic)
{
    EXPECT_EQ(SliderPosGet(0.59999996), 300);
    EXPECT_EQ(SliderPosGet(0.0), 500);
    EXPECT_EQ(SliderPosGet(-2.98), 1000);
    EXPECT_DOUBLE_EQ(SliderZoom(0), 1.4979);
    EXPECT_DOUBLE_EQ(SliderZoom(1000), -2.98);
    EXPECT_DOUBLE_EQ(SliderZoom(500), 0.0);
    EXPECT_NEAR(SliderZoom(300), 0.6, 1e-6);
    // A wheel turn of 120 moves the zoom as far as one trackbar position: 0.6 / 200 = 0.003 above
    // zero, and 2.98 / 500 = 0.00596 below, which takes -1 to -0.99404.
    EXPECT_NEAR(WheelZoom(0.6, 120), 0.603, 1e-12);
    EXPECT_NEAR(WheelZoom(-1.0, 120), -0.99404, 1e-5);
    // At either end a further turn outwards leaves the zoom where it is.
    EXPECT_DOUBLE_EQ(WheelZoom(1.4979, 120), 1.4979);
    EXPECT_DOUBLE_EQ(WheelZoom(-2.98, -120), -2.98);
    // Positions map back to themselves across the range.
    for (int p : {1, 150, 299, 499, 501, 700, 999})
        EXPECT_NEAR(SliderPosGet(SliderZoom(p)), p, 1) << p;
    // 3 - 2 * 0.59999996 = 1.80000008.
    EXPECT_NEAR(HalfExtent(2.0, 0.59999996), 1.80000008, 1e-12);
}

TEST(PropertyBox, ListsTheNumbersAscendingAfterAll)
{
    ViewProbe v;
    EXPECT_EQ(PropertyComboSet(v), std::vector<std::string>{"0"});
    v.m_PropertyList = {};
    // The list keeps the order 5, 2, 9; only the texts of the box are sorted.
    v.m_PropertyList[0] = 5;
    v.m_PropertyList[1] = 2;
    v.m_PropertyList[2] = 9;
    v.m_PropertyCount = 3;
    EXPECT_EQ(PropertyComboSet(v), (std::vector<std::string>{"0", "2", "5", "9"}));
    v.m_ListValid.fill(1);
    PropertyDisplaySet(v, 2);    // "5": list position 0
    // The box index is turned into the place in the unsorted list plus 1, so "5" at place 0 gives
    // 1 and "9" at place 2 gives 3.
    EXPECT_EQ(v.m_PropertySelect, 1);
    EXPECT_EQ(v.m_SingleProperty, 1);
    // A change of property makes the slots at 30 and 99 stale, while 29, just below, keeps its
    // list.
    EXPECT_EQ(v.m_ListValid[29], 1);
    EXPECT_EQ(v.m_ListValid[30], 0);
    EXPECT_EQ(v.m_ListValid[99], 0);
    PropertyDisplaySet(v, 3);    // "9": position 2
    EXPECT_EQ(v.m_PropertySelect, 3);
    PropertyDisplaySet(v, 0);
    EXPECT_EQ(v.m_PropertySelect, 0);
    EXPECT_EQ(v.m_SingleProperty, 0);
}

// Each test gets a new folder and a new view, so no state passes from one test to the next.
struct MeshReadView : ::testing::Test {
    WorkFolder dir;
    ViewProbe v;
    // Writes a unit square cut into two triangles, with properties 4 and 7, and returns its path.
    std::string two_properties()
    {
        std::vector<GeoNode> nodes{{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}};
        std::vector<GeoElement> elements{{1, 203, 4, {1, 2, 3}}, {2, 203, 7, {1, 3, 4}}};
        dir.write("Model.geo", GeoText(nodes, elements));
        return dir.file("Model.geo").string();
    }
};

TEST_F(MeshReadView, ResetsTheViewAndShowsEachStage)
{
    // Every value is moved off its start first; otherwise a read that resets nothing would pass.
    v.m_PanX = 0.4;
    v.m_PanY = -0.2;
    v.m_Zoom = -1.5;
    v.m_Quat = {0, 0, 1, 0};
    v.m_ListValid.fill(1);
    ASSERT_EQ(v.SetupMeshRead(0, two_properties()), 0);
    EXPECT_EQ(v.m_PanX, 0);
    EXPECT_EQ(v.m_PanY, 0);
    EXPECT_DOUBLE_EQ(v.m_Zoom, 0.59999996);
    EXPECT_EQ(v.m_Quat, (std::array<double, 4>{1, 0, 0, 0}));
    const std::vector<std::string> stages{"0/2 - 1/2", "1/2 - 1/2", "2/2 - 1/2", "1/2 - 2/2",
                                          "2/2 - 2/2"};
    // Without this check, begin() + 5 could run past the end of a short vector. The extra 1 asks
    // for at least one more redraw after the five stages.
    ASSERT_GE(v.progress.size(), stages.size() + 1);
    EXPECT_EQ(std::vector<std::string>(v.progress.begin(), v.progress.begin() + 5), stages);
    EXPECT_EQ(v.titles.front(), "読込中");
    EXPECT_EQ(v.loading.front(), 1);
    // The busy flag is up at the first redraw and down again by the last.
    EXPECT_EQ(v.loading.back(), 0);
    for (int slot : {30, 33, 36, 39})
        EXPECT_EQ(v.m_ListValid[slot], 0) << slot;
    EXPECT_EQ(v.m_TextStale[kTextProgress], 1);
}

TEST_F(MeshReadView, FailedReadTakesTheBusyScreenDownInEveryMode)
{
    for (int mode : {0, 1, 2}) {
        // The view is shared by all three modes, so the slots have to be made valid again for each
        // one.
        v.m_ListValid.fill(1);
        EXPECT_EQ(v.SetupMeshRead(mode, dir.file("missing.geo").string()), 1);
        EXPECT_EQ(v.m_Loading, 0) << mode;
        EXPECT_EQ(v.m_MeshMode, -1);
        EXPECT_EQ(v.m_ListValid[39], 0);
    }
    // Mode 2 keeps the busy screen for the result read after a good mesh.
    EXPECT_EQ(v.SetupMeshRead(2, two_properties()), 0);
    EXPECT_EQ(v.m_Loading, 1);
}

}  // namespace

namespace {

TEST(ScaleBox, ReadsUnsignedAndClampsToOneTo999)
{
    // Reading stops at the first character that is no digit, so "12x" gives 12. A rewrite is asked
    // for only when the value was moved into the range: 999 and 1 stay, and so does the text
    // "12x". The twenty nines exceed 64 bits and must still end at 999.
    const struct {
        const char* text;
        int value;
        bool rewrite;
    } cases[] = {
        {"0", 1, true},   {"", 1, true},    {"abc", 1, true},  {"1500", 999, true},
        {"1000", 999, true}, {"999", 999, false}, {"1", 1, false}, {"12x", 12, false},
        {"99999999999999999999", 999, true},
    };
    for (const auto& c : cases) {
        bool rewrite = false;
        EXPECT_EQ(ScaleBoxValue(c.text, rewrite), c.value) << c.text;
        EXPECT_EQ(rewrite, c.rewrite) << c.text;
    }
}

}  // namespace

namespace {

TEST(ViewPlanes, QuaternionsGiveTheMirroringDiagonals)
{
    // Each diagonal has no or two minus signs, so its product is +1: these are half turns, which a
    // unit quaternion can express, whereas a single sign change could not be.
    const std::array<std::array<double, 3>, 4> diagonals{
        {{1, 1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, 1}}};
    for (int plane = 0; plane < 4; ++plane) {
        std::array<double, 16> m = QuatToMatrix(ViewPlaneQuaternion(plane));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                // Zero off the diagonal, 1 in the last corner, otherwise the plane's own sign.
                double want = r != c ? 0 : r == 3 ? 1 : diagonals[plane][r];
                EXPECT_NEAR(m[c * 4 + r], want, 1e-15) << plane << " " << r << c;
            }
    }
    // A quarter turn about z takes x to y (first column the image of x).
    double s = std::sqrt(0.5);
    // The scalar part comes first: cos 45° and sin 45° make a turn of 90°. A transposed matrix
    // would give -1 in m[1].
    std::array<double, 16> m = QuatToMatrix({s, 0, 0, s});
    EXPECT_NEAR(m[0], 0, 1e-15);
    EXPECT_NEAR(m[1], 1, 1e-15);
}

}  // namespace
