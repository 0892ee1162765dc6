#pragma once
// A document read from Markdown with an editing core on it, driven by script lines.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "editing/ztedcore.h"
#include "model/ztparser.h"
#include "support/ztdump.h"
#include "ztedclipops.h"
#include "ztedscript.h"

struct TZTEditFixture {
    explicit TZTEditFixture(std::string_view AMarkdown) {
        ZTResetScriptClipboard();
        ZTParseMarkdown(AMarkdown, Doc, true);
        Core.DocumentReplaced();
        Core.OnChange = [this](TZTEditCore&, int32_t AFirst, int32_t AOld, int32_t ANew) {
            Events += std::to_string(AFirst) + "," + std::to_string(AOld) + "," +
                      std::to_string(ANew) + ";";
        };
        Core.OnSelectionChange = [this](TZTEditCore&) { ++SelectionEvents; };
    }
    // Runs the lines; the result of the last command.
    bool Run(std::initializer_list<std::string> ALines) {
        bool last = false;
        for (const std::string& line : ALines) last = ZTRunScriptLine(Core, line).Result;
        return last;
    }
    std::string Dump() const { return ZTDumpDocument(Doc); }

    TZTDocument Doc;
    TZTEditCore Core{Doc};
    std::string Events;
    int32_t SelectionEvents = 0;
};

inline std::ostream& operator<<(std::ostream& AOut, const TZTPos& P) {
    return AOut << "(" << P.Block << "," << P.Cell << "," << P.Offset << ")";
}

// Runs a case's lines on its Markdown and checks the document and the caret; the
// fixture stays for further checks, the trace names the case.
struct TZTEditCaseRun {
    TZTEditCaseRun(const char* AName, const char* AMd, std::initializer_list<std::string> ALines,
                   const char* AExpected, TZTPos ACaret)
        : Fixture(AMd) {
        Trace = std::string(AName) + ": " + AMd + " / ";
        for (const auto& l : ALines) Trace += l + "; ";
        Result = Fixture.Run(ALines);
        EXPECT_EQ(Fixture.Dump(), AExpected) << Trace;
        EXPECT_EQ(Fixture.Core.Caret(), ACaret) << Trace;
    }

    TZTEditFixture Fixture;
    std::string Trace;
    bool Result = false;
};
