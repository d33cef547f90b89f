# Installing the desktop program and packing it as a Debian package.
#   cmake --install build --prefix PREFIX
#     PREFIX/bin/vondrel, PREFIX/bin/vondrel-cli
#     PREFIX/share/vondrel/        the tables the program reads (country tables ...)
#     PREFIX/share/applications/vondrel.desktop, PREFIX/share/icons/hicolor/.../vondrel.*
#   cd build && cpack -G DEB
# The programs look for their tables in ../share/vondrel/ beside themselves
# and write only under the XDG folders.
include(GNUInstallDirs)

install(TARGETS vondrel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET vondrel)
  install(TARGETS vondrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Tables. Every file under data/ goes to share/vondrel/ (sub-folders kept),
# except the folders named here; tables that the build makes beside the
# programs (scripts/build writes country.dat there) match these patterns.
set(VONDREL_DATA_NOT_INSTALLED desktop generated)
set(VONDREL_BUILT_TABLES "country*.dat")
set(vondrel_share ${CMAKE_INSTALL_DATADIR}/vondrel)
set(excluded)
foreach(folder ${VONDREL_DATA_NOT_INSTALLED})
  list(APPEND excluded PATTERN ${folder} EXCLUDE)
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${vondrel_share} ${excluded})
set(built)
foreach(pattern ${VONDREL_BUILT_TABLES})
  list(APPEND built PATTERN ${pattern})
endforeach()
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ DESTINATION ${vondrel_share} FILES_MATCHING ${built})

# The menu entry names the installed program by its full path (the prefix is
# known only at install time), and the icon in the hicolor theme.
set(desktop ${PROJECT_SOURCE_DIR}/data/desktop)
install(CODE "
  set(VONDREL_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${desktop}/vondrel.desktop.in\" \"${CMAKE_BINARY_DIR}/install/vondrel.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
       FILES \"${CMAKE_BINARY_DIR}/install/vondrel.desktop\")
")
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${desktop}/vondrel.svg DESTINATION ${icons}/scalable/apps)
foreach(size 48 256)
  install(FILES ${desktop}/vondrel-${size}.png DESTINATION ${icons}/${size}x${size}/apps RENAME vondrel.png)
endforeach()

# The Debian package: dependencies from the libraries the programs link
# (dpkg-shlibdeps), so a build against Debian's Qt 6, libcurl, libsecret and
# zlib names exactly their runtime packages.
set(CPACK_PACKAGE_NAME vondrel)
set(CPACK_PACKAGE_VENDOR "Vondrel")
set(CPACK_PACKAGE_VERSION "0.1.0")
set(CPACK_PACKAGE_CONTACT "Vondrel <vondrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Web log analyzer and money book for a small on-line seller")
set(CPACK_PACKAGE_DESCRIPTION
    "Fetches the access logs of your web sites, condenses them into monthly log
databases and shows visitors, referrers, search phrases, robots, browsers and
countries, with filters, notes and traffic reports, and keeps a money book.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")
set(CPACK_STRIP_FILES ON)
include(CPack)
