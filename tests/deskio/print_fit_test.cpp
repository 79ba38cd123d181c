// The print image's size and its place on the page.
#include <gtest/gtest.h>

#include "print_fit.hpp"

namespace {

TEST(PrintFit, ImageSizeFollowsTheViewAndTheLimit)
{
    struct Case {
        int page_w, page_h, view_w, view_h, w, h;
    };
    const Case cases[] = {
        {4961, 7016, 800, 600, 4961, 3720},     // 18 454 920 pixels: kept
        {9922, 14032, 800, 600, 4961, 3720},    // 9922 x 7441, halved once
        {4961, 7016, 600, 800, 2480, 3307},     // 4961 x 6614 is above the limit: halved
        {4961, 7016, 400, 800, 1754, 3508},     // 3508 x 7016, the full height, halved
        {2000, 3000, 400, 800, 1500, 3000},     // tall and narrow: the page's height
        {7016, 4961, 800, 600, 3307, 2480},     // landscape: 6614 x 4961, halved
        {827, 1169, 0, 0, 827, 1169},           // no client area: the page
    };
    for (const Case& c : cases) {
        PrintRect r = PrintDibSize(c.page_w, c.page_h, c.view_w, c.view_h);
        EXPECT_EQ(r.width, c.w) << c.page_w << "x" << c.page_h << " " << c.view_w << "x" << c.view_h;
        EXPECT_EQ(r.height, c.h) << c.page_w << "x" << c.page_h << " " << c.view_w << "x" << c.view_h;
    }
}

TEST(PrintFit, DestinationFitsByTheSmallerScaleAndCentres)
{
    // Portrait page, wide image: the page width.
    PrintRect p = PrintDestination(4961, 7016, 4961, 3720);
    EXPECT_EQ(p.width, 4961);
    EXPECT_EQ(p.height, 3720);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, (7016 - 3720) / 2);
    // Landscape page, wide image: the page height bounds it (page width
    // times the aspect would be 5262, beyond the 4961 rows).
    PrintRect l = PrintDestination(7016, 4961, 6614, 4961);
    EXPECT_EQ(l.height, 4961);
    EXPECT_EQ(l.width, 6614);
    EXPECT_EQ(l.x, (7016 - 6614) / 2);
    EXPECT_EQ(l.y, 0);
    // A small preview image grows to the page.
    PrintRect g = PrintDestination(1000, 2000, 400, 300);
    EXPECT_EQ(g.width, 1000);
    EXPECT_EQ(g.height, 750);
    EXPECT_LE(g.y + g.height, 2000);
    EXPECT_EQ(PrintDestination(100, 100, 0, 5).width, 0);
}

}  // namespace
