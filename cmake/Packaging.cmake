# What `cmake --install` puts where, and the Debian package CPack makes of it
# (scripts/package.sh: build/verbarium_<version>_<arch>.deb).
include(GNUInstallDirs)

set(VERBARIUM_MAINTAINER "The Verbarium developers <verbarium@users.noreply.github.com>"
    CACHE STRING "The package's maintainer, as Debian writes it: Name <address>")

# Manual pages and the change log go in compressed, as Debian's policy wants them (gzip -n: the
# same bytes at every build).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed "${PROJECT_BINARY_DIR}/compressed")
set(compressed_outputs)
foreach(source man/verbarium.1 man/verbarium-cli.1 changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${compressed}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
        COMMAND ${GZIP_PROGRAM} -9n -c ${PROJECT_SOURCE_DIR}/data/${source} > ${compressed}/${name}.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/data/${source} VERBATIM)
    list(APPEND compressed_outputs ${compressed}/${name}.gz)
endforeach()
add_custom_target(verbarium_compressed_docs ALL DEPENDS ${compressed_outputs})

install(FILES ${compressed}/verbarium-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/verbarium-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME verbarium-cli)
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/_verbarium-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${compressed}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/verbarium)
if(VERBARIUM_BUILD_GUI)
    install(FILES ${compressed}/verbarium.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_SOURCE_DIR}/data/verbarium.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/data/io.github.verbarium.Verbarium.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${PROJECT_SOURCE_DIR}/data/verbarium.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 22 24 32 48 64 128 256 512)
        install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${size}x${size}/verbarium.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verbarium)
set(CPACK_PACKAGE_VENDOR "The Verbarium developers")
set(CPACK_PACKAGE_CONTACT "${VERBARIUM_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "lookup tool for the user-interface translations of applications")
set(CPACK_PACKAGE_DESCRIPTION
    "Verbarium shows how installed applications word their user-interface
strings in other languages. Type a term and it lists every string of the
imported applications that contains it; select one to see how every
application words it in every target language.
.
It reads gettext catalogues, Qt translations and desktop entries,
application bundles (strings files, plural dictionaries, compiled
interfaces, localization tables) and String Catalogs, and exports to TMX,
CSV and JSON for CAT tools. The package holds the window, verbarium, and
the command-line front end, verbarium-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (OK, Cancel, the file dialogs) in the window's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/verbarium/verbarium")
set(CPACK_OUTPUT_FILE_PREFIX "${PROJECT_BINARY_DIR}")
# Only what is installed above and the two programs; tests and benchmarks install nothing.
include(CPack)
