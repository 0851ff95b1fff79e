# Run by CPack on the Debian package's staging tree: Debian keeps the
# programs of section games in /usr/games, where a player's PATH finds them.
set(usr ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/game-launcher ${usr}/games/game-launcher)
file(REMOVE_RECURSE ${usr}/bin)
