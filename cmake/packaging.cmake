# Debian packages: `cpack` in a build folder gives reefshot_<version>_<arch>.deb (the game, its
# package, desktop file, icons and metainfo) and reefshot-server_<version>_<arch>.deb (the server,
# its example configuration and systemd unit). The deb preset configures for them.
set(CPACK_GENERATOR DEB)
# cpack packs what was built; it does not start a build of its own (the package test runs it
# while other tests run from the same build folder).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_PACKAGE_NAME reefshot)
set(CPACK_PACKAGE_VENDOR Reefshot)
set(CPACK_PACKAGE_CONTACT "Reefshot developers <reefshot@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The shared libraries the binaries link give the dependencies (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME reefshot)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# cpack indents the first line after the summary itself.
set(CPACK_COMPONENT_GAME_DESCRIPTION "Fish-shooting arcade game on a bright cartoon reef
Aim your cannon at the reef, net the fish and catch the room bosses. Every picture, sound
 and table of the game is in the package; a game server is optional.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME reefshot-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Reference game server for Reefshot
Answers the game's requests (odds, boss figures, time, announcements, backups, redeem
 codes) from SQLite or PostgreSQL, with an operator console; one systemd instance per
 configuration file.")
# Under its own name: with a CPackConfig.cmake in the build folder CMake reserves the target name
# "package", the app package's build step.
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackDebian.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackDebianSource.cmake)
include(CPack)
