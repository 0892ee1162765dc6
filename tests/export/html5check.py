"""Checks exported HTML with a real HTML5 parser.

Input file: a sequence of cases, each a line "<mode> <html-length> <expected-length>"
(mode "strict" or "loose"), the HTML bytes, then the expected text bytes. For every
case one result line is printed:
"case <n> ok" or "case <n> FAIL" followed by indented detail lines.

A case fails when the parser reports an error (strict mode only: a fragment lacks
the doctype), when the tree holds a script-like element, an event-handler
attribute other than the print button's, or an address with a refused scheme, or
when the words shown (text nodes, image alternative texts, inputs as
"[name=value]") differ from the expected words.
"""
import re
import sys

import html5lib

ACTIVE_ELEMENTS = {"script", "iframe", "object", "embed", "base", "link", "frame", "frameset",
                   "applet", "svg", "math"}
PRINT_BUTTON = ("onclick", "window.print()")
DROPPED_BY_ESCAPE = re.compile("[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]")
BLANKS = re.compile("[ \t\n\r\f]+")
SCHEME = re.compile(r"^([A-Za-z][A-Za-z0-9+.\-]*):")


def local(name):
    return name.split("}")[-1] if name.startswith("{") else name


def browser_address(value):
    # What a browser's address parser makes of an attribute value before it looks
    # for the scheme: blanks and controls off the ends, tabs and line feeds removed,
    # backslashes read as slashes.
    value = value.strip("".join(chr(c) for c in range(0x21)))
    value = re.sub("[\t\n\r]", "", value)
    return value.replace("\\", "/")


def refused_address(attr, value):
    address = browser_address(value)
    match = SCHEME.match(address)
    scheme = match.group(1).lower() if match else ""
    if attr == "href":
        return scheme not in ("http", "https", "mailto", "tel")
    if scheme:
        return scheme != "https"
    return address.startswith("//")


def walk(element, problems, words):
    name = local(element.tag) if isinstance(element.tag, str) else ""
    if name in ACTIVE_ELEMENTS:
        problems.append("active element <%s>" % name)
    for key, value in element.attrib.items():
        attr = local(key if isinstance(key, str) else key[1]).lower()
        if attr.startswith("on"):
            allowed = (name == "button" and (attr, value) == PRINT_BUTTON
                       and element.attrib.get("type") == "button")
            if not allowed:
                problems.append("event attribute %s=%r on <%s>" % (attr, value, name))
        if attr in ("href", "src", "action") and refused_address(attr, value):
            problems.append("refused address %s=%r on <%s>" % (attr, value, name))
        if attr in ("style", "srcdoc", "formaction", "srcset"):
            problems.append("attribute %s on <%s>" % (attr, name))
    if name == "img":
        words.append(element.attrib.get("alt", ""))
    if name == "input":
        words.append("[%s=%s]" % (element.attrib.get("name", ""), element.attrib.get("value", "")))
    if name == "br":
        words.append("\n")
    if name != "style" and element.text:
        words.append(element.text)
    for child in element:
        walk(child, problems, words)
        if child.tail:
            words.append(child.tail)


def split_words(text):
    return [w for w in BLANKS.split(text) if w]


def check(html, expected, strict):
    parser = html5lib.HTMLParser(strict=False, namespaceHTMLElements=False)
    tree = parser.parse(html)
    problems = []
    if strict:
        for pos, code, data in parser.errors:
            problems.append("parse error %s at %s %r" % (code, pos, data))
    words = []
    walk(tree, problems, words)
    shown = split_words("".join(words))
    wanted = split_words(DROPPED_BY_ESCAPE.sub("", expected))
    if shown != wanted:
        at = next((i for i, (a, b) in enumerate(zip(shown, wanted)) if a != b),
                  min(len(shown), len(wanted)))
        problems.append("words differ at %d: shown %r, expected %r" %
                        (at, shown[at:at + 4], wanted[at:at + 4]))
    return problems


def main():
    data = open(sys.argv[1], "rb").read()
    pos = 0
    case = 0
    while pos < len(data):
        end = data.index(b"\n", pos)
        mode, html_len, expected_len = data[pos:end].decode().split()
        pos = end + 1
        html = data[pos:pos + int(html_len)].decode("utf-8", "replace")
        pos += int(html_len)
        expected = data[pos:pos + int(expected_len)].decode("utf-8", "replace")
        pos += int(expected_len)
        problems = check(html, expected, mode == "strict")
        print("case %d %s" % (case, "FAIL" if problems else "ok"))
        for problem in problems:
            print("  " + problem)
        case += 1


if __name__ == "__main__":
    main()
