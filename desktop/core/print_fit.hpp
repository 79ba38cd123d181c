// Sizes of a print pass: the offscreen image the scene renders into and
// where it goes on the page.
#pragma once

inline constexpr long long kPrintPixelLimit = 20000000;

struct PrintRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The image for a page of page_w by page_h pixels and a view of client_w
// by client_h: the page cut to the view's aspect, halved while above the
// pixel limit.
PrintRect PrintDibSize(int page_w, int page_h, int client_w, int client_h);

// The image of dib_w by dib_h scaled to fit the page whole, keeping its
// aspect, and centred.
PrintRect PrintDestination(int page_w, int page_h, int dib_w, int dib_h);
