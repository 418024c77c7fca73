// The operation log of a real install pinned by a committed log (installer/engine/tests/data/
// kwlog3-tiny.000) that the built installer wrote installing the committed package description
// tiny-package.txt: the log reads to the records written out below, and installing the same
// package again writes the same bytes.
#include "installer/engine/OpLog.h"
#include "installer/engine/PackageSetup.h"
#include "installer/engine/ScriptInstaller.h"
#include "installer/engine/packer/PackDescription.h"
#include "installer/engine/packer/Packer.h"

#include "framework/gui/MessageBox.h"
#include "framework/sys/DynamicLibrary.h"
#include "framework/testsupport/RootFixture.h"
#include "framework/testsupport/TestSupport.h"
#include "installer/support/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utime.h>
#include <vector>

using namespace kw;

namespace {

// Directory of the committed package description and log, taken from the source tree the build
// names.
const std::string kData = std::string(STELLUM_SOURCE_DIR) + "/installer/engine/tests/data/";

// Where the built installer's programs are, from STELLUM_PROGRAM_DIR; empty when the variable is
// unset, which the test hands to STELLUM_REQUIRE_DATA before installing.
std::string ProgramDir()
{
    const char* dir = std::getenv("STELLUM_PROGRAM_DIR");
    return dir ? dir : "";
}

// Runs a whole install under the fixture's root: message boxes the install raises go to the
// scripted boxes, and the responder's lambda answers every MessageBoxSeam request with 0.
class RealInstallLog : public RootFixture {
protected:
    fw::ScriptedMessageBoxes boxes;
    fw::Responder<MessageBoxSeam> answer{[](const MessageBoxRequest&) { return 0; }};

    void SetUp() override
    {
        RootFixture::SetUp();
        // The directory joins the library search path only when set; an empty one is never added.
        if (!ProgramDir().empty()) fw::DynamicLibrary::AddSearchDirectory(ProgramDir());
    }

    // Installs the committed package; the log it left.
    std::string Install()
    {
        // The packer reads its inputs from tmp's "in" directory and the install writes under the
        // root's WINDOWS directory, so both must exist first.
        std::filesystem::create_directories(tmp.file("in"));
        std::filesystem::create_directories(C("WINDOWS"));
        // Both inputs get fixed contents and a fixed modification time, so each run packs the same
        // package and the install can log the same bytes as the committed one.
        for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"data.txt", "Daten\r\n"},
                                          {"tiny.dat", "the package's"}}) {
            EXPECT_TRUE(testsupport::WriteFileBytes(tmp.file("in/" + name), bytes));
            const utimbuf times{1767323046, 1767323046};
            EXPECT_EQ(::utime(tmp.file("in/" + name).c_str(), &times), 0);
        }
        // A tiny.dat already in WINDOWS makes the install move it aside before writing its own:
        // the expected records show it moved to Uninstall\kwb000.000 and then created anew.
        EXPECT_TRUE(Write("WINDOWS/tiny.dat", "the machine's own"));
        PackDescription d;
        // The description's BIN and IN are replaced by the program directory and the inputs'
        // directory.
        EXPECT_TRUE(d.Parse(testsupport::ReadFileBytes(kData + "tiny-package.txt"),
                            {{"BIN", ProgramDir()}, {"IN", tmp.file("in")}}))
            << d.Error();
        Packer packer;
        EXPECT_TRUE(packer.Pack(d, tmp.file("tiny"))) << packer.Error();
        std::string error;
        int result = -1;
        // The install must return 0 and report kRunCompleted; the log it left is then read from
        // the product's Uninstall directory as kwlog3.000.
        EXPECT_EQ(InstallFromPackage(root, ProgramDir() + "/kwmain", tmp.file("tiny"), error, &result), 0) << error;
        EXPECT_EQ(result, kRunCompleted);
        return Read("Tiny/Uninstall/kwlog3.000");
    }
};

// A record's type and what it names: its path or paths, or its key (root index first) and
// value name, or its file, section and entry.
struct Named {
    OpType type;
    std::string names;
    bool operator==(const Named& o) const { return type == o.type && names == o.names; }
};

// Lets gtest print a mismatch as the type's number followed by its names.
std::ostream& operator<<(std::ostream& out, const Named& n) { return out << int(n.type) << " " << n.names; }

