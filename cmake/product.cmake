# The product as its files and packages name it. The version is the project's own, set once
# by project() in the top CMakeLists.txt: the About box, the Windows version resource and
# manifest, and both packages take it from there.
set(TAVRIK_MAKERS "The Tavrik makers")
set(TAVRIK_NOTICE "(C) 2026 ${TAVRIK_MAKERS}")  # the About box's notice line
# Windows numbers versions in four parts.
set(TAVRIK_WINDOWS_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(TAVRIK_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product_info.h.in
               ${TAVRIK_GENERATED_INCLUDE_DIR}/product_info.h @ONLY)
