/*
 * The main window's client area finds the planner and log documents by their "Document Name"
 * property, brings their windows forward for the observing-log, observing-list and filtered-list
 * commands, and runs printing and print preview. The enablers and commands call FindDocuments
 * every time, so the cached document and view pointers hold only what the last search found. A
 * print drops a printer made for an old default, asks for options that set the printer's colour
 * and orientation, raises the printing count and the printer scheme, and builds a printout for the
 * chosen source. It then prints, or renders page one into an image shown in a preview frame while
 * the main window is hidden. Failures are told after those scopes are undone.
 */
#include "app/TStellumMDIClient.h"

#include "app/PrintFormatWindow.h"
#include "app/PrintOptionsDlg.h"
#include "app/PrintPreviewFrame.h"
#include "app/Printouts.h"
#include "app/StellumMenus.h"
#include "app/TStellumMDIChild.h"
#include "catalog/NGC2000Indexes.h"
#include "framework/gui/DocManager.h"
#include "framework/gui/Document.h"
#include "framework/gui/MessageBox.h"
#include "framework/gui/Printer.h"
#include "framework/gui/View.h"
#include "globals/Globals.h"
#include "planner/STLM4view.h"
#include "ui/RScolor.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace {

// Height of the rendered preview page in pixels.
constexpr double kPreviewPixels = 1400.0;

// A view, or the window it shows, as an interface of the printouts.
template <class T>
T* ViewAs(fw::View* view)
{
    // The view itself is tried first, then the window it shows; a null view gives null.
    if (!view) return nullptr;
    if (auto* t = dynamic_cast<T*>(view)) return t;
    return dynamic_cast<T*>(view->GetWindow());
}

// Raised for a print's duration: the clock does not tick into it and panes do not paint.
class PrintingScope {
public:
    // A counter rather than a flag, so overlapping scopes nest; copying is deleted so that one
    // scope can never decrement twice.
    PrintingScope() { ++PrintingCount; }
    ~PrintingScope() { --PrintingCount; }
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;
};

// A graphics printout draws in the printer colour scheme of the colour choice; the screen's
// scheme comes back after.
class PrinterScheme {
public:
    // The current scheme is kept even when inactive, but it is set back only when active, so an
    // inactive scope leaves the scheme alone.
    PrinterScheme(bool active, bool color) : active_(active), kept_(RScolor::Instance().Scheme())
    {
        if (active_) RScolor::Instance().SetScheme(color ? SchemeColorPrinter : SchemeMonoPrinter);
    }
    ~PrinterScheme()
    {
        if (active_) RScolor::Instance().SetScheme(kept_);
    }
    PrinterScheme(const PrinterScheme&) = delete;
    PrinterScheme& operator=(const PrinterScheme&) = delete;

private:
    bool active_;
    int kept_;
};

} // namespace

const char* const TStellumMDIClient::kPlannerDocName = "STLM4 Document";
const char* const TStellumMDIClient::kLogDocName = "Obslog Document";

