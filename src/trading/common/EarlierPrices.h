#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarvik::trading::common {

// Earlier prices of a product to one party, as the sales and purchase windows show them on F12:
// the oldest documents first, at most `limit`, excluding the open document. One statement over
// the document family's header and line tables of the year.
struct EarlierPricesSource {
    QString headerBase; // "QEL0008SA_", "QEL0008PU_"
    QString lineBase;   // "QEL0009SA_", "QEL0009PU_"
    int vrType = 10;
};
struct EarlierPrice {
    QString number;
    QDate date;
    QString unit;
    platform::Money qty, rate;
};
std::vector<EarlierPrice> earlierPrices(const platform::Db &db, const core::YearContext &year,
                                        const EarlierPricesSource &source, qint64 product,
                                        qint64 party, qint64 excludeTranId, int limit = 5);

} // namespace tarvik::trading::common
