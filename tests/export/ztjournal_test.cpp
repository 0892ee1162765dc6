// The recovery journal's format and store: what is written reads back exactly, anything
// else is refused, and only journals of ended writers for the right file are found.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "export/ztjournal.h"
#include "export/ztjournalstore.h"
#include "export/zttextfile.h"
#include "support/zttestdir.h"

namespace fs = std::filesystem;

namespace {

TZTJournalHeader SampleHeader() {
    // The path holds a percent sign and a newline, so the header's escaping is exercised on every
    // format and parse.
    return {"/home/anna/Brief 100%\nneu.md", 1234, 1765940000123456789, 1765940012000000000,
            "boot 42 777"};
}

std::string Sample() {
    return ZTFormatJournal(SampleHeader(), "# Titel\n\nText");
}

// Some other boot's process: never alive here.
const char* const CDeadOwner = "00000000-dead 1 1";

} // namespace

TEST(Journal, ReadsBackWhatWasWritten) {
    // The explicit length 29 keeps the NUL byte and everything after it; the CRLF and the NUL must
    // both survive the round trip.
    const std::string body("# Titel\r\n\nText \0 mit Nullbyte\n", 29);
    TZTJournalHeader header;
    std::string markdown;
    ASSERT_TRUE(ZTParseJournal(ZTFormatJournal(SampleHeader(), body), header, markdown));
    EXPECT_EQ(header.Path, SampleHeader().Path);
    EXPECT_EQ(header.FileSize, 1234);
    EXPECT_EQ(header.FileTime, 1765940000123456789);
    EXPECT_EQ(header.JournalTime, 1765940012000000000);
    EXPECT_EQ(header.Owner, "boot 42 777");
    EXPECT_EQ(markdown, body);
    // A default header with an empty body also round-trips, and its file size reads back as -1.
    ASSERT_TRUE(ZTParseJournal(ZTFormatJournal({}, ""), header, markdown));
    EXPECT_EQ(header.FileSize, -1);
    EXPECT_EQ(markdown, "");
}

TEST(Journal, RefusesWhatIsNotACompleteJournal) {
    const std::string good = Sample();
    // The body starts just past the blank line that ends the header.
    const size_t body = good.find("\n\n") + 2;
    const auto replaced = [&](const std::string& AFrom, const std::string& ATo) {
        std::string s = good;
        s.replace(s.find(AFrom), AFrom.size(), ATo);
        return s;
    };
    // Each case changes one thing in a valid journal, and the parser must refuse every one of
    // them.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"other first line", replaced("ZTEdit-Journal 1", "ZTEdit-Journal 2")},
        {"cut in the header", good.substr(0, 40)},
        {"cut in the body", good.substr(0, good.size() - 1)},
        {"longer body", good + "x"},
        {"changed byte", replaced("Titel", "Tite1")},
        {"missing key", replaced("time=", "zeit=")},
        {"key twice", replaced("size=1234\n", "size=1234\nsize=1234\n")},
        {"bad number", replaced("size=1234", "size=12a4")},
        {"size below -1", replaced("size=1234", "size=-2")},
        {"number overflows", replaced("mtime=", "mtime=99999999999")},
        {"plus sign", replaced("size=1234", "size=+1234")},
        {"bad escape", replaced("%25", "%2x")},
        {"short checksum", replaced("crc32=", "crc32=0")},
        {"line without =", replaced("\n\n", "\nkaputt\n\n")},
        {"no blank line", good.substr(0, body - 1)},
    };
    for (const auto& [name, text] : cases) {
        TZTJournalHeader header;
        std::string markdown;
        EXPECT_FALSE(ZTParseJournal(text, header, markdown)) << name;
    }
    TZTJournalHeader header;
    std::string markdown;
    // An unknown key is skipped, whereas a renamed required key is refused above, because that
    // leaves the required key missing.
    EXPECT_TRUE(ZTParseJournal(replaced("\n\n", "\nlater=key\n\n"), header, markdown))
        << "keys of later versions are skipped";
}

// A big body is written after a header of zeros that is then written again with the
// body's figures: the header keeps its size, and the checksum taken piece by piece is
// the whole body's.
TEST(Journal, HeaderWrittenAgainAfterTheBodyInPieces) {
    // The header has the same length whether the size and checksum are zero or at their largest.
    // That is what lets it be written first with zeros and overwritten in place later.
    EXPECT_EQ(ZTJournalHead(SampleHeader(), 0, 0).size(),
              ZTJournalHead(SampleHeader(), UINT64_MAX, UINT32_MAX).size());
    const std::string body = "# Titel\n\nEin Absatz, der in Stücken geschrieben wird.";
    std::string file = ZTJournalHead(SampleHeader(), 0, 0);
    uint32_t crc = 0;
    // The body is written seven bytes at a time, and the checksum is carried from piece to piece,
    // starting at 0.
    for (size_t at = 0; at < body.size(); at += 7) {
        const std::string_view piece = std::string_view(body).substr(at, 7);
        file += piece;
        crc = ZTJournalCrc(crc, piece);
    }
    const std::string head = ZTJournalHead(SampleHeader(), body.size(), crc);
    // Only the header's bytes are overwritten, so the body stays in place, and the result must
    // equal a journal formatted in one go.
    file.replace(0, head.size(), head);
    EXPECT_EQ(file, ZTFormatJournal(SampleHeader(), body));
    TZTJournalHeader header;
    std::string markdown;
    ASSERT_TRUE(ZTParseJournal(file, header, markdown));
    EXPECT_EQ(markdown, body);
}

