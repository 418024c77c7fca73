// The printer runs a printout's life cycle page by page into a PDF file, renders one page for
// a preview, and asks for a file when no printer is installed. A file it cannot write whole
// never takes the place of the one that was there.
#include "framework/gui/FileDialog.h"
#include "framework/gui/PdfFile.h"
#include "framework/gui/Printer.h"
#include "framework/stream/FileSizeLimit.h"
#include "framework/testsupport/FileFaultRun.h"
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class Recording : public fw::Printout {
public:
    Recording(int pages, std::vector<std::string>& calls) : Printout("Three Pages"), pages_(pages), calls_(calls) {}
    void SetPrintParams(fw::DC* dc, fw::Size size) override
    {
        Printout::SetPrintParams(dc, size);
        calls_.push_back("params");
    }
    fw::PageRange GetDialogInfo() override
    {
        calls_.push_back("info");
        return fw::PageRange{1, pages_ > 0 ? pages_ : 1, 0, 0};
    }
    void BeginPrinting() override { calls_.push_back("begin"); }
    void BeginDocument(int first, int last) override
    {
        calls_.push_back("document " + std::to_string(first) + "-" + std::to_string(last));
    }
    bool HasPage(int page) override { return page <= pages_; }
    void PrintPage(int page) override
    {
        calls_.push_back("page " + std::to_string(page));
        const fw::Size size = GetPageSize();
        GetDC()->FillRect(fw::Rect(0, 0, size.cx / 2, size.cy / 2), fw::Brush(QColor(0, 0, 0)));
    }
    void EndDocument() override { calls_.push_back("end document"); }
    void EndPrinting() override { calls_.push_back("end"); }

private:
    int pages_;
    std::vector<std::string>& calls_;
};

TEST(Printer, PrintsEveryPageInOrderIntoTheFile)
{
    testsupport::TempDir dir;
    fw::Printer printer;
    printer.SetOutputFile(dir.file("out.pdf"));
    std::vector<std::string> calls;
    Recording printout(3, calls);
    ASSERT_TRUE(printer.Print(nullptr, printout, false)) << printer.LastError();
    EXPECT_EQ(calls, (std::vector<std::string>{"params", "info", "begin", "document 1-3", "page 1", "page 2",
                                               "page 3", "end document", "end"}));
    EXPECT_EQ(testsupport::PdfPageCount(testsupport::ReadFileBytes(dir.file("out.pdf"))), 3);
    EXPECT_GT(printout.GetPageSize().cx, 0);
}

TEST(Printer, NothingToPrintIsAFailureThatStillEndsTheJob)
{
    testsupport::TempDir dir;
    fw::Printer printer;
    printer.SetOutputFile(dir.file("none.pdf"));
    std::vector<std::string> calls;
    Recording printout(0, calls);
    EXPECT_FALSE(printer.Print(nullptr, printout, false));
    EXPECT_EQ(printer.LastError(), "nothing to print");
    EXPECT_EQ(calls.back(), "end");
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("none.pdf")), "") << "no empty document is left";
}

TEST(Printer, LandscapeExchangesThePageSidesAndARenderedPageKeepsTheProportions)
{
    fw::Printer printer;
    printer.SetOrientation(fw::PageOrientation::Portrait);
    const fw::Size portrait = printer.PageSize();
    printer.SetOrientation(fw::PageOrientation::Landscape);
    const fw::Size landscape = printer.PageSize();
    EXPECT_LT(portrait.cx, portrait.cy);
    EXPECT_GT(landscape.cx, landscape.cy);

    std::vector<std::string> calls;
    Recording printout(2, calls);
    QImage page;
    ASSERT_TRUE(printer.RenderPage(printout, 1, 0.1, page));
    EXPECT_NEAR(double(page.width()) / page.height(), double(landscape.cx) / landscape.cy, 0.01);
    EXPECT_EQ(page.pixelColor(2, 2), QColor(0, 0, 0)) << "the page's drawing";
    EXPECT_EQ(page.pixelColor(page.width() - 2, page.height() - 2), QColor(255, 255, 255));
    EXPECT_FALSE(printer.RenderPage(printout, 3, 0.1, page));
}

