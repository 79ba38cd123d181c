// The scene leaves the program printed, on the clipboard or as an image
// file. Printing renders it a second time, with the print flag, into a
// framebuffer of the print image's size on an offscreen context that shares
// the view's lists, and paints that onto the page.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QPrinter>

#include <GL/gl.h>

#include "bmp_image.hpp"
#include "hard_link.hpp"
#include "jpeg_image.hpp"
#include "print_fit.hpp"
#include "quarlo_view.hpp"

namespace {

constexpr const char* kPrintFailed = "印刷用の画像を作成できませんでした";
constexpr const char* kImageKind = "画像ファイルの拡張子は .jpg か .bmp にしてください";
constexpr const char* kImageMemory = "画像用メモリ確保失敗";
constexpr const char* kFileFailed = "ファイルメモリ確保失敗";
constexpr const char* kJpegFailed = "作成失敗";

enum class ImageKind { none, bmp, jpeg };

ImageKind KindOf(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".bmp")
        return ImageKind::bmp;
    if (ext == ".jpg" || ext == ".jpeg")
        return ImageKind::jpeg;
    return ImageKind::none;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (!break_hard_link(path.c_str(), false))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

QImage CQuarloGUIView::RenderOffscreen(int w, int h)
{
    if (w <= 0 || h <= 0)
        return {};
    QOpenGLContext* saved = QOpenGLContext::currentContext();
    QSurface* saved_surface = saved ? saved->surface() : nullptr;
    QOffscreenSurface surface;
    surface.setFormat(format());
    surface.create();
    // A context of its own with lists and fonts of its own: the window's
    // lists stay as they are, and the texts are made for the image's size.
    QOpenGLContext ctx;
    ctx.setFormat(format());
    QImage image;
    if (surface.isValid() && ctx.create() && ctx.makeCurrent(&surface)) {
        QOpenGLFramebufferObjectFormat fmt;
        fmt.setAttachment(QOpenGLFramebufferObject::Depth);
        auto fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, fmt);
        if (fbo->isValid() && fbo->bind()) {
            auto valid = m_ListValid;
            auto texts = m_TextStale;
            m_ListValid.fill(0);
            m_TextStale.fill(1);
            ViewGL print;
            int view_w = std::max(1, static_cast<int>(width() * devicePixelRatioF()));
            print.font_pixels = std::max(kBitmapPixels, kBitmapPixels * w / view_w);
            ViewGLCreate(print);
            glViewport(0, 0, w, h);
            m_Printing = 1;
            PaintScene(print, w, h);
            m_Printing = 0;
            glFinish();
            // The paper shows through no pixel: alpha is not kept.
            image = fbo->toImage().convertToFormat(QImage::Format_RGB32);
            ViewGLRelease(print);
            m_ListValid = valid;
            m_TextStale = texts;
            fbo->release();
        }
        fbo.reset();
        ctx.doneCurrent();
    }
    if (saved)
        saved->makeCurrent(saved_surface);
    return image;
}

bool CQuarloGUIView::PrintView(QPrinter& printer, bool preview)
{
    QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    PrintRect dib = preview ? PrintRect{0, 0, width(), height()}
                            : PrintDibSize(page.width(), page.height(), width(), height());
    QImage image = RenderOffscreen(dib.width, dib.height);
    QPainter painter;
    if (image.isNull() || !painter.begin(&printer)) {
        ShowMessage(kPrintFailed, kCaptionError, MessageIcon::stop);
        return false;
    }
    PrintRect to = PrintDestination(page.width(), page.height(), image.width(), image.height());
    // Scaled down (a preview of a fine printer's page) a line of one pixel
    // must not fall between the samples.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(to.x, to.y, to.width, to.height), image);
    painter.end();
    return true;
}

QImage CQuarloGUIView::ReadViewport()
{
    if (!context() || !context()->isValid())
        return {};
    QImage image = grabFramebuffer();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

void CQuarloGUIView::OnEditCopy()
{
    QImage image = ReadViewport();
    if (!image.isNull())
        QGuiApplication::clipboard()->setImage(image);
}

void CQuarloGUIView::WriteImageFile(const std::string& path)
{
    ImageKind kind = KindOf(path);
    if (kind == ImageKind::none) {
        ShowMessage(kImageKind, kCaptionError, MessageIcon::stop);
        return;
    }
    QImage image = ReadViewport();
    if (image.isNull()) {
        ShowMessage(kImageMemory, kCaptionError, MessageIcon::stop);
        return;
    }
    const int w = image.width(), h = image.height();
    std::vector<std::uint8_t> bytes;
    if (kind == ImageKind::bmp) {
        // Rows from the bottom up, blue-green-red-alpha as GL reads them.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            const uchar* row = image.constScanLine(h - 1 - y);
            std::copy(row, row + w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
        }
        bytes = BmpFileBytes(w, h, pixels);
        if (bytes.empty()) {
            ShowMessage(kImageMemory, kCaptionError, MessageIcon::stop);
            return;
        }
    } else {
        JpegImage jpeg;
        jpeg.Init();
        JpegBitmap bitmap{w, h, static_cast<int>(image.bytesPerLine()), 1, 32, image.constBits()};
        int failed = jpeg.SetBitmap(bitmap) == 1 ? jpeg.Encode(bytes) : 1;
        jpeg.Release();
        if (failed) {
            ShowMessage(kJpegFailed, "Error", MessageIcon::stop);
            return;
        }
    }
    if (!WriteBytes(path, bytes))
        ShowMessage(kFileFailed, kCaptionError, MessageIcon::stop);
}
