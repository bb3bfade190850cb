# What `cmake --install` puts in place on Linux, under the prefix: the program; its desktop
# entry, icons and AppStream metadata for the desktop's application menu and software
# centres; its manual page; the licence; and the marker that tells the program it was
# installed. Paths are fixed (bin, share) because the program finds the marker from its own
# folder (see platform/posix/settings_folder.h).
#
# Two components, which the Debian build makes two packages of: tavrik, the X11 program and
# everything around it, and wayland (tavrik-wayland), the Wayland back-end, so that only who
# wants it pulls in GTK. `cmake --install` without --component installs both.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME tavrik)

# The icon theme's PNGs, made at build time from the icon's pixel grid, and its SVG.
set(TAVRIK_ICON_SIZES 16 24 32 48 64 128 256)
find_package(PNG REQUIRED)
add_executable(write_desktop_icons ${PROJECT_SOURCE_DIR}/tools/write_desktop_icons.cpp
                                   ${PROJECT_SOURCE_DIR}/assets/program_icon.cpp)
target_include_directories(write_desktop_icons PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(write_desktop_icons PRIVATE PNG::PNG)
set(TAVRIK_ICON_THEME_FOLDER ${PROJECT_BINARY_DIR}/icons/hicolor)
set(tavrik_icon_files ${TAVRIK_ICON_THEME_FOLDER}/scalable/apps/tavrik.svg)
foreach(size IN LISTS TAVRIK_ICON_SIZES)
  list(APPEND tavrik_icon_files ${TAVRIK_ICON_THEME_FOLDER}/${size}x${size}/apps/tavrik.png)
endforeach()
add_custom_command(
  OUTPUT ${tavrik_icon_files}
  COMMAND write_desktop_icons ${TAVRIK_ICON_THEME_FOLDER} ${TAVRIK_ICON_SIZES}
  DEPENDS write_desktop_icons
  COMMENT "Writing the icon theme's tavrik.png and tavrik.svg")

# Text files with the version and names filled in; the manual page and the changelog are
# compressed as Debian keeps them (-n: no name or time stamp, so the bytes stay the same).
set(TAVRIK_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/tavrik.metainfo.xml.in
               ${TAVRIK_PACKAGING_OUT}/tavrik.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/tavrik.1.in
               ${TAVRIK_PACKAGING_OUT}/tavrik.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/changelog.in
               ${TAVRIK_PACKAGING_OUT}/changelog @ONLY)
# The licence in the machine-readable copyright format: its text indented, blank lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE tavrik_licence)
string(FIND "${tavrik_licence}" "Permission" tavrik_terms_start)
string(SUBSTRING "${tavrik_licence}" ${tavrik_terms_start} -1 tavrik_terms)
string(STRIP "${tavrik_terms}" tavrik_terms)
string(REPLACE "\n\n" "\n.\n" tavrik_terms "${tavrik_terms}")
string(REPLACE "\n" "\n " TAVRIK_LICENSE_PARAGRAPHS " ${tavrik_terms}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/copyright.in
               ${TAVRIK_PACKAGING_OUT}/copyright @ONLY)
add_custom_command(
  OUTPUT ${TAVRIK_PACKAGING_OUT}/tavrik.1.gz ${TAVRIK_PACKAGING_OUT}/changelog.gz
  COMMAND gzip -9nkf ${TAVRIK_PACKAGING_OUT}/tavrik.1 ${TAVRIK_PACKAGING_OUT}/changelog
  DEPENDS ${TAVRIK_PACKAGING_OUT}/tavrik.1 ${TAVRIK_PACKAGING_OUT}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(tavrik_desktop_files ALL
                  DEPENDS ${tavrik_icon_files} ${TAVRIK_PACKAGING_OUT}/tavrik.1.gz
                          ${TAVRIK_PACKAGING_OUT}/changelog.gz)

install(TARGETS tavrik RUNTIME DESTINATION bin)
# The Wayland back-end, which tavrik becomes on a compositor with layer-shell: in libexec, so
# the settings marker lies at the same ../share/tavrik/installed from both programs.
if(TARGET tavrik-wayland)
  install(TARGETS tavrik-wayland RUNTIME DESTINATION libexec COMPONENT wayland)
  # Its hidden desktop entry, through which KWin lets it see the windows it follows. KWin
  # matches the entry by its Exec, the program's absolute path, which only the install knows
  # (`cmake --install --prefix`, also a relative one, and the package's /usr). One file per
  # prefix, as the package and an install elsewhere may be made from this build at once.
  install(CODE "
    get_filename_component(TAVRIK_WAYLAND_PROGRAM
                           \"\${CMAKE_INSTALL_PREFIX}/libexec/tavrik-wayland\" ABSOLUTE)
    string(SHA1 tavrik_prefix_key \"\${TAVRIK_WAYLAND_PROGRAM}\")
    set(tavrik_entry ${TAVRIK_PACKAGING_OUT}/wayland-entry-\${tavrik_prefix_key}/tavrik-wayland.desktop)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/tavrik-wayland.desktop.in
                   \${tavrik_entry} @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE
         FILES \${tavrik_entry})"
    COMPONENT wayland)
  # A package of its own has its own licence and changelog.
  install(FILES ${TAVRIK_PACKAGING_OUT}/copyright ${TAVRIK_PACKAGING_OUT}/changelog.gz
          DESTINATION share/doc/tavrik-wayland COMPONENT wayland)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/tavrik-wayland.lintian-overrides
          DESTINATION share/lintian/overrides RENAME tavrik-wayland COMPONENT wayland)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/installed DESTINATION share/tavrik)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/tavrik.desktop DESTINATION share/applications)
install(DIRECTORY ${TAVRIK_ICON_THEME_FOLDER} DESTINATION share/icons)
install(FILES ${TAVRIK_PACKAGING_OUT}/tavrik.metainfo.xml DESTINATION share/metainfo)
install(FILES ${TAVRIK_PACKAGING_OUT}/tavrik.1.gz DESTINATION share/man/man1)
install(FILES ${TAVRIK_PACKAGING_OUT}/copyright ${TAVRIK_PACKAGING_OUT}/changelog.gz
        DESTINATION share/doc/tavrik)
