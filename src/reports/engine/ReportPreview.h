#pragma once

#include "reports/engine/PreviewPages.h"
#include "reports/engine/ReportPages.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QToolBar;

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;

namespace tarvik::reports::engine {

// The on-screen preview of a rendered report: page navigation, zoom, print and export to PDF.
// The four display switches show or hide: 0 print, 1 export, 2 page navigation, 3 zoom.
//
// Over PreviewPages, a page is laid out when it is moved to (with progress and a Cancel when that
// takes long), and the page count reads "Page 3 of 17+" until the last page has been laid out.
// Its print and export lay the whole report out again a page at a time.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(RenderedReport report, const std::array<bool, 4> &switches,
                  QWidget *parent = nullptr);
    // `pages` has laid out its first page already.
    ReportPreview(std::unique_ptr<PreviewPages> pages, const std::array<bool, 4> &switches,
                  QWidget *parent = nullptr);
    ~ReportPreview() override;

    // The pages laid out so far: the report's page count once the last one has been.
    int pageCount() const;
    int currentPage() const { return page_; } // from 0
    double zoom() const { return zoom_; }
    // The whole report; a preview that lays out its pages as they are shown lays the report
    // out whole for it (once), so this is for small reports and the tests.
    const RenderedReport &report() const;
    // The pages laid out as they are shown; none for a preview of a whole report.
    const PreviewPages *pages() const { return pages_.get(); }
    // The page shown now.
    const ReportPage *shownPage() const;

    void showPage(int page);
    void showLastPage();
    void setZoom(double zoom);
    void printReport();
    void exportPdf();
    // The whole report to a PDF, as the export writes it after asking for the file; false
    // when it was cancelled or failed (said).
    bool writePdf(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build(const QString &title, const std::array<bool, 4> &switches);
    void refresh();
    // Runs a layout, print or export with progress and Cancel; false when it was cancelled or
    // failed (said).
    bool withProgress(const std::function<void(ReportProgress *)> &work);
    QAction *addAction(const QString &name, const QString &text, const QString &tip);

    RenderedReport report_;
    std::unique_ptr<PreviewPages> pages_;
    mutable std::optional<RenderedReport> whole_;
    int page_ = 0;
    double zoom_ = 1.0;
    QLabel *pageImage_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QToolBar *toolBar_ = nullptr;
};

} // namespace tarvik::reports::engine
