#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace tarvik::platform {

// The plain-text printer: bytes with their printer escape codes, sent as they are.
//
//     printPlainText(bytes, QStringLiteral("Receipt"));   // throws UserError when it fails
//
// The bytes are written to a new file in the user's data folder (<data>/Print/<name>-<time>.prn)
// and handed to the desktop's printing (the opener that platform/ui installs; without one the
// file alone is written). Tests install a sink that captures the bytes instead.

// Receives the bytes of one print; throws UserError when it cannot print them.
using PlainTextSink = std::function<void(const QByteArray &bytes, const QString &name)>;
// Hands a written file to the desktop; false when it could not.
using PrintFileOpener = std::function<bool(const QString &path)>;

void printPlainText(const QByteArray &bytes, const QString &name);

// Replaces where prints go (tests); an empty sink restores the file and the desktop.
void setPlainTextSink(PlainTextSink sink);
void setPrintFileOpener(PrintFileOpener opener);

// Writes the bytes to a new file in the data folder's Print folder and returns its path.
QString writePrintFile(const QByteArray &bytes, const QString &name);

// Writes a listing to <data folder>/<fileName>, replacing an earlier one whole (a failed write
// leaves the earlier file), and hands it to the desktop's opener; returns its path. Throws
// UserError when it cannot be written or opened. fileName is a plain name, never a path.
QString saveListingFile(const QByteArray &bytes, const QString &fileName);

} // namespace tarvik::platform
