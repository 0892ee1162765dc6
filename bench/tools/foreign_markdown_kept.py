#!/usr/bin/env python3
"""How much of real-world Markdown survives one save through ztconvert.

For every Markdown file under the given folders (default /usr/share/doc), cmark
renders the file and the file once written by `ztconvert --to md`; the headings,
code blocks, links and images of both renderings are compared.

    bench/tools/foreign_markdown_kept.py [--ztconvert PATH] [--verbose] [-- ztconvert options] [DIR...]

A file "keeps everything" when every count is equal; it "loses nothing" when no
count went down and every link address of the original is still there (bare
addresses that the editor writes as autolinks only add links). --verbose lists
what each losing file lost.
"""
import argparse
import collections
import pathlib
import re
import subprocess
import sys

TAGS = re.compile(rb'<(h[1-6]|pre|img|a href)\b')
HREF = re.compile(rb'<a href="([^"]*)"')


def cmark(data):
    return subprocess.run(['cmark'], input=data, capture_output=True, timeout=60).stdout


def summary(html):
    tags = collections.Counter()
    for m in TAGS.finditer(html):
        tag = m.group(1).decode()
        tags['heading' if tag.startswith('h') else tag] += 1
    return tags, collections.Counter(HREF.findall(html))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--ztconvert', default='build/release/cli/ztconvert')
    parser.add_argument('--verbose', action='store_true')
    parser.add_argument('dirs', nargs='*', default=['/usr/share/doc'])
    args, extra = parser.parse_known_args()
    extra = [a for a in extra if a != '--']
    files = sorted(p for d in args.dirs for p in pathlib.Path(d).rglob('*.md') if p.is_file())
    kept = unharmed = 0
    losses = collections.Counter()
    for path in files:
        original = path.read_bytes()
        saved = subprocess.run([args.ztconvert, '--to', 'md', *extra, str(path)],
                               capture_output=True, timeout=60).stdout
        before, before_hrefs = summary(cmark(original))
        after, after_hrefs = summary(cmark(saved))
        if before == after and before_hrefs == after_hrefs:
            kept += 1
        lost = {k: before[k] - after[k] for k in before if before[k] > after[k]}
        lost_hrefs = before_hrefs - after_hrefs
        if lost_hrefs:
            lost['a href'] = max(lost.get('a href', 0), sum(lost_hrefs.values()))
        if not lost:
            unharmed += 1
            continue
        losses.update(lost)
        if args.verbose:
            print(f'{path}: lost {lost}', file=sys.stderr)
            for href in sorted(lost_hrefs):
                print(f'    {href.decode(errors="replace")}', file=sys.stderr)
    print(f'{len(files)} files: {kept} keep every heading, code block, link and image; '
          f'{unharmed} lose none of them')
    print('lost items: ' + (', '.join(f'{k} {v}' for k, v in sorted(losses.items())) or 'none'))


if __name__ == '__main__':
    main()
