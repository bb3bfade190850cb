# The Windows release build is made for size: unused functions and data are dropped at link
# time and the executable carries no symbols. The program runs on one thread, so its
# function-local statics need no locks (which would bring in the POSIX threads library). The
# runtime is linked statically (see platform/win32): tavrik.exe needs no DLL beyond the
# system's own.
if(WIN32 AND NOT MSVC)
  set(tavrik_release_config "$<CONFIG:MinSizeRel,Release>")
  add_compile_options(
    "$<${tavrik_release_config}:-ffunction-sections;-fdata-sections;-fno-threadsafe-statics;-fno-exceptions>")
  add_link_options("$<${tavrik_release_config}:-Wl,--gc-sections;-s>")
  unset(tavrik_release_config)
endif()
