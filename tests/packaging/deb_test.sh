#!/usr/bin/env bash
# Builds the two .debs, checks what each holds and needs, checks that they
# would install here, and starts the packaged programs (the program on a
# virtual display).
set -euo pipefail
source_dir=$1 binary_dir=$2

cd "$binary_dir"
rm -rf package
cpack -G DEB >/dev/null
renderer=$(ls package/quillmesh-render_*.deb)
program=$(ls package/quillmesh_*.deb)

contains() { # deb path...
  local deb=$1 contents
  shift
  contents=$(dpkg-deb -c "$deb")
  for path; do
    grep -q " $path\$" <<<"$contents" || { echo "FAILED: $path missing from $deb"; exit 1; }
  done
}
contains "$renderer" ./usr/bin/quillmesh-render ./usr/share/man/man1/quillmesh-render.1.gz \
  ./usr/share/doc/quillmesh-render/copyright ./usr/share/doc/quillmesh-render/changelog.gz
contains "$program" ./usr/bin/quillmesh \
  ./usr/share/applications/org.quillmesh.Quillmesh.desktop \
  ./usr/share/icons/hicolor/scalable/apps/org.quillmesh.Quillmesh.svg \
  ./usr/share/metainfo/org.quillmesh.Quillmesh.metainfo.xml \
  ./usr/share/mime/packages/org.quillmesh.Quillmesh.xml \
  ./usr/share/man/man1/quillmesh.1.gz ./usr/share/doc/quillmesh/copyright
if dpkg-deb -c "$program" | grep -q "usr/bin/quillmesh-render$"; then
  echo "FAILED: the renderer is in both packages"
  exit 1
fi

depends=$(dpkg-deb -f "$renderer" Depends)
grep -q libpng16 <<<"$depends" || { echo "FAILED: renderer Depends lacks libpng: $depends"; exit 1; }
if grep -qi qt <<<"$depends"; then
  echo "FAILED: the renderer's package pulls in Qt: $depends"
  exit 1
fi
depends=$(dpkg-deb -f "$program" Depends)
grep -q libqt6widgets6 <<<"$depends" || { echo "FAILED: Depends lacks Qt: $depends"; exit 1; }
grep -q "quillmesh-render (= " <<<"$depends" || { echo "FAILED: Depends lacks the renderer: $depends"; exit 1; }

grep -q "qt6-wayland" <<<"$(dpkg-deb -f "$program" Recommends)" || { echo "FAILED: no Wayland plugin recommended"; exit 1; }

# Debian's own checks: no errors and no warnings.
if ! lintian --fail-on error,warning "$renderer" "$program" 2>/dev/null; then
  echo "FAILED: lintian reports problems"
  exit 1
fi

# Every dependency is satisfiable on this Debian 12 machine.
dpkg --dry-run -i "$renderer" "$program" >/dev/null

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$renderer" "$root"
dpkg-deb -x "$program" "$root"
"$root/usr/bin/quillmesh-render" --output "$root/picture.png"
/usr/bin/python3 "$source_dir/tests/e2e/quillmesh_e2e.py" startup "$root/usr/bin"
echo "packages $renderer $program passed"
