# Every translatable text in the sources has a finished Turkish translation (and every text
# with a count its English singular) in translations/: lupdate merges the current sources
# into copies of the .ts files, and whatever it leaves unfinished is missing.
#   translations_complete.sh SOURCE_DIR LUPDATE
set -euo pipefail
root=$1 lupdate=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$root/translations/glimso_tr.ts" "$root/translations/glimso_en.ts" "$work/"
common=(-silent -locations none -no-obsolete -extensions cpp,h "$root/src")
"$lupdate" "${common[@]}" -ts "$work/glimso_tr.ts"
"$lupdate" "${common[@]}" -pluralonly -ts "$work/glimso_en.ts"

python3 - "$work/glimso_tr.ts" "$work/glimso_en.ts" "$root/translations/glimso_tr.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET

def unfinished(path):
    """(context, source) of every message without a finished translation in every form."""
    out = []
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            t = message.find('translation')
            forms = [f.text for f in t.iter('numerusform')] if message.get('numerus') == 'yes' else [t.text]
            if t.get('type') in ('unfinished', 'vanished', 'obsolete') or not all(f and f.strip() for f in forms):
                out.append((name, message.findtext('source')))
    return out

merged_tr, merged_en, repository_tr = sys.argv[1:4]
failed = False
for path, what in ((merged_tr, 'Turkish translation'), (merged_en, 'English plural forms'),
                   (repository_tr, 'finished entry in translations/glimso_tr.ts')):
    missing = unfinished(path)
    for context, source in missing:
        print(f'missing {what}: [{context}] {source}')
    failed = failed or bool(missing)
if failed:
    print('Run scripts/update-translations and translate the texts above in translations/.')
    sys.exit(1)

# The interface's English is American: one spelling of a word in every window.
import re
british = re.compile(r'colour|recognis|favourite|behaviour|centre|organis|cancell', re.IGNORECASE)
for context in ET.parse(merged_tr).getroot().iter('context'):
    for message in context.iter('message'):
        source = message.findtext('source') or ''
        if british.search(source):
            print(f'British spelling in [{context.findtext("name")}] {source}')
            failed = True
if failed:
    print('Write the American spelling (Color, recognize, center, canceled).')
    sys.exit(1)
print('every text is translated')
PY