TEST(Printer, WithoutAnOutputFileAPdfPrinterAsksWhereAndCancelPrintsNothing)
{
    fw::Printer printer;
    if (printer.Device().outputFormat() != QPrinter::PdfFormat) GTEST_SKIP() << "a printer is installed";
    EXPECT_EQ(printer.DeviceName() + " on " + printer.PortName(), "PDF on FILE:");
    EXPECT_TRUE(printer.IsColorCapable());
    testsupport::TempDir dir;
    std::vector<std::string> calls;
    Recording printout(1, calls);
    {
        fw::ScriptedFileDialogs dialogs({""});
        EXPECT_FALSE(printer.Print(nullptr, printout, false));
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Requests()[0].path, "Three Pages.pdf");
        EXPECT_TRUE(calls.empty());
    }
    fw::ScriptedFileDialogs dialogs({dir.file("chosen.pdf")});
    EXPECT_TRUE(printer.Print(nullptr, printout, false));
    EXPECT_EQ(testsupport::PdfPageCount(testsupport::ReadFileBytes(dir.file("chosen.pdf"))), 1);
}

// Prints pages to path; the printer's answer, and its error into why.
bool PrintTo(const std::string& path, int pages, std::string* why = nullptr)
{
    fw::Printer printer;
    printer.SetOutputFile(path);
    std::vector<std::string> calls;
    Recording printout(pages, calls);
    const bool printed = printer.Print(nullptr, printout, false);
    if (why) *why = printer.LastError();
    return printed;
}

