#pragma once

#include "platform/Db.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tarvik::travel::folder::forms {

// The hotel card "Show Me": the hotel and room type of the hotel frame, with their pictures from
// the program's Gallery folder ("No Image Found!" without one). Any key closes it.
class FShowMeHotel : public QDialog {
    Q_OBJECT
public:
    explicit FShowMeHotel(QWidget *parent = nullptr);
    // Fills the card; an error is shown with its own text and the card keeps what it has.
    void selRecords(const platform::Db &db, const QString &hotelId, const QString &roomType,
                    const QString &hotelName);

    QLineEdit *txtHotel, *txtLoc, *txtStar, *txtWeb, *txtRate;
    QPlainTextEdit *txtHotelF, *txtRoomF;
    QLabel *imgHotel, *imgRoom;
    std::vector<QLabel *> lblCap; // 0, 1 hotel; 2, 3 room; 4 room's and 5 hotel's notice

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tarvik::travel::folder::forms
