#pragma once
// What the editor benchmarks share: an offscreen editor of the benchmark's size, one
// key step from the event to the finished paint, caret places and step statistics.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "control/ztedit.h"

using TZTBenchClock = std::chrono::steady_clock;

// The benchmark's 10 MB document, made once.
const std::string& ZTBenchTenMegabytes();
// A shown, focused editor of 1000 x 800 pixels.
std::unique_ptr<TZTEdit> ZTBenchNewEditor();
// Keeps an editor that several benchmarks share until ZTBenchReleaseEditors, which main
// calls before the application goes (a widget must not outlive it).
TZTEdit& ZTBenchKeepEditor(std::unique_ptr<TZTEdit> AEdit);
void ZTBenchReleaseEditors();
double ZTBenchSecondsSince(TZTBenchClock::time_point AStart);
// Sends one key press and paints; the seconds it took.
double ZTBenchKeyStep(QWidget& AEdit, Qt::Key AKey, const QString& AText,
                      Qt::KeyboardModifiers AModifiers = Qt::NoModifier);
// Double-clicks at the caret (a click of its own, never the third of a triple click) and
// paints; the seconds it took.
double ZTBenchDoubleClickAtCaret(TZTEdit& AEdit);
// Places the caret at the start (0), in the middle (1) or at the end (2) of the document.
void ZTBenchPlaceCaret(TZTEdit& AEdit, int AWhere);
// Places the caret in the middle of the document's first block.
void ZTBenchCaretInMiddleOfFirstBlock(TZTEdit& AEdit);
// One paragraph of 1 MB, and a code block of 10,000 lines, each a whole document.
std::string ZTBenchLongParagraph();
std::string ZTBenchLongCodeBlock();
// Lets the editor finish its layout in the background; the seconds it took.
double ZTBenchFinishLayout(TZTEdit& AEdit);

struct TZTStepStats {
    double P50Ms = 0;
    double P99Ms = 0;
    double MaxMs = 0;
    size_t Steps = 0;
};
TZTStepStats ZTBenchStats(std::vector<double> ASeconds);

// Peak resident memory of the process so far, in MiB.
double ZTBenchPeakRssMb();
// Resident memory now, in MiB.
double ZTBenchRssMb();
// Starts the process's peak afresh (ZTBenchPeakRssMb then tells the peak since), so that a
// step's own peak can be seen under the load's higher one.
void ZTBenchResetPeak();
