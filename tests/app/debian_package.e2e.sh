# `make package`'s Debian package: built from this build with CPack, it holds the binary,
# its module, the desktop entry, the icon and the manual page, depends on the libraries it
# links and on what Glimso opens at run time, and the glimso unpacked from it runs its
# commands (which load the module from beside the binary).
source "$GLIMSO_TESTS/harness/common.sh"
build=$(dirname "$GLIMSO_BIN")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check "cpack builds the package" sh -c "cpack --config '$build/CPackConfig.cmake' -G DEB -B '$work' >'$work/cpack.log' 2>&1"
deb=$(ls "$work"/glimso_*_*.deb 2>/dev/null | head -1)
check "named glimso_<version>_<arch>.deb" test -n "$deb"
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/bin/glimso ./usr/lib/glimso/glimso_app.so ./usr/share/applications/glimso.desktop \
            ./usr/share/icons/hicolor/scalable/apps/glimso.svg ./usr/share/man/man1/glimso.1.gz \
            ./usr/share/glimso/translations/glimso_tr.qm; do
  check "it holds $path" sh -c "printf '%s\n' \"\$1\" | grep -qxF '$path'" _ "$contents"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libtesseract5 libxcb1 libzip4 libheif1 tesseract-ocr-eng tesseract-ocr-tur; do
  check "it depends on $package" sh -c "printf '%s' \"\$1\" | grep -q '\\b$package\\b'" _ "$depends"
done
check "the manual page reads" sh -c "dpkg-deb --fsys-tarfile '$deb' | tar -xO ./usr/share/man/man1/glimso.1.gz | zcat | grep -q '^.SH NAME'"

dpkg-deb -x "$deb" "$work/root"
expect_eq "the unpacked glimso says its version" "$("$work/root/usr/bin/glimso" --version | cut -d' ' -f1)" "Glimso"
check "and loads its module for a command" sh -c "'$work/root/usr/bin/glimso' settings get format | grep -qx png"
finish
