// The recovery journal of the editor: written soon after typing, gone after a save or
// a clean close, offered after a crash (a real SIGKILL), with a warning when the file
// changed since, kept when the disk is full, and one per editor on the same file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>

#include "control/ztedit.h"
#include "control/ztrecovery.h"
#include "export/ztjournal.h"
#include "export/ztjournalstore.h"
#include "export/zttextfile.h"
#include "toolbar/qt/zttoolbar.h"
#include "ztfakedialogs.h"
#include "support/zttestdir.h"

namespace fs = std::filesystem;

namespace {

// A process of some other boot: never running now.
const char* const CDeadOwner = "00000000-dead 1 1";

// Key presses as a keyboard layout delivers them, with their text, at the end of the text.
void Type(TZTEdit& AEdit, const char* AText) {
    // The caret goes to the last text position first, so whatever was loaded stays and the typed
    // text is appended.
    AEdit.Core().SetCaret(AEdit.Core().LastTextPos(), false);
    for (const QChar C : QString::fromUtf8(AText)) {
        // A newline goes as Key_Return with the text "\r", as a keyboard sends it. Every other
        // character goes with key code 0 and only its text, so the editor has to act on the text
        // alone. Each QChar is one UTF-16 unit, so "ä" or "ß" arrives as a single event.
        QKeyEvent Press(QEvent::KeyPress, C == '\n' ? Qt::Key_Return : 0, Qt::NoModifier,
                        C == '\n' ? QStringLiteral("\r") : QString(C));
        QApplication::sendEvent(&AEdit, &Press);
    }
}

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, because
// the stream's buffer reports the end at once.
std::string Bytes(const fs::path& APath) {
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own directory, with XDG_STATE_HOME pointing into it for the rest of
        // the process. Journals written by one test therefore stay apart from those of the next.
        FDir = ZTTestDirectory("ztrecovery");
        ::setenv("XDG_STATE_HOME", (FDir / "state").c_str(), 1);
        File = (FDir / "brief.md").string();
        // This starting text is what the discard and keep answers, and the closed question, expect
        // to find in the editor afterwards.
        ZTSaveTextFile(File, "# Brief\n\nAnfang");
    }
    void TearDown() override { fs::remove_all(FDir); }

    std::unique_ptr<TZTEdit> NewEditor() {
        auto E = std::make_unique<TZTEdit>();
        // A short recovery delay keeps the waits in the tests short. The kill child uses 50, and
        // the editing test later switches to 0.
        E->SetRecoveryDelay(20);
        E->resize(400, 300);
        // Shown and focused, so that the key events sent by Type reach a live editor.
        E->show();
        E->setFocus();
        return E;
    }
    // Both conditions are needed: Pending() is also false before any change, so only the file's
    // existence proves a write happened. The result is false if nothing is written within 10
    // seconds.
    static bool WaitWritten(TZTEdit& AEdit) {
        return QTest::qWaitFor([&] { return !AEdit.RecoveryJournal().Pending(); }, 10000) &&
               fs::exists(AEdit.RecoveryJournal().JournalName());
    }
    // The error_code overload gives an empty list when the folder does not exist yet, instead of
    // throwing. Only names ending in ".ztjournal" are counted.
    std::vector<fs::path> Journals() const {
        std::vector<fs::path> Found;
        std::error_code Error;
        for (const auto& Entry : fs::directory_iterator(Folder(), Error))
            if (Entry.path().extension() == ".ztjournal") Found.push_back(Entry.path());
        return Found;
    }
    static std::string Folder() {
        return ZTJournalFolder(QCoreApplication::applicationName().toStdString());
    }
    static bool ReadJournal(const fs::path& APath, TZTJournalHeader& AHeader, std::string& AText) {
        return ZTParseJournal(Bytes(APath), AHeader, AText);
    }
    // A journal as an editor killed long ago left it, with the file as it is now.
    std::string PutDeadJournal(const std::string& AText) {
        // FileSize and FileTime are placeholders that the next line overwrites with the file's
        // real stamp. The journal then matches the file exactly unless a test changes the file
        // afterwards, as the "changed elsewhere" tests do.
        TZTJournalHeader Header{ZTJournalPath(File), -1, 0, 1765940012000000000, CDeadOwner};
        ZTFileStamp(File, Header.FileSize, Header.FileTime);
        ZTMakeJournalFolder(Folder());
        const std::string Name =
            Folder() + "/" + ZTNewJournalName(ZTJournalStem(ZTJournalPath(File)));
        ZTSaveTextFile(Name, ZTFormatJournal(Header, AText));
        return Name;
    }

