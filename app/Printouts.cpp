/*
 * Prints the planner's objects and observing log. NGCprintout paints the view's panes into the
 * cells of a page layout, one object per cell. It steps the global now through the observing
 * session, so each object is shown at its share of the session. It saves the database cursor, now
 * and the clock mode on construction and puts them back on destruction. TextPrintout prints each
 * object's fields as text lines, one field per line, and copies them to prntxt.txt. LogPrintOut
 * prints a report file that a writer callback produces, splitting pages at lines that begin with a
 * form feed. TextPagePrintout selects the text mapping mode and font and computes the page metrics
 * in SetPrintParams, which must run before GetDialogInfo reads those metrics, and RestoreDC undoes
 * the selection in EndPrinting.
 */
#include "app/Printouts.h"

#include "astro/ObsSite.h"
#include "astro/TimeDate.h"
#include "catalog/NGC2000Indexes.h"
#include "catalog/SessionTime.h"
#include "framework/stream/StateReset.h"
#include "globals/Globals.h"

#include <algorithm>
#include <utility>

namespace {

// Each object takes this many consecutive lines of a text page, one per field.
constexpr int kFieldsPerObject = 18;
// The printer's default text font: a fixed-pitch face that the set-up installs
// (fonts-dejavu-core), named rather than left to whatever "Monospace" means on the machine, so
// that a printout's lines per page are the same everywhere.
constexpr const char* kDeviceDefaultFace = "DejaVu Sans Mono";
// Report lines are read in pieces of at most this many characters.
constexpr std::size_t kReportLineLength = 255;

// Ceiling division: for example, 25 objects at 6 per page gives (25+5)/6 = 5 pages; a count or
// page size of zero or less gives 0.
int PagesFor(int count, int perPage)
{
    return perPage > 0 && count > 0 ? (count + perPage - 1) / perPage : 0;
}

// One line of the report: up to the line end (dropped) or kReportLineLength characters.
bool ReadReportLine(std::istream& in, std::string& line)
{
    // Reads one character at a time; the '\n' is dropped, and a line longer than 255 characters
    // continues in the next call.
    line.clear();
    int c = 0;
    while (line.size() < kReportLineLength && (c = in.get()) != EOF) {
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
    // False only when end of file comes before any character, so a last line without '\n' is still
    // returned once.
    return !line.empty() || c != EOF;
}

} // namespace

// Swaps width, height and the two dpi values when the page's shape disagrees with the orientation,
// then takes half-inch margins and holds one line and one character back. For example, a 2400×3300
// portrait page at 300 dpi with 50-pixel lines gives a 150-pixel margin and (3300−300)/50−1 = 59
// lines.
TextPageMetrics TextPageMetrics::Compute(fw::Size page, int dpiX, int dpiY, bool landscape, const fw::TextMetrics& font)
{
    TextPageMetrics m;
    m.width = page.cx;
    m.height = page.cy;
    m.dpiX = dpiX;
    m.dpiY = dpiY;
    if ((!landscape && m.width >= m.height) || (landscape && m.height >= m.width)) {
        std::swap(m.width, m.height);
        std::swap(m.dpiX, m.dpiY);
    }
    m.leftMargin = static_cast<int>(m.dpiX * 0.5);
    m.topMargin = static_cast<int>(m.dpiY * 0.5);
    // A zero-height or zero-width font would divide by zero below, so each is at least 1.
    m.lineHeight = std::max(1, font.height + font.internalLeading);
    m.charWidth = std::max(1, font.maxCharWidth);
    m.linesPerPage = (m.height - 2 * m.topMargin) / m.lineHeight - 1;
    m.charsPerLine = (m.width - 2 * m.leftMargin) / m.charWidth - 1;
    return m;
}

fw::Font DeviceDefaultFont(int dpiY)
{
    // 10 points in device pixels: 300 dpi gives 3000/72 = 41, passed negated.
    return fw::Font(kDeviceDefaultFace, -std::max(1, dpiY * 10 / 72));
}

// A session that passes midnight wraps: 20:30 to 02:00 gives 2 + (24−20.5) = 5.5 hours, and equal
// start and end give 0.
double SessionLengthHours(const NGC2000Indexes& database)
{
    const FilterSettings f = database.GetFilterSettings();
    const double start = f.sessionStartHour + f.sessionStartMinute / 60.0;
    const double end = f.sessionEndHour + f.sessionEndMinute / 60.0;
    return end >= start ? end - start : end + (24 - start);
}

// --- NGCprintout ---------------------------------------------------------------------

fw::PageMargins NGCprintout::margins;

namespace {
// Holds the action that puts the shared margins back to a default PageMargins.
const fw::StateReset resetMargins{[] { NGCprintout::margins = fw::PageMargins(); }};
} // namespace

// timeStep_ is in days: a 5.5-hour session over 11 objects gives 5.5/24/11 ≈ 0.0208 (half an
// hour). start_ is the session start on the local date of the saved now, converted to UT through
// SessionTime's site.
NGCprintout::NGCprintout(const std::string& title, PlannerPrintView& view, fw::Printer& printer, int format, int source)
    : Printout(title), view_(view), printer_(printer), format_(format), source_(source),
      savedNow_(AppGlobals.now ? *AppGlobals.now : JulianDate()), savedFollowClock_(FollowSystemClock)
{
    NGC2000Indexes* db = AppGlobals.database;
    if (db) savedCursor_.Assign(*db);
    switch (source_) {
    case PrintSourceFiltered: objects_ = db ? db->CountOf(Browser::kFilteredList) : 0; break;
    case PrintSourceObservingList: objects_ = db ? db->CountOf(Browser::kObservingList) : 0; break;
    case PrintSourceCurrentObject: objects_ = 1; break;
    default: objects_ = 0; break;
    }
    // The session is shared out among the objects; an empty list has no step.
    if (db && objects_ > 0) timeStep_ = SessionLengthHours(*db) / 24.0 / objects_;
    if (db) {
        const FilterSettings f = db->GetFilterSettings();
        const ObsSite& site = SessionTime::Site();
        const TimeDate local = site.ToLocal(savedNow_);
        start_ = site.LocalToUT(TimeDate(local.year, local.month, local.day, f.sessionStartHour, f.sessionStartMinute, 0));
    }
}

// Undoes what PrintPage does to the cursor and now, even when printing was stopped partway
// through.
NGCprintout::~NGCprintout()
{
    if (NGC2000Indexes* db = AppGlobals.database) db->Assign(savedCursor_);
    if (AppGlobals.now) *AppGlobals.now = savedNow_;
    FollowSystemClock = savedFollowClock_;
}

void NGCprintout::SetPrintParams(fw::DC* dc, fw::Size pageSize)
{
    int left = 0, top = 0, width = pageSize.cx, height = pageSize.cy;
    // With all margins at zero, the whole page is used.
    if (!margins.IsZero()) {
        // The margins are measured from the paper's edge; the device's own margins are
        // already outside the page.
        const fw::PageMargins device = printer_.MinimumMargins();
        // The margins are read as thousandths of an inch: a left margin of 1000 with a device
        // minimum of 250 at 600 dpi gives 750×0.6 = 450 dots.
        const double x = printer_.DotsPerInchX() * 0.001, y = printer_.DotsPerInchY() * 0.001;
        left = std::max(0, static_cast<int>((margins.left - device.left) * x));
        top = std::max(0, static_cast<int>((margins.top - device.top) * y));
        const int right = std::max(0, static_cast<int>((margins.right - device.right) * x));
        const int bottom = std::max(0, static_cast<int>((margins.bottom - device.bottom) * y));
        width = std::max(1, width - left - right);
        height = std::max(1, height - top - bottom);
    }
    Printout::SetPrintParams(dc, fw::Size(width, height));
    // The cell rectangles for format_ are laid out in the area left inside the margins.
    PrintFormatWindow::ComputeCells(fw::Rect(left, top, left + width, top + height), format_, cells_);
}

void NGCprintout::BeginDocument(int, int)
{
    view_.SavePrintState();
    documentBegun_ = true;
}

int NGCprintout::PageCount() const
{
    // A layout with no cells prints no pages.
    if (cells_.count == 0) return 0;
    switch (source_) {
    case PrintSourceFiltered:
    case PrintSourceObservingList: return PagesFor(objects_, cells_.count);
    case PrintSourceCurrentObject: return 1;
    default: return 0;
    }
}

void NGCprintout::PrintPage(int page)
{
    NGC2000Indexes* db = AppGlobals.database;
    if (!GetDC() || (!db && source_ != PrintSourceCurrentObject)) return;
    const int perPage = cells_.count;
    // The last page can be partial: 25 objects at 6 per page leaves min(6, 25−24) = 1 on page 5.
    const int n = std::min(perPage, objects_ - (page - 1) * perPage);
    for (int i = 1; i <= n; ++i) {
        const fw::Rect cell = PrintFormatWindow::GetCellRect(cells_, i);
        // k is the object's 0-based place in the list across all pages.
        const int k = (page - 1) * perPage + i - 1;
        // Only a current-object printout gets this far without a database, and it paints the view
        // as it stands.
        if (!db) {
            view_.PaintPanesToDC(*GetDC(), cell);
            continue;
        }
        // The temporary object is cleared while the cursor moves and put back before the object is
        // shown.
        const ObjectId temporary = db->TemporaryObject();
        if (source_ == PrintSourceFiltered || source_ == PrintSourceObservingList) {
            db->ClearTemporaryObject();
            db->SelectList(source_ == PrintSourceFiltered ? Browser::kFilteredList : Browser::kObservingList);
            if (source_ == PrintSourceFiltered) db->First();
            db->GoTo(k);
            // Each object is shown at its own time in the session: object k at start_ +
            // k·timeStep_.
            if (AppGlobals.now) *AppGlobals.now = start_ + k * timeStep_;
        }
        const ObjectId id = db->CurrentObject();
        db->SetTemporaryObject(temporary);
        view_.ShowObject(id);
        view_.PaintPanesToDC(*GetDC(), cell);
    }
}

void NGCprintout::EndDocument()
{
    // Restores the view only after a matching BeginDocument, and only once.
    if (!documentBegun_) return;
    documentBegun_ = false;
    view_.RestorePrintState();
}

// --- TextPrintout --------------------------------------------------------------------

TextPrintout::TextPrintout(fw::Printer& printer, const std::string& title, PlannerPrintView& view, int source)
    : TextPagePrintout(title, printer), copyPath(UserDirectory + "prntxt.txt"), view_(view), source_(source)
{
    NGC2000Indexes* db = AppGlobals.database;
    switch (source_) {
    case PrintSourceFiltered: count_ = db ? db->CountOf(Browser::kFilteredList) : 0; break;
    case PrintSourceObservingList: count_ = db ? db->CountOf(Browser::kObservingList) : 0; break;
    case PrintSourceCurrentObject: count_ = 1; break;
    default: count_ = 0; break;
    }
    // The step here is in whole seconds: 5.5 hours over 11 objects gives 19800/11 = 1800.
    if (db && count_ > 0) view_.SetTimeStep(static_cast<std::int32_t>(SessionLengthHours(*db) * 3600 / count_));
}

void TextPagePrintout::SetPrintParams(fw::DC* dc, fw::Size pageSize)
{
    Printout::SetPrintParams(dc, pageSize);
    // The previous map mode and font are kept so that RestoreDC can put them back after printing.
    oldMapMode_ = dc->SetMapMode(fw::MM_TEXT);
    oldFont_ = dc->SelectFont(DeviceDefaultFont(printer_.DotsPerInchY()));
    metrics_ = TextPageMetrics::Compute(pageSize, printer_.DotsPerInchX(), printer_.DotsPerInchY(),
                                        printer_.GetOrientation() == fw::PageOrientation::Landscape,
                                        dc->GetTextMetrics());
}

void TextPagePrintout::RestoreDC()
{
    if (fw::DC* dc = GetDC()) {
        dc->SetMapMode(oldMapMode_);
        dc->SelectFont(oldFont_);
    }
}

int TextPrintout::ObjectsPerPage(int linesPerPage)
{
    // Two lines are reserved for the heading and a gap: 59 lines give 57/18 = 3 objects. A page
    // too short for one object still holds one.
    return std::max(1, (linesPerPage - 2) / kFieldsPerObject);
}

fw::PageRange TextPrintout::GetDialogInfo()
{
    objectsPerPage_ = ObjectsPerPage(metrics_.linesPerPage);
    pageCount_ = source_ == PrintSourceCurrentObject ? 1 : PagesFor(count_, objectsPerPage_);
    // Any other source prints nothing, although the dialog range below still offers page 1.
    if (source_ != PrintSourceFiltered && source_ != PrintSourceObservingList && source_ != PrintSourceCurrentObject)
        pageCount_ = 0;
    return fw::PageRange{1, std::max(1, pageCount_), 0, 0};
}

void TextPrintout::BeginPrinting()
{
    // The copy is emptied at the start of each print run.
    copy_.open(copyPath, std::ios::out | std::ios::trunc);
}

void TextPrintout::BeginDocument(int, int)
{
    view_.SavePrintState();
    documentBegun_ = true;
}

void TextPrintout::EndDocument()
{
    if (!documentBegun_) return;
    documentBegun_ = false;
    view_.RestorePrintState();
}

void TextPrintout::Line(int n, const std::string& text, unsigned align, int x)
{
    fw::DC* dc = GetDC();
    // The previous alignment is restored after each line, so one line's alignment never leaks into
    // the next.
    const unsigned old = dc->SetTextAlign(align);
    dc->TextOut(fw::Point(x, metrics_.topMargin + n * metrics_.lineHeight), text);
    dc->SetTextAlign(old);
    // Each printed line, the heading included, also goes to the copy when the copy is open.
    if (copy_.is_open()) copy_ << text << '\n';
}

void TextPrintout::PrintPage(int page)
{
    NGC2000Indexes* db = AppGlobals.database;
    if (!GetDC() || !db) return;
    // Indexed by source_; any value outside 0–4 gets an empty prefix.
    static const char* const kHeads[] = {"", "Stellum Filtered List for ", "Stellum Observing List for ", "",
                                         "Stellum Selected Object for "};
    const TimeDate local = SessionTime::Site().ToLocal(SessionTime::Now());
    const std::string head = std::string(source_ >= 0 && source_ <= 4 ? kHeads[source_] : "") +
                             local.Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kTimeThenDate) +
                             " page " + std::to_string(page) + " of " + std::to_string(pageCount_);
    const int printable = metrics_.width - 2 * metrics_.leftMargin;
    Line(0, head, fw::TA_CENTER | fw::TA_TOP, metrics_.leftMargin + printable / 2);

