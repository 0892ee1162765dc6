#pragma once
// The state of one HTML conversion; internal to the HTML import.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztmodel.h"

namespace zthtmlin {

// The value of attribute AName in a tag's attribute text, entities decoded; '' when absent.
std::string GetAttr(std::string_view AAttrs, std::string_view AName);
// A pixel size: 1 to 5 digits with an optional "px", capped at 10000; else 0.
int32_t AttrInt(std::string_view AAttrs, std::string_view AName);
// Word processors and Qt draw headings and header cells through bold spans; one
// bold throughout carries no emphasis of its own, so the bold goes.
void DropHeadingBold(TZTRunList& ARuns);

class THtmlBuilder {
public:
    THtmlBuilder(TZTDocument& ADoc, std::string_view AHtml);
    void Run();

private:
    struct TElemRec {
        std::string Name;
        TZTInlineStyles SavedStyles;
        std::string SavedUrl;
    };
    struct TListRec {
        bool Ordered = false;
        int32_t Next = 1;
    };

    void ReadTag(bool AClosing);
    TZTBlock& NewBlock(TZTBlockKind AKind);
    void EnsureBlock();
    TZTRunList& TargetRuns();
    void EndBlock();
    void AddText(std::string_view AText);
    void AddSpaceBreak();
    void AddImage(std::string_view AAttrs);
    void PushInline(const std::string& AName, TZTInlineStyles AStyles, const std::string& AUrl);
    void PopInline(const std::string& AName);
    void OpenInline(const std::string& AName, std::string_view AAttrs);
    void ApplyStyleAttr(const std::string& AElement, std::string_view AAttrs,
                        TZTInlineStyles& AStyles) const;
    void SkipElement(const std::string& AName);
    void ReadPre();
    void OpenCell(std::string_view AAttrs);
    void CloseTable();
    void OpenList(bool AOrdered, std::string_view AAttrs);
    void OpenListItem();
    void OpenContainer();
    bool OpenInTable(const std::string& AName, std::string_view AAttrs);
    bool CloseInTable(const std::string& AName);
    void OpenElement(const std::string& AName, std::string_view AAttrs, bool ASelfClose);
    void CloseElement(const std::string& AName);

    TZTDocument& FDoc;
    std::string FHtml;
    std::string FLow;
    size_t FPos = 0; // 0-based read position in FHtml
    std::vector<TElemRec> FStack;
    std::map<std::string, int32_t> FOpenCount;    // stack entries by name
    std::map<std::string, int32_t> FIgnoredCount; // pushes beyond the depth limit by name
    TZTInlineStyles FStyles;
    std::string FUrl;
    TZTBlock* FCur = nullptr;
    TZTTableCell* FCell = nullptr;
    TZTBlock* FTable = nullptr;
    int32_t FTableIndex = -1;
    TZTTableRow* FRow = nullptr;
    int32_t FCol = 0;
    int32_t FRowIndex = -1;
    int32_t FTableDepth = 0;
    std::vector<TListRec> FLists;
    int32_t FIgnoredLists = 0; // lists beyond the depth limit, still open
    int32_t FQuote = 0;
    bool FQuoteFirst = true;
    bool FStop = false;
};

// List levels, quote joins, heading levels and list numbers made consistent.
void Tidy(TZTDocument& ADoc);

} // namespace zthtmlin
