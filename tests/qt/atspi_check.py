#!/usr/bin/env python3
"""The demo as a screen reader sees it, through the real AT-SPI bus.

usage: atspi_check.py ZTDEMO ZTCONVERT FIXTURE.md

Starts the demo on the fixture with Qt's AT-SPI bridge switched on, then, as a
client of the accessibility bus: finds the editor in the tree, reads its text
(which must equal the converter's plain text of the fixture) and caret, presses
End and waits for the caret event, reads the formatting at the caret, and finds
the toolbar's "Fett" button by name, and reads what the description says of a gap
and a link at the caret. Then opens the emoji picker and the key overview with
their keys, finds entries by their German names, follows the focus as the
highlight moves, presses a category tab through the bus, and sees the focus come
back to the editor when a panel closes. Prints the figures of the run. Exits 77
when the accessibility bus cannot be reached (CTest counts that as skipped).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def skip(reason):
    print('SKIP: ' + reason)
    sys.exit(SKIP)


try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:  # python3-pyatspi is missing
    skip('pyatspi is not installed (%s)' % error)


def walk(node, depth=0):
    """Every accessible below node, node included (bounded, the tree is small)."""
    if node is None or depth > 40:
        return
    yield node
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        yield from walk(child, depth + 1)


def find_app(name, timeout):
    end = time.time() + timeout
    while time.time() < end:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == name:
                    return app
        except Exception:
            pass
        time.sleep(0.3)
    return None


def utf16_offset(content, needle):
    """Qt's bridge counts offsets in UTF-16 code units, Python strings in code points."""
    return len(content[:content.index(needle)].encode('utf-16-le')) // 2


def pump(seconds):
    """Runs the event loop for a while so that events reach the listeners."""
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def main():
    demo, convert, fixture = sys.argv[1:4]
    # The converter ends its output with a line feed, the editor's text does not.
    expected = subprocess.run([convert, '--to', 'text', fixture], check=True,
                              capture_output=True, text=True).stdout.removesuffix('\n')
    # A state folder of its own: a recovery journal left by an earlier run would open
    # the restore question and take the keyboard from the editor.
    state = tempfile.mkdtemp(prefix='ztatspi-')
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_ACCESSIBILITY='1',
               QT_QPA_PLATFORM='xcb', XDG_STATE_HOME=state)
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as error:
        skip('the accessibility bus does not answer (%s)' % error)
    process = subprocess.Popen([demo, fixture], env=env)
    try:
        return check(process, expected)
    finally:
        process.terminate()
        process.wait(10)
        shutil.rmtree(state, ignore_errors=True)


def check(process, expected):
    app = find_app('ztdemo', 30)
    if app is None:
        if process.poll() is not None:
            print('FAIL: the demo ended with %s' % process.returncode)
            return 1
        skip('the demo never appeared on the accessibility bus')
    nodes = list(walk(app))
    editors = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and n.name == 'Editor']
    # The toolbar's switches (bold, italic, ...) are checkable buttons: check boxes to AT-SPI.
    button_roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX)
    named_buttons = [n for n in nodes if n.name and n.getRole() in button_roles]
    buttons = [n for n in named_buttons if n.name == 'Fett']
    print('objects in the tree: %d, editors: %d, named buttons: %d, "Fett" buttons: %d' %
          (len(nodes), len(editors), len(named_buttons), len(buttons)))
    failures = []
    if len(editors) != 1:
        print('FAIL: expected one editor')
        return 1
    editor = editors[0]
    text = editor.queryText()
    content = text.getText(0, -1)
    print('editor text: %d characters, caret at %d' % (text.characterCount, text.caretOffset))
    if content != expected:
        failures.append('text differs from the plain text:\n%r\n%r' % (content, expected))
    if not editor.getState().contains(pyatspi.STATE_EDITABLE):
        failures.append('the editor is not editable')
    if not buttons:
        failures.append('no "Fett" button')

    events = []

    def on_event(event):
        if event.source.name == 'Editor':
            events.append((event.type, event.detail1, event.any_data))

    kinds = ('object:text-caret-moved', 'object:text-changed:insert')
    pyatspi.Registry.registerEventListener(on_event, *kinds)
    # The keys go to the editor: focus it, put the pointer over it.
    editor.queryComponent().grabFocus()
    extents = editor.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(['xdotool', 'mousemove', str(extents.x + 20), str(extents.y + 20)], check=False)
    # Without a window manager the X input focus must be put on the demo's window.
    subprocess.run(['xdotool', 'search', '--onlyvisible', '--class', 'ztdemo', 'windowfocus',
                    '--sync'], check=False)
    for _ in range(20):  # a slow (sanitizer) build takes a while to get the focus
        pump(0.5)
        if editor.getState().contains(pyatspi.STATE_FOCUSED):
            break
    start_caret = text.caretOffset
    for _ in range(3):  # a key sent before the window is ready is lost: press again
        subprocess.run(['xdotool', 'key', 'End'], check=False)
        pump(2.0)
        if text.caretOffset != start_caret:
            break
    first_line_end = utf16_offset(content, '\n')
    end_caret = text.caretOffset
    # Editing through the bus: the text goes in through the editor's core.
    if not editor.queryEditableText().insertText(first_line_end, '!', 1):
        failures.append('insertText refused')
    pump(2.0)
    pyatspi.Registry.deregisterEventListener(on_event, *kinds)
    carets = [detail for kind, detail, _ in events if kind == 'object:text-caret-moved']
    inserts = [(detail, data) for kind, detail, data in events if kind.startswith(kinds[1])]
    print('events received: %d (caret moves: %s, insertions: %s), caret %d -> %d' %
          (len(events), carets, inserts, start_caret, end_caret))
    if first_line_end not in carets:
        failures.append('no caret event at the end of the first line (%d)' % first_line_end)
    if end_caret != first_line_end:
        failures.append('caret at %d after End, not %d' % (end_caret, first_line_end))
    if inserts != [(first_line_end, '!')]:
        failures.append('the insertion was not reported at %d' % first_line_end)
    if not text.getText(0, -1).startswith('Brief an Anna!\n'):
        failures.append('the inserted text is not there: %r' % text.getText(0, 20))

    bold = utf16_offset(content, 'wichtiger') + 2
    attributes = text.getAttributeRun(bold, False)
    print('attributes at "wichtiger": %s' % (attributes,))
    if not any(a in ('weight:bold', 'weight:700') for a in attributes[0]):
        failures.append('"wichtiger" is not reported bold')
    # What stands at the caret is the editor's description.
    descriptions = {}
    for needle, expected_description in (('________', 'Lücke Name, Pflichtfeld, leer'),
                                          ('Link', 'Link, Link')):
        text.setCaretOffset(utf16_offset(text.getText(0, -1), needle))
        pump(0.5)
        descriptions[needle] = editor.description
        if editor.description != expected_description:
            failures.append('description at %r: %r' % (needle, editor.description))
    print('descriptions: %s' % descriptions)
    failures += check_panels(app, editor)
    for failure in failures:
        print('FAIL: ' + failure)
    return 1 if failures else 0


