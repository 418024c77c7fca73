/*
 * Wraps a Qt high-resolution printer that a Printout draws on page by page, either to an installed
 * device or to a PDF file. Print picks the target: with PDF output and no file set by
 * SetOutputFile it first asks the user for a file name. It then hands off to PrintPages for a
 * device, or to PrintToFile, which prints into a temporary and puts it in place only once the PDF
 * proves whole. PrintPages and RenderPage both wrap the painter in a PainterDC, hand it to the
 * printout and pair its Begin and End calls through PrintingScope. lastError_ is cleared at the
 * start of Print and RenderPage and set by the step that fails.
 */
#include "framework/gui/Printer.h"

#include "framework/gui/FileDialog.h"
#include "framework/gui/PainterDC.h"
#include "framework/gui/PdfFile.h"
#include "framework/stream/AtomicFile.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

// 1000 / 25.4 is about 39.37 thousandths of an inch per millimetre, so 10 mm becomes lround(393.7)
// = 394.
constexpr double kThousandthsPerMillimetre = 1000.0 / 25.4;

// Runs the life cycle's closing calls whatever way the pages end.
class PrintingScope {
public:
    PrintingScope(Printout& printout, int first, int last) : printout_(printout)
    {
        printout_.BeginPrinting();
        printout_.BeginDocument(first, last);
    }
    // The scope's destructor ends the document before the printing, in the reverse order of the
    // constructor, so a break out of the page loop still closes both.
    ~PrintingScope()
    {
        printout_.EndDocument();
        printout_.EndPrinting();
    }
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;

private:
    Printout& printout_;
};

// Any installed printer name means a real device; with none the constructor switches to PDF
// output.
bool HasInstalledPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// Whether the PDF file that the printer wrote into fd holds the whole job. Qt's PDF writer
// carries on past a failed write (a full disk, a file-size limit) and answers success, so the
// file itself is checked.
bool WrittenWhole(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    // The size comes from fstat, and pread reads from offset 0 whatever the descriptor's position.
    // EINTR is retried, and a read of zero before the size is reached counts as a failure.
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return IsWholePdf(bytes);
}

} // namespace

const char* const Printer::kCouldNotStart = "the printer could not start";
const char* const Printer::kNothingToPrint = "nothing to print";

// madeForDefault_ is taken once here, so DefaultChanged compares every later answer with the
// default at construction.
Printer::Printer()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), madeForDefault_(SystemDefaultName())
{
    // The page is the printable area; margins beyond the device's own are the printouts'.
    printer_->setFullPage(false);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!HasInstalledPrinter()) printer_->setOutputFormat(QPrinter::PdfFormat);
}

Printer::~Printer() = default;

std::string Printer::SystemDefaultName()
{
    // An installed seam answers in place of Qt, so a test can choose the default printer.
    if (auto& answer = DefaultPrinterSeam::Current()) return answer();
    return QPrinterInfo::defaultPrinterName().toStdString();
}

std::string Printer::DeviceName() const
{
    if (printer_->outputFormat() == QPrinter::PdfFormat) return "PDF";
    return printer_->printerName().toStdString();
}

std::string Printer::PortName() const
{
    if (printer_->outputFormat() == QPrinter::PdfFormat) return "FILE:";
    const QString location = QPrinterInfo::printerInfo(printer_->printerName()).location();
    // A printer with no location reports its own name as the port.
    return location.isEmpty() ? printer_->printerName().toStdString() : location.toStdString();
}

bool Printer::IsColorCapable() const
{
    if (printer_->outputFormat() == QPrinter::PdfFormat) return true;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer_->printerName());
    return info.supportedColorModes().contains(QPrinter::Color);
}

int Printer::DotsPerInchX() const { return printer_->logicalDpiX(); }
int Printer::DotsPerInchY() const { return printer_->logicalDpiY(); }

PageMargins Printer::MinimumMargins() const
{
    QPageLayout layout = printer_->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF mm = layout.minimumMargins();
    // Millimetres to thousandths of an inch, rounded: 6.35 mm gives 250.
    auto t = [](double v) { return static_cast<int>(std::lround(v * kThousandthsPerMillimetre)); };
    return PageMargins{t(mm.left()), t(mm.top()), t(mm.right()), t(mm.bottom())};
}

