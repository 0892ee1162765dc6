// Random copy, cut and paste operations, with Markdown and HTML from outside
// that carries every block kind, extensions, broken markup and active content.
#include "ztedclipops.h"

namespace {

// Entries write line breaks and tabs as backslash escapes so that each fits on one script line;
// the clip handler turns \n, \r and \t back into control characters, and the raw \x01 byte reaches
// the editor as it stands.
const char* const Texts[] = {"eins",
                             "eins\\nzwei",
                             "\\n\\n a \\n",
                             "x\\r\\ny\\rz",
                             "\\ttab\x01",
                             "# Titel\\n\\n- a\\n  - b\\n\\n> q",
                             "| a | b |\\n|---|:-:|\\n| 1 | 2 |",
                             "---",
                             "```py\\nx = 1\\n```",
                             "**fett** {{datum}} {{?Ort*=Berlin}} ![B|240x120](b.png)",
                             "Text {.center}",
                             "1. a\\n2. b\\n\\n| x |\\n|---|\\n| y |\\n\\n| z |\\n|---|\\n| w |"};

// Each entry becomes the rest of an html line, so line breaks inside are likewise spelled as
// escapes.
const char* const Htmls[] = {
    "<p>eins</p><p>zwei</p>",
    "<b>fett</b> und <span style=\"font-weight:700\">auch</span>",
    "<ul><li>a<ul><li>b<ol start=\"5\"><li>c</li></ol></li></ul></li></ul>",
    "<table><tr><th align=center>a</th><th>b</th></tr><tr><td>1</td><td>2<br>3</td></tr></table>",
    "<table><tr><td>x</td></tr></table><table><tr><td>y</td></tr></table>",
    "<hr><hr>",
    "<pre><code class=\"language-js\">a &lt; b\\n</code></pre>",
    "<blockquote><p>q1</p><p>q2</p></blockquote><h7>x</h7><h2>T</h2>",
    "<script>alert(1)</script><a href=\"javascript:x()\" onclick=\"y()\">l</a>",
    "<img src=\"https://e.x/b.png\" width=\"300px\" alt=\"B\"><img alt=\"nur text\">",
    "<div><b><i>offen",
    "<!--StartFragment--><p>mitte</p><!--EndFragment-->"};

} // namespace

// k runs from 0 to 9: six in ten lines are plain clipboard commands, one in ten pastes literal
// text, one in ten inserts Markdown through pastemd or insmd, and two in ten insert HTML.
std::string ZTRandomClipLine(TZTRandom& R, const TZTEditCore&) {
    // Words listed twice are drawn twice as often, so copy, paste and samepaste come up most.
    static const char* const Words[] = {"copy",      "copy",       "cut",       "paste",
                                        "paste",     "pasteplain", "pastehtml", "samepaste",
                                        "samepaste", "cutundo"};
    const int32_t k = ZTUniform(R, 0, 9);
    if (k < 6) return ZTPick(R, Words);
    if (k == 6) return std::string("pastetext ") + ZTPick(R, Texts);
    if (k == 7) return std::string(ZTUniform(R, 0, 1) ? "pastemd " : "insmd ") + ZTPick(R, Texts);
    return std::string("html ") + ZTPick(R, Htmls);
}
