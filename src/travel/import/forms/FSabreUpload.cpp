/*
 * Sets up the shared upload window for Sabre FIL files and gives it a SabreReader on the open
 * company. No incomplete-file check is passed, so the list shows these files by name alone.
 */
#include "travel/import/forms/FSabreUpload.h"

#include "core/session/RunTimeState.h"
#include "travel/import/SabreReader.h"

namespace tarvik::travel::import::forms {

FSabreUpload::FSabreUpload(QWidget *parent)
    : UploadWindow({QStringLiteral("FSabreUpload"), QStringLiteral("Sabre Uploading..."),
                    QStringLiteral("chkSabre"), QStringLiteral("SABREUPLOADDIRNAME"),
                    QStringLiteral("SABREDESTDIRNAME"), QStringLiteral("SABRESTATUS"),
                    QStringLiteral("FIL")},
                   parent) {
    chkSabre = chkInclude;
}

std::unique_ptr<BookingReader> FSabreUpload::makeReader() const {
    return std::make_unique<SabreReader>(core::rt().voConData, companyUploadNumbers());
}

} // namespace tarvik::travel::import::forms
