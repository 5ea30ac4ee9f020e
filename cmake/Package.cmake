# The installable application: install rules for the executable and its desktop
# integration (desktop entry, icon, MIME type, AppStream metainfo) and a Debian package
# made by CPack (`make package`). The package's version is the project's version.
include(GNUInstallDirs)

set(GLIMBY_HOMEPAGE "https://glimbystudio.org" CACHE STRING
    "Home page named by the package and the AppStream metainfo; docs/screenshots/workbench.png is published below it")
set(GLIMBY_MAINTAINER "The GlimbyStudio developers <packages@glimbystudio.org>" CACHE STRING
    "Maintainer field of the Debian package")
string(TIMESTAMP GLIMBY_RELEASE_DATE "%Y-%m-%d" UTC)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${packaging}/glimbystudio.desktop.in ${generated}/${GLIMBY_APP_ID}.desktop @ONLY)
configure_file(${packaging}/metainfo.xml.in ${generated}/${GLIMBY_APP_ID}.metainfo.xml @ONLY)

install(TARGETS glimbystudio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${generated}/${GLIMBY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${GLIMBY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/glimbystudio-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${GLIMBY_APP_ID}.xml)
install(FILES ${packaging}/glimbystudio.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${GLIMBY_APP_ID}.svg)
install(FILES ${packaging}/glimbystudio.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
        RENAME application-x-glimbystudio-project.svg)

# `make package` builds only the app before packing, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimbystudio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The GlimbyStudio developers")
set(CPACK_PACKAGE_CONTACT ${GLIMBY_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IDE for glimbyBASIC, a compiled BASIC for retro computers and consoles")
set(CPACK_PACKAGE_DESCRIPTION
    "GlimbyStudio is a workbench for glimbyBASIC: a code editor that knows the\n\
language, builds for 37 home computers, consoles and PCs with the compiler's\n\
problems beside the code, runs in the emulators found on the machine, and\n\
workshops for graphics and music. The compiler, the assemblers and the\n\
emulators are installed separately.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GLIMBY_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GLIMBY_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "nasm, mame, stella, fceux")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
