#!/usr/bin/env bash
# Builds the libraries the browser build of Fifty links against (SDL2, SDL2_image, SDL2_ttf,
# SDL2_mixer, freetype, Box2D, SQLite) for WebAssembly, from Debian's own source packages, into
# one cached prefix. Prints the prefix path on its last line; progress goes to stderr.
#
#   PREFIX=$(web/build-deps.sh)
#
# FIFTY_WEB_CACHE   where prefixes and the private apt state live (default ~/.cache/fifty-web)
# FIFTY_WEB_REFRESH=1  re-read Debian's source index now instead of at most once a day
# FIFTY_WEB_KEEP_WORK=1  keep the source and build trees (for debugging a failed library)
# FIFTY_WEB_JOBS    build jobs (default: every core)
set -euo pipefail

CACHE=${FIFTY_WEB_CACHE:-${HOME:?set HOME or FIFTY_WEB_CACHE}/.cache/fifty-web}
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3)
TOOLS=(emscripten cmake ninja-build tcl gcc libc6-dev make dpkg-dev xz-utils patch)
JOBS=${FIFTY_WEB_JOBS:-$(nproc)}

log() { echo "build-deps: $*" >&2; }
die() {
    log "error: $*"
    exit 1
}

# Debian's emscripten needs these when a node from elsewhere comes first on PATH.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=web/install-tools.sh
source "$HERE/install-tools.sh"
# Changes to the libraries' sources, applied before they are built (part of the prefix's hash).
SDL2_PATCHES=("$HERE/sdl2-gles2-link-up-front.patch")

# --- Debian source index, kept apart from the machine's apt configuration --------------------

APT_DIR=$CACHE/apt
APT_OPTS=(
    -o "Dir::Etc::SourceList=$APT_DIR/sources.list"
    -o "Dir::Etc::SourceParts=$APT_DIR/sources.list.d"
    -o "Dir::State::Lists=$APT_DIR/lists"
    -o "Dir::Cache=$APT_DIR/cache"
    -o "APT::Sandbox::User=$(id -un)"
)

# The first Debian mirror the machine uses for its release (not the security suite, whose
# source packages are not served the same way).
debian_mirror() {
    local codename=$1 uri
    uri=$(awk -v c="$codename" '
        /^URIs:/ { u = $2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == c) { print u; exit } }
        /^$/ { u = "" }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        uri=$(awk -v c="$codename" '$1 == "deb" && $3 == c { print $2; exit }' /etc/apt/sources.list)
    fi
    echo "${uri:-http://deb.debian.org/debian}"
}

prepare_apt() {
    local codename mirror
    # shellcheck source=/dev/null
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(debian_mirror "$codename")
    mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
    : >"$APT_DIR/sources.list"
    cat >"$APT_DIR/sources.list.d/debian-src.sources.new" <<EOF
Types: deb-src
URIs: $mirror
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    local changed=0
    cmp -s "$APT_DIR/sources.list.d/debian-src.sources.new" \
        "$APT_DIR/sources.list.d/debian-src.sources" || changed=1
    mv "$APT_DIR/sources.list.d/debian-src.sources.new" "$APT_DIR/sources.list.d/debian-src.sources"
    # Re-read the index at most once a day so that a warm run needs no network.
    local stamp=$APT_DIR/lists/.updated
    if [ "$changed" = 1 ] || [ "${FIFTY_WEB_REFRESH:-0}" = 1 ] || [ ! -f "$stamp" ] ||
        [ -n "$(find "$stamp" -mmin +1440)" ]; then
        log "reading Debian's source index ($mirror)"
        if apt-get "${APT_OPTS[@]}" -qq update >&2; then
            touch "$stamp"
        elif [ -f "$stamp" ]; then
            log "warning: index update failed, using the one from $(date -r "$stamp")"
        else
            die "could not read Debian's source index"
        fi
    fi
}

# "package version" lines, as apt would fetch them now.
source_versions() {
    apt-get "${APT_OPTS[@]}" -qq --print-uris --only-source source "${SOURCES[@]}" |
        awk '{ print $2 }' | sed -n 's/^\([^_]*\)_\(.*\)\.dsc$/\1 \2/p' | sort
}

# --- configure checks ---------------------------------------------------------------------------

