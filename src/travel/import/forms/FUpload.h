#pragma once

#include "travel/import/forms/UploadWindow.h"

namespace tarvik::travel::import::forms {

// "Galileo Uploading...": the Galileo reader's window (GalileoReader); "Files Delete" moves the
// listed files to the desktop's trash.
class FUpload : public UploadWindow {
    Q_OBJECT
public:
    explicit FUpload(QWidget *parent = nullptr);

    void cmdDelete_Click() override;
    // Moves the file to the trash; says so when it cannot.
    void DeleteFileToRecycleBin(const QString &path);

    QCheckBox *chkGal = nullptr;

protected:
    std::unique_ptr<BookingReader> makeReader() const override;
};

} // namespace tarvik::travel::import::forms
