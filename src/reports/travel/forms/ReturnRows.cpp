#include "reports/travel/forms/Register.h"

#include "core/ui/PopupReturns.h"

namespace tarvik::reports::travel::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

void registerReturnRows() {
    ReturnTable &t = monthViewReturnTable();
    t.addAnyKey(u"FAtol"_s, {dateInto(u"DtpDate"_s)});
    dateRows(t, {u"FInvTravelRPt"_s},
             {{u"FolderDateFrom"_s, u"txtDateFrom"_s},
              {u"FolderDateTo"_s, u"txtDateTo"_s},
              {u"CStmtDateFrom"_s, u"txtCStmtDateFrom"_s},
              {u"CStmtDateTo"_s, u"TxtCStmtDateTo"_s},
              {u"CStmtAged"_s, u"TxtCStmtAged"_s},
              {u"SStmtDateFrom"_s, u"txtSStmtDateFrom"_s},
              {u"SCStmtDateTo"_s, u"TxtSStmtDateTo"_s},
              {u"SStmtAged"_s, u"TxtSStmtAged"_s},
              {u"CCReStmtDateFrom"_s, u"txtCCReStmtDateFrom"_s},
              {u"CCReStmtDateTo"_s, u"TxtCCReStmtDateTo"_s},
              {u"BReStmtDateFrom"_s, u"txtBReStmtDateFrom"_s},
              {u"BReStmtDateTo"_s, u"TxtBReStmtDateTo"_s},
              {u"AirTicketDateFrom"_s, u"txtATDateFrom"_s},
              {u"AirTicketDateTo"_s, u"txtATDateTo"_s},
              {u"ATOLFrom"_s, u"txtATOLfrm"_s},
              {u"ATOLTo"_s, u"txtATOLTo"_s},
              {u"txtPCDFrom"_s, {}},
              {u"txtPCDTo"_s, {}},
              {u"txtCuSaSuDFrom"_s, {}},
              {u"txtCuSaSuDTo"_s, {}}});
    sameNamedDateRows(t, {u"FInvTravelRPt2"_s},
                      {u"txtASCRDFrom"_s,  u"txtASCRDTo"_s,  u"txtAPCRDFrom"_s,   u"txtAPCRDTo"_s,
                       u"txtATRDFrom"_s,   u"txtATRDTo"_s,   u"txtASwTDFrom"_s,   u"txtASwTDTo"_s,
                       u"txtTOPCSDFrom"_s, u"txtTOPCSDTo"_s, u"txtHInvStDFrom"_s, u"txtHInvStDTo"_s,
                       u"txtHBRDFrom"_s,   u"txtHBRDTo"_s,   u"txtHGLIDFrom"_s,   u"txtHGLIDTo"_s,
                       u"txtHGLIODFrom"_s, u"txtHGLIODTo"_s, u"txtPOPDFrom"_s,    u"txtPOPDTo"_s});
    dateRows(t, {u"FInvTravelRPt2"_s},
             {{u"FolderDateFrom"_s, u"txtDateFrom"_s}, {u"FolderDateTo"_s, u"txtDateTo"_s}});
    t.setClosing(u"FInvTravelRPt2"_s, {step::send(u"{TAB}"_s)});
}

} // namespace tarvik::reports::travel::forms
