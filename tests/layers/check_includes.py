#!/usr/bin/env python3
"""Fails on an #include that points up the layers of the component.

The layers come from cmake/ZTLayers.cmake, written out by the build as
<build>/ztlayers.txt: one line per folder, "<folder> <core|qt> <what it may use...>".
Every .h and .cpp file directly in a layer folder is checked:
  - a core folder includes no Qt header and nothing of the Qt side;
  - a folder includes only itself and the folders below it in the table
    (so the model includes nothing above it, and nothing below the control
    includes control/ or toolbar/);
  - a library includes nothing from the folders that are no library (tests/, demo/, ...).

usage: check_includes.py --layers <build>/ztlayers.txt --root <source tree>
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# <QWidget>, <QtCore/qstring.h>, <qglobal.h>; not <queue>.
QT_HEADER = re.compile(r'^(Q[A-Za-z]|Qt[A-Za-z]*/|q[a-z0-9_]+\.h$)')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')
TABLE = 'cmake/ZTLayers.cmake'


class Layer:
    def __init__(self, name, side, may):
        self.name = name
        self.qt = side == 'qt'
        self.may = may


def read_layers(path):
    layers = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            words = line.split()
            if words:
                layers[words[0]] = Layer(words[0], words[1], words[2:])
    return layers


def included_folder(path, layers, root):
    """The layer folder a path relative to the root lies in, or its top folder."""
    parts = path.split('/')
    if len(parts) > 2 and '/'.join(parts[:2]) in layers:
        return '/'.join(parts[:2])
    if len(parts) > 1 and (parts[0] in layers or os.path.isdir(os.path.join(root, parts[0]))):
        return parts[0]
    return None


def resolve(including_dir, quote, target, root):
    """The included path relative to the root; None for one outside the tree."""
    if quote == '"':
        local = os.path.normpath(os.path.join(including_dir, target))
        if os.path.exists(local):
            rel = os.path.relpath(local, root)
            return None if rel.startswith('..') else rel.replace(os.sep, '/')
    return target


def rule_broken(layer, target_folder, layers):
    if layer.name == 'model':
        return 'the model includes nothing above it'
    if target_folder not in layers:
        return f'a library includes nothing from {target_folder}/, which is no library'
    if not layer.qt and layers[target_folder].qt:
        return 'a core folder includes nothing of the Qt side'
    if target_folder.split('/')[0] in ('control', 'toolbar'):
        return 'nothing below the control includes control/ or toolbar/'
    return 'a folder includes only the folders below it'


def check_file(root, layer, file, layers):
    rel_file = os.path.relpath(file, root).replace(os.sep, '/')
    problems = []
    with open(file, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quote, target = m.groups()
            shown = f'#include {quote}{target}{">" if quote == "<" else chr(34)}'
            where = f'{rel_file}:{number}: {shown}'
            if quote == '<' and QT_HEADER.match(target):
                if not layer.qt:
                    problems.append(f'{where}: a core folder includes no Qt header '
                                    '(Qt code lives in control/ and the qt/ subfolders)')
                continue
            path = resolve(os.path.dirname(file), quote, target, root)
            folder = included_folder(path, layers, root) if path else None
            if folder is None or folder == layer.name or folder in layer.may:
                continue
            allowed = ', '.join(layer.may) or 'nothing'
            problems.append(f'{where} points up: {rule_broken(layer, folder, layers)} '
                            f'({layer.name} may use {allowed}; see {TABLE})')
    return problems


def check_tree(root, layers):
    """The broken rules, one line each, and the number of files checked."""
    problems = []
    files = 0
    for layer in layers.values():
        folder = os.path.join(root, layer.name)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if name.endswith(SOURCE_SUFFIXES):
                files += 1
                problems += check_file(root, layer, os.path.join(folder, name), layers)
    return problems, files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--layers', required=True)
    parser.add_argument('--root', required=True)
    args = parser.parse_args()
    layers = read_layers(args.layers)
    problems, files = check_tree(os.path.abspath(args.root), layers)
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} include(s) against the layers in {files} files', file=sys.stderr)
        return 1
    print(f'{files} files in {len(layers)} layer folders: every include points down')
    return 0


if __name__ == '__main__':
    sys.exit(main())
