#pragma once
// Spell checking in the editor: in short idle slices after typing it hands the blocks
// (the visible ones first, then the whole document) to a checking thread, remembers
// each block's result by its content so that scrolling and relayout check nothing
// again, draws a red wavy line under the wrong words of the visible lines, and puts
// corrections, "Zum Wörterbuch hinzufügen" and "Ignorieren" at the top of a wrong
// word's context menu.
//
// The personal word list is a text file of one word a line,
// $XDG_DATA_HOME/ztedit/personal-words.txt (~/.local/share/… without the variable).
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QObject>
#include <QTimer>

#include "assist/ztspellcheck.h"
#include "control/ztspellworker.h"
#include "model/ztpos.h"
#include "render/qt/ztwave.h"

class QMenu;
class QPainter;
class QRect;
class TZTBlockLayout;
class TZTEdit;

class TZTSpelling : public QObject {
    Q_OBJECT

public:
    explicit TZTSpelling(TZTEdit& AEdit);
    ~TZTSpelling() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    const std::string& Language() const { return FLanguage; }
    void SetLanguage(const std::string& AValue);
    // The dictionary is loaded and checking may run (enabled, not locked).
    bool Ready() const;
    // Every block of the document has been checked.
    bool Done() const;
    // Runs the checking to its end at once (tests, benchmarks); waits for the dictionary.
    void Complete();
    // Checks the visible blocks now, waiting for them, and the rest in the background;
    // false while the dictionary is not there yet.
    bool CheckVisibleNow();

    // The wrong words of a block as last checked; nullptr when the block's content has
    // not been checked yet.
    const TZTSpellMarks* MarksOf(int32_t ABlock) const;
    // The wrong word at a position: true, with its range and text.
    bool WordAt(const TZTPos& APos, TZTSpellMark& AMark, std::string& AWord);
    // Replaces the wrong word AWord at APos by a correction as one undo step; false when
    // the word there is another one by now.
    bool Replace(const TZTPos& APos, const std::string& AWord, const std::string& ACorrection);
    // Adds the word to the personal word list and saves the list; false when the file
    // could not be written (the word is then right for this session only).
    bool AddToDictionary(const std::string& AWord);
    // Takes the word as right in this document.
    void Ignore(const std::string& AWord);
    TZTSpellChecker& Checker() { return FChecker; }
    static std::string PersonalFile();

    void DocumentChanged();
    void DocumentReplaced();
    void Paint(QPainter& APainter, const QRect& AClip);
    // Puts the entries for the wrong word at APos at the top of AMenu.
    void AddMenuEntries(QMenu* AMenu, const TZTPos& APos);

private:
    bool Active() const;
    void Schedule(int AMs);
    // Asks for the dictionary; true once it is there.
    bool SpellerReady();
    // A checking thread with the dictionary and the words taken as right.
    void StartWorker();
    // Merges the stored personal word list into the checker's.
    void LoadPersonal();
    void Slice();
    // Posts the unchecked blocks AFrom .. ATo while the clock allows (ADeadline < 0: no
    // limit); the first block not looked at.
    int32_t PostBlocks(int32_t AFrom, int32_t ATo, qint64 ADeadline, bool AUrgent);
    void TakeResults();
    void Accepted(const std::string& AWord);
    void VisibleBlocks(int32_t& AFirst, int32_t& ALast) const;

    // Where a block's wavy lines go, relative to the block's top: measuring them is the
    // dear part of painting, so they are kept while the block's content, layout and
    // marks stay.
    struct TWavePiece {
        size_t Mark;
        int32_t X1, X2, Y;
    };
    struct TWaves {
        uint64_t Key = 0;
        const TZTBlockLayout* Layout = nullptr;
        int32_t Width = 0;
        int32_t Height = 0;
        int32_t Zoom = 0;
        TZTSpellMarks Marks;
        std::vector<TWavePiece> Pieces;
    };
    const TWaves& WavesOf(int32_t ABlock, uint64_t AKey, const TZTSpellMarks& AMarks);
    void DrawWaves(QPainter& APainter, int32_t ABlock, const TWaves& AWaves);

    TZTEdit& FEdit;
    TZTSpellChecker FChecker;
    std::unique_ptr<TZTSpellWorker> FWorker;
    // Blocks handed to the worker whose results have not come back.
    std::unordered_set<uint64_t> FPosted;
    QTimer FTimer;
    bool FEnabled = true;
    std::string FLanguage;
    std::shared_future<std::shared_ptr<TZTSpeller>> FLoad;
    bool FLoaded = false;
    // Blocks a paint found without results: their results repaint.
    std::unordered_set<uint64_t> FMissingKeys;
    std::unordered_map<int32_t, TWaves> FWaves;
    TZTWaveDrawer FWaveDrawer;
    // The background pass over the whole document goes on from here.
    int32_t FNextBlock = 0;
};
