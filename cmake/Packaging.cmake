# What `cmake --install` puts in place besides the program (app/ installs
# tolvern itself), and the Debian package built from it by `cpack -G DEB`.
# Included at the end of the top-level CMakeLists.txt, once every target exists.

install(TARGETS tolvern-setup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, compressed as Debian installs them; -n keeps the name and
# time out of the archive so that the same page gives the same bytes.
set(tolvern_man_pages tolvern.1 tolvern-setup.1)
if(TARGET tolvern-cups)
  list(APPEND tolvern_man_pages tolvern-cups.8)
endif()
if(TARGET tolvern-printer-app)
  list(APPEND tolvern_man_pages tolvern-printer-app.8)
endif()
find_program(GZIP_PROGRAM gzip)
set(tolvern_installed_pages "")
foreach(page ${tolvern_man_pages})
  set(source ${PROJECT_SOURCE_DIR}/docs/${page})
  if(GZIP_PROGRAM)
    set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${compressed}
      DEPENDS ${source}
      COMMENT "Compressing the manual page ${page}"
      VERBATIM)
    list(APPEND tolvern_installed_pages ${compressed})
  else()
    list(APPEND tolvern_installed_pages ${source})
  endif()
endforeach()
add_custom_target(tolvern_man_pages ALL DEPENDS ${tolvern_installed_pages})
foreach(page ${tolvern_installed_pages})
  # The section is the name's last digit before any ".gz": tolvern.1, tolvern-printer-app.8.
  string(REGEX MATCH "\\.([1-9])(\\.gz)?$" section_suffix ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${CMAKE_MATCH_1})
endforeach()

# The Printer Application as a system service: its unit, and the package's
# scripts that enable, start and stop it as Debian's helpers do.
set(TOLVERN_SYSTEMD_UNIT_DIR /lib/systemd/system
    CACHE STRING "Where the systemd unit of tolvern-printer-app is installed")
if(TARGET tolvern-printer-app)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/systemd/tolvern-printer-app.service
          DESTINATION ${TOLVERN_SYSTEMD_UNIT_DIR})
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
      ${PROJECT_SOURCE_DIR}/packaging/debian/postinst ${PROJECT_SOURCE_DIR}/packaging/debian/prerm
      ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
endif()

# Debian's own package documents: the machine-readable copyright file and the
# changelog, compressed as for the man pages.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(GZIP_PROGRAM)
  set(tolvern_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_command(
    OUTPUT ${tolvern_changelog}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${tolvern_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
  add_custom_target(tolvern_changelog ALL DEPENDS ${tolvern_changelog})
  install(FILES ${tolvern_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The PPD of a Tolvern text queue, compiled from its driver description by
# CUPS's ppdc, where lpadmin -m and lpinfo -m find it.
find_program(PPDC_PROGRAM ppdc)
set(TOLVERN_PPD_DIR ${CMAKE_INSTALL_DATADIR}/ppd/tolvern
    CACHE STRING "Where the PPD is installed (a folder CUPS's driver list reads)")
if(PPDC_PROGRAM)
  set(tolvern_ppd ${PROJECT_BINARY_DIR}/ppd/tolvern.ppd)
  add_custom_command(
    OUTPUT ${tolvern_ppd}
    COMMAND ${PPDC_PROGRAM} -d ${PROJECT_BINARY_DIR}/ppd ${PROJECT_SOURCE_DIR}/packaging/cups/tolvern.drv
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/cups/tolvern.drv
    COMMENT "Compiling the PPD of a Tolvern text queue"
    VERBATIM)
  add_custom_target(tolvern_ppd ALL DEPENDS ${tolvern_ppd})
  install(FILES ${tolvern_ppd} DESTINATION ${TOLVERN_PPD_DIR})
else()
  message(STATUS "ppdc (cups-ppdc) not found: no PPD is built")
endif()

file(GLOB tolvern_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.txt)
install(FILES ${tolvern_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package.
set(TOLVERN_PACKAGE_MAINTAINER "The Tolvern developers <tolvern@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvern)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tolvern")
set(CPACK_PACKAGE_CONTACT ${TOLVERN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print plain text files on PCL laser printers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tolvern prints plain text files on printers that understand PCL, the printer\n"
    "command language of the HP LaserJet family. A settings menu in the terminal\n"
    "collects paper source, lines per inch, page size, orientation and copies;\n"
    "backslash codes in the text select bold, underline, italics, fonts, margins\n"
    "and symbol sets, and font blocks in the text download soft fonts. It prints on\n"
    "parallel, USB and serial printers, raw TCP (port 9100), CUPS queues and IPP\n"
    "printers, or into a file. tolvern-setup sets the default port and the\n"
    "soft-font directory built into the program. tolvern-printer-app is an IPP\n"
    "Everywhere printer (a Printer Application, run as a service) that prints\n"
    "the text jobs of any IPP client this way.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TOLVERN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps (dpkg-dev) reads the libraries the binaries link; without
# it the ones the program is built against are named by hand.
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "dpkg-shlibdeps not found: the package dependencies are named by hand")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libncursesw6, libtinfo6, libinih1")
  if(TOLVERN_HAVE_CUPS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libcups2")
  endif()
endif()
# tolvern loads libcups only when a print-queue port is used, but the CUPS
# filter links it, so dpkg-shlibdeps names it among the dependencies.

include(CPack)