    // The objects of the page are reached through the list's cursor, which is put back after.
    const int list = source_ == PrintSourceFiltered ? Browser::kFilteredList : Browser::kObservingList;
    // The selected list and the printed list's index are kept so that the user's place is restored
    // after the page.
    const int keptList = db->Selected(), keptIndex = db->IndexOf(list);
    for (int j = 0; j < objectsPerPage_; ++j) {
        // For example, page 2 at 3 objects per page starts at entry 3.
        const int entry = (page - 1) * objectsPerPage_ + j;
        if (entry >= count_) break;
        // For the current object, the cursor is read as it stands; count_ is 1, so only j 0 is
        // printed.
        ObjectId id = db->CurrentObject();
        if (source_ != PrintSourceCurrentObject) {
            db->SelectList(list);
            db->GoTo(entry);
            id = db->CurrentObject();
        }
        for (int field = 1; field <= kFieldsPerObject; ++field)
            Line(j * kFieldsPerObject + 2 + (field - 1), view_.GetObjectFieldText(id, field), fw::TA_LEFT | fw::TA_TOP,
                 metrics_.leftMargin);
    }
    if (source_ != PrintSourceCurrentObject) {
        // The printed list is reselected to restore its index, and only then is the user's list
        // selected again.
        db->SelectList(list);
        db->GoTo(keptIndex);
        db->SelectList(keptList);
    }
}

