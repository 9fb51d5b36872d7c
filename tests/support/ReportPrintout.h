#pragma once

#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRenderer.h"
#include "support/TestPaths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

// Printing a report in a test as the program does, and reading the printout back:
//
//   installReportTemplates(db().folder(), QStringLiteral(TARVIK_REPORT_TEMPLATES));
//   engine::printTemplate(...);
//   EXPECT_TRUE(lastPreviewPdfText().contains("770.00"));
namespace tarvik::test {

// The delivered templates (`templates`, relative to the source tree) copied where the report
// control looks for them, under the program folder `programFolder` (MORVANE_HOME).
inline void installReportTemplates(const QString &programFolder, const QString &templates) {
    qputenv("MORVANE_HOME", programFolder.toUtf8());
    const QString target = QDir(programFolder).filePath(QStringLiteral("Reports/SQL"));
    QDir().mkpath(target);
    const QDir source(sourcePath(templates));
    for (const QString &f : source.entryList(QDir::Files))
        QFile::copy(source.filePath(f), QDir(target).filePath(f));
    reports::engine::reportControl().reset();
}

// A PDF file read back as text, its layout kept.
inline QString pdfText(const QString &pdf) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return QStringLiteral("pdftotext (poppler-utils) is needed to read the PDF back");
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    reader.waitForFinished(20000);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The last preview written to PDF and read back as text.
inline QString lastPreviewPdfText() {
    const QString pdf = QDir::temp().filePath(
        QStringLiteral("report-%1.pdf").arg(QCoreApplication::applicationPid()));
    reports::engine::ReportRenderer::writePdf(
        reports::engine::reportControl().lastPreview()->report(), pdf);
    const QString text = pdfText(pdf);
    QFile::remove(pdf);
    return text;
}

} // namespace tarvik::test
