/*
 * Describes, as tables of steps, what happens when a pick list or the month view hands a choice
 * back to a travel report window. A row is filed under a form name and one or more keys, and its
 * steps write cells of the picked row into boxes, close the list and move the focus. Pick rows go
 * into the first and second return tables and dates into the month view's table, all through
 * registerReturnRows. Because forms, keys and boxes are plain strings, a misspelt one is not
 * caught when the code is built.
 */
#include "reports/travel/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

namespace tarvik::reports::travel::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// A pick into a name box: column 0 into `name`, and when given, cell `codeCell` into `code`;
// the list closes; the focus moves to `next` if any.
void namedPickRow(ReturnTable &t, const QString &form, const QString &key, const QString &name,
                  const QString &code, int codeCell, const QString &next) {
    // The steps are listed in the order write, close, focus, so the focus moves after the list has
    // been closed. For the key SelectCust1 that means: cell 0 into txtFcustFrom, cell 2 into
    // txtFcustCodeFrom, close, focus on txtFCustTo.
    std::vector<Step> steps{step::write(to::text(name), src::cell(0))};
    // With an empty `code` the cell number is ignored; such rows pass 0 for it.
    if (!code.isEmpty())
        steps.push_back(step::write(to::text(code), src::cell(codeCell)));
    steps.push_back(step::close());
    if (!next.isEmpty())
        steps.push_back(step::focus(next));
    t.add(form, {key}, steps);
}