TStellumMDIClient::TStellumMDIClient(fw::DocManager* manager, QWidget* parent)
    : fw::MDIClient(parent), manager_(manager)
{
    setBackground(palette().brush(QPalette::Dark));
    OnCommand(CM_OBSERVINGLOG, [this] { CmObservingLog(); });
    OnCommand(CM_OBSERVINGLIST, [this] { CmObservingList(); });
    OnCommand(CM_FILTEREDLIST, [this] { CmFilteredList(); });
    OnCommand(CM_FILEPRINT, [this] { CmFilePrint(); });
    OnCommand(CM_FILEPRINTSETUP, [this] { CmFilePrintSetup(); });
    OnCommand(CM_FILEPRINTPREVIEW, [this] { CmFilePrintPreview(); });
    // The print commands need only some active child; when the planner or log view cannot print,
    // MakePrintout tells the user.
    for (int id : {CM_FILEPRINT, CM_FILEPRINTSETUP, CM_FILEPRINTPREVIEW})
        OnCommandEnable(id, [this](fw::CommandEnabler& ce) { ce.Enable(GetActiveChild() != nullptr); });
    // Enabled while a log document with a view exists; checked only when the active child is of
    // the log kind.
    OnCommandEnable(CM_OBSERVINGLOG, [this](fw::CommandEnabler& ce) {
        FindDocuments();
        ce.Enable(logView_ != nullptr);
        ce.SetCheck(ActiveIsKind(TStellumMDIChild::kLog) ? fw::BF_CHECKED : fw::BF_UNCHECKED);
    });
    OnCommandEnable(CM_OBSERVINGLIST, [this](fw::CommandEnabler& ce) {
        FindDocuments();
        NGC2000Indexes* db = AppGlobals.database;
        // Enabled only when the database's list 1 has entries; checked when that list is the
        // selected one, just as the filtered list below is checked for list 0.
        ce.Enable(plannerView_ && db && db->CountOf(1) > 0);
        bool checked = plannerView_ && db && ActiveIsKind(TStellumMDIChild::kPlanner) && db->Selected() == 1;
        ce.SetCheck(checked ? fw::BF_CHECKED : fw::BF_UNCHECKED);
    });
    OnCommandEnable(CM_FILTEREDLIST, [this](fw::CommandEnabler& ce) {
        FindDocuments();
        NGC2000Indexes* db = AppGlobals.database;
        ce.Enable(plannerView_ != nullptr);
        bool checked = plannerView_ && db && ActiveIsKind(TStellumMDIChild::kPlanner) && db->Selected() == 0;
        ce.SetCheck(checked ? fw::BF_CHECKED : fw::BF_UNCHECKED);
    });
}

TStellumMDIClient::~TStellumMDIClient() = default;

void TStellumMDIClient::FindDocuments()
{
    // Everything is cleared first, so a closed document leaves no stale pointer; a null manager
    // leaves all four null and the commands do nothing.
    plannerDoc_ = logDoc_ = nullptr;
    plannerView_ = logView_ = nullptr;
    if (!manager_) return;
    for (fw::Document* doc : manager_->GetDocuments()) {
        std::string name = doc->PropertyText("Document Name");
        // The first document of each name wins and later duplicates are skipped; FirstView may
        // still give a null view.
        if (name == kPlannerDocName && !plannerDoc_) {
            plannerDoc_ = doc;
            plannerView_ = doc->FirstView();
        } else if (name == kLogDocName && !logDoc_) {
            logDoc_ = doc;
            logView_ = doc->FirstView();
        }
    }
}

TStellumMDIChild* TStellumMDIClient::FirstChildOfKind(int kind) const
{
    // Children are searched in order; the first of the kind is returned, or null when none match.
    for (fw::MDIChild* child : Children())
        if (auto* stellum = dynamic_cast<TStellumMDIChild*>(child))
            if (stellum->GetKind() == kind) return stellum;
    return nullptr;
}

bool TStellumMDIClient::ActiveIsKind(int kind) const
{
    auto* active = dynamic_cast<TStellumMDIChild*>(GetActiveChild());
    return active && active->GetKind() == kind;
}

void TStellumMDIClient::ActivateAndRestore(fw::View* view)
{
    // Each child showing the view is activated in turn, so the last one ends up active; only the
    // active child is then restored from minimised.
    for (fw::MDIChild* child : Children())
        if (child->GetView() == view) ActivateChild(child);
    if (fw::MDIChild* active = GetActiveChild())
        if (active->isMinimized()) active->showNormal();
}

void TStellumMDIClient::CmObservingLog()
{
    FindDocuments();
    if (logView_) ActivateAndRestore(logView_);
}

void TStellumMDIClient::CmObservingList()
{
    FindDocuments();
    if (!plannerView_) return;
    ActivateAndRestore(plannerView_);
    // The command reaches the planner window only when it is a ControlHost; otherwise the window
    // is just brought forward.
    if (auto* host = dynamic_cast<fw::ControlHost*>(plannerView_->GetWindow()))
        host->SendCommand(STLM4view::CM_SHOWOBSERVINGLIST);
}

