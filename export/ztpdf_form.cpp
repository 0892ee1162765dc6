// The AcroForm of a form file: one text field per gap name, a widget with its own
// appearance (pale yellow box, red border while a required field is empty) per place.
#include <set>

#include "export/ztpdfwriter.h"

namespace ztpdf {
namespace {

// The numbers WriteFile reserves in form mode.
constexpr int32_t HelveticaObj = 5;
constexpr int32_t AcroFormObj = 6;

// PDF names of the fields: "." becomes "_", and a name that two gaps would share
// (say "a.b" and "a_b") gets a number so that each field keeps its own value.
std::vector<std::string> FieldNames(const std::vector<TGapField>& AFields) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const TGapField& f : AFields) {
        std::string base = f.Name;
        for (char& ch : base)
            if (ch == '.') ch = '_';
        std::string name = base;
        // A taken name gets "_2", "_3" and so on: "a.b" and then "a_b" become "a_b" and "a_b_2".
        for (int n = 2; !taken.insert(name).second; ++n) name = base + "_" + std::to_string(n);
        names.push_back(name);
    }
    return names;
}

// Ff 2 is the required flag; /V is written only when there is a value.
std::string FieldEntries(const TGapField& AField, const std::string& APdfName) {
    std::string s = " /FT /Tx /T " + PdfText(APdfName) + " /TU " + PdfText(AField.Name) + " /Ff " +
                    (AField.Required ? "2" : "0");
    if (!AField.Value.empty()) s += " /V " + PdfText(AField.Value);
    return s;
}

} // namespace

// A field with one widget is merged into that widget's annotation. Any other field gets a parent
// object numbered upwards from AFirstParent in field order, and its widgets point to it. Each
// widget's appearance stream is object num + 1.
void TPdfExp::WriteFormObjects(const std::vector<int32_t>& APageNums, int32_t AFirstWidget,
                               int32_t AFirstParent) {
    PutObj(HelveticaObj, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding "
                         "/WinAnsiEncoding >>");
    const std::vector<std::string> names = FieldNames(FFields);
    const int32_t pad = FLayout.Params().ImagePad;
    std::string fieldRefs;
    int32_t parent = AFirstParent;
    for (size_t i = 0; i < FFields.size(); ++i) {
        const TGapField& field = FFields[i];
        const bool merged = field.Widgets.size() == 1;
        if (merged) {
            fieldRefs += Ref(AFirstWidget + 2 * field.Widgets[0]) + " ";
        } else {
            std::string kids;
            for (const int32_t w : field.Widgets) kids += Ref(AFirstWidget + 2 * w) + " ";
            PutObj(parent, "<<" + FieldEntries(field, names[i]) + " /Kids [" + kids + "] >>");
            fieldRefs += Ref(parent) + " ";
        }
        const bool alarm = field.Required && field.Value.empty();
        for (const int32_t index : field.Widgets) {
            const TWidget& w = FWidgets[size_t(index)];
            const int32_t width = w.X2 - w.X1, height = w.Y2 - w.Y1;
            const int32_t num = AFirstWidget + 2 * index;
            // The appearance fills a pale yellow box and strokes a 0.75-point border inset by 0.4
            // point. The border is red for a required empty field, else orange.
            std::string ap = "/Tx BMC\nq\n1 0.973 0.882 rg\n0 0 " + PN(width) + " " + PN(height) +
                             " re f\n" + (alarm ? "0.784 0.157 0.157 RG\n" : "0.839 0.549 0 RG\n") +
                             "0.75 w\n0.4 0.4 " + PN(width - 8) + " " + PN(height - 8) + " re S\n";
            // The value is clipped 1 point inside the box (width - 20 units) and converted to
            // WinAnsi for Helvetica. Baseline example: size 110 and height 160 give 24 + 25 = 49
            // units, 4.9 points.
            if (!field.Value.empty())
                ap += "1 1 " + PN(width - 20) + " " + PN(height - 20) + " re W n\nBT /Helv " +
                      PN(w.Size) + " Tf 0 g " + PN(pad) + " " +
                      PN(w.Size * 22 / 100 + (height - w.Size) / 2) + " Td " +
                      PdfLit(Utf8ToWinAnsi(field.Value)) + " Tj ET\n";
            ap += "Q\nEMC";
            // /F 4 makes the widget print; /DA lets viewers redraw typed text in Helvetica at the
            // widget's size.
            std::string annot = "<< /Type /Annot /Subtype /Widget /Rect [" + PN(w.X1) + " " +
                                PN(w.Y1) + " " + PN(w.X2) + " " + PN(w.Y2) + "] /F 4 /P " +
                                Ref(APageNums[size_t(w.Page)]) + " /DA (/Helv " + PN(w.Size) +
                                " Tf 0 g) /AP << /N " + Ref(num + 1) +
                                " >> /BS << /W 0.75 /S /S >> /MK << /BG [1 0.973 0.882] /BC " +
                                (alarm ? "[0.784 0.157 0.157] >>" : "[0.839 0.549 0] >>");
            annot += merged ? FieldEntries(field, names[i]) : " /Parent " + Ref(parent);
            PutObj(num, annot + " >>");
            PutStream(num + 1,
                      "/Type /XObject /Subtype /Form /BBox [0 0 " + PN(width) + " " + PN(height) +
                          "] /Resources << /Font << /Helv " + Ref(HelveticaObj) + " >> >>",
                      ap, true);
        }
        // The parent number advances only when a parent object was written.
        if (!merged) ++parent;
    }
    PutObj(AcroFormObj, "<< /Fields [" + fieldRefs + "] /DR << /Font << /Helv " +
                            Ref(HelveticaObj) +
                            " >> >> /DA (/Helv 0 Tf 0 g) /NeedAppearances true >>");
}

} // namespace ztpdf
