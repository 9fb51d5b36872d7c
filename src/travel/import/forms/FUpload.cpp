/*
 * Sets up the shared upload window for Galileo MIR files and adds the deletion that its base
 * leaves empty. The constructor passes galileoIncompleteReason, which lets the list mark files
 * that are not whole, and makeReader supplies a GalileoReader on the open company. Deleting asks
 * once for all listed files, then sends them to the trash one by one.
 */
#include "travel/import/forms/FUpload.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "travel/import/GalileoReader.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>

namespace tarvik::travel::import::forms {

using platform::Messages;

FUpload::FUpload(QWidget *parent)
    : UploadWindow({QStringLiteral("FUpload"), QStringLiteral("Galileo Uploading..."),
                    QStringLiteral("chkGal"), QStringLiteral("UPLOADDIRNAME"),
                    QStringLiteral("DESTDIRNAME"), QStringLiteral("STATUS"), QStringLiteral("MIR"),
                    galileoIncompleteReason},
                   parent) {
    // The base constructor has already built the box; this is another name for it, not another
    // control.
    chkGal = chkInclude;
}

std::unique_ptr<BookingReader> FUpload::makeReader() const {
    return std::make_unique<GalileoReader>(core::rt().voConData, companyUploadNumbers());
}

void FUpload::cmdDelete_Click() {
    const QStringList paths = listedFilesOrNotFound();
    if (paths.isEmpty())
        return;
    // The count and the loop use the list read above, so a file arriving while the question is
    // open is left alone.
    if (!Messages::yes(QStringLiteral("Do you want to Delete the ") +
                           QString::number(paths.size()) + QStringLiteral(" MIR Files ?"),
                       core::programTitle(), this, platform::Icon::None))
        return;
    for (const QString &path : paths) {
        txtFileName->setText(path);
        // A failure is shown inside the call, and the loop goes on with the next file.
        DeleteFileToRecycleBin(path);
    }
}

void FUpload::DeleteFileToRecycleBin(const QString &path) {
    // Without the user's data folder Qt cannot make the trash there and would move the file into
    // the working directory instead.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile file(path);
    if (file.moveToTrash())
        return;
    Messages::show(QStringLiteral("The file %1 cannot be moved to the trash (%2)")
                           .arg(path, file.errorString()) +
                       QStringLiteral(". Invalid Drive Location"),
                   core::programTitle(), platform::Buttons::Ok, platform::Icon::Critical, this);
}

} // namespace tarvik::travel::import::forms