void TStellumMDIClient::CmFilteredList()
{
    FindDocuments();
    if (!plannerView_) return;
    ActivateAndRestore(plannerView_);
    if (auto* host = dynamic_cast<fw::ControlHost*>(plannerView_->GetWindow()))
        host->SendCommand(STLM4view::CM_SHOWFILTEREDLIST);
}

// --- printing ------------------------------------------------------------------------

fw::Printer& TStellumMDIClient::Printer()
{
    // Made on first use; TakeUpDefaultPrinter can drop it so that the next call makes a printer
    // for the new default.
    if (!printer_) printer_ = std::make_unique<fw::Printer>();
    return *printer_;
}

void TStellumMDIClient::TakeUpDefaultPrinter()
{
    // A new default printer chosen while the program runs: the printer made for the old one
    // goes, and this command's printer is made for the new default. Checked only here, so
    // the options chosen, the printouts and the failure report of one command share a printer.
    if (printer_ && printer_->DefaultChanged()) printer_.reset();
}

PlannerPrintView* TStellumMDIClient::PlannerPrinting()
{
    FindDocuments();
    return ViewAs<PlannerPrintView>(plannerView_);
}

LogPrintView* TStellumMDIClient::LogPrinting()
{
    FindDocuments();
    return ViewAs<LogPrintView>(logView_);
}

bool TStellumMDIClient::AskPrintOptions(int& source, int& format)
{
    fw::Printer& printer = Printer();
    PrintOptionsDlg dlg(this);
    dlg.SetCaption(printer.DeviceName() + " on " + printer.PortName());
    dlg.colorCapable = printer.IsColorCapable();
    // Sources the open views cannot serve are cleared from the dialog's bit mask: without a
    // planner view the filtered, observing-list and current-object sources go.
    if (!PlannerPrinting())
        dlg.offeredSources &= ~(1u << PrintSourceFiltered | 1u << PrintSourceObservingList | 1u << PrintSourceCurrentObject);
    if (!LogPrinting()) dlg.offeredSources &= ~(1u << PrintSourceLog | 1u << PrintSourceCurrentLogEntry);
    if (dlg.Execute() != fw::IDOK) return false;
    source = dlg.source;
    format = dlg.format;
    // Colour needs both a capable printer and the user's choice; it is set on the printer and in
    // RScolor, whose flag RunPrint passes on to PrinterScheme.
    const bool color = dlg.colorCapable && dlg.color;
    printer.SetColor(color);
    RScolor::Instance().colorPrinting = color;
    printer.SetOrientation(PrintFormatWindow::IsLandscape(format) ? fw::PageOrientation::Landscape
                                                                   : fw::PageOrientation::Portrait);
    return true;
}

std::unique_ptr<fw::Printout> TStellumMDIClient::MakePrintout(int source, int format)
{
    const std::string title = PrintSourceText(source);
    if (source == PrintSourceLog || source == PrintSourceCurrentLogEntry) {
        LogPrintView* log = LogPrinting();
        if (!log) {
            fw::MessageBox(this, "Error Opening Log Window", "", fw::MB_OK);
            return nullptr;
        }
        // The callback holds the raw log view pointer, so the log view must outlive the printout.
        auto printout = std::make_unique<LogPrintOut>(
            Printer(), log->LogTitle(), [log](int chars, int lines, const std::string& path, int mode) {
                return log->PrintLogToTextFile(chars, lines, path, mode);
            });
        printout->currentEntryOnly = source == PrintSourceCurrentLogEntry;
        return printout;
    }
    PlannerPrintView* planner = PlannerPrinting();
    if (!planner) {
        fw::MessageBox(this, "Error Opening Stellum Window", "", fw::MB_OK);
        return nullptr;
    }
    // Graphics formats draw through NGCprintout; the remaining formats print as text.
    if (IsGraphicsFormat(format)) return std::make_unique<NGCprintout>(title, *planner, Printer(), format, source);
    return std::make_unique<TextPrintout>(Printer(), title, *planner, source);
}

