#!/usr/bin/env bash
# Regenerates the toolbar icons resources/toolbar/TB_<STEM>_<px>.png (16, 24, 32 and
# 48 px) from the outline SVGs of the npm package @tabler/icons (MIT licence), drawn
# black on transparent; the toolbar tints them to the colour scheme's text colour.
#   tools/make_toolbar_icons.sh [PACKAGE_DIR]
# PACKAGE_DIR is an unpacked package (default: fetched with "npm pack" into a scratch
# folder). Needs rsvg-convert (Debian librsvg2-bin) and, without PACKAGE_DIR, npm.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/resources/toolbar"
pkg="${1:-}"
if [[ -z "$pkg" ]]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  (cd "$scratch" && npm pack --silent @tabler/icons >/dev/null && tar xzf tabler-icons-*.tgz)
  pkg="$scratch/package"
fi

# Icon stem of the toolbar -> Tabler icon.
mapping=(
  NEW=file-plus OPEN=folder-open SAVE=device-floppy EXPORTMD=markdown
  EXPORTHTML=file-type-html EXPORTTEXT=file-text
  CUT=cut COPY=copy PASTE=clipboard PASTETEXT=clipboard-text
  UNDO=arrow-back-up REDO=arrow-forward-up
  BOLD=bold ITALIC=italic STRIKE=strikethrough UNDERLINE=underline CODE=code LINK=link
  PARAGRAPH=pilcrow HEADING1=h-1 HEADING2=h-2 HEADING3=h-3 QUOTE=quote CODEBLOCK=source-code
  BULLETS=list NUMBERS=list-numbers
  ALIGNLEFT=align-left ALIGNCENTER=align-center ALIGNRIGHT=align-right
  INSERTFILE=file-import IMAGE=photo TABLE=table
  ROWINSERT=row-insert-bottom ROWDELETE=row-remove COLINSERT=column-insert-right COLDELETE=column-remove
  EMOJI=mood-smile SNIPPETS=template
  ZOOMIN=zoom-in ZOOMOUT=zoom-out DARKMODE=moon READONLY=lock FORMMODE=forms
  FIELDDATE=calendar FIELDTIME=clock FIELDUSER=user FIELDCUSTOM=variable GAP=cursor-text
  GAPCLEAR=eraser GAPSCLEARALL=clear-all GAPPREV=arrow-left-bar GAPNEXT=arrow-right-bar
  GAPCHECK=list-check FREEZE=snowflake
)

rm -f "$out"/TB_*.png
for entry in "${mapping[@]}"; do
  stem="${entry%%=*}"
  svg="$pkg/icons/outline/${entry#*=}.svg"
  for px in 16 24 32 48; do
    rsvg-convert -w "$px" -h "$px" -o "$out/TB_${stem}_${px}.png" "$svg"
  done
done
cp "$pkg/LICENSE" "$root/resources/LICENSE-tabler-icons.txt"
echo "${#mapping[@]} icons written to $out"
