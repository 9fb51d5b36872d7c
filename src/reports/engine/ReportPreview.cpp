/*
 * Shows a report one page at a time, with printing, PDF export, page navigation and zoom. It draws
 * on one of two sources: a finished report in report_, or pages_, which lays pages out on demand
 * while report_ holds just the title and page size. Navigation ends in showPage(), which has a
 * missing page laid out before refresh() draws it. Printing and export take a new stream from
 * pages_ instead of the pages already on screen. These tasks and the layout for navigation run
 * inside withProgress(), which tells whether they were completed.
 */
#include "reports/engine/ReportPreview.h"

#include "platform/Errors.h"
#include "platform/Messages.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportProgressDialog.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvik::reports::engine {

namespace {
const double zoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
}

ReportPreview::ReportPreview(RenderedReport report, const std::array<bool, 4> &switches,
                             QWidget *parent)
    : QWidget(parent), report_(std::move(report)) {
    build(report_.title, switches);
}

ReportPreview::ReportPreview(std::unique_ptr<PreviewPages> pages,
                             const std::array<bool, 4> &switches, QWidget *parent)
    : QWidget(parent), pages_(std::move(pages)) {
    // Copied before build(), which ends in refresh() and draws with these sizes. report_.pages
    // stays empty in this mode.
    report_.title = pages_->title();
    report_.pageWidth = pages_->pageWidth();
    report_.pageHeight = pages_->pageHeight();
    build(report_.title, switches);
}

ReportPreview::~ReportPreview() = default;

// With pages_ this is the number laid out so far, which can grow while the user moves through the
// report.
int ReportPreview::pageCount() const {
    return pages_ ? int(pages_->pagesKnown()) : int(report_.pages.size());
}

const RenderedReport &ReportPreview::report() const {
    if (!pages_)
        return report_;
    // The first call runs a separate stream to the end, without a progress dialog, and copies each
    // page into whole_. Later calls return that stored copy.
    if (!whole_) {
        ReportStream run = pages_->stream();
        RenderedReport whole;
        whole.title = run.title();
        whole.pageWidth = run.pageWidth();
        whole.pageHeight = run.pageHeight();
        whole.rowCount =
            run.pages([&whole](const ReportPage &page, size_t) { whole.pages.push_back(page); })
                .rows;
        whole_ = std::move(whole);
    }
    return *whole_;
}

// Null when the page isn't laid out yet or the report has no pages. showPage() uses this to decide
// whether a redraw is needed.
const ReportPage *ReportPreview::shownPage() const {
    if (pages_)
        return pages_->page(size_t(page_));
    return size_t(page_) < report_.pages.size() ? &report_.pages[size_t(page_)] : nullptr;
}

// The switches show, in order, print, PDF export, the navigation group and the zoom group. What is
// switched off is still created, so refresh() and setZoom() can use pageLabel_ and zoomBox_ in any
// case.
void ReportPreview::build(const QString &title, const std::array<bool, 4> &switches) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("tbPreview"));
    layout->addWidget(toolBar_);

    QAction *print = addAction(QStringLiteral("actPrint"), tr("Print"), tr("Print the report"));
    connect(print, &QAction::triggered, this, &ReportPreview::printReport);
    print->setVisible(switches[0]);
    QAction *exportPdf =
        addAction(QStringLiteral("actExport"), tr("Export PDF"), tr("Save the report as PDF"));
    connect(exportPdf, &QAction::triggered, this, &ReportPreview::exportPdf);
    exportPdf->setVisible(switches[1]);

    QAction *navSeparator = toolBar_->addSeparator();
    navSeparator->setVisible(switches[2]);
    QAction *first = addAction(QStringLiteral("actFirst"), QStringLiteral("|<"), tr("First page"));
    QAction *previous =
        addAction(QStringLiteral("actPrevious"), QStringLiteral("<"), tr("Previous page"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    // A widget in a toolbar is shown or hidden through the action that addWidget() returns, so the
    // label can join the navigation actions in the loop below.
    QAction *label = toolBar_->addWidget(pageLabel_);
    QAction *next = addAction(QStringLiteral("actNext"), QStringLiteral(">"), tr("Next page"));
    QAction *last = addAction(QStringLiteral("actLast"), QStringLiteral(">|"), tr("Last page"));
    connect(first, &QAction::triggered, this, [this] { showPage(0); });
    connect(previous, &QAction::triggered, this, [this] { showPage(page_ - 1); });
    connect(next, &QAction::triggered, this, [this] { showPage(page_ + 1); });
    connect(last, &QAction::triggered, this, &ReportPreview::showLastPage);
    for (QAction *a : {first, previous, label, next, last})
        a->setVisible(switches[2]);

    QAction *zoomSeparator = toolBar_->addSeparator();
    zoomSeparator->setVisible(switches[3]);
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cmbZoom"));
    for (double z : zoomSteps)
        zoomBox_->addItem(QStringLiteral("%1%").arg(int(z * 100)), z);
    // Index 2 is the 1.0 step, shown as 100%.
    zoomBox_->setCurrentIndex(2);
    // The activated signal follows a user's choice but not setCurrentIndex(), so setZoom() can
    // update the box without being called again.
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int index) { setZoom(zoomBox_->itemData(index).toDouble()); });
    toolBar_->addWidget(zoomBox_)->setVisible(switches[3]);

    toolBar_->addSeparator();
    QAction *close = addAction(QStringLiteral("actClose"), tr("Close"), tr("Close the preview"));
    connect(close, &QAction::triggered, this, [this] {
        // In an MDI area the surrounding subwindow has to close, and it closes the preview along
        // with it.
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            this->close();
    });

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPage"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageImage_ = new QLabel(scroll_);
    pageImage_->setObjectName(QStringLiteral("lblPageImage"));
    scroll_->setWidget(pageImage_);
    layout->addWidget(scroll_, 1);
    setFocusPolicy(Qt::StrongFocus);
    // Comes last because it writes to pageLabel_ and pageImage_.
    refresh();
}