void TextPrintout::EndPrinting()
{
    copy_.close();
    // The device context is restored only after the copy is closed, at the end of the whole run.
    RestoreDC();
}

// --- LogPrintOut ---------------------------------------------------------------------

LogPrintOut::LogPrintOut(fw::Printer& printer, const std::string& logTitle, ReportWriter writer)
    : TextPagePrintout("Observing Log", printer), reportPath(UserDirectory + "OBSLOG.TXT"), logTitle_(logTitle),
      writer_(std::move(writer))
{
}

fw::PageRange LogPrintOut::GetDialogInfo()
{
    // The writer lays the log out in the page's width and height, writes it to reportPath and
    // returns its page count; with no writer there are 0 pages. A nonzero last argument asks for
    // the current entry only.
    pageCount_ = writer_ ? writer_(metrics_.charsPerLine, metrics_.linesPerPage - 3, reportPath, currentEntryOnly ? 1 : 0) : 0;
    return fw::PageRange{1, std::max(1, pageCount_), 0, 0};
}

void LogPrintOut::BeginPrinting()
{
    // Opened once for the run; each page reads again from the start of the file.
    report_.open(reportPath, std::ios::in | std::ios::binary);
}

void LogPrintOut::PrintPage(int page)
{
    fw::DC* dc = GetDC();
    if (!dc || !report_.is_open()) return;
    // The previous page may have reached end of file, and the flag must be cleared before seekg
    // can work.
    report_.clear();
    report_.seekg(0);
    if (!report_) return;
    // Pages are separated by lines that begin with a form feed.
    int counter = 1;
    std::string line;
    // Page n starts after n−1 form-feed lines; page 1 skips nothing, and a page past the end
    // prints nothing.
    while (counter != page && ReadReportLine(report_, line))
        if (!line.empty() && line[0] == '\f') ++counter;
    if (counter != page) return;

    auto at = [&](int n) { return metrics_.topMargin + n * metrics_.lineHeight; };
    dc->SetTextAlign(fw::TA_LEFT | fw::TA_TOP);
    dc->TextOut(fw::Point(metrics_.leftMargin, at(0)), "Stellum Observing Log (" + logTitle_ + ")");
    // Body lines run from 2 up to linesPerPage−1, and stop at the next page's form feed or at
    // either end marker.
    for (int n = 2; n < metrics_.linesPerPage; ++n) {
        if (!ReadReportLine(report_, line)) break;
        if (line.find('\f') != std::string::npos || line == "<ERROR>" || line == "<END OF FILE>") break;
        dc->TextOut(fw::Point(metrics_.leftMargin, at(n)), line);
    }
    dc->SetTextAlign(fw::TA_CENTER | fw::TA_TOP);
    // The page number goes on line linesPerPage, which is the room that Compute held back.
    dc->TextOut(fw::Point(metrics_.leftMargin + (metrics_.width - 2 * metrics_.leftMargin) / 2, at(metrics_.linesPerPage)),
                "Page " + std::to_string(counter));
    dc->SetTextAlign(fw::TA_LEFT | fw::TA_TOP);
}

void LogPrintOut::EndPrinting()
{
    report_.close();
    RestoreDC();
}
