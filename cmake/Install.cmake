# Installing the game and packaging it for Debian.
#
#   cmake --install build/release --prefix /usr/local     the game, its data, desktop entry, icon,
#                                                         manual page
#   (cd build/release && cpack)                           fightdeck_VERSION_amd64.deb
#
# Installed layout (the game finds its data from its own executable, see app/AssetLocator.h):
#   bin/fightdeck (games/fightdeck in the Debian package)
#   lib/games/fightdeck/fightdeck_frontend.so
#   share/fightdeck/data/...  share/fightdeck/assets/...
#   share/applications/fightdeck.desktop
#   share/icons/hicolor/128x128/apps/fightdeck.png
#   share/metainfo/org.example.fightdeck.metainfo.xml
#   share/fightdeck/assets/fonts/*.ttf: links to the system's DejaVu fonts
#   share/man/man6/fightdeck.6.gz
#   share/doc/fightdeck/copyright, changelog.gz
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A build keeps the installed share/fightdeck layout too, as links into the source tree, so the
# game run from the build finds its data the way an installed one does.
set(fd_build_share ${PROJECT_BINARY_DIR}/share/fightdeck)
file(MAKE_DIRECTORY ${fd_build_share})
foreach(dir data assets)
  if(NOT EXISTS ${fd_build_share}/${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${fd_build_share}/${dir} SYMBOLIC)
  endif()
endforeach()

# Every program and loadable module the game is made of: whatever app/ (and any folder below
# it) builds besides static libraries. Modules go to FD_MODULE_INSTALL_DIR (lib/games/fightdeck).
function(fd_collect_app_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  set(found)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$")
      list(APPEND found ${t})
    endif()
  endforeach()
  foreach(d ${subdirs})
    fd_collect_app_targets(${d} sub)
    list(APPEND found ${sub})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
fd_collect_app_targets(${PROJECT_SOURCE_DIR}/app fd_installed_targets)
install(TARGETS ${fd_installed_targets}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${FD_MODULE_INSTALL_DIR})

install(DIRECTORY data assets DESTINATION ${CMAKE_INSTALL_DATADIR}/fightdeck
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN fonts EXCLUDE)
# The fonts are the system's (Debian's fonts-dejavu-core, which the package depends on): an
# install links to them instead of shipping copies. The source tree keeps copies for builds
# that have no system fonts (the browser build packs them).
set(FD_SYSTEM_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH
  "The folder of the system's DejaVu fonts, which installs link to")
set(fd_fonts_dir ${CMAKE_INSTALL_DATADIR}/fightdeck/assets/fonts)
# Within the prefix (the package's /usr) the links are relative, as Debian's policy asks.
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  install(CODE "
    set(dir \"\${CMAKE_INSTALL_PREFIX}/${fd_fonts_dir}\")
    set(target \"${FD_SYSTEM_FONT_DIR}/${font}\")
    string(FIND \"\${target}\" \"\${CMAKE_INSTALL_PREFIX}/\" at)
    if(at EQUAL 0)
      file(RELATIVE_PATH target \"\${dir}\" \"\${target}\")
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${dir}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${dir}/${font} -> \${target}\")
    file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${dir}/${font}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\$ENV{DESTDIR}\${dir}/${font}\")")
endforeach()
install(FILES packaging/fightdeck.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/fightdeck.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
# The AppStream entry, its release the project's version on the changelog's date.
file(STRINGS packaging/changelog.in fd_changelog_dates REGEX "^ -- .*  ")
list(GET fd_changelog_dates 0 fd_changelog_date)
string(REGEX REPLACE "^ -- .*  " "" fd_changelog_date "${fd_changelog_date}")
execute_process(COMMAND date -u -d "${fd_changelog_date}" +%s
  OUTPUT_VARIABLE fd_source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d "${fd_changelog_date}" +%F
  OUTPUT_VARIABLE FD_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(packaging/org.example.fightdeck.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/packaging/org.example.fightdeck.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/org.example.fightdeck.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the Debian changelog go in compressed, without timestamps.
find_program(FD_GZIP gzip REQUIRED)
set(fd_packaging ${PROJECT_BINARY_DIR}/packaging)
configure_file(packaging/changelog.in ${fd_packaging}/changelog @ONLY)
configure_file(packaging/fightdeck.6 ${fd_packaging}/fightdeck.6 @ONLY)
add_custom_command(OUTPUT ${fd_packaging}/fightdeck.6.gz ${fd_packaging}/changelog.gz
  COMMAND ${FD_GZIP} -9nkf ${fd_packaging}/fightdeck.6 ${fd_packaging}/changelog
  DEPENDS ${fd_packaging}/fightdeck.6 ${fd_packaging}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(fd_packaging_files ALL
  DEPENDS ${fd_packaging}/fightdeck.6.gz ${fd_packaging}/changelog.gz)
# Everything an install needs built (and nothing else, such as the tests).
add_custom_target(fd_installables)
add_dependencies(fd_installables ${fd_installed_targets} fd_packaging_files)
install(FILES ${fd_packaging}/fightdeck.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${fd_packaging}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fightdeck)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "fightdeck developers")
set(CPACK_PACKAGE_CONTACT "fightdeck developers <fightdeck@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player fighting game with a roster of fighter cards")
set(CPACK_PACKAGE_DESCRIPTION
  "fightdeck is a single-player fighting game made for touch screens; on the
desktop the mouse stands in for a finger. You own a roster of ten fighters,
each shown as a card with a level, experience, a fuse level, an overall rating
and four stats. Win story fights to earn gold and experience, buy stat upgrades
with gold, fuse fighters with energy, and collect a daily energy reward.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what dpkg-shlibdeps finds: the fonts the installed game links to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Two builds of one commit make byte-identical packages: every timestamp in the archive is the
# changelog's date unless SOURCE_DATE_EPOCH says otherwise (cpack reads it from its environment).
set(fd_cpack_options ${PROJECT_BINARY_DIR}/packaging/CPackOptions.cmake)
file(WRITE ${fd_cpack_options}
  "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} ${fd_source_date_epoch})\nendif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${fd_cpack_options})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# A Debian game keeps its executable in /usr/games (still ../share/fightdeck from there).
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian-games-dir.cmake)
include(CPack)
