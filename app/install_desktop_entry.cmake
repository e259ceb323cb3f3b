# Run by `cmake --install`: writes the desktop entry with Exec naming the binary where this install
# puts it. The path is quoted and escaped as the desktop entry rules ask (a backslash, quote,
# backquote or dollar gets a backslash inside the quotes, and every backslash is doubled again in
# the file), so a prefix with spaces or such characters still starts the game.
if(IS_ABSOLUTE "${FIFTY_BINDIR}")
  set(bin "${FIFTY_BINDIR}/fifty")
else()
  set(bin "${CMAKE_INSTALL_PREFIX}/${FIFTY_BINDIR}/fifty")
endif()
string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" bin "${bin}")
string(REPLACE "\\" "\\\\" bin "${bin}")
set(FIFTY_DESKTOP_EXEC "\"${bin}\"")
configure_file("${FIFTY_DESKTOP_IN}" "${FIFTY_DESKTOP_OUT}" @ONLY)
