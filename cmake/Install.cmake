# Installation (`cmake --install`) and the Debian package (`cpack -G DEB`, see
# scripts/package.sh): the programs in bin/, the assets in share/cutpath/, where the
# programs find them from their own location, and the desktop entry with its icon.

if(NOT TARGET cutpath)
  return()  # the web build makes a page, not programs to install
endif()
install(TARGETS cutpath RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET cutpath-window)
  # `cutpath play` and `cutpath screenshot` hand over to it, in the same folder.
  install(TARGETS cutpath-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CUTPATH_INSTALL_ASSET_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/cutpath.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/cutpath.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME cutpath)
set(CPACK_PACKAGE_VENDOR "Cutpath")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D cut-puzzle game: swipe to cut blocks and clear the hero's way")
set(CPACK_PACKAGE_DESCRIPTION [=[
A hero walks along a small diorama by himself; every straight line you
swipe across the screen splits the blocks it crosses into pieces that
fall, tip or are held under real rigid-body physics, opening or closing
his way. Each level has a budget of cuts.]=])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # cutpath_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The package's maintainer, "Name <address>": this option, else Debian's $DEBFULLNAME and
# $DEBEMAIL; cpack refuses to make the package without one.
set(CUTPATH_PACKAGE_MAINTAINER "" CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CUTPATH_PACKAGE_MAINTAINER}")
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER AND DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
# The libraries the program links (SDL2, Bullet, SQLite, libepoxy, the C++ runtime) come
# from dpkg-shlibdeps. OpenGL is opened at run time (libepoxy, SDL): the GL and EGL
# loaders and Mesa's drivers (EGL and the software rasteriser that `cutpath screenshot`
# draws with, without a display or GPU) are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libegl-mesa0, libgl1-mesa-dri")
include(CPack)