    fs::path FDir;
    std::string File;
};

} // namespace

TEST_F(Recovery, JournalFollowsTypingAndGoesOnSaveAndClose) {
    auto Edit = NewEditor();
    Edit->LoadFromFile(File);
    // Loading alone is no change, so the folder must still hold no journal.
    EXPECT_TRUE(Journals().empty()) << "nothing to keep before the first change";
    Type(*Edit, "Hallo\nWelt");
    ASSERT_TRUE(WaitWritten(*Edit));
    TZTJournalHeader Header;
    std::string Text;
    // The journal holds the editor's Markdown and the file's path. It also holds the size and time
    // the file had when loaded, and this process as owner.
    ASSERT_TRUE(ReadJournal(Edit->RecoveryJournal().JournalName(), Header, Text));
    EXPECT_EQ(Text, Edit->Markdown());
    EXPECT_EQ(Header.Path, ZTJournalPath(File));
    int64_t Size = 0, Time = 0;
    ASSERT_TRUE(ZTFileStamp(File, Size, Time));
    EXPECT_EQ(Header.FileSize, Size);
    EXPECT_EQ(Header.FileTime, Time);
    EXPECT_EQ(Header.Owner, ZTJournalOwner());
    // The mask keeps only permission bits. The journal folder must be accessible to the owner
    // alone, with no group or other bits.
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);

    Edit->SaveToFile(File);
    // Removal after a save is waited for, so it may happen after SaveToFile returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Journals().empty(); }, 5000)) << "a save removes it";
    Type(*Edit, "!");
    ASSERT_TRUE(WaitWritten(*Edit));
    EXPECT_EQ(Journals().size(), 1u);
    // Destroying the editor is the clean close. The check follows at once, without waiting, so
    // removal must be finished by the time the destructor returns.
    Edit.reset();
    EXPECT_TRUE(Journals().empty()) << "a clean close removes it";
}

TEST_F(Recovery, SwitchedOffWritesNothing) {
    auto Edit = NewEditor();
    Edit->LoadFromFile(File);
    Type(*Edit, "a");
    ASSERT_TRUE(WaitWritten(*Edit));
    Edit->SetRecovery(false);
    // Switching recovery off also removes the journal already written.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Journals().empty(); }, 5000));
    Type(*Edit, "b");
    // Ample time for the delay of 20 to pass, so a write would have happened if recovery were
    // still on.
    QTest::qWait(100);
    EXPECT_TRUE(Journals().empty());
}

