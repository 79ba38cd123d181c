// A view without a window that records what picking hands to the frame:
// each feeder call with its number and list position, the arc pairs it
// answers from a script, message boxes and redraws. Clicks and bands are
// given in model coordinates: the window maps pixel (X + 128, 128 - Y) to
// model (X, Y) exactly (powers of two throughout).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "view_model.hpp"

struct Fed {
    std::string feeder;
    int number;
    int position;
    bool operator==(const Fed&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Fed& f)
{
    return os << f.feeder << "(" << f.number << ", " << f.position << ")";
}

class PickView;

// A dialog opened on the view and the feeder its picks go to.
struct DialogCase {
    const char* name;
    std::function<void(PickView&)> open;
    const char* feeder;
};

class PickView : public ViewModel {
public:
    PickView() { CreateModel(); }

    std::vector<Fed> fed;
    std::vector<std::string> shown;
    int redraws = 0;
    // Pairs ArcSetPointAdd answers in turn; 4 once they run out.
    std::deque<int> arc_pairs;
    std::vector<std::pair<double, double>> arc_points;

    int ShowMessage(const std::string& text, const char*, MessageIcon, MessageButtons) override
    {
        shown.push_back(text);
        return kAnswerOk;
    }
    void ReDraw(int) override { ++redraws; }

#define PICK_FEEDER(name) \
    void name(int n, int at) override { fed.push_back({#name, n, at}); }
    PICK_FEEDER(PointRepairListAdd)
    PICK_FEEDER(LineRepairListAdd)
    PICK_FEEDER(SurfaceRepairListAdd)
    PICK_FEEDER(PointCopyListAdd)
    PICK_FEEDER(LineCopyListAdd)
    PICK_FEEDER(SurfaceCopyListAdd)
    PICK_FEEDER(PointDelListAdd)
    PICK_FEEDER(LineDelListAdd)
    PICK_FEEDER(SurfaceDelListAdd)
    PICK_FEEDER(ArcDivideListAdd)
    PICK_FEEDER(SurfaceDivideListAdd)
    PICK_FEEDER(SurfaceLinkRepairListAdd)
    PICK_FEEDER(SurfaceSetListAdd)
    PICK_FEEDER(LineBreakListAdd)
    PICK_FEEDER(LineSetPointAdd)
#undef PICK_FEEDER
    int ArcSetPointAdd(double x, double y, int) override
    {
        arc_points.push_back({x, y});
        if (arc_pairs.empty())
            return 4;
        int pair = arc_pairs.front();
        arc_pairs.pop_front();
        return pair;
    }

    int point(double x, double y) { return PointDataSet(x, y, 0, -1); }
    int line(int a, int b) { return LineDataSet(a, b); }
    // Arc about (cx, cy) from angle s to e (degrees) between new points.
    int arc(double cx, double cy, double r, double s, double e)
    {
        constexpr double kDeg = 3.14159265358979323846 / 180;
        int a = point(cx + r * std::cos(s * kDeg), cy + r * std::sin(s * kDeg));
        int b = point(cx + r * std::cos(e * kDeg), cy + r * std::sin(e * kDeg));
        return ArcDataSet(cx, cy, 0, r, s, e, a, b, 10);
    }
    int surface(const std::vector<int>& lines)
    {
        std::vector<std::string> texts;
        for (int l : lines)
            texts.push_back(std::to_string(l));
        EXPECT_EQ(SurfaceDataSet(texts, static_cast<int>(texts.size()), 1), 1);
        return m_Surfaces.last_number();
    }

    // The fixed window; appenders move the model's centre and scale.
    void window()
    {
        m_ClientWidth = m_ClientHeight = 256;
        m_AspectX = m_AspectY = 1;
        m_ViewSize = 2;
        m_Zoom = 1;    // half-extent 1
        m_PanX = m_PanY = 0;
        m_PlaneApplied = 0;
        AspectFactor = {1, 1, 1};
        m_ModelCentreX = m_ModelCentreY = 0;
        m_ModelScale = 128;
        m_MeshCentreX = m_MeshCentreY = 0;
        m_MeshRadius = 128;
    }
    void cursor(int x, int y)
    {
        window();
        m_MouseX = x + 128;
        m_MouseY = 128 - y;
    }
    void click(int x, int y)
    {
        window();
        LButtonPick(x + 128, 128 - y);
    }
    void band(int x0, int y0, int x1, int y1)
    {
        window();
        BoxPick(x0 + 128, 128 - y0, x1 + 128, 128 - y1);
    }

    // Numbers of the records a pick list names, in list order.
    template <class Rec>
    static std::vector<int> Numbers(const RecordStore<Rec>& store, const PickList& list)
    {
        std::vector<int> out;
        for (int k = 0; k < list.count; ++k)
            out.push_back(store.at(list.entries[k].block, list.entries[k].index).number);
        return out;
    }
    std::vector<int> points_listed() const { return Numbers(m_Points, m_PointPickList); }
    std::vector<int> lines_listed() const { return Numbers(m_Lines, m_LinePickList); }
    std::vector<int> surfaces_listed() const { return Numbers(m_Surfaces, m_SurfacePickList); }

    // True when no record keeps a picked mark.
    bool marks_clear() const
    {
        for (int p = 0; p < m_Points.size(); ++p)
            if (m_Points.at_pos(p).picked)
                return false;
        for (int p = 0; p < m_Lines.size(); ++p)
            if (m_Lines.at_pos(p).picked)
                return false;
        for (int p = 0; p < m_Surfaces.size(); ++p)
            if (m_Surfaces.at_pos(p).picked)
                return false;
        return true;
    }
    // Number of the point, line or surface a search returns, 0 for none.
    int nearest_point()
    {
        int b, i;
        NearestPoint(b, i);
        return b < 0 ? 0 : m_Points.at(b, i).number;
    }
    int nearest_line()
    {
        int b, i;
        NearestLine(b, i);
        return b < 0 ? 0 : m_Lines.at(b, i).number;
    }
    int nearest_surface()
    {
        int b, i;
        NearestSurface(b, i);
        return b < 0 ? 0 : m_Surfaces.at(b, i).number;
    }
};
