# SPDX-License-Identifier: MIT
# Installing and packaging: `cmake --install` puts the three programs, the
# desktop entry, the AppStream metainfo, the icons, the manual pages and the
# licence under the prefix; `cpack` (or the `package` target) makes a .deb of
# the same files. Only cpack needs Debian's packaging tools (dpkg-shlibdeps).
include(GNUInstallDirs)

set(DARVO_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/src/resources/desktop)
set(DARVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/darvo)

install(TARGETS darvo darvo-pack darvo-reg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DARVO_DESKTOP_DIR}/darvo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DARVO_DESKTOP_DIR}/example.orvanta.darvo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: one drawing (darvo.svg), rendered at each size the hicolor theme
# lists by rsvg-convert (librsvg2-bin), and installed as drawn for scalable use.
set(DARVO_ICON_SIZES 16 32 48 64 128 256)
find_program(DARVO_RSVG_CONVERT rsvg-convert)
if(DARVO_RSVG_CONVERT)
  set(icon_files)
  foreach(size ${DARVO_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/darvo.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${DARVO_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${DARVO_DESKTOP_DIR}/darvo.svg
      DEPENDS ${DARVO_DESKTOP_DIR}/darvo.svg
      COMMENT "Rendering the ${size} x ${size} icon"
      VERBATIM)
    list(APPEND icon_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(darvo_icons ALL DEPENDS ${icon_files})
else()
  message(WARNING "rsvg-convert (Debian: librsvg2-bin) not found: only the scalable icon is installed")
endif()
install(FILES ${DARVO_DESKTOP_DIR}/darvo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages, compressed as installed manual pages are (-n: no time stamp,
# so the same source gives the same file).
set(man_files)
foreach(page darvo darvo-pack darvo-reg)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/doc/${page}.1 > ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/${page}.1
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND man_files ${gz})
endforeach()
add_custom_target(darvo_man_pages ALL DEPENDS ${man_files})
install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence in the machine-readable copyright format, made from LICENSE,
# and the release notes, where a distribution looks for them.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence_text)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" licence_text "${licence_text}")
string(REGEX REPLACE "\n$" "" licence_text "${licence_text}")
string(REGEX REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REGEX REPLACE "\n" "\n " licence_text "${licence_text}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/doc/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Darvo
Upstream-Contact: The Darvo developers <darvo@orvanta.example>
Source: https://www.orvanta.example/

Files: *
Copyright: 2026 the Darvo developers
License: MIT
 ${licence_text}
")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/changelog
  VERBATIM)
add_custom_target(darvo_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${DARVO_DOC_DIR})

# The Debian package: darvo_VERSION_ARCH.deb in build/<preset>/package. Its
# Depends are the shared libraries' packages (dpkg-shlibdeps) and the Hebrew
# fonts the reader draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME darvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Darvo developers")
set(CPACK_PACKAGE_CONTACT "The Darvo developers <darvo@orvanta.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for a classical Hebrew text and its commentary")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Darvo shows one volume of a classical Hebrew text in a window of its own:
the current article in the top pane, its commentary in the pane below.
It steps from article to article, jumps through an expandable index with
bookmarks, searches the volume with wildcards typed on an on-screen Hebrew
keyboard, copies text as plain text or right-to-left RTF, and lets the
reader choose the font, its size and the letter base.
.
The whole volume is compiled into the program. The package also holds
darvo-reg, which shows and sets the reader's settings, and darvo-pack,
which compiles a volume's source text into the reader's content bundle.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orvanta.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "culmus")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