// Each answer to the offer, given by the host's event.
TEST_F(Recovery, AnswersToTheOffer) {
    struct TCase {
        TZTRecoveryAction Action;
        std::string Expected; // the editor's text afterwards
        bool OldJournalStays;
    };
    // raShowBoth leaves Expected empty because its text carries a timestamp; the branch below
    // checks it piece by piece. Only raKeep leaves the dead journal in place.
    const TCase Cases[] = {
        {raRestore, "# Gerettet\n\nText", false},
        {raShowBoth, "", false},
        {raDiscard, "# Brief\n\nAnfang", false},
        {raKeep, "# Brief\n\nAnfang", true},
    };
    for (const TCase& C : Cases) {
        // A fresh dead journal each round; the loop's last line removes whatever the previous
        // round left.
        const std::string Old = PutDeadJournal("# Gerettet\n\nText");
        auto Edit = NewEditor();
        int Asked = 0;
        // The handler must be set before LoadFromFile, because the offer is made during loading
        // (Asked is 1 right after it).
        Edit->OnQueryRecovery = [&](TZTEdit&, const TZTRecoveryOffer& AOffer,
                                    TZTRecoveryAction& AAction) {
            ++Asked;
            EXPECT_EQ(AOffer.Markdown, "# Gerettet\n\nText");
            EXPECT_EQ(AOffer.JournalName, Old);
            // False because PutDeadJournal stamped the journal with the file's current size and
            // time.
            EXPECT_FALSE(AOffer.ChangedElsewhere);
            AAction = C.Action;
        };
        Edit->LoadFromFile(File);
        EXPECT_EQ(Asked, 1);
        if (C.Action == raShowBoth) {
            // rfind(..., 0) == 0 is a prefix test. The file's text comes first, then a rule and a
            // bold heading whose time the test does not pin. After ":**" comes the recovered text.
            EXPECT_EQ(Edit->Markdown().rfind(
                          "# Brief\n\nAnfang\n\n---\n\n**Wiederhergestellte Fassung vom ", 0),
                      0u)
                << Edit->Markdown();
            EXPECT_NE(Edit->Markdown().find(":**\n\n# Gerettet\n\nText"), std::string::npos);
            // The whole appended part undoes in one step, back to exactly the file's text, and
            // Redo brings it back.
            EXPECT_TRUE(Edit->Undo()) << "the recovered part is one undo step";
            EXPECT_EQ(Edit->Markdown(), "# Brief\n\nAnfang");
            EXPECT_TRUE(Edit->Redo());
        } else {
            EXPECT_EQ(Edit->Markdown(), C.Expected);
        }
        // Waits until the old journal's existence matches the case. Removal may come later than
        // LoadFromFile.
        EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(Old) == C.OldJournalStays; }, 5000))
            << int(C.Action);
        if (C.Action == raRestore || C.Action == raShowBoth) {
            // The journal now belongs to this editor, written afresh with it as owner.
            ASSERT_TRUE(WaitWritten(*Edit));
            TZTJournalHeader Header;
            std::string Text;
            ASSERT_TRUE(ReadJournal(Edit->RecoveryJournal().JournalName(), Header, Text));
            EXPECT_EQ(Header.Owner, ZTJournalOwner());
            EXPECT_EQ(Text, Edit->Markdown());
        }
        Edit.reset();
        // Clears what raKeep left, and any other journal, so the next round's load sees only its
        // own dead journal.
        for (const fs::path& P : Journals()) fs::remove(P);
    }
}

// The toolbar opens the file, the dialog service asks "Wiederherstellen?", and the
// restored text counts as changed.
TEST_F(Recovery, ToolbarOpenAsksAndMarksTheDocumentChanged) {
    PutDeadJournal("# Brief\n\nAnfang und mehr");
    TZTFakeDialogScope Dialogs;
    // Choice 0 is the answer that restores, as the text expected below shows.
    Dialogs->Choices.push_back(0);
    auto Edit = NewEditor();
    TZTToolbar Toolbar;
    Toolbar.SetEditor(Edit.get());
    ASSERT_TRUE(Toolbar.OpenFile(File));
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    // A prefix test, because the message ends with the journal's time.
    EXPECT_EQ(Dialogs->Shown[0].rfind("Wiederherstellen?: Für „brief.md“ gibt es ungespeicherte "
                                      "Änderungen vom ",
                                      0),
              0u)
        << Dialogs->Shown[0];
    // The dead journal was stamped with the file as it is, so no warning is expected.
    EXPECT_EQ(Dialogs->Shown[0].find("Achtung"), std::string::npos);
    EXPECT_EQ(Edit->Markdown(), "# Brief\n\nAnfang und mehr");
    // The text came from the journal, not from the disk, so the document counts as changed
    // although it was just opened.
    EXPECT_TRUE(Toolbar.Modified());
    EXPECT_EQ(Edit->FileName(), File);
}

TEST_F(Recovery, ClosingTheQuestionKeepsTheJournal) {
    const std::string Old = PutDeadJournal("gerettet");
    // With no queued choice the fake dialog acts as if closed. That counts as neither restore nor
    // discard.
    TZTFakeDialogScope Dialogs; // no choice: the dialog is closed
    auto Edit = NewEditor();
    Edit->LoadFromFile(File);
    EXPECT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Edit->Markdown(), "# Brief\n\nAnfang");
    // Gives a removal time to happen, so the check below would see it.
    QTest::qWait(50);
    EXPECT_TRUE(fs::exists(Old));
}

TEST_F(Recovery, FileChangedElsewhereIsOfferedWithAWarning) {
    PutDeadJournal("# Brief\n\nmeine Änderung");
    // The pause, together with the different length, makes the rewritten file differ from the
    // journal's stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ZTSaveTextFile(File, "# Brief\n\nAnfang, von jemand anderem ergänzt");
    TZTFakeDialogScope Dialogs;
    Dialogs->Choices.push_back(0);
    auto Edit = NewEditor();
    Edit->LoadFromFile(File);
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_NE(Dialogs->Shown[0].find("Achtung: Die Datei wurde seitdem außerhalb dieses Editors "
                                     "geändert."),
              std::string::npos)
        << Dialogs->Shown[0];
    // Choice 0 still restores despite the warning.
    EXPECT_EQ(Edit->Markdown(), "# Brief\n\nmeine Änderung");
}

