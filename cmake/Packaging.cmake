# scripts/package.sh: a Debian package of what cmake --install puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zantiro-scene-builder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zantiro Scene Builder developers")
set(CPACK_PACKAGE_CONTACT ${ZANTIRO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "author animatronic shows and deploy them to a show controller")
set(CPACK_PACKAGE_DESCRIPTION
    "The Zantiro Scene Builder draws servo moves and on/off states on a 50 ms grid,
syncs them to audio, chains timelines into a scene and previews the show with
its sound. It deploys the show over USB to the Halvorn show controller, which
then plays it on its own, and offers a virtual controller for working without
the hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZANTIRO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZANTIRO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What the linker cannot see: the QML modules the window imports and the sound's plug-ins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml-module-qtquick2, qml-module-qtquick-controls, qml-module-qtquick-dialogs, qml-module-qtquick-layouts, qml-module-qtquick-window2, qml-module-qtgraphicaleffects, qml-module-qtmultimedia, libqt5multimedia5-plugins, libqt5svg5, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
include(CPack)
