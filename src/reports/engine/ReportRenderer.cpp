#include "reports/engine/ReportRenderer.h"

#include "platform/Errors.h"
#include "reports/engine/LayoutEngine.h"
#include "reports/engine/ReportRunner.h"
#include "reports/engine/TextRuns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::reports::engine {

namespace {

int textFlags(const Primitive &p) {
    int flags = Qt::AlignTop;
    flags |= p.align == Align::Left     ? Qt::AlignLeft
             : p.align == Align::Center ? Qt::AlignHCenter
                                        : Qt::AlignRight;
    flags |= p.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

QPageLayout pageLayout(const RenderedReport &report) {
    const QPageSize size(QSizeF(report.pageWidth, report.pageHeight), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void ReportRenderer::paintPage(QPainter &painter, const ReportPage &page, double pxPerMm,
                               TextRuns *texts) {
    const auto r = [pxPerMm](const QRectF &mm) {
        return QRectF(mm.left() * pxPerMm, mm.top() * pxPerMm, mm.width() * pxPerMm,
                      mm.height() * pxPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A print strokes the lines of one width in a row as one path, and a PDF writes one path for
    // them; a screen strokes each, as strokes that cross blend where they meet.
    const bool print = texts != nullptr;
    TextRuns ownTexts(0);
    if (!texts)
        texts = &ownTexts;
    texts->forgetFont();
    // Texts of one font are drawn together up to the next line, box or image.
    texts->setHolding(true);
    // The pen is set when it changes: lines and boxes are drawn with their width, and texts with
    // any black pen (the width of a pen does not touch a text).
    std::optional<double> linePen;
    bool blackPen = false;
    std::vector<QLineF> lines;
    const auto strokeLines = [&] {
        if (!lines.empty())
            painter.drawLines(lines.data(), int(lines.size()));
        lines.clear();
    };
    const auto setLinePen = [&](double width) {
        if (linePen != width) {
            strokeLines();
            painter.setPen(QPen(Qt::black, std::max(1.0, width * pxPerMm)));
            linePen = width;
            blackPen = true;
        }
    };
    for (const Primitive &p : page.items) {
        switch (p.kind) {
        case Primitive::Kind::Text:
            strokeLines();
            if (!blackPen) {
                painter.setPen(Qt::black);
                blackPen = true;
            }
            texts->draw(painter, p.font, r(p.rect), textFlags(p), p.text);
            break;
        case Primitive::Kind::Line: {
            texts->flush(painter);
            setLinePen(p.lineWidth);
            const QLineF line(QPointF(p.rect.left() * pxPerMm, p.rect.top() * pxPerMm),
                              QPointF(p.rect.right() * pxPerMm, p.rect.bottom() * pxPerMm));
            if (print)
                lines.push_back(line);
            else
                painter.drawLine(line);
            break;
        }
        case Primitive::Kind::Box:
            texts->flush(painter);
            strokeLines();
            setLinePen(p.lineWidth);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r(p.rect));
            break;
        case Primitive::Kind::Image: {
            texts->flush(painter);
            strokeLines();
            const QImage image(p.text);
            if (!image.isNull())
                painter.drawImage(r(p.rect), image);
            break;
        }
        }
    }
    texts->flush(painter);
    strokeLines();
    texts->setHolding(false);
    painter.restore();
}

PagePainter::PagePainter(QPagedPaintDevice &device, double pageWidth, double pageHeight)
    : device_(device), texts_(std::make_unique<TextRuns>()) {
    RenderedReport size;
    size.pageWidth = pageWidth;
    size.pageHeight = pageHeight;
    device.setPageLayout(pageLayout(size));
    if (!painter_.begin(&device))
        throw platform::UserError(QStringLiteral("The report cannot be drawn on this device."));
    pxPerMm_ = device.logicalDpiX() / 25.4;
}

PagePainter::~PagePainter() {
    if (painter_.isActive())
        painter_.end();
}

void PagePainter::paint(const ReportPage &page) {
    if (painted_ > 0 && !device_.newPage()) {
        painter_.end();
        throw platform::UserError(
            QStringLiteral("Page %1 of the report could not be started.").arg(painted_ + 1));
    }
    ReportRenderer::paintPage(painter_, page, pxPerMm_, texts_.get());
    ++painted_;
}

void PagePainter::finish() {
    if (!painter_.end())
        throw platform::UserError(QStringLiteral("The report could not be finished."));
}

void ReportRenderer::paintAll(const RenderedReport &report, QPagedPaintDevice &device) {
    PagePainter painter(device, report.pageWidth, report.pageHeight);
    for (const ReportPage &page : report.pages)
        painter.paint(page);
    painter.finish();
}

namespace {

// Hands each page, in order, to `paint`.
using PageFeed = std::function<void(const std::function<void(const ReportPage &)> &paint)>;

// Gathers the writer's small writes into blocks and passes them on to an unbuffered file,
// keeping the reason of the first write that failed: a buffered file would lose it in a partial
// flush, and the writer does not look.
class CheckedOutput : public QIODevice {
public:
    explicit CheckedOutput(QFileDevice &file) : file_(file) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QString fault() const { return fault_; }
    // Writes what is gathered; false (and the fault kept) when the file refused it.
    bool drain() {
        for (qsizetype done = 0; fault_.isEmpty() && done < block_.size();) {
            const qint64 written = file_.write(block_.constData() + done, block_.size() - done);
            if (written <= 0)
                fault_ = file_.errorString();
            else
                done += qsizetype(written);
        }
        block_.clear();
        return fault_.isEmpty();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override {
        if (!fault_.isEmpty())
            return -1;
        block_.append(data, qsizetype(length));
        if (block_.size() >= BlockSize && !drain())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype BlockSize = 256 * 1024;
    QFileDevice &file_;
    QByteArray block_;
    QString fault_;
};

// Pages `from` to `to` (from 1; 0 to 0 for all) of a feed, with the pages made told to
// `progress` against `total` (0 when not known). The feed stops after the last page wanted.
void paintRange(PagePainter &painter, const PageFeed &feed, int from, int to, qint64 total,
                ReportProgress *progress, const std::function<void()> &afterPage) {
    struct RangeDone {};
    int number = 0;
    try {
        feed([&](const ReportPage &page) {
            ++number;
            if (from <= 0 || (number >= from && number <= to)) {
                painter.paint(page);
                afterPage();
            }
            checkProgress(progress, ProgressUnit::Pages, number, total);
            if (from > 0 && number >= to)
                throw RangeDone();
        });
    } catch (const RangeDone &) {
    }
}

void writePdfPages(const QString &path, const QString &title, double width, double height,
                   const PageFeed &feed, int from, int to, qint64 total, ReportProgress *progress) {
    const QString shown = QDir::toNativeSeparators(path);
    const auto failWith = [&shown](const QString &reason) {
        throw platform::UserError(
            QStringLiteral("The file \"%1\" cannot be written: %2.").arg(shown, reason));
    };
    const QFileInfo target(path);
    // A device or a pipe has no file to replace: it is written in place. Anything else goes to a
    // temporary file beside the target that replaces it only when every write succeeded; on a
    // failure or a cancel the old file stays as it was and the temporary file is removed.
    const bool inPlace = target.exists() && !target.isFile() && !target.isDir();
    std::unique_ptr<QFileDevice> file;
    if (inPlace)
        file = std::make_unique<QFile>(path);
    else
        file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failWith(file->errorString());
    CheckedOutput output(*file);
    {
        QPdfWriter writer(&output);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Tarvik"));
        writer.setTitle(title);
        try {
            PagePainter painter(writer, width, height);
            // A full disk stops the writing at the page where it happened.
            paintRange(painter, feed, from, to, total, progress, [&] {
                if (!output.fault().isEmpty())
                    failWith(output.fault());
            });
            painter.finish();
        } catch (const platform::UserError &e) {
            if (e.message().startsWith(QStringLiteral("The file \"")))
                throw;
            throw platform::UserError(
                QStringLiteral("The file \"%1\" cannot be written. %2").arg(shown, e.message()));
        }
    }
    if (!output.drain())
        failWith(output.fault());
    if (!inPlace && !static_cast<QSaveFile &>(*file).commit())
        failWith(file->errorString());
}

PageFeed feedOf(const RenderedReport &report) {
    return [&report](const std::function<void(const ReportPage &)> &paint) {
        for (const ReportPage &page : report.pages)
            paint(page);
    };
}

// The rows changed between the counting pass and the writing pass: the file is written again.
struct CountChanged {};

PageFeed feedOf(ReportStream &run, ReportProgress *progress, ReportStream::Pages &made) {
    return [&run, progress, &made](const std::function<void(const ReportPage &)> &paint) {
        // The stream tells the progress itself: the rows of a counting pass, then the pages.
        made = run.pages([&paint](const ReportPage &page, size_t) { paint(page); }, progress);
    };
}

std::pair<int, int> printerRange(const QPrinter &printer, int count) {
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {0, 0};
    const int from = count > 0 ? std::clamp(printer.fromPage(), 1, count) : printer.fromPage();
    const int to =
        count > 0 ? std::clamp(printer.toPage(), from, count) : std::max(printer.toPage(), from);
    return {from, to};
}

bool printsToFile(const QPrinter &printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

void printPages(QPrinter &printer, const PageFeed &feed, double width, double height, int from,
                int to, qint64 total, ReportProgress *progress) {
    try {
        PagePainter painter(printer, width, height);
        paintRange(painter, feed, from, to, total, progress, [] {});
        painter.finish();
    } catch (const platform::UserError &e) {
        throw platform::UserError(
            QStringLiteral("The report could not be printed. %1").arg(e.message()));
    }
}

} // namespace

void ReportRenderer::writePdf(const RenderedReport &report, const QString &path,
                              ReportProgress *progress) {
    writePdfPages(path, report.title, report.pageWidth, report.pageHeight, feedOf(report), 0, 0,
                  qint64(report.pages.size()), progress);
}

std::pair<size_t, size_t> ReportRenderer::writePdf(ReportStream &run, const QString &path,
                                                   ReportProgress *progress) {
    for (int attempt = 0;; ++attempt) {
        ReportStream::Pages made;
        const PageFeed counted = [&](const std::function<void(const ReportPage &)> &paint) {
            feedOf(run, progress, made)(paint);
            if (!made.countHeld)
                throw CountChanged();
        };
        try {
            writePdfPages(path, run.title(), run.pageWidth(), run.pageHeight(), counted, 0, 0, 0,
                          nullptr);
            return {made.count, made.rows};
        } catch (const CountChanged &) {
            if (attempt == 2)
                throw platform::UserError(
                    QStringLiteral("The file \"%1\" was not written: the report's rows kept "
                                   "changing while it was written. Please try again.")
                        .arg(QDir::toNativeSeparators(path)));
        }
    }
}

void ReportRenderer::print(const RenderedReport &report, QPrinter &printer,
                           ReportProgress *progress) {
    const auto [from, to] = printerRange(printer, int(report.pages.size()));
    // Printing to a file writes it as an export does: whole, or the old file stays.
    if (printsToFile(printer)) {
        writePdfPages(printer.outputFileName(), report.title, report.pageWidth, report.pageHeight,
                      feedOf(report), from, to, qint64(report.pages.size()), progress);
        return;
    }
    printPages(printer, feedOf(report), report.pageWidth, report.pageHeight, from, to,
               qint64(report.pages.size()), progress);
}

void ReportRenderer::print(ReportStream &run, QPrinter &printer, ReportProgress *progress) {
    const auto [from, to] = printerRange(printer, int(run.knownPageCount().value_or(0)));
    if (printsToFile(printer) && from <= 0) {
        writePdf(run, printer.outputFileName(), progress);
        return;
    }
    ReportStream::Pages made;
    const PageFeed feed = feedOf(run, progress, made);
    if (printsToFile(printer)) {
        writePdfPages(printer.outputFileName(), run.title(), run.pageWidth(), run.pageHeight(),
                      feed, from, to, 0, nullptr);
        return;
    }
    // Paper already printed cannot be taken back: a count that changed meanwhile stays printed.
    printPages(printer, feed, run.pageWidth(), run.pageHeight(), from, to, 0, nullptr);
}

namespace {

bool askPrinter(QPrinter &printer, const QString &title, double width, double height, int pages,
                QWidget *parent) {
    printer.setFullPage(true);
    printer.setDocName(title);
    RenderedReport size;
    size.pageWidth = width;
    size.pageHeight = height;
    printer.setPageLayout(pageLayout(size));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pages);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool ReportRenderer::printWithDialog(const RenderedReport &report, QWidget *parent,
                                     ReportProgress *progress) {
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrinter(printer, report.title, report.pageWidth, report.pageHeight,
                    int(report.pages.size()), parent))
        return false;
    print(report, printer, progress);
    return true;
}

bool ReportRenderer::printWithDialog(ReportStream &run, QWidget *parent, ReportProgress *progress) {
    const size_t pages = run.knownPageCount() ? *run.knownPageCount() : run.countPages(progress);
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrinter(printer, run.title(), run.pageWidth(), run.pageHeight(), int(pages), parent))
        return false;
    print(run, printer, progress);
    return true;
}

QImage ReportRenderer::pageImage(const RenderedReport &report, int page, double zoom) {
    const bool exists = page >= 0 && size_t(page) < report.pages.size();
    return pageImage(exists ? &report.pages[size_t(page)] : nullptr, report.pageWidth,
                     report.pageHeight, zoom);
}

QImage ReportRenderer::pageImage(const ReportPage *page, double pageWidth, double pageHeight,
                                 double zoom) {
    const double dpi = 96.0 * zoom;
    const double pxPerMm = dpi / 25.4;
    QImage image(int(std::ceil(pageWidth * pxPerMm)), int(std::ceil(pageHeight * pxPerMm)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    if (page) {
        QPainter painter(&image);
        paintPage(painter, *page, pxPerMm);
    }
    return image;
}

} // namespace tarvik::reports::engine