def find_panel(app, name, timeout=10):
    """The panel's object once it shows: panels are windows of their own."""
    end = time.time() + timeout
    while time.time() < end:
        pump(0.3)
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.name == name and \
                    window.getState().contains(pyatspi.STATE_SHOWING):
                return window
    return None


def entry_named(panel, name):
    for i in range(panel.childCount):
        entry = panel.getChildAtIndex(i)
        if entry is not None and entry.name == name:
            return entry
    return None


def key(keys, seconds=1.0):
    subprocess.run(['xdotool', 'key', keys], check=False)
    pump(seconds)


def check_panels(app, editor):
    """The panels' entries as objects with German names; the focus follows the highlight."""
    failures = []
    focus = []

    def on_focus(event):
        if event.detail1 == 1:
            focus.append((event.source.name, event.source.getRoleName()))

    pyatspi.Registry.registerEventListener(on_focus, 'object:state-changed:focused')
    key('ctrl+shift+e')
    picker = find_panel(app, 'Emoji-Auswahl')
    if picker is None:
        pyatspi.Registry.deregisterEventListener(on_focus, 'object:state-changed:focused')
        return ['the emoji picker did not show on the bus']
    grinning = '\U0001F600 grinsen lachen'
    entries = [picker.getChildAtIndex(i) for i in range(picker.childCount)]
    cells = [e for e in entries if e.getRole() == pyatspi.ROLE_LIST_ITEM]
    tabs = [e for e in entries if e.getRole() == pyatspi.ROLE_PAGE_TAB]
    first = entry_named(picker, grinning)
    print('emoji picker: %d entries (%d tabs, %d emoji), %r found: %s, focused: %s' %
          (len(entries), len(tabs), len(cells), grinning, first is not None,
           first is not None and first.getState().contains(pyatspi.STATE_FOCUSED)))
    if first is None or not first.getState().contains(pyatspi.STATE_FOCUSED):
        failures.append('no focused entry %r in the emoji picker' % grinning)
    key('Right')
    second = cells[1].name if len(cells) > 1 else None
    if not focus or focus[-1] != (second, 'list item'):
        failures.append('the focus did not follow the highlight to %r: %s' % (second, focus))
    animals = entry_named(picker, 'Tiere und Natur')
    if animals is None:
        failures.append('no tab "Tiere und Natur"')
    else:
        animals.queryAction().doAction(0)
        pump(1.0)
        if not animals.getState().contains(pyatspi.STATE_SELECTED):
            failures.append('pressing the tab "Tiere und Natur" did not show it')
        cells = [e for e in (picker.getChildAtIndex(i) for i in range(picker.childCount))
                 if e.getRole() == pyatspi.ROLE_LIST_ITEM]
        if not cells or not focus or focus[-1] != (cells[0].name, 'list item'):
            failures.append('the first animal does not have the focus: %s' % focus[-1:])
    key('Escape')
    if not focus or focus[-1][0] != 'Editor':
        failures.append('the focus did not come back to the editor: %s' % focus[-3:])
    picker_events = len(focus)

    key('F1')
    help_panel = find_panel(app, 'Tastenübersicht')
    row = help_panel and entry_named(help_panel, 'Strg+B: fett')
    print('key overview: %d rows, "Strg+B: fett" found: %s' %
          (help_panel.childCount if help_panel else 0, bool(row)))
    if not row:
        failures.append('no row "Strg+B: fett" in the key overview')
    key('Down')
    key('Escape')
    pyatspi.Registry.deregisterEventListener(on_focus, 'object:state-changed:focused')
    print('focus events: %d in the picker, %d in the key overview: %s' %
          (picker_events, len(focus) - picker_events, focus))
    return failures


if __name__ == '__main__':
    sys.exit(main())
