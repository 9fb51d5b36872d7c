#include "reports/engine/ReportRenderer.h"

#include "platform/Errors.h"
#include "reports/engine/LayoutEngine.h"

#include <QBuffer>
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

void ReportRenderer::paintPage(QPainter &painter, const ReportPage &page, double pxPerMm) {
    const auto r = [pxPerMm](const QRectF &mm) {
        return QRectF(mm.left() * pxPerMm, mm.top() * pxPerMm, mm.width() * pxPerMm,
                      mm.height() * pxPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Primitive &p : page.items) {
        switch (p.kind) {
        case Primitive::Kind::Text:
            painter.setFont(toQFont(p.font));
            painter.setPen(Qt::black);
            painter.drawText(r(p.rect), textFlags(p), p.text);
            break;
        case Primitive::Kind::Line:
            painter.setPen(QPen(Qt::black, std::max(1.0, p.lineWidth * pxPerMm)));
            painter.drawLine(QPointF(p.rect.left() * pxPerMm, p.rect.top() * pxPerMm),
                             QPointF(p.rect.right() * pxPerMm, p.rect.bottom() * pxPerMm));
            break;
        case Primitive::Kind::Box:
            painter.setPen(QPen(Qt::black, std::max(1.0, p.lineWidth * pxPerMm)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r(p.rect));
            break;
        case Primitive::Kind::Image: {
            const QImage image(p.text);
            if (!image.isNull())
                painter.drawImage(r(p.rect), image);
            break;
        }
        }
    }
    painter.restore();
}

void ReportRenderer::paintAll(const RenderedReport &report, QPagedPaintDevice &device) {
    device.setPageLayout(pageLayout(report));
    QPainter painter;
    if (!painter.begin(&device))
        throw platform::UserError(QStringLiteral("The report cannot be drawn on this device."));
    const double pxPerMm = device.logicalDpiX() / 25.4;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw platform::UserError(
                QStringLiteral("Page %1 of the report could not be started.").arg(i + 1));
        }
        paintPage(painter, report.pages[i], pxPerMm);
    }
    // The end writes what the device still holds (a PDF's page tree and trailer).
    if (!painter.end())
        throw platform::UserError(QStringLiteral("The report could not be finished."));
}

void ReportRenderer::writePdf(const RenderedReport &report, const QString &path) {
    const QString shown = QDir::toNativeSeparators(path);
    // The document is made in memory first, so that the file sees whole writes whose every
    // failure keeps its reason.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Tarvik"));
        writer.setTitle(report.title);
        try {
            paintAll(report, writer);
        } catch (const platform::UserError &e) {
            throw platform::UserError(
                QStringLiteral("The file \"%1\" cannot be written. %2").arg(shown, e.message()));
        }
    }
    const auto fail = [&shown](const QFileDevice &file) {
        throw platform::UserError(QStringLiteral("The file \"%1\" cannot be written: %2.")
                                      .arg(shown, file.errorString()));
    };
    const auto writeAll = [&pdf, &fail](QFileDevice &file) {
        for (qsizetype done = 0; done < pdf.size();) {
            const qint64 written = file.write(pdf.constData() + done, pdf.size() - done);
            if (written <= 0)
                fail(file);
            done += qsizetype(written);
        }
        if (!file.flush())
            fail(file);
    };
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device or a pipe has no file to replace: it is written in place.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            fail(file);
        writeAll(file);
        return;
    }
    // A temporary file beside the target takes the document and replaces the target only when
    // every write succeeded; on a failure the old file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(file);
    writeAll(file);
    if (!file.commit())
        fail(file);
}

void ReportRenderer::print(const RenderedReport &report, QPrinter &printer) {
    const int count = int(report.pages.size());
    RenderedReport chosen = report;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0 && count > 0) {
        const int from = std::clamp(printer.fromPage(), 1, count);
        const int to = std::clamp(printer.toPage(), from, count);
        chosen.pages.assign(report.pages.begin() + (from - 1), report.pages.begin() + to);
    }
    // Printing to a file writes it as an export does: whole, or the old file stays.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        writePdf(chosen, printer.outputFileName());
        return;
    }
    try {
        paintAll(chosen, printer);
    } catch (const platform::UserError &e) {
        throw platform::UserError(
            QStringLiteral("The report could not be printed. %1").arg(e.message()));
    }
}

bool ReportRenderer::printWithDialog(const RenderedReport &report, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(report.title);
    printer.setPageLayout(pageLayout(report));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, int(report.pages.size()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    print(report, printer);
    return true;
}

QImage ReportRenderer::pageImage(const RenderedReport &report, int page, double zoom) {
    const double dpi = 96.0 * zoom;
    const double pxPerMm = dpi / 25.4;
    QImage image(int(std::ceil(report.pageWidth * pxPerMm)),
                 int(std::ceil(report.pageHeight * pxPerMm)), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    if (page >= 0 && size_t(page) < report.pages.size()) {
        QPainter painter(&image);
        paintPage(painter, report.pages[size_t(page)], pxPerMm);
    }
    return image;
}

} // namespace tarvik::reports::engine
