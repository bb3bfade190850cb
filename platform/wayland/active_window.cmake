# Follow mode's view of the active window on Wayland compositors: KWin's window list
# (org_kde_plasma_window_management) and sway's IPC socket, for the back-end to link.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TAVRIK_FOLLOW_DEPS REQUIRED IMPORTED_TARGET wayland-client glib-2.0)
pkg_get_variable(TAVRIK_WAYLAND_SCANNER wayland-scanner wayland_scanner)
find_package(PlasmaWaylandProtocols REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)  # 3.10 on: deep documents are freed without recursion

# sway's wire format alone, for the unit tests to feed recorded and hostile bytes.
add_library(tavrik_sway_ipc STATIC ${CMAKE_CURRENT_LIST_DIR}/sway_ipc.cpp)
target_include_directories(tavrik_sway_ipc PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tavrik_sway_ipc PRIVATE nlohmann_json::nlohmann_json)
target_compile_options(tavrik_sway_ipc PRIVATE -Wall -Wextra)

set(TAVRIK_PLASMA_WINDOWS_XML ${PLASMA_WAYLAND_PROTOCOLS_DIR}/plasma-window-management.xml)
set(TAVRIK_FOLLOW_PROTOCOL_DIR ${PROJECT_BINARY_DIR}/platform/wayland/protocols)
add_custom_command(
  OUTPUT ${TAVRIK_FOLLOW_PROTOCOL_DIR}/plasma-window-management-client-protocol.h
         ${TAVRIK_FOLLOW_PROTOCOL_DIR}/plasma-window-management-protocol.c
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVRIK_FOLLOW_PROTOCOL_DIR}
  COMMAND ${TAVRIK_WAYLAND_SCANNER} -s client-header ${TAVRIK_PLASMA_WINDOWS_XML}
          ${TAVRIK_FOLLOW_PROTOCOL_DIR}/plasma-window-management-client-protocol.h
  COMMAND ${TAVRIK_WAYLAND_SCANNER} -s private-code ${TAVRIK_PLASMA_WINDOWS_XML}
          ${TAVRIK_FOLLOW_PROTOCOL_DIR}/plasma-window-management-protocol.c
  DEPENDS ${TAVRIK_PLASMA_WINDOWS_XML}
  COMMENT "Generating the plasma window management protocol's client code")

enable_language(C)
add_library(tavrik_wayland_follow STATIC
            ${CMAKE_CURRENT_LIST_DIR}/wayland_active_window.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kde_active_window.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sway_active_window.cpp
            ${CMAKE_CURRENT_LIST_DIR}/active_window_events.cpp
            ${TAVRIK_FOLLOW_PROTOCOL_DIR}/plasma-window-management-protocol.c
            ${TAVRIK_FOLLOW_PROTOCOL_DIR}/plasma-window-management-client-protocol.h)
target_include_directories(tavrik_wayland_follow PUBLIC ${PROJECT_SOURCE_DIR}
                           PRIVATE ${TAVRIK_FOLLOW_PROTOCOL_DIR})
target_link_libraries(tavrik_wayland_follow PUBLIC tavrik_sway_ipc PkgConfig::TAVRIK_FOLLOW_DEPS)
target_compile_options(tavrik_wayland_follow PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>)