// Only the time differs: still changed elsewhere.
TEST_F(Recovery, SameSizeNewerFileCountsAsChanged) {
    PutDeadJournal("x");
    // The size stays as stamped and only the time moves 5 seconds ahead. Detection must therefore
    // look at the time as well as the size.
    fs::last_write_time(File, fs::last_write_time(File) + std::chrono::seconds(5));
    auto Edit = NewEditor();
    bool Warned = false;
    Edit->OnQueryRecovery = [&](TZTEdit&, const TZTRecoveryOffer& AOffer, TZTRecoveryAction&) {
        Warned = AOffer.ChangedElsewhere;
    };
    Edit->LoadFromFile(File);
    EXPECT_TRUE(Warned);
}

// A journal that holds the file's own text is removed without a question.
TEST_F(Recovery, JournalLikeTheFileIsRemovedSilently) {
    // The dead journal's text equals the file's, so there is nothing to offer.
    const std::string Old = PutDeadJournal("# Brief\n\nAnfang");
    TZTFakeDialogScope Dialogs;
    auto Edit = NewEditor();
    Edit->LoadFromFile(File);
    EXPECT_TRUE(Dialogs->Shown.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(Old); }, 5000));
}

TEST_F(Recovery, UnnamedDocumentsAreOfferedToAnUnnamedEditor) {
    ZTMakeJournalFolder(Folder());
    const TZTJournalHeader Header{"", -1, 0, 1765940012000000000, CDeadOwner};
    // Unnamed documents use the stem of an empty path. The test relies on each ZTNewJournalName
    // call giving a new name, or the empty journal would overwrite this one.
    ZTSaveTextFile(Folder() + "/" + ZTNewJournalName(ZTJournalStem("")),
                   ZTFormatJournal(Header, "Notiz ohne Namen"));
    const std::string Empty = Folder() + "/" + ZTNewJournalName(ZTJournalStem(""));
    ZTSaveTextFile(Empty, ZTFormatJournal(Header, ""));
    TZTFakeDialogScope Dialogs;
    Dialogs->Choices.push_back(0);
    auto Edit = NewEditor();
    // No file is loaded: the editor has no name and is offered the unnamed journal with text.
    EXPECT_TRUE(Edit->OfferRecovery());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(Empty); }, 5000))
        << "an empty journal goes without a question";
    EXPECT_EQ(Edit->Markdown(), "Notiz ohne Namen");
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_NE(Dialogs->Shown[0].find("Ein ungespeichertes Dokument vom "), std::string::npos);
}

// The file-size limit makes every journal write fail as a full disk would: the journal
// written before stays as it was, and the failure is reported once.
TEST_F(Recovery, FullDiskKeepsTheOldJournalAndSaysSoOnce) {
    auto Edit = NewEditor();
    std::vector<std::string> Errors;
    Edit->OnRecoveryError = [&](TZTEdit&, const std::string& AMessage) {
        Errors.push_back(AMessage);
    };
    Edit->LoadFromFile(File);
    Type(*Edit, " kurz");
    ASSERT_TRUE(WaitWritten(*Edit));
    const std::string Name = Edit->RecoveryJournal().JournalName();
    const std::string Before = Bytes(Name);

    // Writing past RLIMIT_FSIZE fails with EFBIG and raises SIGXFSZ, which would end the process
    // by default. Ignoring the signal turns the limit into a plain write error.
    rlimit Old{};
    ::getrlimit(RLIMIT_FSIZE, &Old);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    // 500 lines of "Eine Zeile mehr\n\n" are 500 × 17 = 8500 bytes. That is more than the 4096
    // allowed, so the journal with the inserted text cannot be written.
    Small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &Small);
    std::string Long;
    for (int I = 0; I < 500; ++I) Long += "Eine Zeile mehr\n\n";
    Edit->InsertMarkdown(Long);
    const bool Failed = QTest::qWaitFor([&] { return !Errors.empty(); }, 10000);
    // Three more keystrokes each try a write that fails again. Pending must still clear, and no
    // further error may be reported.
    for (int I = 0; I < 3; ++I) {
        Type(*Edit, "y");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Edit->RecoveryJournal().Pending(); }, 10000));
    }
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    ASSERT_TRUE(Failed);
    EXPECT_EQ(Errors.size(), 1u) << "reported once, not per keystroke";
    EXPECT_NE(Errors[0].find("Der Datenträger ist voll."), std::string::npos) << Errors[0];
    // The failed write leaves the journal from before the insert byte for byte.
    EXPECT_EQ(Bytes(Name), Before);
    EXPECT_EQ(Journals().size(), 1u) << "no temporary file left behind";
    // With the limit lifted, the next keystroke writes the full current text.
    Type(*Edit, "z");
    ASSERT_TRUE(WaitWritten(*Edit));
    TZTJournalHeader Header;
    std::string Text;
    ASSERT_TRUE(ReadJournal(Name, Header, Text));
    EXPECT_EQ(Text, Edit->Markdown()) << "with room again the journal catches up";
}

