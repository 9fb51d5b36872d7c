#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvik::travel::folder::forms {

// "Document Details": four path lists of a folder (tickets, car, hotel, insurance), one path a
// line, reached by its form name.
class FDocuments : public QWidget {
    Q_OBJECT
public:
    explicit FDocuments(QWidget *parent = nullptr);

    // Fills the four lists of the folder in txtFolderNo; no row leaves them as they are.
    Q_INVOKABLE void SelectDetails();
    // Appends a picked file to the list of that browse button's box.
    void browse(QPlainTextEdit *box);
    void Command1_Click();
    void cmdSave_Click();

    QLineEdit *txtFolderNo = nullptr;
    QPlainTextEdit *txtTicket = nullptr, *txtCar = nullptr, *txtHotel = nullptr,
                   *txtInsurance = nullptr;
    QPushButton *cmdTicket = nullptr, *cmdCar = nullptr, *cmdHotel = nullptr,
                *cmdInsurance = nullptr, *Command1 = nullptr, *cmdSave = nullptr,
                *cmdCancel = nullptr;

    // The open-file dialog (ComDialDocuments) and the desktop's opener; tests replace them.
    std::function<QString()> chooseFile;
    std::function<bool(const QUrl &)> openDocument;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Opens a document file with the desktop's opener: only an existing regular file that is not a
// program; otherwise, or when no opener takes it, "Not associated with any application".
void openFolderDocument(const QString &path, const std::function<bool(const QUrl &)> &opener,
                        QWidget *parent);

} // namespace tarvik::travel::folder::forms
