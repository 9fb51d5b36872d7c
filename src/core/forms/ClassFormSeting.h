#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace tarvik::core::forms {

// The program's form-settings object: opens the calendar and calculator for a caller (setting
// the pop-up registers vsPopupForm / vsPopupControl), dresses the account explorer, and records
// a form's design layout so that a resize can restore it. One shared instance: shared().
class ClassFormSeting {
public:
    static ClassFormSeting &shared();

    // Records the layout of mForm; with nWindState (or a maximised form) the form takes the
    // whole screen.
    void Init(QWidget *mForm, std::optional<int> nWindState = std::nullopt);
    // Writes the recorded layout back (the first call after Init only clears the skip mark).
    void FormResize(QWidget *mForm);
    // Dresses the account explorer: kind combo lblHead, caption, icon, picture pct1.
    void SetFormDetails(QWidget *mForm, int mStBarPannel);
    // Opens the calculator modally for the caller (vsPopupControl is the caller's to set).
    void SetCalculator(qint64 mCalcTop, qint64 mCalcLeft, QWidget *mForm, const QString &mTxt);
    // Opens the calendar modally; returns after it has closed and its return has run.
    void SetMonthView(qint64 mMonthVTop, qint64 mMonthVLeft, QWidget *mForm, const QString &mTxt);

    // The layout recorder's state, for whoever wants to look.
    bool skipMark() const { return skipMark_; }

private:
    struct ControlLayout {
        QRect geometry;
        int fontSize = 0;
    };
    QSize recordedSize_;
    std::vector<ControlLayout> layout_;
    bool skipMark_ = false;
};

// Registers the calendar (MonthView) and the calculator (Calculator) with the form registry.
void registerPopupForms();

} // namespace tarvik::core::forms
