#pragma once

#include "travel/import/forms/UploadWindow.h"

namespace tarvik::travel::import::forms {

// "Sabre Uploading...": the Sabre reader's window (SabreReader); its "Files Delete" button does
// nothing.
class FSabreUpload : public UploadWindow {
    Q_OBJECT
public:
    explicit FSabreUpload(QWidget *parent = nullptr);

    QCheckBox *chkSabre = nullptr;

protected:
    std::unique_ptr<BookingReader> makeReader() const override;
};

} // namespace tarvik::travel::import::forms
