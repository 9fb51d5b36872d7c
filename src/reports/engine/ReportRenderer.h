#pragma once

#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportProgress.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>
#include <utility>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace tarvik::reports::engine {

class ReportStream;
class TextRuns;

// Paints pages onto a paged device (PDF writer or printer) one at a time, as they are handed
// over; the device keeps what it has written, not the pages. An unfinished painting is ended
// when the painter goes.
class PagePainter {
public:
    // Throws UserError when the device cannot be drawn on.
    PagePainter(QPagedPaintDevice &device, double pageWidth, double pageHeight);
    ~PagePainter();
    PagePainter(const PagePainter &) = delete;
    PagePainter &operator=(const PagePainter &) = delete;

    // The next device page; throws UserError when it cannot be started.
    void paint(const ReportPage &page);
    // Writes what the device still holds (a PDF's page tree and trailer); throws UserError.
    void finish();

private:
    QPagedPaintDevice &device_;
    QPainter painter_;
    std::unique_ptr<TextRuns> texts_; // the print's texts, shaped once
    double pxPerMm_ = 1;
    int painted_ = 0;
};

// Back ends of the engine: every one paints the same pages of primitives.
class ReportRenderer {
public:
    // Paints one page; the painter's device maps millimetres at pxPerMm and its resolution
    // gives the font sizes. `texts`, kept over the pages of one print, draws its texts from their
    // glyphs, and the print's lines of one width in a row are stroked as one path; without it
    // (a screen) each item is drawn on its own.
    static void paintPage(QPainter &painter, const ReportPage &page, double pxPerMm,
                          TextRuns *texts = nullptr);
    // Paints every page onto a paged device (PDF writer or printer), one device page each.
    // Throws UserError when a page cannot be started or the device cannot finish.
    static void paintAll(const RenderedReport &report, QPagedPaintDevice &device);
    // Writes a PDF with the fonts embedded, page by page into a temporary file beside the path
    // that replaces it only when every write succeeded (a device such as a pipe is written in
    // place). Throws UserError naming the file and the reason, or ReportCancelled when
    // `progress` (told the pages written) said stop; an existing file then stays as it was and
    // the temporary file is gone.
    static void writePdf(const RenderedReport &report, const QString &path,
                         ReportProgress *progress = nullptr);
    // The same for a run laid out as it is written: memory stays that of a page whatever the
    // length. Should the rows change between the counting pass and the writing pass, the file
    // is written again with the new count (twice at most, then UserError). Gives the pages and
    // rows written.
    static std::pair<size_t, size_t> writePdf(ReportStream &run, const QString &path,
                                              ReportProgress *progress = nullptr);
    // Prints the pages of the printer's range; to its output file as writePdf does. Throws
    // UserError when the printer or the file fails, ReportCancelled when stopped.
    static void print(const RenderedReport &report, QPrinter &printer,
                      ReportProgress *progress = nullptr);
    static void print(ReportStream &run, QPrinter &printer, ReportProgress *progress = nullptr);
    // The print dialog, then the printer; false when the user cancelled.
    static bool printWithDialog(const RenderedReport &report, QWidget *parent,
                                ReportProgress *progress = nullptr);
    // The run's pages are counted first, so that the dialog offers their range.
    static bool printWithDialog(ReportStream &run, QWidget *parent,
                                ReportProgress *progress = nullptr);
    // One page as an image at a zoom (1.0 = 96 pixels to the inch), for the preview.
    static QImage pageImage(const RenderedReport &report, int page, double zoom);
    // The same for a page on its own (none: a blank page) of the given size in millimetres.
    static QImage pageImage(const ReportPage *page, double pageWidth, double pageHeight,
                            double zoom);
};

} // namespace tarvik::reports::engine