# Each CMake configure check costs emcc a compile and a link (0.7 s), and SDL2 makes about 170 of
# them. Answer the libc ones in three compiler runs and hand the results to CMake as an initial
# cache; anything this leaves out CMake still checks itself.
write_probe() {
    cat >"$1" <<'PY'
import os, re, shutil, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

checks, out = sys.argv[1], sys.argv[2]
flags = sys.argv[3:]
headers, groups = [], {}
for line in open(checks):
    f = line.split()
    if not f:
        continue
    if f[0] == "header":
        headers.append((f[1], f[2]))
    else:
        groups.setdefault(f[2], []).append((f[1], f[3]))
tmp = tempfile.mkdtemp(prefix="probe-")
found = {}


def emcc(*args):
    r = subprocess.run(["emcc", *flags, *args], cwd=tmp, capture_output=True, text=True)
    return r.returncode, r.stderr


with open(os.path.join(tmp, "h.c"), "w") as f:
    for var, h in headers:
        f.write(f"#if __has_include(<{h}>)\n{var}=1\n#else\n{var}=0\n#endif\n")
rc, err = emcc("-E", "-P", "h.c", "-o", "h.i")
if rc:
    sys.exit("header probe failed: " + err)
for line in open(os.path.join(tmp, "h.i")):
    m = re.match(r"(\w+)=([01])$", line.strip())
    if m:
        found[m.group(1)] = m.group(2) == "1"

# One file per header set: a function per symbol, compiled until clean, then linked together.
def probe_group(n, hdrs, checks):
    todo, result, refs = list(checks), {}, []
    while todo:
        lines, where = [f"#include <{h}>" for h in hdrs.split(";")], []
        for var, sym in todo:
            start = len(lines) + 1
            lines += [f"int probe_{var}(int argc) {{", f"#ifndef {sym}",
                      f"  return ((int*)(&{sym}))[argc];", "#else", "  (void)argc; return 0;",
                      "#endif", "}"]
            where.append((start, len(lines), var, sym))
        src = f"g{n}.c"
        with open(os.path.join(tmp, src), "w") as f:
            f.write("\n".join(lines) + "\n")
        rc, err = emcc("-c", "-w", "-ferror-limit=0", src, "-o", f"g{n}.o")
        if rc == 0:
            # Only symbols that are not macros reach the linker.
            emcc("-E", "-P", src, "-o", f"g{n}.i")
            text = open(os.path.join(tmp, f"g{n}.i")).read()
            for _, _, v, s in where:
                body = text.split(f"probe_{v}(", 1)[1].split("}", 1)[0]
                if f"(&{s}))" in body:
                    refs.append((v, s))
                else:
                    result[v] = True
            return f"g{n}.o", refs, result
        if re.search(r"fatal error: .* file not found", err):
            return None, [], {var: False for var, _ in todo}
        bad = {int(m.group(1)) for m in re.finditer(rf"{re.escape(src)}:(\d+):\d+: error", err)}
        failing = [v for a, b, v, _ in where if any(a <= l <= b for l in bad)]
        if not failing:
            sys.exit(f"cannot read the compiler's errors:\n{err}")
        result.update({v: False for v in failing})
        todo = [(v, s) for v, s in todo if v not in failing]
    return None, [], result


objs, live = [], []
with ThreadPoolExecutor(os.cpu_count()) as pool:
    jobs = [pool.submit(probe_group, n, h, c) for n, (h, c) in enumerate(groups.items())]
    for job in jobs:
        obj, refs, result = job.result()
        if obj:
            objs.append(obj)
        live += refs
        found.update(result)

while live:
    with open(os.path.join(tmp, "main.c"), "w") as f:
        f.writelines(f"int probe_{v}(int);\n" for v, _ in live)
        f.write("int main(int argc, char **argv) { (void)argv; int s = 0;\n")
        f.writelines(f"  s += probe_{v}(argc);\n" for v, _ in live)
        f.write("  return s; }\n")
    rc, err = emcc("main.c", *objs, "-o", "main.js")
    if rc == 0:
        for v, _ in live:
            found[v] = True
        break
    missing = set(re.findall(r"undefined symbol: (\w+)", err))
    failing = [v for v, s in live if s in missing]
    if not failing:
        sys.exit(f"cannot read the linker's errors:\n{err}")
    for v in failing:
        found[v] = False
    live = [(v, s) for v, s in live if v not in failing]

with open(out, "w") as f:
    for var in sorted(found):
        f.write(f'set({var} "{"1" if found[var] else ""}" CACHE INTERNAL "")\n')
print(f"{sum(found.values())} of {len(found)} checks found", file=sys.stderr)
shutil.rmtree(tmp)
PY
}