void Printer::SetOrientation(PageOrientation orientation)
{
    printer_->setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
}

PageOrientation Printer::GetOrientation() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                          : PageOrientation::Portrait;
}

void Printer::SetColor(bool color)
{
    printer_->setColorMode(color ? QPrinter::Color : QPrinter::GrayScale);
}

bool Printer::IsColor() const
{
    return printer_->colorMode() == QPrinter::Color;
}

void Printer::SetOutputFile(const std::string& path)
{
    outputFile_ = path;
    // An empty path clears the file name but keeps the current output format; only a non-empty
    // path forces PDF.
    if (!path.empty()) printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(path));
}

Size Printer::PageSize() const
{
    // With full-page off this is the printable area, in pixels at the printer's own resolution,
    // which are the device units the printout draws in.
    const QRect r = printer_->pageLayout().paintRectPixels(printer_->resolution());
    return Size(r.width(), r.height());
}

bool Printer::Print(QWidget* parent, Printout& printout, bool)
{
    lastError_.clear();
    // The chosen name goes only into the QPrinter, not into outputFile_, so the next Print asks
    // again.
    if (printer_->outputFormat() == QPrinter::PdfFormat && outputFile_.empty()) {
        // No printer to send the pages to: they go to a PDF file the user names.
        FileDialogRequest request;
        request.kind = FileDialogRequest::Save;
        request.title = "Print to File";
        request.filters = {{"PDF Files", "*.pdf"}};
        request.defaultExt = "pdf";
        request.path = printout.GetTitle() + ".pdf";
        if (!RunFileDialog(parent, request)) {
            lastError_ = "cancelled";
            return false;
        }
        printer_->setOutputFileName(QString::fromStdString(request.path));
    }
    printer_->setDocName(QString::fromStdString(printout.GetTitle()));
    const std::string target = printer_->outputFileName().toStdString();
    // An empty name means a device. Otherwise the name came from SetOutputFile or the dialog.
    return target.empty() ? PrintPages(printout) : PrintToFile(printout, target);
}

// The pages go to a temporary beside the file's name, which takes the name's place only once
// every page is in it and on the disk: a print that fails, has no page or is cut short (a disk
// that fills up on the way) leaves the file that was there as it was, and no partial one.
bool Printer::PrintToFile(Printout& printout, const std::string& target)
{
    // A print killed while it wrote this file left its temporary beside it.
    RemoveStaleTemporaries(target);
    // Printing into the temporary through Qt needs only its path; the descriptor is kept for the
    // check and the final flush.
    PendingReplacement file(target);
    if (!file.Begin()) {
        lastError_ = kCouldNotStart;
        return false;
    }
    printer_->setOutputFileName(QString::fromStdString(file.TemporaryPath()));
    const bool printed = PrintPages(printout);
    // The real name is put back whatever happened, so the printer never keeps pointing at a
    // temporary.
    printer_->setOutputFileName(QString::fromStdString(target));
    // PrintPages has already set lastError_.
    if (!printed) return false;
    struct stat st {};
    // Checked before Finish, so that the message can say an earlier file is still intact.
    const std::string kept = ::lstat(target.c_str(), &st) == 0 ? "; the file that was there is left as it was" : "";
    // The check reads the temporary through its descriptor, not the target's name.
    if (!WrittenWhole(file.Descriptor())) {
        lastError_ = target + " could not be written in full (is the disk full?)" + kept;
        return false;
    }
    if (!file.Finish()) {
        lastError_ = target + " could not be written: " + std::strerror(errno) + kept;
        return false;
    }
    return true;
}