// Typing, Enter and undo go on while the worker writes a big document; the text
// replaced as a whole, or the editor closed, while a write is under way: that write
// gives up without an error, and no journal stays.
TEST_F(Recovery, EditingWhileTheJournalIsWritten) {
    std::string Big;
    // At least 25 bytes per paragraph over 20000 paragraphs, so at least 500000 bytes. A write
    // takes long enough for edits to land while it runs.
    for (int I = 0; I < 20000; ++I) Big += "Absatz " + std::to_string(I) + " mit etwas Text\n\n";
    ZTSaveTextFile(File, Big);
    auto Edit = NewEditor();
    std::vector<std::string> Errors;
    Edit->OnRecoveryError = [&](TZTEdit&, const std::string& AMessage) {
        Errors.push_back(AMessage);
    };
    Edit->LoadFromFile(File);
    // Set after loading, so every edit below starts a write at once.
    Edit->SetRecoveryDelay(0);
    const auto Key = [&](int AKey, const QString& AText) {
        QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
        QApplication::sendEvent(Edit.get(), &Press);
        // Processing events after each key lets finished writes report back between edits.
        QApplication::processEvents();
    };
    for (int Round = 0; Round < 40; ++Round) {
        // Multiplying by 7919 scatters the caret over the document, and the modulo keeps the index
        // below Document().Count().
        Edit->Core().SetCaret(ZTPos((Round * 7919) % Edit->Document().Count(), 0, 3), false);
        Key(Qt::Key_X, QStringLiteral("x"));
        // Enter every third round, Backspace every fifth, Undo every seventh; round 0 does all
        // three.
        if (Round % 3 == 0) Key(Qt::Key_Return, QStringLiteral("\r"));
        if (Round % 5 == 0) Key(Qt::Key_Backspace, QString());
        if (Round % 7 == 0) Edit->Undo();
        QApplication::processEvents();
    }
    ASSERT_TRUE(WaitWritten(*Edit));
    TZTJournalHeader Header;
    std::string Text;
    ASSERT_TRUE(ReadJournal(Edit->RecoveryJournal().JournalName(), Header, Text));
    EXPECT_EQ(Text, Edit->Markdown());

    Type(*Edit, "y");
    QApplication::processEvents(); // the write starts
    // The whole text is replaced while that write is under way. The test expects the write to end
    // without an error and leave no journal.
    Edit->SetMarkdown("# Neu");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Edit->RecoveryJournal().Pending(); }, 10000));
    QTest::qWait(50);
    EXPECT_TRUE(Journals().empty());
    Type(*Edit, "z");
    QApplication::processEvents();
    // Closing right after a write has started: again no journal may stay, and no error may be
    // reported.
    Edit.reset();
    EXPECT_TRUE(Journals().empty());
    EXPECT_TRUE(Errors.empty());
}

