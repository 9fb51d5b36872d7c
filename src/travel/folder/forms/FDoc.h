#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QPushButton;
class QTableWidget;

namespace tarvik::travel::folder::forms {

// "Documents": the numbered document files of the folder shown in the folder window. Add/Edit
// allows editing; the path is picked with the browse button; Display opens the file.
class FDoc : public QWidget {
    Q_OBJECT
public:
    explicit FDoc(QWidget *parent = nullptr);

    // Fills the list with the documents of the folder in the folder window.
    Q_INVOKABLE void ufSelectDetails();
    void cmdAdd_Click();
    void BtnHGrd_Click();
    void cmdDisplay_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    bool editing() const { return editing_; }

    QTableWidget *mshDoc = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDisplay = nullptr, *cmdSave = nullptr, *cmdCancel = nullptr;

    // The open-file dialog (cdgDoc) and the desktop's opener; tests replace them.
    std::function<QString()> chooseFile;
    std::function<bool(const QUrl &)> openDocument;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyEditFlag();
    void placeBrowseButton();
    QString folderNo() const;
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);

    bool editing_ = false;
};

} // namespace tarvik::travel::folder::forms
