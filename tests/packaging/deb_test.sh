#!/usr/bin/env bash
# Builds the .deb, checks what it holds and what it needs, checks that it
# would install here, and starts the packaged program on a virtual display.
set -euo pipefail
source_dir=$1 binary_dir=$2

cd "$binary_dir"
rm -rf package
cpack -G DEB >/dev/null
deb=$(ls package/quillmesh_*.deb)

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/quillmesh ./usr/bin/quillmesh-render \
  ./usr/share/applications/org.quillmesh.Quillmesh.desktop \
  ./usr/share/icons/hicolor/scalable/apps/org.quillmesh.Quillmesh.svg \
  ./usr/share/metainfo/org.quillmesh.Quillmesh.metainfo.xml; do
  grep -q " $path\$" <<<"$contents" || { echo "FAILED: $path missing from $deb"; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
grep -q libqt6widgets6 <<<"$depends" || { echo "FAILED: Depends lacks Qt: $depends"; exit 1; }

# Every dependency is satisfiable on this Debian 12 machine.
dpkg --dry-run -i "$deb" >/dev/null

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/quillmesh-render" --output "$root/picture.png"
/usr/bin/python3 "$source_dir/tests/e2e/quillmesh_e2e.py" startup "$root/usr/bin"
echo "package $deb passed"
