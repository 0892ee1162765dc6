#!/usr/bin/env python3
"""The include check catches includes that point up and lets the others pass.

usage: check_includes_test.py <build>/ztlayers.txt
Builds small source trees in a temporary folder and checks them with the project's
own layer table.
"""
import os
import sys
import tempfile
import unittest

import check_includes

LAYERS = None

# file, the line it holds, the rule the check must name (None: the include is fine)
CASES = [
    ('model/a.h', '#include "export/zthtml.h"', 'the model includes nothing above it'),
    ('model/a.cpp', '#include "render/ztlayout.h"', 'the model includes nothing above it'),
    ('model/b.cpp', '#include <QString>', 'a core folder includes no Qt header'),
    ('render/a.cpp', '#include <QtGui/QPainter>', 'a core folder includes no Qt header'),
    ('editing/a.cpp', '#include "export/zthtml.h"', 'a folder includes only the folders below it'),
    ('export/a.cpp', '#include "editing/ztedcore.h"', 'a folder includes only the folders below it'),
    ('render/b.cpp', '#include "render/qt/ztpaint.h"', 'a core folder includes nothing of the Qt side'),
    ('editing/b.cpp', '#include "control/ztedit.h"', 'a core folder includes nothing of the Qt side'),
    ('assist/a.h', '#include "toolbar/zttoolbar.h"', 'nothing below the control includes control/ or toolbar/'),
    ('control/a.cpp', '#include "toolbar/qt/zttoolbar.h"', 'nothing below the control includes control/ or toolbar/'),
    ('render/qt/a.cpp', '#include "control/ztedit.h"', 'nothing below the control includes control/ or toolbar/'),
    ('export/b.cpp', '#  include "../editing/ztundo.h"', 'a folder includes only the folders below it'),
    ('export/c.cpp', '#include "tests/support/ztdump.h"', 'a library includes nothing from tests/'),
    # What is allowed.
    ('editing/c.cpp', '#include "model/ztmodel.h"', None),
    ('editing/d.cpp', '#include "clipboard/zthtmlin.h"', None),
    ('export/d.cpp', '#include "render/ztlayout.h"', None),
    ('export/e.cpp', '#include "zthtml.h"', None),
    ('model/c.cpp', '#include <queue>', None),
    ('render/qt/b.cpp', '#include <QPainter>', None),
    ('control/b.cpp', '#include "render/qt/ztpaint.h"', None),
    ('toolbar/qt/a.cpp', '#include "control/ztedit.h"', None),
    ('toolbar/a.cpp', '#include "editing/ztedcore.h"', None),
]


def run_check(root):
    problems, _ = check_includes.check_tree(root, check_includes.read_layers(LAYERS))
    return '\n'.join(problems)


def make_tree(root, files):
    for path, line in files:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'a', encoding='utf-8') as f:
            f.write('// a file\n' + line + '\n')
    os.makedirs(os.path.join(root, 'tests'), exist_ok=True)
    for local in ('export/zthtml.h', 'editing/ztundo.h'):
        os.makedirs(os.path.join(root, os.path.dirname(local)), exist_ok=True)
        open(os.path.join(root, local), 'a').close()


class CheckIncludes(unittest.TestCase):
    def test_each_case_alone(self):
        for path, line, rule in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as root:
                make_tree(root, [(path, line)])
                report = run_check(root)
                if rule is None:
                    self.assertEqual(report, '')
                else:
                    self.assertIn(f'{path}:2: {line.replace("#  ", "#")}', report)
                    self.assertIn(rule, report)

    def test_all_cases_together_are_each_reported_once(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, [(path, line) for path, line, _ in CASES])
            report = run_check(root)
            wrong = sum(1 for _, _, rule in CASES if rule)
            self.assertEqual(len(report.splitlines()), wrong, report)


if __name__ == '__main__':
    LAYERS = sys.argv.pop(1)
    unittest.main()