bool Printer::PrintPages(Printout& printout)
{
    QPainter painter;
    // A painter that cannot begin on the device is the only kCouldNotStart in a real print.
    if (!painter.begin(printer_.get())) {
        lastError_ = kCouldNotStart;
        return false;
    }
    const Size size = PageSize();
    int printed = 0;
    {
        PainterDC dc(painter, size, DotsPerInchX(), DotsPerInchY());
        // 1 << 24 is 16777216 colours for colour output, against 2 for grayscale.
        dc.SetDeviceFacts(true, IsColor() ? 1 << 24 : 2);
        printout.SetPrintParams(&dc, size);
        const PageRange range = printout.GetDialogInfo();
        // A selection wins over the full range: a default PageRange {1,1,0,0} prints page 1 to 1,
        // and selFrom 3 with selTo 0 prints 3 to maxPage.
        const int first = range.selFrom > 0 ? range.selFrom : range.minPage;
        const int last = range.selTo > 0 ? range.selTo : range.maxPage;
        // Declared after dc, the scope is destroyed first, so EndDocument and EndPrinting still
        // run while the DC exists.
        PrintingScope scope(printout, first, last);
        // The loop stops at the first page the printout does not have, even inside the range.
        for (int page = first; page <= last && printout.HasPage(page); ++page) {
            // A new page is started only between pages, so the first page uses the one begin()
            // opened.
            if (printed > 0 && !printer_->newPage()) {
                lastError_ = "the printer stopped";
                break;
            }
            printout.PrintPage(page);
            ++printed;
        }
    }
    if (printed == 0) {
        // abort discards a job with no page before the painter ends, so nothing empty is sent or
        // written.
        printer_->abort();
        painter.end();
        if (lastError_.empty()) lastError_ = kNothingToPrint;
        return false;
    }
    // After "the printer stopped" the earlier pages went out, but the result is still false.
    return painter.end() && lastError_.empty();
}

bool Printer::RenderPage(Printout& printout, int page, double scale, QImage& image)
{
    lastError_.clear();
    const Size size = PageSize();
    // A zero page size or a scale of zero or less leaves nothing to draw on.
    if (size.cx <= 0 || size.cy <= 0 || scale <= 0) {
        lastError_ = kCouldNotStart;
        return false;
    }
    // The size is truncated and never below 1: a 4960 by 7016 page at scale 0.1 gives 496 by 701
    // pixels.
    image = QImage(std::max(1, static_cast<int>(size.cx * scale)), std::max(1, static_cast<int>(size.cy * scale)),
                   QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale lets the printout draw in device units as on paper.
    painter.scale(scale, scale);
    bool drawn = false;
    {
        PainterDC dc(painter, size, DotsPerInchX(), DotsPerInchY());
        dc.SetDeviceFacts(true, IsColor() ? 1 << 24 : 2);
        printout.SetPrintParams(&dc, size);
        // The result is not needed for one page; the call keeps the printout's call order.
        printout.GetDialogInfo();
        PrintingScope scope(printout, page, page);
        if (printout.HasPage(page)) {
            printout.PrintPage(page);
            drawn = true;
        }
    }
    if (!drawn) lastError_ = kNothingToPrint;
    return drawn;
}

bool Printer::ChooseDevice(QWidget* parent)
{
    if (auto& answer = PrintDialogSeam::Current()) return answer(parent);
    QPrintDialog dialog(printer_.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool Printer::Setup(QWidget* parent, PageMargins& margins)
{
    if (auto& answer = PageSetupSeam::Current()) return answer(parent, margins);
    QPageLayout layout = printer_->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    // Thousandths back to millimetres, so 1000 becomes 25.4 mm; the dialog opens showing the
    // caller's margins.
    auto mm = [](int thousandths) { return thousandths / kThousandthsPerMillimetre; };
    layout.setMargins(QMarginsF(mm(margins.left), mm(margins.top), mm(margins.right), mm(margins.bottom)));
    printer_->setPageLayout(layout);
    QPageSetupDialog dialog(printer_.get(), parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    QPageLayout chosen = printer_->pageLayout();
    chosen.setUnits(QPageLayout::Millimeter);
    const QMarginsF m = chosen.margins();
    auto t = [](double v) { return static_cast<int>(std::lround(v * kThousandthsPerMillimetre)); };
    margins = PageMargins{t(m.left()), t(m.top()), t(m.right()), t(m.bottom())};
    // The printouts apply the margins themselves; the device keeps its own minimum.
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return true;
}

} // namespace fw