// The centre's pick lists: the name (and where the report needs it the code) into the panel's
// boxes, then the focus moves to the next box.
void pickRows(ReturnTable &t) {
    // The form name is part of each row's address. SelectCust1 or Product1 can therefore exist for
    // both windows with separate steps.
    const QString form = u"FInvTravelRPt"_s;
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto row = [&](const QString &key, const QString &name, const QString &code, int codeCell,
                         const QString &next = {}) {
        namedPickRow(t, form, key, name, code, codeCell, next);
    };
    // The box named by the key: c0 into its text, a code cell into its tag.
    const auto tagged = [&](const QString &key, Source code, const QString &next) {
        // Here the key must itself be the name of a box, since the text and the tag both go to the
        // box it names. No separate code box is needed.
        t.add(form, {key},
              {w(to::keyBox(), src::cell(0)), w(to::keyBoxTag(), code), step::close(),
               step::focus(next)});
    };
    // The code's column depends on the list: 2 for these customers, 1 for the products below. A
    // row that fills the upper end of a range names no next box, so it ends with the close.
    row(u"SelectCust1"_s, u"txtFcustFrom"_s, u"txtFcustCodeFrom"_s, 2, u"txtFCustTo"_s);
    row(u"SelectCust2"_s, u"txtFCustTo"_s, u"txtFCustCodeTo"_s, 2);
    row(u"Product1"_s, u"txtFProFrom"_s, u"txtFProCodeFrom"_s, 1, u"txtFproTo"_s);
    row(u"Product2"_s, u"txtFproTo"_s, u"txtFproCodeTo"_s, 1);
    row(u"SelectFolderno1"_s, u"TXTFOLDERNOFROM"_s, {}, 0, u"TXTFOLDERNOTO"_s);
    row(u"SelectFolderno2"_s, u"TXTFOLDERNOTO"_s, {}, 0);
    row(u"SelectCStmtFolderno1"_s, u"TxtCStmtFNoFrom"_s, {}, 0, u"TxtCStmtFNoTo"_s);
    row(u"SelectSStmtFolderno1"_s, u"TxtSStmtFNoFrom"_s, {}, 0, u"TxtSStmtFNoTo"_s);
    row(u"SelectCStmtFolderno2"_s, u"TxtCStmtFNoTo"_s, {}, 0);
    row(u"SelectSStmtFolderno2"_s, u"TxtSStmtFNoTo"_s, {}, 0);
    row(u"SelectCStmtCust1"_s, u"txtCStmtFrom"_s, u"txtCStmtCustCodeFrom"_s, 2, u"txtCStmtTo"_s);
    // These two rows form a chain: the first pick moves on to txtCuSaSuCTo, the second to the OK
    // button.
    tagged(u"txtCuSaSuCFrom"_s, src::cell(2), u"txtCuSaSuCTo"_s);
    tagged(u"txtCuSaSuCTo"_s, src::cell(2), u"cmdCuSaSuOK"_s);
    row(u"SelectSStmtCust1"_s, u"txtSStmtFrom"_s, u"txtSStmtSuppCodeFrom"_s, 2, u"txtSStmtTo"_s);
    row(u"SelectCStmtCust2"_s, u"txtCStmtTo"_s, u"txtCStmtCustCodeTo"_s, 2);
    row(u"SelectSStmtCust2"_s, u"txtSStmtTo"_s, u"txtSStmtSuppCodeTo"_s, 2);
    // The next box is the one just filled, so the focus comes back to it after the list closes.
    row(u"SelectCStmtVrtype"_s, u"txtCStmtVrtype"_s, u"txtCStmtCustVrCode"_s, 2,
        u"txtCStmtVrtype"_s);
    row(u"SelectSStmtVrtype"_s, u"txtSStmtVrtype"_s, u"txtSStmtSuppVrCode"_s, 2,
        u"txtSStmtVrtype"_s);
    row(u"CCReStatement"_s, u"txtCCReStmtPDQ"_s, u"txtCCReStmtPDQCode"_s, 2, u"txtCCReStmtPDQ"_s);
    // Four picks in a chain: txtPCPFrom, txtPCPTo, txtPCAFrom, txtPCATo, then cmdPCOK. The first
    // two take their tag from cell 1, the last two from src::key().
    tagged(u"txtPCPFrom"_s, src::cell(1), u"txtPCPTo"_s);
    tagged(u"txtPCPTo"_s, src::cell(1), u"txtPCAFrom"_s);
    tagged(u"txtPCAFrom"_s, src::key(), u"txtPCATo"_s);
    tagged(u"txtPCATo"_s, src::key(), u"cmdPCOK"_s);
    row(u"AirTicketFolderno1"_s, u"txtATFNoFrom"_s, {}, 0, u"txtATFnoTo"_s);
    row(u"AirTicketFolderno2"_s, u"txtATFnoTo"_s, {}, 0);
    row(u"AirTicketCust1"_s, u"txtATCNameFrom"_s, u"txtATCNoFrom"_s, 2, u"txtATCNameTo"_s);
    row(u"AirTicketCust2"_s, u"txtATCNameTo"_s, u"txtATCNoTo"_s, 2);
    // The supplier code is in cell 3 here, while the customer rows above use cell 2.
    row(u"SelectAirTicketSupp1"_s, u"txtATSNameFrom"_s, u"txtATSNoFrom"_s, 3, u"txtATSNameTo"_s);
    row(u"SelectAirTicketSupp2"_s, u"txtATSNameTo"_s, u"txtATSNoTo"_s, 3);
    row(u"SelectAirTicketCity1"_s, u"txtATDestNameFrom"_s, {}, 0, u"txtATDestNameTo"_s);
    row(u"SelectAirTicketCity2"_s, u"txtATDestNameTo"_s, {}, 0);
    row(u"SelectAirTicketRegion1"_s, u"txtDCountryF"_s, {}, 0);
    // The user lists are modal; the dialog closes at the end of its Select step.
    for (int i = 0; i < 4; ++i)
        t.add(form, {i == 0 ? u"SelectUsers"_s : u"SelectUsers"_s + QString::number(i)},
              {w(to::text(u"txtFilter"_s, i), src::cell(0)),
               w(to::tag(u"txtFilter"_s, i), src::cell(1))});
}

// The branch and airline picks, after the first table.
void secondRows(ReturnTable &t) {
    const QString form = u"FInvTravelRPt"_s;
    // Only the key value is written, with no name beside it, and the row has neither a close nor a
    // focus step. The second window's branch row does add a close.
    t.add(form, {u"SelectBranch"_s}, {step::write(to::text(u"txtFBRIDFrom"_s), src::key())});
    t.add(form, {u"SelectBranchSAS"_s}, {step::write(to::text(u"txtATOLBRIDFrom"_s), src::key())});
    // One set of steps serves both keys, because keyBox() stands for whichever box the key names.
    t.add(form, {u"txtATALFrom"_s, u"txtATALTo"_s},
          {step::write(to::keyBox(), src::cell(0)), step::write(to::keyBoxTag(), src::key()),
           step::send(u"{TAB}"_s)});
}

