/*
 * Turns a paragraph's runs, or plain code text, into measured atoms: words, space runs, tabs,
 * breaks, images and chips. FillContainer first lets Reflow reuse earlier lines matched by a seed
 * hashed from content, width, role, weight and alignment. Otherwise it builds atoms, splices the
 * composition in, flows the atoms into lines, finds which lines show the composition, removes it
 * from the offsets again and keys the lines. MeasureRuns walks the same atoms without wrapping to
 * get a flow's natural and minimum widths.
 */
#include <algorithm>

#include "model/zttext.h"
#include "render/ztlayout_flow.h"

namespace {

// Counts code points rather than bytes, saturated to the int32 range.
int32_t CharCountOf(std::string_view AText) {
    return ZTClampCoord(ZTUTF8Length(AText));
}

// A gap shows its value when filled, else its label, marked when required.
std::string GapCaption(const TZTRun& ARun) {
    // For example, an empty required gap labelled "Name" shows "Name *"; once it has a value, only
    // the value shows.
    if (!ARun.Value.empty()) return std::string(ARun.Value);
    return ARun.Required ? ARun.Text + " *" : std::string(ARun.Text);
}

} // namespace

// Widths and heights are summed in 64 bits and saturate here instead of wrapping when narrowed.
int32_t ZTClampCoord(int64_t AValue) {
    return int32_t(std::clamp<int64_t>(AValue, INT32_MIN, INT32_MAX));
}

// A tab stop is TabSize spaces of the font, e.g. space width 5 and TabSize 4 give stops every 20.
int32_t TZTLineFlow::TabWidth(const TZTFontSpec& AFont) const {
    return ZTClampCoord(int64_t(FMetrics.TextWidth(" ", AFont)) * FParams.TabSize);
}

void TZTLineFlow::FillContainer(TZTContainer& C, const TZTRunList* ARuns, std::string_view ACode,
                                bool AIsCode, int32_t AWidth, TZTFontRole ARole, bool ABold,
                                TZTAlign AAlign) const {
    // Set before either path, so a reflowed container records them as well.
    C.Width = AWidth;
    C.Align = AAlign;
    const TZTFlowContent content{ARuns, ACode, AIsCode};
    const uint64_t seed = FlowSeed(content, AWidth, ARole, ABold, AAlign);
    // When Reflow reports that it filled the container from the seed, no atoms are built at all.
    if (Reflow(C, content, seed, AWidth, ARole, ABold, AAlign)) return;
    TZTAtoms atoms;
    MakeAtoms(ARuns, ACode, AIsCode, ARole, ABold, AWidth, atoms);
    const TZTSplicedRange preedit =
        SplicePreedit(C, atoms, ZTFontSpec(ARole, ABold, false, false, false));
    FlowAtoms(C, atoms, AWidth, ARole, AAlign);
    // Found before the composition leaves the offsets: a line may hold nothing else.
    const TZTLineRange shown = ZTLinesHolding(C, ShownComposition(C, preedit, 0));
    UnsplicePreedit(C, preedit);
    KeyLines(C, content, seed, shown);
}

void TZTLineFlow::MakeAtoms(const TZTRunList* ARuns, std::string_view ACode, bool AIsCode,
                            TZTFontRole ARole, bool ABold, int32_t AMaxImageWidth,
                            TZTAtoms& AAtoms) const {
    // Code text takes the plain base font with no styles, and a static empty URL, so any view of
    // it outlives the call.
    if (AIsCode) {
        static const std::string NoUrl;
        const TZTFontSpec base = ZTFontSpec(ARole, ABold, false, false, false);
        AddText(ACode, base, base, false, false, NoUrl, AAtoms);
        return;
    }
    // Without runs the atom list stays empty and the container gets no content.
    if (!ARuns) return;
    for (const auto& run : *ARuns)
        AddRunAtoms(*run, run->Text, ARole, ABold, AMaxImageWidth, AAtoms);
}

