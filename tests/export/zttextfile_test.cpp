/*
 * Checks loading and saving of text files in a fresh folder per test that is removed afterwards.
 * Loading drops a leading mark and turns CR LF and lone CR into LF. Saving writes bytes as given
 * and replaces the target only once the new content is complete, so a failed save leaves the old
 * file and no extra entry. TZTTextFileWriter collects pieces and replaces the target only on
 * Commit.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/zttextfile.h"
#include "support/zttestdir.h"

namespace fs = std::filesystem;

namespace {

class TextFile : public ::testing::Test {
protected:
    void SetUp() override {
        FDir = ZTTestDirectory("zttextfile");
    }
    void TearDown() override {
        // Owner rights are restored first because one test leaves the folder read-only, which
        // would stop remove_all from deleting its entries.
        fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(FDir);
    }
    std::string Path(const char* AName) const { return (FDir / AName).string(); }
    static std::string Bytes(const std::string& APath) {
        std::ifstream in(APath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path FDir;
};

} // namespace

TEST_F(TextFile, LoadSkipsTheMarkAndUnifiesLineEnds) {
    const std::string p = Path("a.md");
    // Only the leading mark goes; the one after d comes back unchanged, while CR LF, the lone CR
    // and the CR LF after an LF each become one LF.
    std::ofstream(p, std::ios::binary) << "\xEF\xBB\xBF"
                                          "a\r\nb\rc\n\r\nd\xEF\xBB\xBF";
    EXPECT_EQ(ZTLoadTextFile(p), "a\nb\nc\n\nd\xEF\xBB\xBF");
}

TEST_F(TextFile, SaveWritesBytesUnchanged) {
    const std::string p = Path("b.md");
    ZTSaveTextFile(p, std::string("x\r\ny\0z", 6));
    EXPECT_EQ(Bytes(p), std::string("x\r\ny\0z", 6));
    ZTSaveTextFile(p, "short");
    EXPECT_EQ(Bytes(p), "short");
    // A single entry in the folder means the saves left no temporary file beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);
}

TEST_F(TextFile, MissingFileRaisesWithThePath) {
    const std::string p = Path("missing.md");
    try {
        ZTLoadTextFile(p);
        FAIL() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find(p), std::string::npos);
        EXPECT_EQ(e.code().value(), ENOENT);
    }
    EXPECT_THROW(ZTLoadTextFile(FDir.string()), std::system_error);
}

TEST_F(TextFile, FailedSaveLeavesTheOldFileIntact) {
    // Root ignores folder permissions, so the save would succeed and prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string p = Path("keep.md");
    ZTSaveTextFile(p, "old content");
    // Read and search only: the existing file stays readable, but nothing new can be created in
    // the folder.
    fs::permissions(FDir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(ZTSaveTextFile(p, "new"), std::system_error);
    fs::permissions(FDir, fs::perms::owner_all);
    EXPECT_EQ(Bytes(p), "old content");
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);
}

// A write that fails half-way (here: the file-size limit) must not truncate the old file.
TEST_F(TextFile, WriteFailingMidwayLeavesTheOldFileIntact) {
    const std::string p = Path("keep.md");
    ZTSaveTextFile(p, "old content");
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Ignoring the signal makes a write past the size limit return an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 4096 bytes is far below the 100000 the save writes, so the write fails partway.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(ZTSaveTextFile(p, std::string(100000, 'x')), std::system_error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Bytes(p), "old content");
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);
}

TEST_F(TextFile, WriterInPartsReplacesTheFileOnlyOnCommit) {
    const std::string p = Path("out.html");
    ZTSaveTextFile(p, "old");
    {
        TZTTextFileWriter file(p);
        file.Write("<p>a</p>\n");
        file.Write("<p>b</p>\n");
        // Until Commit the target still reads as its old content.
        EXPECT_EQ(Bytes(p), "old");
        file.Commit();
    }
    EXPECT_EQ(Bytes(p), "<p>a</p>\n<p>b</p>\n");
    {
        TZTTextFileWriter file(p);
        // Leaving the scope without Commit must discard the pieces.
        file.Write("half written");
    } // a conversion that failed midway
    EXPECT_EQ(Bytes(p), "<p>a</p>\n<p>b</p>\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(TextFile, LoadKeepsTextWithoutCarriageReturnsAsItIs) {
    const std::string p = Path("big.md");
    std::string text(300000, 'x');
    // Every 81st character is a newline, giving lines of 80 x and no CR at all.
    for (size_t i = 80; i < text.size(); i += 81) text[i] = '\n';
    ZTSaveTextFile(p, text);
    EXPECT_EQ(ZTLoadTextFile(p), text);
    ZTSaveTextFile(p, "\xEF\xBB\xBF"
                      "a\r\n\r\rb\r");
    // CR LF gives one LF, each of the two lone CRs gives one, and the final CR gives the trailing
    // LF.
    EXPECT_EQ(ZTLoadTextFile(p), "a\n\n\nb\n");
    ZTSaveTextFile(p, "");
    EXPECT_EQ(ZTLoadTextFile(p), "");
}

TEST_F(TextFile, SaveIntoAMissingFolderRaises) {
    EXPECT_THROW(ZTSaveTextFile(Path("no/such/folder.md"), "x"), std::system_error);
}
