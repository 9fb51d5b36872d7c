#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace tarvik::travel::reference::forms {

class ReportFolderFilter;

// "Directory": picks a directory of the report folder. The tree (Dir1) shows the root and the
// folders directly inside it, which are all the report control takes; a choice anywhere else
// (compared by canonical path) puts the tree back on the root. Finish writes the choice into
// the caller, relative to the root ("" or "\" + name) unless the full path was asked for.
class FDirList : public QDialog {
    Q_OBJECT
public:
    explicit FDirList(QWidget *parent = nullptr);

    // Prepares the picker (caption, place in twips, caller and key) and shows it modal.
    void List(const QString &vlsPath, const QString &vlsFormatString, qint64 vllFTop,
              qint64 vllFLeft, const QString &vlsReturnFrm, const QString &vlsreturnTextType,
              bool vlbFullPath);
    // List without showing: false (after the message) when the root is no directory.
    bool prepare(const QString &vlsPath, const QString &vlsFormatString, qint64 vllFTop,
                 qint64 vllFLeft, const QString &vlsReturnFrm, const QString &vlsreturnTextType,
                 bool vlbFullPath);

    void BtnFinish_Click();
    void BtnCancel_Click();

    // The directory chosen: the current one of the tree, the root when none.
    QString chosenPath() const;
    // Makes a directory the current one (what a click does); a place outside the choices
    // returns to the root.
    void choose(const QString &path);

    QTreeView *Dir1 = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void currentChanged(const QModelIndex &current);
    QModelIndex indexOf(const QString &path) const;

    QFileSystemModel *model_ = nullptr;
    ReportFolderFilter *filter_ = nullptr;
    QString root_;
    QString current_; // canonical
    QString returnForm_;
    QString returnKey_;
    bool fullPath_ = false;
};

} // namespace tarvik::travel::reference::forms