// Tries the INI and registry classes before the plain texts class and joins fields with "|": an
// INI entry gives file|section|entry, a registry record root|path|name, so a created key with no
// value name ends in "|". Any other record becomes "?" and fails the comparison.
Named NamesOf(const OpLogRecord& r)
{
    if (const auto* ini = dynamic_cast<const IniEntryRecord*>(&r))
        return {r.TypeCode(), std::string(ini->file.Text()) + "|" + ini->section.Text() + "|" + ini->entry.Text()};
    if (const auto* reg = dynamic_cast<const RegistryRecord*>(&r))
        return {r.TypeCode(), std::to_string(reg->key.Root()) + "|" + reg->key.Path() + "|" + reg->name.Text()};
    if (const auto* strings = dynamic_cast<const StringsRecord*>(&r)) {
        // Only these three types carry a second text here, e.g. the moved file gives
        // "C:\WINDOWS\tiny.dat|C:\Tiny\Uninstall\kwb000.000".
        const bool two = r.TypeCode() == OpType::kFileMoved || r.TypeCode() == OpType::kIniSectionCreated ||
                         r.TypeCode() == OpType::kItemCreated;
        return {r.TypeCode(), std::string(strings->Text(0).Text()) + (two ? std::string("|") + strings->Text(1).Text() : "")};
    }
    return {r.TypeCode(), "?"};
}

} // namespace

TEST_F(RealInstallLog, TheCommittedLogReadsToItsRecordsAndTheSameInstallWritesItAgain)
{
    // The install below runs kwmain from the program directory, so that directory must be given.
    STELLUM_REQUIRE_DATA(ProgramDir());
    const std::string committed = testsupport::ReadFileBytes(kData + "kwlog3-tiny.000");
    OpLogContents contents;
    // The committed log must read whole; its header carries dialog mode 0, language 3, 100 ms
    // steps and a product name with a UTF-8 Ü.
    ASSERT_EQ(ReadOpLog(committed, contents), OpLogReadResult::kOk);
    EXPECT_EQ(contents.header.dialogMode, 0);
    EXPECT_EQ(contents.header.languageIndex, 3);
    EXPECT_EQ(contents.header.stepMilliseconds, 100u);
    EXPECT_STREQ(contents.header.productName.Text(), "Tiny \xC3\x9C" "bersicht");

    using T = OpType;
    const std::string uninstallKey = "0|SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    const std::vector<Named> want = {
        {T::kDirectoryCreated, "C:\\Tiny"},
        {T::kDirectoryCreated, "C:\\Tiny\\Uninstall"},
        {T::kFileCreated, "C:\\Tiny\\Uninstall\\kwenu.dll"},
        {T::kFileCreated, "C:\\Tiny\\Uninstall\\kwmain"},
        {T::kRegKeyCreated, uninstallKey + "|"},
        {T::kRegKeyCreated, uninstallKey + "\\Tiny Planner 1|"},
        {T::kRegValueCreated, uninstallKey + "\\Tiny Planner 1|DisplayName"},
        {T::kRegValueCreated, uninstallKey + "\\Tiny Planner 1|UninstallString"},
        {T::kGroupCreated, "Tiny"},
        {T::kItemCreated, "Tiny|Uninstall Tiny"},
        {T::kFileCreated, "C:\\Tiny\\data.txt"},
        {T::kFileMoved, "C:\\WINDOWS\\tiny.dat|C:\\Tiny\\Uninstall\\kwb000.000"},
        {T::kFileCreated, "C:\\WINDOWS\\tiny.dat"},
        {T::kFileCreated, "C:\\WINDOWS\\tiny.ini"},
        {T::kIniSectionCreated, "C:\\WINDOWS\\tiny.ini|Pfade"},
        {T::kIniEntryCreated, "C:\\WINDOWS\\tiny.ini|Pfade|Daten"},
        {T::kRegKeyCreated, "2|Software\\Tiny|"},
        {T::kRegValueCreated, "2|Software\\Tiny|Bytes"},
        {T::kItemCreated, "Tiny|Tiny Planner"},
    };
    std::vector<Named> got;
    for (const auto& r : contents.records) {
        // Every record of this install was logged in state 0.
        EXPECT_EQ(r->State(), 0);
        got.push_back(NamesOf(*r));
    }
    EXPECT_EQ(got, want);

    // Installing the same package again must give the committed bytes exactly, header and records
    // alike.
    EXPECT_EQ(Install(), committed);
}