# The libc checks of SDL2 2.26's CMakeLists.txt, with the headers each one includes.
sdl2_check_list() {
    local stdc="stddef.h;stdarg.h;stdlib.h;string.h;stdio.h;wchar.h;float.h" h f u
    for h in ctype.h float.h iconv.h inttypes.h limits.h malloc.h math.h memory.h signal.h \
        stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h strings.h sys/types.h wchar.h \
        linux/input.h alloca.h; do
        u=${h^^}
        u=${u//[.\/]/_}
        echo "header HAVE_$u $h"
    done
    echo "symbol LIBC_IS_GLIBC stdlib.h __GLIBC__"
    echo "symbol HAVE_M_PI math.h M_PI"
    for f in strtod malloc calloc realloc free getenv setenv putenv unsetenv \
        bsearch qsort abs bcopy memset memcpy memmove memcmp strlen strlcpy strlcat \
        _strrev _strupr _strlwr index rindex strchr strrchr strstr strtok_r \
        itoa _ltoa _uitoa _ultoa strtol strtoul _i64toa _ui64toa strtoll strtoull \
        atoi atof strcmp strncmp _stricmp strcasecmp _strnicmp strncasecmp strcasestr \
        wcscmp _wcsdup wcsdup wcslcat wcslcpy wcslen wcsncmp wcsstr \
        wcscasecmp _wcsicmp wcsncasecmp _wcsnicmp \
        sscanf vsscanf vsnprintf fopen64 fseeko fseeko64 _Exit; do
        echo "symbol HAVE_${f^^} $stdc $f"
    done
    echo "symbol HAVE_SIGACTION signal.h sigaction"
    echo "symbol HAVE_SETJMP setjmp.h setjmp"
    echo "symbol HAVE_NANOSLEEP time.h nanosleep"
    echo "symbol HAVE_SYSCONF unistd.h sysconf"
    echo "symbol HAVE_SYSCTLBYNAME sys/types.h;sys/sysctl.h sysctlbyname"
    echo "symbol HAVE_GETAUXVAL sys/auxv.h getauxval"
    echo "symbol HAVE_ELF_AUX_INFO sys/auxv.h elf_aux_info"
    echo "symbol HAVE_POLL poll.h poll"
    for f in atan atan2 atanf atan2f ceil ceilf copysign copysignf cos cosf \
        exp expf fabs fabsf floor floorf fmod fmodf log logf log10 log10f \
        lround lroundf pow powf round roundf scalbn scalbnf sin sinf sqrt \
        sqrtf tan tanf acos acosf asin asinf trunc truncf; do
        echo "symbol HAVE_${f^^} math.h $f"
    done
    echo "symbol HAVE_ALLOCA1 alloca.h alloca"
    echo "symbol HAVE_ALLOCA2 stdlib.h alloca"
    echo "symbol HAVE_ALLOCA3 malloc.h alloca"
}

# --- the libraries -------------------------------------------------------------------------------

# Emscripten's CMake toolchain asks emcc for its version twice and em-config for its cache on
# every configure check; answer those once.
write_toolchain() {
    local dir=$1 clang_version em_version em_cache
    clang_version=$(emcc -v 2>&1 | sed -n 's/.*clang version \([0-9.]*\).*/\1/p' | head -1)
    em_version=$(emcc -v 2>&1 | sed -n 's/^emcc (.*) \([0-9.]*\).*/\1/p' | head -1)
    em_cache=$(em-config CACHE)
    if [ -z "$clang_version" ] || [ -z "$em_version" ]; then
        die "cannot read emcc's version"
    fi
    mkdir -p "$dir/bin"
    cat >"$dir/bin/em-config" <<EOF
#!/bin/sh
if [ "\$#" = 1 ] && [ "\$1" = CACHE ]; then echo '$em_cache'; exit 0; fi
exec $(command -v em-config) "\$@"
EOF
    chmod +x "$dir/bin/em-config"
    cat >"$dir/toolchain.cmake" <<EOF
set(CMAKE_C_COMPILER_VERSION $clang_version)
set(CMAKE_CXX_COMPILER_VERSION $clang_version)
set(EMSCRIPTEN_VERSION $em_version)
include($(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake)
EOF
}

# Size matters more than speed for everything but the physics.
OPT_SIZE=-Oz
OPT_SPEED=-O2

cmake_lib() {
    local name=$1 src=$2 opt=$3
    shift 3
    cmake -S "$src" -B "$WORK/build/$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$WORK/tools/toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELEASE="$opt -DNDEBUG" \
        -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$STAGE" \
        -DCMAKE_PREFIX_PATH="$STAGE" \
        -DCMAKE_FIND_ROOT_PATH="$STAGE" \
        "$@"
    cmake --build "$WORK/build/$name"
    cmake --install "$WORK/build/$name"
}

build_sdl2() {
    # SDL's WebGL renderer compiles its shaders and links its programs when it is created
    # without waiting for each result (every status query is a round trip to the browser's GPU
    # process, 10-30 ms of a start); the first draw with a program asks how its link went.
    local p
    for p in "${SDL2_PATCHES[@]}"; do
        patch -d "$(srcdir libsdl2)" -p1 --forward <"$p"
    done
    write_probe "$WORK/tools/probe.py"
    sdl2_check_list >"$WORK/tools/sdl2-checks.txt"
    /usr/bin/python3 "$WORK/tools/probe.py" "$WORK/tools/sdl2-checks.txt" \
        "$WORK/tools/sdl2-checks.cmake" -D_GNU_SOURCE=1
    # The game uses video, events (touch, mouse, keys), audio, timers, files and the
    # preferences folder; everything else is left out. Its surfaces are converted once, when
    # a picture or text becomes a texture (on WebGL most need no conversion at all): the
    # generic blitter serves there as well as the per-format ones, and it needs no RLE, YUV or
    # libc iconv (with its tables). The 8-bit blitters stay: the generic one cannot read a
    # palette (a grey PNG loads as one). The game draws through WebGL 2 (the page's minimum),
    # so the software renderer, with its blending and line routines for every pixel format,
    # is left out too.
    cmake_lib sdl2 "$(srcdir libsdl2)" "$OPT_SIZE" -C "$WORK/tools/sdl2-checks.cmake" \
        -DCMAKE_C_FLAGS="-DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_A=0 \
-DSDL_HAVE_BLIT_N=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0 -DSDL_VIDEO_RENDER_SW=0" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
        -DSDL_VIRTUAL_JOYSTICK=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF \
        -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF -DSDL_SYSTEM_ICONV=OFF
}

build_freetype() {
    # Only the TrueType driver and the smooth rasteriser: the game ships TrueType fonts only,
    # the CFF and PostScript modules would be dead weight; it draws its text blended, never
    # mono; its fonts' Unicode maps need no glyph names (the names module carries the whole
    # Adobe glyph list: it and the mono rasteriser were 42 KB of the gzip). No auto-hinter
    # either: the text is drawn large on a high-density screen, where outlines need no fitting
    # to the pixel grid.
    cat >"$(srcdir freetype)/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
    # Plain TrueType outlines are all the game's fonts hold (their hinting instructions are cut
    # for the browser, so no bytecode interpreter either): no compressed, Mac, variable, colour,
    # SVG or bitmap fonts, and only the common character maps.
    local opt
    for opt in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_MAC_FONTS \
        FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL \
        FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS \
        TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF TT_CONFIG_CMAP_FORMAT_0 \
        TT_CONFIG_CMAP_FORMAT_2 TT_CONFIG_CMAP_FORMAT_6 TT_CONFIG_CMAP_FORMAT_8 \
        TT_CONFIG_CMAP_FORMAT_10 TT_CONFIG_CMAP_FORMAT_13 TT_CONFIG_CMAP_FORMAT_14 \
        TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING; do
        sed -i "s|^#define $opt\\b.*|/* $opt left out for the browser */|" \
            "$(srcdir freetype)/include/freetype/config/ftoption.h"
    done
    cmake_lib freetype "$(srcdir freetype)" "$OPT_SIZE" \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_box2d() {
    cmake_lib box2d "$(srcdir box2d)" "$OPT_SPEED" \
        -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_sqlite() {
    # The source package has no amalgamation: make it with the host compiler and tclsh.
    local src out=$WORK/build/sqlite
    src=$(srcdir sqlite3)
    mkdir -p "$out" "$STAGE/lib" "$STAGE/include" "$STAGE/lib/pkgconfig"
    # The settings store needs one table, its primary-key index, an upsert, transactions, the
    # journal_mode/synchronous pragmas and quick_check; the rest is left out. Some of these
    # change the SQL grammar, so the parser and keyword table are generated with them too
    # (OPTS reaches lemon and mkkeywordhash). The browser has no shared memory for WAL (the
    # game uses a rollback journal there). ATTACH, VACUUM and views stay: leaving them out
    # breaks the build of this version.
    local omit=(
        -DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_AUTHORIZATION
        -DSQLITE_OMIT_AUTOINCREMENT -DSQLITE_OMIT_AUTOMATIC_INDEX -DSQLITE_OMIT_AUTORESET
        -DSQLITE_OMIT_AUTOVACUUM -DSQLITE_OMIT_BETWEEN_OPTIMIZATION -DSQLITE_OMIT_BLOB_LITERAL
        -DSQLITE_OMIT_BTREECOUNT -DSQLITE_OMIT_CAST -DSQLITE_OMIT_CHECK
        -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_COMPOUND_SELECT
        -DSQLITE_OMIT_CTE -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_DECLTYPE
        -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_EXPLAIN
        -DSQLITE_OMIT_FLAG_PRAGMAS -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_GENERATED_COLUMNS
        -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_HEX_INTEGER -DSQLITE_OMIT_INCRBLOB
        -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_OMIT_JSON -DSQLITE_OMIT_LIKE_OPTIMIZATION
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_LOCALTIME -DSQLITE_OMIT_LOOKASIDE
        -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_POPEN -DSQLITE_OMIT_PROGRESS_CALLBACK
        -DSQLITE_OMIT_QUICKBALANCE -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_SCHEMA_PRAGMAS
        -DSQLITE_OMIT_SCHEMA_VERSION_PRAGMAS -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_SUBQUERY
        -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TEMPDB -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_TRIGGER
        -DSQLITE_OMIT_TRUNCATE_OPTIMIZATION -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_VIRTUALTABLE
        -DSQLITE_OMIT_WAL -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_XFER_OPT -DSQLITE_UNTESTABLE
    )
    make -C "$out" -f "$src/main.mk" TOP="$src" BCC="gcc -O1" TCC="gcc -O1" NAWK=awk \
        TCLSH_CMD=tclsh AR="ar cr" RANLIB=ranlib OPTS="${omit[*]}" sqlite3.c
    emcc "$OPT_SIZE" -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 \
        -DSQLITE_DQS=0 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS "${omit[@]}" \
        -c "$out/sqlite3.c" -o "$out/sqlite3.o"
    rm -f "$STAGE/lib/libsqlite3.a"
    emar rcs "$STAGE/lib/libsqlite3.a" "$out/sqlite3.o"
    cp "$out/sqlite3.h" "$src/src/sqlite3ext.h" "$STAGE/include/"
}

build_sdl2_image() {
    # PNG and JPEG (the opaque backgrounds) through stb_image need no libpng or libjpeg;
    # "vendored" keeps the installed config from asking the game's build for one.
    cmake_lib sdl2_image "$(srcdir libsdl2-image)" "$OPT_SIZE" -DSDL2_DIR="$STAGE/lib/cmake/SDL2" \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=ON \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
        -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
        -DSDL2IMAGE_XV=OFF
}

build_sdl2_ttf() {
    cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" "$OPT_SIZE" -DSDL2_DIR="$STAGE/lib/cmake/SDL2" \
        -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

build_sdl2_mixer() {
    cmake_lib sdl2_mixer "$(srcdir libsdl2-mixer)" "$OPT_SIZE" -DSDL2_DIR="$STAGE/lib/cmake/SDL2" \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=
}

# Debian's own packages are shared and name their targets SDL2_image::SDL2_image and so on; give
# the static ones the same names so that the game's CMakeLists.txt serves both builds.
add_target_aliases() {
    local lib
    for lib in SDL2_image SDL2_ttf SDL2_mixer; do
        cat >>"$STAGE/lib/cmake/$lib/${lib}Config.cmake" <<EOF

# Added by Fifty's build-deps.sh: the name Debian's shared package uses.
if(TARGET $lib::$lib-static AND NOT TARGET $lib::$lib)
    add_library($lib::$lib INTERFACE IMPORTED)
    set_target_properties($lib::$lib PROPERTIES INTERFACE_LINK_LIBRARIES $lib::$lib-static)
endif()
EOF
    done
}

BUILD_STEPS=(build_sdl2 build_freetype build_box2d build_sqlite build_sdl2_image build_sdl2_ttf
    build_sdl2_mixer)

srcdir() {
    local d
    d=$(find "$WORK/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)
    [ -n "$d" ] || die "no source folder for $1"
    echo "$d"
}

# Runs one build step in the background, its output in a log shown only if it fails.
start() {
    ("$1" >"$WORK/log/$1.log" 2>&1) &
    PIDS[$1]=$!
}

# Waits for all the given steps, so that none is left running when one of them failed.
finish() {
    local step failed=()
    for step in "$@"; do
        if wait "${PIDS[$step]}"; then
            log "$step done ($((SECONDS - T0)) s)"
        else
            failed+=("$step")
        fi
    done
    for step in "${failed[@]}"; do
        tail -n 40 "$WORK/log/$step.log" >&2
        log "$step failed (log: $WORK/log/$step.log)"
    done
    [ ${#failed[@]} = 0 ] || die "could not build ${failed[*]}"
}

# --- main -------------------------------------------------------------------------------------

install_tools
mkdir -p "$CACHE"
exec 9>"$CACHE/lock"
flock 9

prepare_apt
VERSIONS=$(source_versions)
[ "$(wc -l <<<"$VERSIONS")" = ${#SOURCES[@]} ] || die "Debian serves no source for some of: ${SOURCES[*]}"
EMSCRIPTEN=$(dpkg-query -W -f='${Version}' emscripten)
HASH=$({
    echo "$VERSIONS"
    echo "emscripten $EMSCRIPTEN"
    echo "$OPT_SIZE $OPT_SPEED"
    declare -f write_probe sdl2_check_list write_toolchain cmake_lib "${BUILD_STEPS[@]}" \
        add_target_aliases
    cat "${SDL2_PATCHES[@]}"
} | sha256sum | cut -c1-16)
PREFIX=$CACHE/prefix-$HASH

if [ -f "$PREFIX/versions.txt" ]; then
    echo "$PREFIX"
    exit 0
fi

T0=$SECONDS
WORK=$CACHE/work-$HASH
# Installed config files name the prefix, so build in place; versions.txt marks it complete.
STAGE=$PREFIX
rm -rf "$WORK" "$STAGE"
mkdir -p "$WORK/src" "$WORK/log" "$WORK/tools" "$STAGE"
log "building into $PREFIX with $JOBS cores"
(cd "$WORK/src" && apt-get "${APT_OPTS[@]}" -qq --only-source source "${SOURCES[@]}" \
    >"$WORK/log/source.log" 2>&1) || {
    tail -n 20 "$WORK/log/source.log" >&2
    die "apt-get source failed (FIFTY_WEB_REFRESH=1 re-reads the index)"
}
log "sources fetched ($((SECONDS - T0)) s)"
write_toolchain "$WORK/tools"
export PATH=$WORK/tools/bin:$PATH
export CMAKE_BUILD_PARALLEL_LEVEL=$JOBS

# SDL2's configure runs on one core: build the libraries that don't need SDL2 beside it.
declare -A PIDS
start build_sdl2
start build_freetype
start build_box2d
start build_sqlite
finish build_freetype build_box2d build_sqlite build_sdl2
start build_sdl2_image
start build_sdl2_ttf
start build_sdl2_mixer
finish build_sdl2_image build_sdl2_ttf build_sdl2_mixer
add_target_aliases

{
    echo "# Fifty web prefix $HASH, built $(date -u +%Y-%m-%dT%H:%M:%SZ)"
    echo "$VERSIONS"
    echo "emscripten $EMSCRIPTEN"
} >"$PREFIX/versions.txt.new"
mv "$PREFIX/versions.txt.new" "$PREFIX/versions.txt"
[ "${FIFTY_WEB_KEEP_WORK:-0}" = 1 ] || rm -rf "$WORK"
log "done in $((SECONDS - T0)) s"
echo "$PREFIX"
