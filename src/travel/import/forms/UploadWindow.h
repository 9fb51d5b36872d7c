#pragma once

#include "travel/import/BookingReader.h"
#include "travel/import/UploadRun.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tarvik::travel::import::forms {

// The window both reservation-file readers share: upload and archive directories from the
// settings row File, the list of booking files, the DirUpload run over all of them, the Upload
// button for the one named in txtFileName. The reading itself is the logic's (UploadRun); the
// window gathers the directories, disables its buttons while a run lasts, moves the progress
// bar and shows each file's message.
class UploadWindow : public QDialog {
    Q_OBJECT
public:
    // What the two readers differ in.
    struct Kind {
        QString formName;      // "FUpload"
        QString caption;       // "Galileo Uploading..."
        QString checkBoxName;  // "chkGal"
        QString uploadSetting; // column of File: upload directory
        QString archiveSetting;
        QString statusSetting;
        QString fileKind; // "MIR" or "FIL": the files' extension and the messages' word
        // Why a file's bytes are not a whole booking file ("" when they are); none: never.
        std::function<QString(const QByteArray &)> incompleteReason = {};
    };

    UploadWindow(const Kind &kind, QWidget *parent);
    ~UploadWindow() override;

    // The DirUpload run: every listed file, then the window hides.
    void cmdDirUpload_Click();
    // The Upload button: the one file named in txtFileName, when it lies in the upload directory.
    void cmdLoad_Click();
    virtual void cmdDelete_Click() {}

    QLineEdit *txtDirName = nullptr;
    QLineEdit *txtRelLocation = nullptr;
    QListWidget *File1 = nullptr;
    QLineEdit *txtFileName = nullptr;
    QProgressBar *Pgr = nullptr;
    QCheckBox *chkInclude = nullptr; // chkGal or chkSabre
    QPushButton *cmdDirUpload = nullptr;
    QPushButton *cmdLoad = nullptr;
    QPushButton *cmdDelete = nullptr;

protected:
    // GetNextNumber "UPLOADNO" on the open company, sent with each file's rows where the back end
    // can; a UserError when the company has no year row.
    static UploadNumbers companyUploadNumbers();
    // The reader of the window's system, on the open company.
    virtual std::unique_ptr<BookingReader> makeReader() const = 0;
    QString fileKind() const { return kind_.fileKind; }

    // Points File1 at the directory in txtDirName; the listed files' full paths.
    QStringList refreshList();
    // The listed files; none, after saying "MIR Files Not Found", when there are none.
    QStringList listedFilesOrNotFound();
    UploadFolders folders() const;
    void showMessages(const UploadReport &report);
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadSettings();
    void setButtonsEnabled(bool enabled);
    Kind kind_;
};

} // namespace tarvik::travel::import::forms