void TStellumMDIClient::RunPrint(bool preview)
{
    TakeUpDefaultPrinter();
    int source = 0, format = 0;
    if (!AskPrintOptions(source, format)) return;
    const bool log = source == PrintSourceLog || source == PrintSourceCurrentLogEntry;
    // Both scopes are optionals so that reportFailure can end them early, in reverse order of
    // construction, after the printout itself.
    std::optional<PrintingScope> printing(std::in_place);
    // The printer scheme is active only for planner printouts in a graphics format; log printouts
    // keep the screen's scheme.
    std::optional<PrinterScheme> scheme(std::in_place, !log && IsGraphicsFormat(format),
                                        RScolor::Instance().colorPrinting);
    std::unique_ptr<fw::Printout> printout = MakePrintout(source, format);
    // MakePrintout has already shown its message; the scopes end as the function returns.
    if (!printout) return;
    fw::View* view = log ? logView_ : plannerView_;
    // Dialogs hang from the printed view's window, or from the client when that window is missing.
    QWidget* parent = view && view->GetWindow() ? view->GetWindow() : this;
    fw::Printer& printer = Printer();
    // A failure is told once the lists, the time and the screen's colours are back and the
    // windows paint again.
    const auto reportFailure = [&] {
        printout.reset();
        scheme.reset();
        printing.reset();
        ReportPrintFailure(parent, source);
    };
    if (!preview) {
        if (!printer.Print(parent, *printout, false)) reportFailure();
        // The log window is repainted once printing ends.
        if (log && view && view->GetWindow()) view->GetWindow()->update();
        return;
    }
    const fw::Size page = printer.PageSize();
    QImage image;
    // The page is scaled to 1400 pixels high: a page 7000 units tall gives 0.2; max guards against
    // a zero height.
    if (!printer.RenderPage(*printout, 1, kPreviewPixels / std::max(1, page.cy), image)) {
        reportFailure();
        return;
    }
    printout.reset(); // the lists, the time and the scheme are put back before the preview shows
    QWidget* main = window();
    PrintPreviewFrame frame(main, std::move(image), page);
    // A maximised main window gives a maximised frame: the same rectangle with the frame's
    // own title bar would reach below the screen and hide the page's foot.
    if (main->isMaximized()) frame.setWindowState(Qt::WindowMaximized);
    else frame.setGeometry(main->geometry());
    // The modal frame takes the main window's place; a resize of the unmaximised frame is carried
    // back to the main window.
    main->hide();
    frame.Execute();
    if (!frame.isMaximized()) main->setGeometry(frame.geometry());
    main->show();
}

// A printer that could not start offers the print dialog, so that another printer can be
// chosen (the command ends without printing); an empty printout and other failures are told.
void TStellumMDIClient::ReportPrintFailure(QWidget* parent, int source)
{
    fw::Printer& printer = Printer();
    const std::string& why = printer.LastError();
    // A cancelled print is not told; an unknown error is shown with its text and the source's
    // title.
    if (why == fw::Printer::kCouldNotStart)
        printer.ChooseDevice(parent);
    else if (why == fw::Printer::kNothingToPrint)
        fw::MessageBox(parent, "There is nothing to print: the list is empty.", PrintSourceText(source), fw::MB_OK);
    else if (why != "cancelled")
        fw::MessageBox(parent, "Printing failed: " + why + ".", PrintSourceText(source),
                       fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

void TStellumMDIClient::CmFilePrint()
{
    RunPrint(false);
}

void TStellumMDIClient::CmFilePrintPreview()
{
    RunPrint(true);
}

void TStellumMDIClient::CmFilePrintSetup()
{
    TakeUpDefaultPrinter();
    // The default printer is checked first, so the setup applies to the printer that the next
    // print will use, with the graphics printout's margins.
    Printer().Setup(this, NGCprintout::margins);
}