void TZTLineFlow::AddRunAtoms(const TZTRun& ARun, std::string_view AText, TZTFontRole ARole,
                              bool ABold, int32_t AMaxImageWidth, TZTAtoms& AAtoms) const {
    const TZTFontSpec base = ZTFontSpec(ARole, ABold, false, false, false);
    switch (ARun.Kind) {
    case mrText: {
        const TZTInlineStyles st = ARun.Styles;
        // The block's boldness and the run's bold style combine; a link only switches the font's
        // link flag.
        const TZTFontSpec font = ZTFontSpec(ARole, ABold || st.Has(misBold), st.Has(misItalic),
                                            st.Has(misCode), !ARun.Url.empty());
        AddText(AText, font, base, st.Has(misStrike), st.Has(misUnderline), ARun.Url, AAtoms);
        break;
    }
    case mrImage:
        AAtoms.push_back(ImageAtom(ARun, base, AMaxImageWidth));
        break;
    // An explicit break run becomes the same one-character break atom that a newline inside text
    // gives.
    case mrBreak: {
        TZTAtom& a = AAtoms.emplace_back();
        a.Kind = akBreak;
        a.Text = "\n";
        a.Font = base;
        a.CharCount = 1;
        break;
    }
    case mrField:
    case mrGap:
        AAtoms.push_back(ChipAtom(ARun, base));
        break;
    }
}

void TZTLineFlow::AddText(std::string_view AText, const TZTFontSpec& AFont,
                          const TZTFontSpec& ABaseFont, bool AStrike, bool AUnder,
                          std::string_view AUrl, TZTAtoms& AAtoms) const {
    // Splits on the ASCII bytes space, tab and newline, so a UTF-8 sequence is never cut. For
    // example "ab  c\td" yields word "ab", space "  ", word "c", a tab and word "d". Breaks keep
    // the base font and carry no strike, underline or URL.
    size_t i = 0;
    while (i < AText.size()) {
        const char c = AText[i];
        TZTAtom& a = AAtoms.emplace_back();
        if (c == '\n') {
            a.Kind = akBreak;
            a.Text = "\n";
            a.Font = ABaseFont;
            a.CharCount = 1;
            ++i;
            continue;
        }
        a.Font = AFont;
        a.Strike = AStrike;
        a.Under = AUnder;
        a.Url = AUrl;
        if (c == '\t') {
            a.Kind = akTab;
            a.Text = "\t";
            a.CharCount = 1;
            ++i;
            continue;
        }
        size_t j = i + 1;
        if (c == ' ') {
            a.Kind = akSpace;
            while (j < AText.size() && AText[j] == ' ') ++j;
        } else {
            a.Kind = akWord;
            while (j < AText.size() && AText[j] != ' ' && AText[j] != '\t' && AText[j] != '\n') ++j;
        }
        a.Text.assign(AText.substr(i, j - i));
        // Text holds bytes, CharCount code points; only words and space runs are measured here,
        // while tab and break atoms keep width 0.
        a.CharCount = CharCountOf(a.Text);
        a.Width = FMetrics.TextWidth(a.Text, AFont);
        i = j;
    }
}

// ImageScale is a percentage; 0, negative or 100 leave the value unchanged. Otherwise it rounds
// half up and is at least 1, e.g. 33% of 10 gives (330 + 50) / 100 = 3.
int32_t TZTLineFlow::ScaleImage(int64_t AValue) const {
    const int64_t s = FParams.ImageScale;
    if (s <= 0 || s == 100) return ZTClampCoord(AValue);
    return ZTClampCoord(std::max<int64_t>((s * AValue + 50) / 100, 1));
}

