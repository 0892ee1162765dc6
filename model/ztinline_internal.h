#pragma once
// The inline reader's internals, shared by its source files (and the writer's
// look-ahead limit); not part of the component's interface.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztinline.h"

namespace ztinline {

enum TNodeKind : uint8_t { nkText, nkDelim, nkCode, nkRuns, nkBreak };

using TRunVector = std::vector<std::unique_ptr<TZTRun>>;

// A node's text (nkText, nkCode) lies in the call's text store and its runs
// (nkRuns) in the call's run store, both at [From, From + Length).
struct TInlineNode {
    TNodeKind Kind = nkText;
    char Ch = 0;
    bool CanOpen = false;
    bool CanClose = false;
    bool Both = false;
    int32_t Count = 0;
    int32_t OrigCount = 0;
    TZTInlineStyles Styles;
    size_t From = 0;
    size_t Length = 0;
};
using TInlineNodes = std::vector<TInlineNode>;

// The first byte at or after AFrom that may start something other than plain
// text (a line feed, an escape, an entity, a delimiter, a bracket, a field, an
// "http" address); the size of S if there is none.
size_t SkipPlain(std::string_view S, size_t AFrom);

// Pairs delimiter runs into styles: sets node styles, consumes delimiter counts.
void ResolveEmphasis(TInlineNodes& ANodes);

// Links and images nest at most this deep; deeper brackets stay text, which keeps
// images nested in image descriptions from being read again at every level.
constexpr int MaxNesting = 32;
// ParseInlineToRuns for a text nested ADepth links or images deep.
void ParseNested(std::string_view S, bool AllowLinks, TZTRunList& ARuns, int ADepth,
                 const TZTLinkRefs* ARefs);

// Look-up tables over one text, built on first use, so that no construct has to
// scan ahead to the end of the text again for every start character.
class TScanIndex {
public:
    static constexpr size_t NotFound = std::string_view::npos;
    // How far a link's closing bracket and a code span's closing run may lie.
    static constexpr size_t LookAhead = 2000;

    // Starts over on another text; the tables keep their memory for the next one.
    void Reset(std::string_view S);

    // Start of the backtick run of exactly ALength that closes a code span whose
    // opening run ends at AFrom; NotFound when there is none within reach.
    size_t CodeSpanCloser(size_t AFrom, size_t ALength);
    // The "]" matching the "[" at AOpen, within reach; NotFound otherwise.
    size_t MatchingBracket(size_t AOpen);
    // The first byte at or after AFrom that ends a link destination: a byte up to
    // 0x20 or a ")" that no "(" from AFrom on balances. Size of the text if none.
    size_t DestinationEnd(size_t AFrom);
    // The first ")" at or after AFrom that no backslash escapes.
    size_t ClosingParen(size_t AFrom);

    // The last gap value scanned, so that gaps nested in its text are not scanned again.
    size_t GapValueFrom = NotFound;
    size_t GapValueEnd = NotFound;
    bool GapValueClosed = false;
    // The last link tail read after a destination: where it started and where it ended.
    size_t TailFrom = NotFound;
    size_t TailEnd = NotFound;
    // The definitions reference links are resolved against; none when null.
    const TZTLinkRefs* Refs = nullptr;

private:
    bool Escaped(size_t APos) const;
    // The "]" for the "[" at AOpen by a scan of at most ALimit bytes; NotFound otherwise.
    size_t ScanBracket(size_t AOpen, size_t ALimit);
    void BuildBackticks();
    void BuildBrackets();
    void BuildParens();
    void BuildControls();

    std::string_view FText;
    bool FHaveBackticks = false, FHaveBrackets = false, FHaveParens = false, FHaveControls = false;
    std::vector<std::pair<size_t, size_t>> FBacktickRuns;      // (length, start), sorted
    std::vector<std::pair<size_t, size_t>> FBrackets;          // (open, close), by open
    std::vector<size_t> FOpenParens, FCloseParens;             // unescaped, in order
    std::vector<std::pair<long long, size_t>> FClosersByDepth; // (depth before, pos)
    std::vector<size_t> FControls;                             // bytes up to 0x20
};

// Backslash before ASCII punctuation yields the punctuation.
std::string UnescapePunct(std::string_view S);
// "<dest>" at AAt: up to the next unescaped ">", with no line feed or "<" before it.
// The position after ">" with the destination in ADest, or 0.
size_t ReadAngleDestination(std::string_view S, size_t AAt, std::string& ADest);

// The single constructs. Each returns the position after the construct and appends
// its runs to AOut, or returns 0 and appends nothing when the rule does not apply.
size_t ReadLink(std::string_view S, size_t AAt, bool AImage, int ADepth, TScanIndex& AIndex,
                TRunVector& AOut);
size_t ReadAutolink(std::string_view S, size_t AAt, TRunVector& AOut);
size_t ReadBareAddress(std::string_view S, size_t AAt, TRunVector& AOut);
size_t ReadField(std::string_view S, size_t AAt, TScanIndex& AIndex, TRunVector& AOut);
// The entity at AAt ("&..;"): its length, with its text appended to AOut; 0 if none.
size_t ReadEntity(std::string_view S, size_t AAt, std::string& AOut);

} // namespace ztinline