// The second window's picks: most write the box named by the key and move on with a Tab.
void secondWindowRows(ReturnTable &t) {
    const QString form = u"FInvTravelRPt2"_s;
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    // A sent Tab follows the window's tab order instead of naming the next box, so changing that
    // order changes where the user lands after a pick.
    const auto tab = [] { return step::send(u"{TAB}"_s); };
    // Text = column 0, Tag = last column, then Tab.
    t.add(form, {u"txtPOPPFrom"_s,  u"txtPOPPTo"_s,    u"txtHGLHFrom"_s,    u"txtHGLHTo"_s,
                 u"txtHGLPFrom"_s,  u"txtHGLPTo"_s,    u"txtHBRHFrom"_s,    u"txtHBRPFrom"_s,
                 u"txtHBRPass"_s,   u"txtHBRCFrom"_s,  u"txtHInvStHFrom"_s, u"txtHInvStPFrom"_s,
                 u"txtASwTSFrom"_s, u"txtASwTSTo"_s,   u"txtASwTCFrom"_s,   u"txtASwTCTo"_s,
                 u"txtATRSTo"_s,    u"txtAPCRPFrom"_s, u"txtAPCRPTo"_s,     u"txtAPCRCTo"_s,
                 u"txtASCRCTo"_s},
          {w(to::keyBox(), src::cell(0)), w(to::keyBoxTag(), src::key()), step::close(), tab()});
    // The same without the Tab: the supplier of the commission request, and the modal lists
    // whose buttons send the Tab themselves.
    t.add(form, {u"txtSupplier"_s, u"txtATRSFrom"_s, u"txtAPCRCFrom"_s, u"txtASCRCFrom"_s},
          {w(to::keyBox(), src::cell(0)), w(to::keyBoxTag(), src::key()), step::close()});
    // Text = last column, then Tab.
    t.add(form, {u"txtPOPInvoice"_s, u"txtPOPDocNo"_s, u"txtHBRRoomTyFrom"_s},
          {w(to::keyBox(), src::key()), step::close(), tab()});
    // Text = column 0, then Tab.
    t.add(form,
          {u"txtHBRFFrom"_s, u"txtASwTFFrom"_s, u"txtASwTFTo"_s, u"txtATRFFrom"_s, u"txtATRFTo"_s,
           u"txtAPCRFFrom"_s, u"txtAPCRFTo"_s, u"txtASCRFFrom"_s, u"txtASCRFTo"_s},
          {w(to::keyBox(), src::cell(0)), step::close(), tab()});
    // The agents: the user's name only.
    t.add(form, {u"SelectUsers"_s},
          {w(to::text(u"txtASCRAFrom"_s), src::cell(0)), step::close(), tab()});
    // The number in the key chooses the box: SelectUsers fills txtASCRAFrom, SelectUsers1 fills
    // txtAPCRAFrom.
    t.add(form, {u"SelectUsers1"_s},
          {w(to::text(u"txtAPCRAFrom"_s), src::cell(0)), step::close(), tab()});
    // The folder query: names into the boxes, codes into the hidden code boxes.
    const auto row = [&](const QString &key, const QString &name, const QString &code, int codeCell,
                         const QString &next = {}) {
        namedPickRow(t, form, key, name, code, codeCell, next);
    };
    // The folder, product and customer rows repeat the first window's keys, boxes and cells. Both
    // windows use the same folder panel controls, so a change to one set usually belongs in the
    // other.
    row(u"SelectFolderno1"_s, u"TXTFOLDERNOFROM"_s, {}, 0, u"TXTFOLDERNOTO"_s);
    row(u"SelectFolderno2"_s, u"TXTFOLDERNOTO"_s, {}, 0);
    row(u"Product1"_s, u"txtFProFrom"_s, u"txtFProCodeFrom"_s, 1, u"txtFproTo"_s);
    row(u"Product2"_s, u"txtFproTo"_s, u"txtFproCodeTo"_s, 1);
    row(u"SelectCust1"_s, u"txtFcustFrom"_s, u"txtFcustCodeFrom"_s, 2, u"txtFCustTo"_s);
    row(u"SelectCust2"_s, u"txtFCustTo"_s, u"txtFCustCodeTo"_s, 2);
    row(u"SelectSupp1"_s, u"txtFsuppFrom"_s, u"txtFsuppCodeFrom"_s, 2, u"txtFSuppTo"_s);
    row(u"SelectSupp2"_s, u"txtFSuppTo"_s, u"txtFSuppCodeTo"_s, 2);
    t.add(form, {u"SelectBranch"_s}, {w(to::text(u"txtFBRIDFrom"_s), src::key()), step::close()});
    // Numbering starts at 2 because this form already uses SelectUsers and SelectUsers1 for the
    // agents: i = 0 gives SelectUsers2 for txtFilter 0, and i = 1 gives SelectUsers3 for txtFilter
    // 1. Cell 0 becomes the text and cell 1 the tag.
    for (int i = 0; i < 2; ++i)
        t.add(form, {u"SelectUsers"_s + QString::number(i + 2)},
              {w(to::text(u"txtFilter"_s, i), src::cell(0)),
               w(to::tag(u"txtFilter"_s, i), src::cell(1))});
}

} // namespace

