# `make package`'s Debian package: built from this build with CPack, it holds the binary,
# its module, the desktop entry, the icon, the manual page, the AppStream metadata and
# Debian's changelog and copyright, depends on the libraries it links and on what Glimso
# opens at run time, passes lintian and the desktop entry and metadata validators, and the
# glimso unpacked from it runs its commands (which load the module from beside the binary).
source "$GLIMSO_TESTS/harness/common.sh"
build=$(dirname "$GLIMSO_BIN")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check "cpack builds the package" sh -c "cpack --config '$build/CPackConfig.cmake' -G DEB -B '$work' >'$work/cpack.log' 2>&1"
deb=$(ls "$work"/glimso_*_*.deb 2>/dev/null | head -1)
check "named glimso_<version>_<arch>.deb" test -n "$deb"
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/bin/glimso ./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/glimso/glimso_app.so \
            ./usr/share/applications/glimso.desktop ./usr/share/icons/hicolor/scalable/apps/glimso.svg \
            ./usr/share/man/man1/glimso.1.gz ./usr/share/glimso/translations/glimso_tr.qm \
            ./usr/share/metainfo/io.github.glimso.glimso.metainfo.xml \
            ./usr/share/doc/glimso/changelog.gz ./usr/share/doc/glimso/copyright; do
  check "it holds $path" sh -c "printf '%s\n' \"\$1\" | grep -qxF '$path'" _ "$contents"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libtesseract5 libxcb1 libzip4 libheif1 tesseract-ocr-eng tesseract-ocr-tur; do
  check "it depends on $package" sh -c "printf '%s' \"\$1\" | grep -q '\\b$package\\b'" _ "$depends"
done
check "the manual page reads" sh -c "dpkg-deb --fsys-tarfile '$deb' | tar -xO ./usr/share/man/man1/glimso.1.gz | zcat | grep -q '^.SH NAME'"

check "lintian finds no error or warning" sh -c "lintian --fail-on error,warning '$deb' >'$work/lintian.log' 2>&1 || { cat '$work/lintian.log' >&2; exit 1; }"

dpkg-deb -x "$deb" "$work/root"
check "the desktop entry validates" desktop-file-validate "$work/root/usr/share/applications/glimso.desktop"
check "its Exec names the packaged binary" grep -qx 'Exec=/usr/bin/glimso %u' "$work/root/usr/share/applications/glimso.desktop"
check "the AppStream metadata validates" appstreamcli validate --no-net --pedantic \
  "$work/root/usr/share/metainfo/io.github.glimso.glimso.metainfo.xml"
expect_eq "the unpacked glimso says its version" "$("$work/root/usr/bin/glimso" --version | cut -d' ' -f1)" "Glimso"
check "and loads its module for a command" sh -c "'$work/root/usr/bin/glimso' settings get format | grep -qx png"
finish