// Two editors on one file each keep their own journal, and neither is offered to a
// third editor while they run.
TEST_F(Recovery, ConcurrentEditorsKeepTheirOwnJournals) {
    auto A = NewEditor();
    auto B = NewEditor();
    A->LoadFromFile(File);
    B->LoadFromFile(File);
    Type(*A, " von A");
    Type(*B, " von B");
    ASSERT_TRUE(WaitWritten(*A));
    ASSERT_TRUE(WaitWritten(*B));
    // Both editors load the same file but must get different journal names.
    ASSERT_NE(A->RecoveryJournal().JournalName(), B->RecoveryJournal().JournalName());
    TZTJournalHeader Header;
    std::string TextA, TextB;
    ASSERT_TRUE(ReadJournal(A->RecoveryJournal().JournalName(), Header, TextA));
    ASSERT_TRUE(ReadJournal(B->RecoveryJournal().JournalName(), Header, TextB));
    EXPECT_EQ(TextA, "# Brief\n\nAnfang von A");
    EXPECT_EQ(TextB, "# Brief\n\nAnfang von B");
    auto C = NewEditor();
    // A third editor on the same file must not be offered either running editor's journal.
    C->OnQueryRecovery = [](TZTEdit&, const TZTRecoveryOffer&, TZTRecoveryAction&) {
        ADD_FAILURE() << "a running editor's journal was offered";
    };
    C->LoadFromFile(File);
    A.reset();
    // Closing A removes only A's journal.
    EXPECT_EQ(Journals().size(), 1u) << "closing A leaves B's journal alone";
}

// ---- The real crash: a second copy of this program types and is killed ----

// Runs only inside the program RecoveryKill starts: types into an editor on the file
// named by ZT_RECOVERY_CHILD, waits for the journal, writes down its Markdown and waits
// to be killed.
TEST(RecoveryKill, ChildTypesUntilKilled) {
    const char* Dir = std::getenv("ZT_RECOVERY_CHILD");
    // The variable is set only by SigkilledEditorIsRestored. With it set, main also leaves
    // XDG_STATE_HOME as the parent passed it.
    if (!Dir) GTEST_SKIP() << "only in the program the kill test starts";
    TZTEdit Edit;
    Edit.SetRecoveryDelay(50);
    Edit.resize(400, 300);
    Edit.show();
    Edit.LoadFromFile(std::string(Dir) + "/brief.md");
    Type(Edit, " – getippt\n");
    // Ctrl+B before the next text, which the parent later expects in bold.
    QTest::keyClick(&Edit, Qt::Key_B, Qt::ControlModifier);
    Type(Edit, "Fett und Umlaute: äöü ß");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Edit.RecoveryJournal().Pending(); }, 10000));
    // expected.md is written only after the journal has been written. When it appears, the parent
    // knows the journal on disk matches it.
    ZTSaveTextFile(std::string(Dir) + "/expected.md", Edit.Markdown());
    // Never returns; only the parent's SIGKILL ends this process.
    for (;;) QTest::qWait(1000);
}

TEST_F(Recovery, SigkilledEditorIsRestored) {
    QProcess Child;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("ZT_RECOVERY_CHILD", QString::fromStdString(FDir.string()));
    Env.insert("XDG_STATE_HOME", QString::fromStdString((FDir / "state").string()));
    Child.setProcessEnvironment(Env);
    Child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The same test program, filtered to the child test, with the child's stderr forwarded into
    // this run's output.
    Child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=RecoveryKill.ChildTypesUntilKilled"});
    ASSERT_TRUE(Child.waitForStarted());
    const fs::path Expected = FDir / "expected.md";
    // Up to 30 seconds for the child to start, type, write its journal and then expected.md.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(Expected); }, 30000));
    const std::string Typed = Bytes(Expected);
    ASSERT_NE(Typed.find("**Fett und Umlaute: äöü ß**"), std::string::npos) << Typed;

    {
        // While it runs, its journal is not offered.
        auto Edit = NewEditor();
        Edit->OnQueryRecovery = [](TZTEdit&, const TZTRecoveryOffer&, TZTRecoveryAction&) {
            ADD_FAILURE() << "offered while its editor runs";
        };
        Edit->LoadFromFile(File);
    }
    // SIGKILL cannot be caught, so the child gets no chance to remove its journal. CrashExit
    // confirms it ended that way.
    ASSERT_EQ(::kill(pid_t(Child.processId()), SIGKILL), 0);
    ASSERT_TRUE(Child.waitForFinished());
    EXPECT_EQ(Child.exitStatus(), QProcess::CrashExit);
    // Exactly one journal, the child's.
    ASSERT_EQ(Journals().size(), 1u);

    TZTFakeDialogScope Dialogs;
    Dialogs->Choices.push_back(0);
    auto Edit = NewEditor();
    Edit->LoadFromFile(File);
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Edit->Markdown(), Typed);
    // The restored text is the child's typing, not the file on disk.
    EXPECT_NE(Edit->Markdown(), Bytes(File));
}
