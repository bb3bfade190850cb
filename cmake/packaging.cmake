# The release packages, made by CPack from the install rules: the Debian packages of the Linux
# build (cpack --preset linux) and a zip of the Windows build (cpack --preset windows).
set(CPACK_PACKAGE_NAME tavrik)
set(CPACK_PACKAGE_VENDOR "${TAVRIK_MAKERS}")
set(CPACK_PACKAGE_CONTACT "${TAVRIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tiny pixel-art wristwatch that stays above other windows")
# Lines under 80 characters, as Debian's package description wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Tavrik shows a 25 x 33-pixel wristwatch in a frameless, always-on-top window"
       "cut to the watch's outline. Its three hands move twice a second and hovering"
       "shows the date and time. It can be dragged anywhere and remembers the place;"
       "its right-click menu offers four colour themes and a mode that keeps it on"
       "the title bar of the active window.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # One folder's worth of files, unpacked where the user likes: the program keeps its
  # settings beside itself there.
  set(TAVRIK_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
                 ${TAVRIK_PACKAGING_OUT}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${TAVRIK_PACKAGING_OUT}/LICENSE.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS tavrik RUNTIME DESTINATION .)
  install(FILES ${TAVRIK_PACKAGING_OUT}/README.txt ${TAVRIK_PACKAGING_OUT}/LICENSE.txt
          DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "Tavrik-${PROJECT_VERSION}-windows-x64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # <package>_<version>_<architecture>.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAVRIK_HOMEPAGE}")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # Two packages from the install's two components (see linux_desktop.cmake): tavrik, which
  # runs on X11 and under Xwayland and needs no GTK, and tavrik-wayland beside it, the native
  # Wayland back-end that tavrik becomes where it is installed; dpkg-shlibdeps gives each
  # package the libraries of its own programs.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL tavrik)
  set(CPACK_DEBIAN_TAVRIK_PACKAGE_NAME tavrik)
  set(CPACK_DEBIAN_TAVRIK_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
  if(TARGET tavrik-wayland)
    list(APPEND CPACK_COMPONENTS_ALL wayland)
    set(CPACK_DEBIAN_WAYLAND_PACKAGE_NAME tavrik-wayland)
    # Depends: tavrik (= the same version), put first.
    set(CPACK_COMPONENT_WAYLAND_DEPENDS tavrik)
    set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
    string(JOIN "\n" CPACK_DEBIAN_WAYLAND_DESCRIPTION
           "The native Wayland back-end of Tavrik, for desktops whose compositor offers"
           "layer-shell (KDE Plasma, sway and the other wlroots desktops): there the watch"
           "is cut to its outline, lets clicks outside it through and stays where it was"
           "put. tavrik starts it by itself where it is installed; without it tavrik runs"
           "under Xwayland. It uses GTK 3 and gtk-layer-shell.")
  endif()
endif()
include(CPack)