QAction *ReportPreview::addAction(const QString &name, const QString &text, const QString &tip) {
    QAction *a = toolBar_->addAction(text);
    a->setObjectName(name);
    a->setToolTip(tip);
    return a;
}

// Takes a page counted from 0 and pulls a number outside the report to the nearest page: Previous
// on page 0 asks for -1 and stays on 0.
void ReportPreview::showPage(int page) {
    page = std::max(page, 0);
    // A page not laid out yet is fetched first. If page 20 is asked for and the report ends after
    // 12 pages, layOutTo() returns false and page becomes 11.
    if (pages_ && !pages_->page(size_t(page))) {
        const bool done = withProgress([&](ReportProgress *progress) {
            // Past the end: the last page.
            if (!pages_->layOutTo(size_t(page), progress) && pages_->pagesKnown() > 0) {
                page = int(pages_->pagesKnown()) - 1;
                pages_->layOutTo(size_t(page), progress);
            }
        });
        // After a cancel or an error the view stays on its current page.
        if (!done)
            page = page_;
    }
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    // Being on the same page isn't enough to skip the redraw: the page must also be available, or
    // an empty view would stay empty.
    if (page == page_ && shownPage())
        return;
    page_ = page;
    refresh();
}

void ReportPreview::showLastPage() {
    // The number of the last page is certain only once layout has finished. If the user cancels,
    // the shown page doesn't change.
    if (pages_ && !pages_->finished() &&
        !withProgress([this](ReportProgress *progress) { pages_->layOutToEnd(progress); }))
        return;
    showPage(pageCount() - 1);
}

// Runs the work with a progress dialog and returns true if it ran through. A cancel gives false
// silently, and a UserError gives false after its message is shown; other exceptions pass to the
// caller.
bool ReportPreview::withProgress(const std::function<void(ReportProgress *)> &work) {
    try {
        ReportProgressDialog progress(this, ProgramTitle);
        work(&progress);
        return true;
    } catch (const ReportCancelled &) {
    } catch (const platform::UserError &e) {
        // The progress dialog is already gone here, because it was destroyed when the exception
        // left the try block.
        platform::Messages::show(e.message(), ProgramTitle, platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
    return false;
}

// Keeps the zoom between 25% and 400%. A value between the steps, such as 1.1, matches no entry
// and leaves the box's selection as it was.
void ReportPreview::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    for (int i = 0; i < zoomBox_->count(); ++i)
        if (qFuzzyCompare(zoomBox_->itemData(i).toDouble(), zoom_))
            zoomBox_->setCurrentIndex(i);
    refresh();
}

void ReportPreview::refresh() {
    // The plus sign marks a count that may still grow: with page_ at 2 and five pages known, the
    // label reads "Page 3 of 5+". A report without pages reads "Page 1 of 1".
    const QString of = pages_ && !pages_->finished() ? tr("Page %1 of %2+") : tr("Page %1 of %2");
    pageLabel_->setText(of.arg(page_ + 1).arg(std::max(1, pageCount())));
    const QImage image =
        ReportRenderer::pageImage(shownPage(), report_.pageWidth, report_.pageHeight, zoom_);
    pageImage_->setPixmap(QPixmap::fromImage(image));
    // The scroll area doesn't resize its widget by default, so the label must take the image's
    // size for the scroll range to follow the zoom.
    pageImage_->resize(image.size());
}

void ReportPreview::printReport() {
    withProgress([this](ReportProgress *progress) {
        if (pages_) {
            // Printed from a fresh run a page at a time: the whole report, with its count.
            ReportStream run = pages_->stream();
            ReportRenderer::printWithDialog(run, this, progress);
        } else {
            ReportRenderer::printWithDialog(report_, this, progress);
        }
    });
}

void ReportPreview::exportPdf() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export PDF"), report_.title + QStringLiteral(".pdf"), tr("PDF files (*.pdf)"));
    // The path is empty when the file dialog was cancelled.
    if (!path.isEmpty())
        writePdf(path);
}

// Returns false after a cancel or a reported error. The new stream covers the whole report,
// including pages not yet laid out for the screen.
bool ReportPreview::writePdf(const QString &path) {
    return withProgress([&](ReportProgress *progress) {
        if (pages_) {
            ReportStream run = pages_->stream();
            ReportRenderer::writePdf(run, path, progress);
        } else {
            ReportRenderer::writePdf(report_, path, progress);
        }
    });
}

// Page Up and Page Down work with any modifiers, while Home and End need Ctrl. Other keys go to
// QWidget, which leaves them for the parent.
void ReportPreview::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(page_ + 1);
        return;
    case Qt::Key_PageUp:
        showPage(page_ - 1);
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            showLastPage();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvik::reports::engine
