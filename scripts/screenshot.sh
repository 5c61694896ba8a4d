#!/usr/bin/env bash
# Pictures of radur for anyone without a display: starts the program on a virtual X server
# (Xvfb) on a program folder and saves a PNG of the main window, with a dialog or the menu open
# over it when asked. The program itself takes the picture once its first activation is done
# (RADUR_SCREENSHOT, see src/main/Screenshot.h) and ends without the closing question.
#
#   scripts/screenshot.sh [-o out.png] [-d program-folder] [what]
#
#   what: main (default), close (the closing question), workdate (the working-date card),
#         menu (the menu after "Отчеты" / "  -  Ведомость сводная" closed), "top,id" (the
#         menu after that item), or "open:top,id[:step...]" (the window of that item, and in it
#         each step: an action by name or a key: "open:2,50" the client list, "open:2,50:aOpe"
#         a client card, "open:0,10" the document list, "open:0,10:+Up:aOpe" the card of the
#         document above the last one).
#   The program folder defaults to build/program (made with demo data by scripts/run.sh, which
#   is run first when the folder is missing). BUILD_DIR chooses the build folder.
#   Without Xvfb (and no way to install it) the picture is painted offscreen instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
prog="$build/program"
out=""
while getopts "o:d:" opt; do
    case "$opt" in
        o) out="$OPTARG" ;;
        d) prog="$OPTARG" ;;
        *) sed -n '2,16p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
what="${1:-main}"
[ -n "$out" ] || { name="${what//,/_}"; out="$build/screenshot-${name//:/_}.png"; }

if [ ! -x "$build/bin/radur" ] || [ ! -f "$prog/radur.ini" ]; then
    # run.sh installs, builds and makes the program folder; without a display it stops there.
    DISPLAY="" WAYLAND_DISPLAY="" QT_QPA_PLATFORM="" "$root/scripts/run.sh"
fi

if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xvfb-run >/dev/null 2>&1; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    echo "Устанавливается xvfb" >&2
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null 2>&1 ||
        echo "xvfb не установлен: снимок рисуется без X-сервера" >&2
fi

dialog=""
[ "$what" = "main" ] || dialog="$what"
mkdir -p "$(dirname "$out")"
rm -f "$out"
export RADUR_SCREENSHOT="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"
export RADUR_SCREENSHOT_DIALOG="$dialog"
if command -v xvfb-run >/dev/null 2>&1; then
    QT_QPA_PLATFORM=xcb timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" "$build/bin/radur" --dir "$prog"
else
    QT_QPA_PLATFORM=offscreen timeout 60 "$build/bin/radur" --dir "$prog"
fi
[ -f "$RADUR_SCREENSHOT" ] || { echo "Снимок не получен" >&2; exit 1; }
echo "$RADUR_SCREENSHOT"
