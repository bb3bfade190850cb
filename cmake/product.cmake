# The product as its files and packages name it. The version is the project's own, set once
# by project() in the top CMakeLists.txt: the About box, the Windows version resource and
# manifest, and both packages take it from there.
set(TAVRIK_MAKERS "The Tavrik makers")
set(TAVRIK_NOTICE "(C) 2026 ${TAVRIK_MAKERS}")  # the About box's notice line
set(TAVRIK_MAINTAINER "${TAVRIK_MAKERS} <tavrik@example.org>" CACHE STRING
    "Name and address of the packages' maintainer")
set(TAVRIK_HOMEPAGE "https://example.org/tavrik" CACHE STRING
    "The program's public home page, named by the packages and the AppStream metadata")
set(TAVRIK_SCREENSHOT_URL "${TAVRIK_HOMEPAGE}/docs/watch.png" CACHE STRING
    "Address of the AppStream metadata's screenshot (docs/watch.png where it is published)")
# AppStream names a program by a reversed domain; this one follows the placeholder home page
# until the program has a public home of its own.
set(TAVRIK_APPSTREAM_ID "org.example.Tavrik" CACHE STRING "The AppStream component id")
set(TAVRIK_RELEASE_DATE 2026-12-20)
# Windows numbers versions in four parts.
set(TAVRIK_WINDOWS_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(TAVRIK_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product_info.h.in
               ${TAVRIK_GENERATED_INCLUDE_DIR}/product_info.h @ONLY)
