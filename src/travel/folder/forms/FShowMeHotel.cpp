/*
 * Builds a dialog that shows a hotel and one of its room types, with text boxes on the left and
 * captioned pictures on the right. The constructor makes the controls and keeps keyboard focus
 * away from the boxes, so key presses can reach the dialog itself. selRecords then loads a card
 * from the database and copies it into the controls, passing both picture files through one helper
 * that shows either the image or its notice.
 */
#include "travel/folder/forms/FShowMeHotel.h"

#include "core/ui/FormBuilder.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "travel/folder/HotelItems.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvik::travel::folder::forms {

namespace {
const QString kHotelNoImage = QStringLiteral("No Image Found!");

// The picture of a file into its label, its notice shown when there is none.
void showHotelPicture(QLabel *picture, QLabel *notice, const QString &file) {
    const QPixmap pixmap(file);
    // An empty path and a file Qt cannot read end the same way. The label is cleared too, so the
    // previous hotel's picture cannot stay beside the notice.
    if (file.isEmpty() || pixmap.isNull()) {
        picture->clear();
        notice->show();
    } else {
        // The picture is fitted inside 240 by 160 without distortion: 1200 by 600 becomes 240 by
        // 120.
        picture->setPixmap(pixmap.scaled(240, 160, Qt::KeepAspectRatio));
        notice->hide();
    }
}
} // namespace

FShowMeHotel::FShowMeHotel(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FShowMeHotel"));
    setWindowTitle(QStringLiteral("Show Me"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    int row = 0;
    const auto line = [&](const char *caption, QWidget *w) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(w, row++, 1);
    };
    txtHotel = core::namedChild<QLineEdit>(this, QStringLiteral("txtHotel"));
    txtLoc = core::namedChild<QLineEdit>(this, QStringLiteral("txtLoc"));
    txtStar = core::namedChild<QLineEdit>(this, QStringLiteral("txtStar"));
    txtHotelF = core::namedChild<QPlainTextEdit>(this, QStringLiteral("txtHotelF"));
    txtRoomF = core::namedChild<QPlainTextEdit>(this, QStringLiteral("txtRoomF"));
    txtWeb = core::namedChild<QLineEdit>(this, QStringLiteral("txtWeb"));
    txtRate = core::namedChild<QLineEdit>(this, QStringLiteral("txtRate"));
    line("Hotel Name", txtHotel);
    line("Location", txtLoc);
    line("Star Rating", txtStar);
    line("Hotel Facilites", txtHotelF);
    line("Bedroom Facilities", txtRoomF);
    line("Web", txtWeb);
    line("Rate", txtRate);
    for (int i = 0; i < 6; ++i) {
        auto *caption = core::namedChild<QLabel>(this, QStringLiteral("lblCap"));
        caption->setProperty("Index", i);
        lblCap.push_back(caption);
    }
    lblCap[4]->setText(kHotelNoImage);
    lblCap[5]->setText(kHotelNoImage);
    imgHotel = core::namedChild<QLabel>(this, QStringLiteral("imgHotel"));
    imgRoom = core::namedChild<QLabel>(this, QStringLiteral("imgRoom"));
    grid->addWidget(lblCap[0], 0, 2);
    grid->addWidget(lblCap[1], 1, 2);
    grid->addWidget(imgHotel, 2, 2);
    grid->addWidget(lblCap[5], 3, 2);
    grid->addWidget(lblCap[2], 4, 2);
    grid->addWidget(lblCap[3], 5, 2);
    grid->addWidget(imgRoom, 6, 2);
    grid->addWidget(lblCap[4], 7, 2);
    auto *cmdPublish = core::namedChild<QPushButton>(this, QStringLiteral("cmdPublish"),
                                                     QStringLiteral("E-Mail to Client"));
    // With autoDefault off, Enter on the focused button is no click and goes on to keyPressEvent.
    cmdPublish->setAutoDefault(false);
    // The seven calls of line leave row at 7, so the button shares its row with the room notice.
    grid->addWidget(cmdPublish, row, 1);
    // A box that took focus would swallow keys as typing, and they would no longer close the card.
    for (QWidget *w : findChildren<QWidget *>())
        w->setFocusPolicy(w == cmdPublish ? Qt::StrongFocus : Qt::NoFocus);
}

void FShowMeHotel::selRecords(const platform::Db &db, const QString &hotelId,
                              const QString &roomType, const QString &hotelName) {
    try {
        // The whole card is read before the first control is written, so a UserError here cannot
        // leave it half filled.
        const HotelCard card =
            loadHotelCard(db, hotelId, roomType, hotelName,
                          platform::programFolder() + QStringLiteral("/Gallery"));
        // With a blank hotel id the hotel's texts stay as they were; the pictures and room
        // facilities below are still replaced.
        if (!hotelId.trimmed().isEmpty()) {
            txtHotel->setText(card.name);
            lblCap[0]->setText(card.name);
            lblCap[2]->setText(card.name);
            txtLoc->setText(card.location);
            txtStar->setText(card.star);
            lblCap[1]->setText(QStringLiteral("Category: ") + card.star);
            lblCap[3]->setText(QStringLiteral("Category: ") + card.star);
            txtHotelF->setPlainText(card.hotelFacilities);
            txtWeb->setText(card.web);
        }
        showHotelPicture(imgHotel, lblCap[5], card.hotelPicture);
        txtRoomF->setPlainText(card.roomFacilities);
        showHotelPicture(imgRoom, lblCap[4], card.roomPicture);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), windowTitle());
    }
}

void FShowMeHotel::keyPressEvent(QKeyEvent *event) {
    // The base handler is not called, so Esc and Enter get no treatment of their own.
    event->accept();
    close();
}

} // namespace tarvik::travel::folder::forms