class JournalStore : public ::testing::Test {
protected:
    // Each test gets a fresh directory, which TearDown removes with everything in it.
    void SetUp() override { FDir = ZTTestDirectory("ztjournal"); }
    void TearDown() override { fs::remove_all(FDir); }
    void Put(const std::string& APath, const std::string& AOwner, int64_t ATime,
             const std::string& AText) {
        // Only the path, owner and journal time vary between journals; file size 1 and file time 2
        // stay fixed.
        const TZTJournalHeader header{APath, 1, 2, ATime, AOwner};
        ZTSaveTextFile((FDir / ZTNewJournalName(ZTJournalStem(APath))).string(),
                       ZTFormatJournal(header, AText));
    }
    fs::path FDir;
};

TEST_F(JournalStore, FindsEndedWritersOfTheFileNewestFirst) {
    const std::string path = ZTJournalPath((FDir / "brief.md").string());
    Put(path, CDeadOwner, 100, "alt");
    Put(path, CDeadOwner, 300, "neu");
    // This journal belongs to the running process, whose writer is still alive, so it is not
    // found.
    Put(path, ZTJournalOwner(), 400, "läuft noch");
    Put(ZTJournalPath((FDir / "anderer.md").string()), CDeadOwner, 500, "andere Datei");
    // An empty path has journals of its own, found only by searching with an empty path.
    Put("", CDeadOwner, 600, "unbenannt");
    // This file has the journal stem but only a first line, so it cannot be read as a journal and
    // is not among those found.
    std::ofstream(FDir / (ZTJournalStem(path) + ".kaputt.ztjournal")) << "ZTEdit-Journal 1\n";
    const auto found = ZTFindJournals(FDir.string(), path);
    // Newest first means ordered by journal time, so 300 comes before 100.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Markdown, "neu");
    EXPECT_EQ(found[1].Markdown, "alt");
    const auto unnamed = ZTFindJournals(FDir.string(), "");
    ASSERT_EQ(unnamed.size(), 1u);
    EXPECT_EQ(unnamed[0].Markdown, "unbenannt");
    EXPECT_TRUE(fs::exists(FDir / (ZTJournalStem(path) + ".kaputt.ztjournal")))
        << "a broken journal is left alone";
}

TEST_F(JournalStore, NamesAndPlaces) {
    EXPECT_TRUE(ZTJournalOwnerAlive(ZTJournalOwner()));
    EXPECT_FALSE(ZTJournalOwnerAlive(CDeadOwner));
    EXPECT_FALSE(ZTJournalOwnerAlive(""));
    // Two calls with the same stem give different names, so journals never overwrite each other.
    EXPECT_NE(ZTNewJournalName("a"), ZTNewJournalName("a"));
    // A link and the file it points to share their journals.
    std::ofstream(FDir / "echt.md") << "x";
    fs::create_symlink(FDir / "echt.md", FDir / "link.md");
    EXPECT_EQ(ZTJournalPath((FDir / "link.md").string()),
              ZTJournalPath((FDir / "echt.md").string()));
    // The colon and the space each become an underscore, and the name is followed by a hyphen. The
    // next check shows that what follows the hyphen differs for the same name in two folders.
    EXPECT_EQ(ZTJournalStem("/a/Brief: Entwurf.md").substr(0, 18), "Brief__Entwurf.md-");
    EXPECT_NE(ZTJournalStem("/a/x.md"), ZTJournalStem("/b/x.md"));
    EXPECT_EQ(ZTJournalStem(""), "unbenannt");
    // HOME is saved so it can be restored after the folder checks change it.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_STATE_HOME", "/state", 1);
    EXPECT_EQ(ZTJournalFolder("my app"), "/state/my_app/recovery");
    // ".." is not used as a folder name, so "ztedit" takes its place, while the space in "my app"
    // became an underscore above.
    EXPECT_EQ(ZTJournalFolder(".."), "/state/ztedit/recovery");
    ::setenv("XDG_STATE_HOME", "relativ", 1); // XDG folders are absolute or ignored
    ::setenv("HOME", "/home/anna", 1);
    // The relative XDG_STATE_HOME is ignored, so the folder falls back to HOME followed by
    // .local/state.
    EXPECT_EQ(ZTJournalFolder("app"), "/home/anna/.local/state/app/recovery");
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", home.c_str(), 1);
}
