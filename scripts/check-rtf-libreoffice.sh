#!/usr/bin/env bash
# Opt-in check, not part of ./test (LibreOffice is large): does a word
# processor read the exported RTF as right-to-left, right-aligned Hebrew with
# every character intact? LibreOffice (headless) converts what darvo-pack
# export writes to flat ODF, plain text and PDF, and the results are compared
# with the export text.
#   scripts/check-rtf-libreoffice.sh [BUILD_DIR]    (default build/release)
# Needs soffice (Debian: apt-get install libreoffice-writer-nogui).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
pack=$build/tools/darvo-pack/darvo-pack
command -v soffice >/dev/null || { echo "soffice not found (libreoffice-writer-nogui)" >&2; exit 2; }
[ -x "$pack" ] || { echo "$pack not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home  # a profile of its own

# volume:lesson pairs: the sample's first article and commentary, its largest
# lesson, and the fixture's lesson with rules, indents, digits and braces.
largest=$(for n in $(seq 1 346); do echo "$("$pack" dump "$build/content/darvo-content.bin" "$n" | wc -c) $n"; done \
  | sort -n | tail -1 | cut -d' ' -f2)
cases="darvo-content:1 darvo-content:2 darvo-content:$largest fixture-volume:1"
for c in $cases; do
  volume=${c%%:*} lesson=${c##*:}
  "$pack" export "$build/content/$volume.bin" "$lesson" rtf >"$work/$volume-$lesson.rtf"
  "$pack" export "$build/content/$volume.bin" "$lesson" text 1488 >"$work/$volume-$lesson.txt"
done
cd "$work"
soffice --headless --convert-to fodt --outdir fodt ./*.rtf >/dev/null 2>&1
soffice --headless --convert-to 'txt:Text (encoded):UTF8' --outdir back ./*.rtf >/dev/null 2>&1
soffice --headless --convert-to pdf --outdir pdf ./*.rtf >/dev/null 2>&1

python3 - $cases <<'PY'
import re, sys, zlib

def expected_paragraphs(text):
    # Lines of the export text (runs of CR and LF end one), empty ones dropped.
    # The RTF body writes a run of spaces with one more space; a reader takes
    # the first as the end of a Unicode escape before it, and keeps it after
    # a plain character.
    out = []
    for line in re.split(r"[\r\n]+", text):
        if not line:
            continue
        para, after_escape = "", False
        for run in re.findall(r" +|[^ ]", line):
            if run[0] == " ":
                para += run if after_escape else run + " "
                after_escape = False
            else:
                para += run
                after_escape = not (0x21 <= ord(run) <= 0x7E)
        out.append(para)
    return out

failures = 0
for case in sys.argv[1:]:
    name = case.replace(":", "-")
    text = open(name + ".txt", encoding="utf-8", newline="").read()
    back = open("back/%s.txt" % name, encoding="utf-8-sig", newline="").read()
    # LibreOffice keeps each space of a run of two or more as U+2006 and a
    # space; direction marks it may add are no text of ours either.
    back = back.replace("\u2006 ", " ")
    back = re.sub("[\u200e\u200f\u202a-\u202e]", "", back)
    got = [l for l in re.split(r"[\r\n]+", back) if l]
    want = expected_paragraphs(text)
    same = got == want
    letters = sum(1 for ch in text if "\u05d0" <= ch <= "\u05ea")
    print("%-22s %4d paragraphs, %5d Hebrew letters: text %s" % (case, len(want), letters, "intact" if same else "DIFFERS"))
    if not same:
        failures += 1
        for i, (g, w) in enumerate(zip(got, want)):
            if g != w:
                print("  paragraph %d:\n    read  %r\n    wrote %r" % (i, g[:120], w[:120]))
                break
        else:
            print("  %d paragraphs read, %d written" % (len(got), len(want)))

    fodt = open("fodt/%s.fodt" % name, encoding="utf-8").read()
    used = set(re.findall(r'<text:p text:style-name="([^"]+)"', fodt))
    props = {}
    for style, body in re.findall(r'<style:style style:name="([^"]+)" style:family="paragraph"[^>]*>(.*?)</style:style>', fodt, re.S):
        props[style] = body
    rtl = all('style:writing-mode="rl-tb"' in props.get(s, "") for s in used)
    aligned = all('fo:text-align="end"' in props.get(s, "") for s in used)
    print("%-22s paragraph styles %s: right to left %s, aligned to the right margin %s"
          % ("", sorted(used), rtl, aligned))
    failures += not (rtl and aligned)

    # In the PDF, the first line (the short title) starts right of the page's middle.
    pdf = open("pdf/%s.pdf" % name, "rb").read()
    first = None
    for m in re.finditer(rb"stream\r?\n(.*?)\r?\nendstream", pdf, re.S):
        try:
            content = zlib.decompress(m.group(1))
        except zlib.error:
            continue
        found = re.search(rb"([\d.]+) [\d.]+ Td /F\d+ [\d.]+ Tf", content)
        if found:
            first = float(found.group(1))
            break
    width = float(re.search(rb"/MediaBox\s*\[\s*0 0 ([\d.]+)", pdf).group(1))
    right = first is not None and first > width / 2
    print("%-22s first line at x = %s of %.0f: %s" % ("", first, width, "right-aligned" if right else "NOT right-aligned"))
    failures += not right
print("all checks passed" if failures == 0 else "%d checks failed" % failures)
sys.exit(1 if failures else 0)
PY
