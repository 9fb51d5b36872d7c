#pragma once

#include "core/session/ProgramTitle.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportPages.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

class QWidget;

namespace tarvik::reports::engine {

class PreviewPages;
class ReportPreview;

// Title of the boxes in which a failed run is reported.
inline const QString ProgramTitle = core::programTitle();

enum class Destination { Window = 0, Printer = 1, File = 2 };

// The report control `crpt`: the report forms set what a report needs and run it with
// setAction(1). A run never throws: a fault (missing template, bad formula, unknown field,
// database error) is shown once in a box titled "Tarvik", and the caller goes on.
class ReportControl {
public:
    // Clears everything set for the previous report.
    void reset();
    // Parameter field i: "name; value ;true".
    void setParameterField(int index, const QString &text);
    void setSelectionFormula(const QString &formula);
    // A statement that replaces the template's own query; its values are bound.
    void setSqlQuery(const ReportStatement &statement);
    // Formula field by name; a value written as a quoted text ('abc') shows without quotes.
    void setFormula(const QString &name, const QString &value);
    // Formula field by index, as "Name = 'value'".
    void setFormulas(int index, const QString &text);
    // The template's file name, found inside Reports/SQL (or a plain sub-folder of it)
    // without regard to letter case; paths are refused when the report runs.
    void setReportFileName(const QString &fileName, const QString &templateFolder = {});
    void setDestination(Destination destination);
    // The PDF file written for Destination::File.
    void setPrintFileName(const QString &path);
    void setWindowTitle(const QString &title);
    // 0 normal, 1 minimised, 2 maximised.
    void setWindowState(int state);
    // The preview's parent; without one the main window's MDI area, else a window of its own.
    void setWindowParent(QWidget *parent);
    // Display switches 0 to 3 of the preview: print, export, page navigation, zoom.
    void setDisplaySwitch(int index, bool on);
    // Only the data-source name is kept: the report runs on the open company connection, and
    // the login is neither kept nor logged.
    void setConnect(const QString &connect);
    // The session whose rows a work-table report shows.
    void setSession(const QVariant &session);
    // 1 runs the report; true when it was shown, printed or written.
    bool setAction(int action);

    const ReportInput &input() const { return input_; }
    QString reportFileName() const { return fileName_; }
    QString dataSourceName() const { return dataSource_; }
    Destination destination() const { return destination_; }
    QString windowTitle() const { return windowTitle_; }
    int windowState() const { return windowState_; }
    std::array<bool, 4> displaySwitches() const { return switches_; }
    // The preview the last run opened, while it is open.
    ReportPreview *lastPreview() const;

private:
    bool run();
    void showPreview(std::unique_ptr<PreviewPages> pages);

    ReportInput input_;
    QString fileName_;
    QString templateFolder_;
    QString printFileName_;
    QString windowTitle_;
    QString dataSource_;
    Destination destination_ = Destination::Window;
    int windowState_ = 0;
    std::array<bool, 4> switches_{};
    QPointer<QWidget> parent_;
    QPointer<ReportPreview> preview_;
};

// The program's one report control; the main window keeps it as its `crpt`.
ReportControl &reportControl();

} // namespace tarvik::reports::engine