TZTAtom TZTLineFlow::ImageAtom(const TZTRun& ARun, const TZTFontSpec& ABaseFont,
                               int32_t AMaxWidth) const {
    TZTAtom a;
    a.Kind = akImage;
    a.Font = ABaseFont;
    a.CharCount = 1;
    a.Url = ARun.Url;
    a.Text = ARun.Text;
    int32_t naturalW = 0;
    int32_t naturalH = 0;
    int64_t w = 0;
    int64_t h = 0;
    // With a known natural size, two explicit dimensions win outright; one alone fixes the other
    // by aspect ratio, e.g. width 200 on a 400×300 image gives height 150.
    if (FMetrics.ImageSize(std::string(ARun.Url), naturalW, naturalH) && naturalW > 0 &&
        naturalH > 0) {
        w = naturalW;
        h = naturalH;
        if (ARun.Width > 0 && ARun.Height > 0) {
            w = ARun.Width;
            h = ARun.Height;
        } else if (ARun.Width > 0) {
            w = ARun.Width;
            h = std::max<int64_t>(w * naturalH / naturalW, 1);
        } else if (ARun.Height > 0) {
            h = ARun.Height;
            w = std::max<int64_t>(h * naturalW / naturalH, 1);
        }
        w = ScaleImage(w);
        h = ScaleImage(h);
    } else {
        // Unknown size: a placeholder box as wide as its caption and one line tall, padded on
        // every side; explicit dimensions replace either measure.
        const std::string_view caption = ARun.Text.empty() ? std::string_view("[Bild]") : ARun.Text;
        const int64_t pad = 2 * int64_t(FParams.ImagePad);
        w = int64_t(FMetrics.TextWidth(caption, ABaseFont)) + pad;
        h = int64_t(FMetrics.Ascent(ABaseFont)) + FMetrics.Descent(ABaseFont) + pad;
        if (ARun.Width > 0) w = ScaleImage(ARun.Width);
        if (ARun.Height > 0) h = ScaleImage(ARun.Height);
    }
    // Fits the image to the flow width, keeping its shape: 800×600 at a maximum of 400 becomes
    // 400×300. A maximum of 0 disables this.
    if (AMaxWidth > 0 && w > AMaxWidth) {
        h = std::max<int64_t>(h * AMaxWidth / w, 1);
        w = AMaxWidth;
    }
    a.Width = ZTClampCoord(w);
    a.Height = ZTClampCoord(h);
    return a;
}

TZTAtom TZTLineFlow::ChipAtom(const TZTRun& ARun, const TZTFontSpec& ABaseFont) const {
    TZTAtom a;
    a.Kind = akChip;
    a.Font = ABaseFont;
    a.CharCount = 1;
    a.ChipGap = ARun.Kind == mrGap;
    int32_t minimum = 0;
    // A gap uses the canvas's minimum gap width, a field the width of "000"; padding on both sides
    // is added to the larger of caption and minimum.
    if (a.ChipGap) {
        a.ChipRequired = ARun.Required;
        a.ChipFilled = !ARun.Value.empty();
        a.Text = GapCaption(ARun);
        minimum = FMetrics.GapMinWidth(ABaseFont);
    } else {
        bool resolved = false;
        a.Text = FMetrics.FieldText(std::string(ARun.Text), resolved);
        a.ChipFilled = resolved;
        minimum = FMetrics.TextWidth("000", ABaseFont);
    }
    const int64_t caption = FMetrics.TextWidth(a.Text, ABaseFont);
    a.Width = ZTClampCoord(std::max<int64_t>(caption, minimum) + 2 * int64_t(FParams.ImagePad));
    return a;
}

// ANatural is the widest line with no wrapping, restarting at each break; AMin is the widest
// single atom that is not a space, tab or break. Images are measured unconstrained here.
void TZTLineFlow::MeasureRuns(const TZTRunList& ARuns, TZTFontRole ARole, bool ABold,
                              int64_t& ANatural, int64_t& AMin) const {
    TZTAtoms atoms;
    MakeAtoms(&ARuns, {}, false, ARole, ABold, 0, atoms);
    const int64_t tabW = TabWidth(ZTFontSpec(ARole, ABold, false, false, false));
    ANatural = 0;
    AMin = 0;
    int64_t cur = 0;
    for (const TZTAtom& a : atoms) {
        switch (a.Kind) {
        case akBreak:
            cur = 0;
            break;
        case akTab:
            // Advances to the next stop: at 7 with stops of 20 the line reaches 20.
            if (tabW > 0) cur += tabW - cur % tabW;
            break;
        case akSpace:
            cur += a.Width;
            break;
        default:
            cur += a.Width;
            AMin = std::max<int64_t>(AMin, a.Width);
        }
        // Updated after every atom, so trailing spaces count toward the natural width.
        ANatural = std::max(ANatural, cur);
    }
}
