// The install script "install.inf" pinned by a package the packer made from a committed
// description (installer/engine/tests/data/package.txt -> install.inf): the script reads to the
// values written out below, and packing the description again writes the same bytes.
#include "installer/engine/ScriptProject.h"
#include "installer/engine/packer/Packer.h"

#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utime.h>

using namespace kw;

namespace {

namespace fs = std::filesystem;

// The committed install.inf and package.txt are read from the source tree rather than the temp
// directory, so both tests compare against the checked-in bytes.
const std::string kData = std::string(STELLUM_SOURCE_DIR) + "/installer/engine/tests/data/";
// 2026-01-02 03:04:06 UTC: the packaged files' time.
constexpr time_t kFileTime = 1767323046;

// Each test gets a fresh temp directory holding two input files with fixed contents and times,
// plus an IN define that points at them. The packed script records file times, so those fixed
// times are what let the output match the committed bytes.
struct PackageStoredFormat : ::testing::Test {
    testsupport::TempDir tmp;
    std::map<std::string, std::string> defines;
    void SetUp() override
    {
        fs::create_directories(tmp.file("in"));
        // readme.txt is 9 bytes with a CRLF ending, and the second file has a non-ASCII name and
        // 1500 copies of one byte. The read-back test expects exactly these sizes.
        for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"readme.txt", "read me\r\n"},
                                          {"\xC3\x9C" "ber.txt", std::string(1500, '\xE4')}}) {
            ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("in/" + name), bytes));
            // Access and modification times are both set to kFileTime. Without this they would be
            // whenever the test ran, and install.inf would differ byte for byte.
            const utimbuf times{kFileTime, kFileTime};
            ASSERT_EQ(::utime(tmp.file("in/" + name).c_str(), &times), 0);
        }
        // Substituted wherever the description writes @{IN}.
        defines["IN"] = tmp.file("in");
    }
};

} // namespace

TEST_F(PackageStoredFormat, TheCommittedScriptReadsToItsValues)
{
    ScriptProject p;
    ASSERT_EQ(ReadScript(testsupport::ReadFileBytes(kData + "install.inf"), p), ScriptReadResult::kOk);
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.fileVersion, 302);
    EXPECT_STREQ(p.header.productName.Text(), "Stellum \xC3\x9C" "bersicht");
    EXPECT_EQ(p.product.version, 0x0404u);
    EXPECT_STREQ(p.defaultDirectory.Text(), "C:\\Stellum");
    EXPECT_EQ(p.languages.defaultIndex, 1);  // deu
    EXPECT_EQ(p.uninstall.dialogMode, 2);
    std::vector<int> codes;
    for (auto& e : p.events) codes.push_back(e->TypeCode());
    EXPECT_EQ(codes, (std::vector<int>{19, 3, 4, 6, 5, 41, 8}));
    // A failed EXPECT on the vector does not stop the test, so this ASSERT guards the later
    // indexing up to events[5].
    ASSERT_EQ(codes.size(), 7u);

    const ScriptEvent& plain = *p.events[1];
    EXPECT_STREQ(plain.Text(0).Text(), "Plain");
    ASSERT_EQ(plain.Files().size(), 2u);
    const FileEntry& readme = plain.Files()[0];
    EXPECT_STREQ(readme.name.Text(), "README.TXT");
    // 9 is the length of "read me\r\n" from SetUp. A stored size equal to the installed size means
    // the bytes went in at full length.
    EXPECT_EQ(readme.installedSize, 9u);
    EXPECT_EQ(readme.storedSize, 9u);
    // These seven stamp fields come from kFileTime, so changing kFileTime in SetUp changes this
    // vector and the committed script.
    EXPECT_EQ(std::vector<uint16_t>(readme.time, readme.time + 7), (std::vector<uint16_t>{2026, 1, 5, 2, 3, 4, 6}));
    EXPECT_STREQ(plain.Files()[1].name.Text(), "\xC3\x9C" "ber.txt");
    EXPECT_EQ(plain.Files()[1].installedSize, 1500u);

    const ScriptEvent& link = *p.events[2];
    EXPECT_STREQ(link.condition.Text(), "yes == 1");
    EXPECT_EQ(link.selection, 1);
    EXPECT_STREQ(link.Text(2).Text(), "\"$d\\stlm32\"");
    const ScriptEvent& reg = *p.events[3];
    EXPECT_EQ(reg.Int(0), 2);
    EXPECT_STREQ(reg.Text(1).Text(), "Bytes");
    EXPECT_STREQ(reg.Text(2).Text(), "0a,FF");
    EXPECT_STREQ(p.events[5]->Path(0).Text(), "$d\\Uninstall");

    ASSERT_EQ(p.components.size(), 1u);
    // Component event lists hold positions in p.events, so 1 and 2 are the Plain group and the
    // link checked above.
    EXPECT_EQ(p.components[0].events, (std::vector<uint32_t>{1, 2}));
    const UserDialog* welcome = p.FindDialog("Welcome");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->values[3], 200);
    ASSERT_EQ(welcome->items.size(), 1u);
    EXPECT_STREQ(welcome->items[0].second.Text(), "Willkommen");
    EXPECT_STREQ(welcome->items[0].font.face.Text(), "Arial");
    EXPECT_EQ(welcome->items[0].font.height, 12);
}

TEST_F(PackageStoredFormat, PackingTheCommittedDescriptionWritesTheSameScript)
{
    PackDescription d;
    ASSERT_TRUE(d.Parse(testsupport::ReadFileBytes(kData + "package.txt"), defines)) << d.Error();
    Packer packer;
    ASSERT_TRUE(packer.Pack(d, tmp.file("out"))) << packer.Error();
    // Equality is byte for byte: any change in field order, encoding or file time makes this fail
    // until the committed install.inf is packed again.
    EXPECT_EQ(testsupport::ReadFileBytes(tmp.file("out/install.inf")), testsupport::ReadFileBytes(kData + "install.inf"));
}
