#pragma once

#include "reports/engine/ReportPages.h"

#include <QWidget>
#include <array>

class QToolBar;

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;

namespace tarvik::reports::engine {

// The on-screen preview of a rendered report: page navigation, zoom, print and export to PDF.
// The four display switches show or hide: 0 print, 1 export, 2 page navigation, 3 zoom.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(RenderedReport report, const std::array<bool, 4> &switches,
                  QWidget *parent = nullptr);

    int pageCount() const { return int(report_.pages.size()); }
    int currentPage() const { return page_; } // from 0
    double zoom() const { return zoom_; }
    const RenderedReport &report() const { return report_; }

    void showPage(int page);
    void setZoom(double zoom);
    void printReport();
    void exportPdf();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    QAction *addAction(const QString &name, const QString &text, const QString &tip);

    RenderedReport report_;
    int page_ = 0;
    double zoom_ = 1.0;
    QLabel *pageImage_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QToolBar *toolBar_ = nullptr;
};

} // namespace tarvik::reports::engine
