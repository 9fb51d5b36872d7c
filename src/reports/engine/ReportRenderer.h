#pragma once

#include "reports/engine/ReportPages.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace tarvik::reports::engine {

// Back ends of the engine: every one paints the same pages of primitives.
class ReportRenderer {
public:
    // Paints one page; the painter's device maps millimetres at pxPerMm and its resolution
    // gives the font sizes.
    static void paintPage(QPainter &painter, const ReportPage &page, double pxPerMm);
    // Paints every page onto a paged device (PDF writer or printer), one device page each.
    // Throws UserError when a page cannot be started or the device cannot finish.
    static void paintAll(const RenderedReport &report, QPagedPaintDevice &device);
    // Writes a PDF with the fonts embedded, through a temporary file beside the path that
    // replaces it only when every write succeeded (a device such as a pipe is written in place).
    // Throws UserError naming the file and the reason; an existing file then stays as it was.
    static void writePdf(const RenderedReport &report, const QString &path);
    // Prints the pages of the printer's range; to its output file as writePdf does. Throws
    // UserError when the printer or the file fails.
    static void print(const RenderedReport &report, QPrinter &printer);
    // The print dialog, then the printer; false when the user cancelled.
    static bool printWithDialog(const RenderedReport &report, QWidget *parent);
    // One page as an image at a zoom (1.0 = 96 pixels to the inch), for the preview.
    static QImage pageImage(const RenderedReport &report, int page, double zoom);
};

} // namespace tarvik::reports::engine
