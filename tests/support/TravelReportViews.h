#pragma once

#include "platform/Db.h"

#include <QString>

namespace tarvik::test {

// The views of the second travel report window over the folder, invoice, hotel and commission
// tables; a test that rebuilds one of those tables as an older company had it drops them first.
inline constexpr const char *kTravelReportViews[] = {"QHotelGuestList",
                                                     "QHotelBookingReport",
                                                     "QHotelInvStatus",
                                                     "QAgentSC4",
                                                     "QAgentSCProfit4",
                                                     "QAgentSCProfitwoCC4",
                                                     "QAgentPC4",
                                                     "QAgentPCProfit4",
                                                     "QAgentPCProfitwoCC4",
                                                     "AgentLines",
                                                     "QTOPCust",
                                                     "QTOPSupp"};

inline void dropTravelReportViews(const platform::Db &db) {
    for (const char *view : kTravelReportViews)
        db.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
}

} // namespace tarvik::test