// A disk that fills up while a long print is written (a limit on the size of the files a
// process may write stands in for it, in a child process): the print is refused and said, and
// the file printed before keeps every byte. A limit of the job's whole size lets it through.
TEST(Printer, APrintCutShortByAFullDiskIsRefusedAndTheOldFileKept)
{
    testsupport::TempDir dir;
    const std::string night = dir.file("night.pdf"), sized = dir.file("sized.pdf");
    constexpr int kPages = 60;
    ASSERT_TRUE(PrintTo(night, 1));
    const std::string old = testsupport::ReadFileBytes(night);
    ASSERT_TRUE(PrintTo(sized, kPages));
    const long job = static_cast<long>(testsupport::ReadFileBytes(sized).size());
    ASSERT_GT(job, 20000);
    const struct {
        const char* what;
        long limit;
        bool printed;
    } cases[] = {
        {"the last 6% of the job", job * 94 / 100, false},
        {"the last byte", job - 1, false},
        {"the first half", job / 2, false},
        {"room for the whole job", job, true},
    };
    for (const auto& c : cases) {
        const pid_t child = ::fork();
        if (child == 0) {
            fw::IgnoreFileSizeSignal();
            const rlimit limit{static_cast<rlim_t>(c.limit), static_cast<rlim_t>(c.limit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
            std::string why;
            const bool printed = PrintTo(night, kPages, &why);
            if (printed) ::_exit(0);
            ::_exit(why == night + " could not be written in full (is the disk full?); the file that was there is "
                               "left as it was"
                        ? 1
                        : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.printed ? 0 : 1) << c.what;
        EXPECT_EQ(testsupport::FileNames(dir.path()), (std::vector<std::string>{"night.pdf", "sized.pdf"})) << c.what;
        const std::string now = testsupport::ReadFileBytes(night);
        if (c.printed) {
            EXPECT_EQ(now.size(), static_cast<std::size_t>(job)) << c.what;
            EXPECT_EQ(testsupport::PdfPageCount(now), kPages) << c.what;
        } else {
            EXPECT_TRUE(now == old) << c.what << ": the old file is not what it was";
        }
    }
}

// A print to a file makes its temporary and renames it over the file through the
// file-operation gate (the pages themselves are written by Qt's writer, which the file-size
// limit above refuses); failing either leaves the old file, no temporary, and an error; the next
// print goes through.
TEST(Printer, APrintFailingAtAnyFileOperationLeavesTheOldFile)
{
    testsupport::TempDir dir;
    const std::string night = dir.file("night.pdf");
    ASSERT_TRUE(PrintTo(night, 1));
    const std::string old = testsupport::ReadFileBytes(night);
    const int count = testsupport::CountFileOperations([&] { ASSERT_TRUE(PrintTo(night, 3)); });
    EXPECT_EQ(testsupport::OperationKinds(), "1 create, 0 write, 1 rename, 0 remove");
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE(testsupport::FaultTrace(k, count));
        ASSERT_TRUE(testsupport::WriteFileBytes(night, old));
        std::string why;
        bool printed = true;
        ASSERT_TRUE(testsupport::RunFailing(k, [&] { printed = PrintTo(night, 3, &why); }));
        EXPECT_FALSE(printed);
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(testsupport::ReadFileBytes(night) == old);
        EXPECT_EQ(testsupport::FileNames(dir.path()), std::vector<std::string>{"night.pdf"});
        EXPECT_TRUE(PrintTo(night, 3));
        EXPECT_EQ(testsupport::PdfPageCount(testsupport::ReadFileBytes(night)), 3);
    }
}

// A PDF file is whole only as its writer finished it: one cut short anywhere, with bytes lost
// or added on the way, or with a part that never reached the disk, is told apart.
TEST(Printer, AWholePdfIsToldFromOneCutShortOrChanged)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(PrintTo(dir.file("whole.pdf"), 4));
    const std::string whole = testsupport::ReadFileBytes(dir.file("whole.pdf"));
    ASSERT_TRUE(fw::IsWholePdf(whole));
    const std::size_t middle = whole.size() / 2;
    const struct {
        const char* what;
        std::string bytes;
    } broken[] = {
        {"without its last line end", whole.substr(0, whole.size() - 1)},
        {"without its end-of-file line", whole.substr(0, whole.rfind("%%EOF"))},
        {"cut at the table", whole.substr(0, whole.rfind("xref"))},
        {"cut in half", whole.substr(0, middle)},
        {"a block lost in the middle", whole.substr(0, middle) + whole.substr(middle + 512)},
        {"a byte added in the middle", whole.substr(0, middle) + " " + whole.substr(middle)},
        {"the table's offset changed", whole.substr(0, whole.rfind("startxref") + 10) + "1" +
                                           whole.substr(whole.rfind("startxref") + 10)},
        // Holes of zeros where a write never reached the disk: only the header, and only objects
        // that the table names, the rest of the file and its offsets intact.
        {"its header never written", std::string(5, '\0') + whole.substr(5)},
        {"a block in the middle never written",
         whole.substr(0, middle - 256) + std::string(512, '\0') + whole.substr(middle + 256)},
        {"no PDF", "just some text\n%%EOF\n"},
        {"empty", ""},
    };
    for (const auto& b : broken) EXPECT_FALSE(fw::IsWholePdf(b.bytes)) << b.what;
}

TEST(Printer, PageSetupTakesTheChosenMargins)
{
    fw::Printer printer;
    fw::PageMargins asked;
    fw::Responder<fw::PageSetupSeam> setup([&](QWidget*, fw::PageMargins& m) {
        asked = m;
        m = fw::PageMargins{500, 750, 500, 1000};
        return true;
    });
    fw::PageMargins margins{250, 250, 250, 250};
    EXPECT_TRUE(printer.Setup(nullptr, margins));
    EXPECT_EQ(asked, (fw::PageMargins{250, 250, 250, 250}));
    EXPECT_EQ(margins, (fw::PageMargins{500, 750, 500, 1000}));
}

} // namespace
