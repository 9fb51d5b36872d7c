/*
 * Shows a report folder and its direct subfolders in a tree and hands the chosen one back to a
 * calling form. A QFileSystemModel feeds ReportFolderFilter, which feeds the tree, so every index
 * has to be mapped between the two models. prepare must run before a choice is possible, as it
 * sets the root that the filter, choose and currentChanged compare against. The choice itself is
 * kept as a path in current_, not read from the tree when the dialog finishes.
 */
#include "travel/reference/forms/FDirList.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "platform/Messages.h"
#include "travel/reference/ReportDirectories.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using platform::Buttons;
using platform::Icon;
using platform::Messages;

// Lets through the root's ancestors (to reach it), the root and the folders directly in it.
class ReportFolderFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Rows already filtered were judged against the former root, so the filter has to be run again
    // after the change.
    void setRoot(const QString &canonicalRoot) {
        root_ = canonicalRoot;
        invalidateFilter();
    }

protected:
    // With the root /srv/reports, /srv passes as an ancestor, /srv/reports as the root and
    // /srv/reports/a as its child, while /srv/other and /srv/reports/a/b are dropped. Canonical
    // paths are compared, so links are resolved first; a path that no longer exists comes back
    // empty and is refused.
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
        const auto *fs = static_cast<const QFileSystemModel *>(sourceModel());
        const QString path = QFileInfo(fs->filePath(fs->index(row, 0, parent))).canonicalFilePath();
        if (path.isEmpty() || root_.isEmpty())
            return false;
        // The added slash stops /srv/rep from counting as an ancestor of /srv/reports. The file
        // system root needs its own test, because adding a slash to it gives two.
        if (path == root_ || root_.startsWith(path + QLatin1Char('/')) ||
            path == QLatin1String("/"))
            return true;
        return QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() == root_;
    }

private:
    QString root_;
};

FDirList::FDirList(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FDirList"));
    setWindowTitle(QStringLiteral("Directory"));
    setModal(true);
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    filter_ = new ReportFolderFilter(this);
    filter_->setSourceModel(model_);
    filter_->setRecursiveFilteringEnabled(false);
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(filter_);
    Dir1->setHeaderHidden(true);
    // Column 0 holds the folder name; the model's other columns are hidden.
    for (int c = 1; c < model_->columnCount(); ++c)
        Dir1->hideColumn(c);
    BtnFinish = new QPushButton(QStringLiteral("&Select"), this);
    BtnFinish->setObjectName(QStringLiteral("BtnFinish"));
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnFinish);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Dir1, 1);
    layout->addLayout(buttons);
    resize(320, 300);

    connect(BtnFinish, &QPushButton::clicked, this, &FDirList::BtnFinish_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FDirList::BtnCancel_Click);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentChanged(current); });
}

bool FDirList::prepare(const QString &vlsPath, const QString &vlsFormatString, qint64 vllFTop,
                       qint64 vllFLeft, const QString &vlsReturnFrm,
                       const QString &vlsreturnTextType, bool vlbFullPath) {
    root_ = vlsPath.trimmed();
    returnForm_ = vlsReturnFrm;
    returnKey_ = vlsreturnTextType;
    fullPath_ = vlbFullPath;
    setWindowTitle(vlsFormatString);
    // The position arrives in twips, at 15 to a pixel: a top of 4500 becomes 300.
    move(int(vllFLeft / 15), int(vllFTop / 15));
    const QFileInfo root(root_);
    if (!root.isDir()) {
        Messages::show(
            QStringLiteral("The folder %1 was not found.").arg(QDir::toNativeSeparators(root_)),
            core::programTitle(), Buttons::Ok, Icon::Exclamation, this);
        return false;
    }
    const QString canonical = root.canonicalFilePath();
    // Has to come before mapFromSource below: with an empty root the filter accepts no row, and
    // the mapped index would be invalid.
    filter_->setRoot(canonical);
    model_->setRootPath(QFileInfo(canonical).absolutePath());
    const QModelIndex top =
        filter_->mapFromSource(model_->index(QFileInfo(canonical).absolutePath()));
    // A tree view does not draw its own root index, so it is given the parent folder, which makes
    // the report folder itself a visible row. The filter hides that folder's neighbours.
    Dir1->setRootIndex(top);
    choose(canonical);
    return true;
}

void FDirList::List(const QString &vlsPath, const QString &vlsFormatString, qint64 vllFTop,
                    qint64 vllFLeft, const QString &vlsReturnFrm, const QString &vlsreturnTextType,
                    bool vlbFullPath) {
    if (prepare(vlsPath, vlsFormatString, vllFTop, vllFLeft, vlsReturnFrm, vlsreturnTextType,
                vlbFullPath))
        exec();
}

QModelIndex FDirList::indexOf(const QString &path) const {
    return filter_->mapFromSource(model_->index(path));
}

void FDirList::choose(const QString &path) {
    const QString root = QFileInfo(root_).canonicalFilePath();
    // The choice is stored before the tree is touched, so it holds even when the path has no valid
    // index in the filter. Moving the tree then runs currentChanged, which stores the same path
    // again.
    current_ = reportDirectoryText(root_, path) ? QFileInfo(path).canonicalFilePath() : root;
    const QModelIndex index = indexOf(current_);
    if (index.isValid() && Dir1->currentIndex() != index)
        Dir1->setCurrentIndex(index);
    Dir1->expand(indexOf(root));
}

QString FDirList::chosenPath() const {
    return current_;
}

void FDirList::currentChanged(const QModelIndex &current) {
    if (!current.isValid() || root_.isEmpty())
        return;
    const QString path = model_->filePath(filter_->mapToSource(current));
    // The return to the root is queued because the selection model is still reporting this change;
    // choose moves the current index again only after that has finished.
    if (reportDirectoryText(root_, path))
        current_ = QFileInfo(path).canonicalFilePath();
    else // outside the choices: back to the root
        QMetaObject::invokeMethod(
            this, [this] { choose(root_); }, Qt::QueuedConnection);
}

void FDirList::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    Dir1->setFocus();
}

void FDirList::BtnFinish_Click() {
    const QString path = chosenPath();
    const QString result = fullPath_ ? path : reportDirectoryText(root_, path).value_or(QString());
    // Only this pair of form and key gets a write; with others the dialog just closes as accepted
    // and chosenPath still gives the folder.
    if (returnForm_ == u"FTrParameter" && returnKey_ == u"SelectInvoice") {
        core::ReturnContext caller = core::makeReturnContext(returnForm_, returnKey_, this);
        try {
            // The text box is written before column 3 of the grid, so a failure on the first skips
            // the second. After the message the dialog closes as accepted all the same.
            if (caller.caller)
                for (const core::Step &s :
                     {core::step::write(core::to::text(QStringLiteral("txtInvoice")),
                                        core::src::literal(result)),
                      core::step::write(core::to::cell(QStringLiteral("grdInvoice"), 3),
                                        core::src::literal(result))})
                    s(caller);
        } catch (const core::ReturnFailed &e) {
            Messages::show(QString::fromStdString(e.what()), core::programTitle(), Buttons::Ok,
                           Icon::Exclamation, this);
        }
    }
    accept();
}

void FDirList::BtnCancel_Click() {
    reject();
}

} // namespace tarvik::travel::reference::forms