// Pick rows of the first window are split over two tables, while those of the second window all go
// into the second table.
void registerReturnRows() {
    pickRows(firstReturnTable());
    secondRows(secondReturnTable());
    secondWindowRows(secondReturnTable());
    ReturnTable &t = monthViewReturnTable();
    // This form has a single target, so any key leads to dtpDate.
    t.addAnyKey(u"FAtol"_s, {dateInto(u"dtpDate"_s)});
    // Each pair is a key and the box it fills. The two need not resemble each other: SCStmtDateTo
    // fills TxtSStmtDateTo, so the code that opens the month view must use exactly the key given
    // here. The last four pairs name no box; their keys already have the form of box names.
    dateRows(t, {u"FInvTravelRPt"_s},
             {{u"FolderDateFrom"_s, u"txtDateFrom"_s},
              {u"FolderDateTo"_s, u"txtdateto"_s},
              {u"CStmtDateFrom"_s, u"txtCStmtDateFrom"_s},
              {u"CStmtDateTo"_s, u"TxtCStmtDateTo"_s},
              {u"CStmtAged"_s, u"TxtCStmtAged"_s},
              {u"SStmtDateFrom"_s, u"txtSStmtDateFrom"_s},
              {u"SCStmtDateTo"_s, u"TxtSStmtDateTo"_s},
              {u"SStmtAged"_s, u"TxtSStmtAged"_s},
              {u"CCReStmtDateFrom"_s, u"txtCCReStmtDateFrom"_s},
              {u"CCReStmtDateTo"_s, u"TxtCCReStmtDateTo"_s},
              {u"AirTicketDateFrom"_s, u"txtATDateFrom"_s},
              {u"AirTicketDateTo"_s, u"txtATDateTo"_s},
              {u"ATOLFrom"_s, u"txtATOLfrm"_s},
              {u"ATOLTo"_s, u"txtATOLTo"_s},
              {u"txtPCDFrom"_s, {}},
              {u"txtPCDTo"_s, {}},
              {u"txtCuSaSuDFrom"_s, {}},
              {u"txtCuSaSuDTo"_s, {}}});
    // One list is enough here because key and box name are the same.
    sameNamedDateRows(t, {u"FInvTravelRPt2"_s},
                      {u"txtASCRDFrom"_s,  u"txtASCRDTo"_s,  u"txtAPCRDFrom"_s,   u"txtAPCRDTo"_s,
                       u"txtATRDFrom"_s,   u"txtATRDTo"_s,   u"txtASwTDFrom"_s,   u"txtASwTDTo"_s,
                       u"txtTOPCSDFrom"_s, u"txtTOPCSDTo"_s, u"txtHInvStDFrom"_s, u"txtHInvStDTo"_s,
                       u"txtHBRDFrom"_s,   u"txtHBRDTo"_s,   u"txtHGLIDFrom"_s,   u"txtHGLIDTo"_s,
                       u"txtHGLIODFrom"_s, u"txtHGLIODTo"_s, u"txtPOPDFrom"_s,    u"txtPOPDTo"_s});
    // The folder panel's date keys differ from its box names, so they need explicit pairs.
    dateRows(t, {u"FInvTravelRPt2"_s},
             {{u"FolderDateFrom"_s, u"txtDateFrom"_s}, {u"FolderDateTo"_s, u"txtdateto"_s}});
    // The closing Tab is set for the second window only.
    t.setClosing(u"FInvTravelRPt2"_s, {step::send(u"{TAB}"_s)});
}

} // namespace tarvik::reports::travel::forms
