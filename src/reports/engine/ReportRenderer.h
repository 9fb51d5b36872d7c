#pragma once

#include "reports/engine/ReportPages.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace tarvik::reports::engine {

// Back ends of the engine: every one paints the same pages of primitives.
class ReportRenderer {
public:
    // Paints one page; the painter's device maps millimetres at pxPerMm and its resolution
    // gives the font sizes.
    static void paintPage(QPainter &painter, const ReportPage &page, double pxPerMm);
    // Paints every page onto a paged device (PDF writer or printer), one device page each.
    static void paintAll(const RenderedReport &report, QPagedPaintDevice &device);
    // Writes a PDF with the fonts embedded. Throws UserError when the file cannot be written.
    static void writePdf(const RenderedReport &report, const QString &path);
    // The print dialog, then the printer; false when the user cancelled.
    static bool printWithDialog(const RenderedReport &report, QWidget *parent);
    // One page as an image at a zoom (1.0 = 96 pixels to the inch), for the preview.
    static QImage pageImage(const RenderedReport &report, int page, double zoom);
};

} // namespace tarvik::reports::engine
