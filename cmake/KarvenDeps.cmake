# Finds the external libraries. A missing one stops configuration with the
# name of the Debian package that provides it (scripts/install-deps.sh installs them all).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(karven_require_pkg var module debian)
  pkg_check_modules(${var} IMPORTED_TARGET GLOBAL ${module})
  if(NOT ${var}_FOUND)
    message(FATAL_ERROR "Library '${module}' not found: install the Debian package ${debian} (scripts/install-deps.sh)")
  endif()
endfunction()

function(karven_require_lib target libname header debian)
  find_library(${target}_LIBRARY NAMES ${libname})
  find_path(${target}_INCLUDE_DIR NAMES ${header} PATH_SUFFIXES star cminpack-1 cminpack)
  if(NOT ${target}_LIBRARY OR NOT ${target}_INCLUDE_DIR)
    message(FATAL_ERROR "Library '${libname}' not found: install the Debian package ${debian} (scripts/install-deps.sh)")
  endif()
  add_library(karven::${target} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(karven::${target} PROPERTIES
    IMPORTED_LOCATION ${${target}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${${target}_INCLUDE_DIR})
endfunction()

karven_require_pkg(CFITSIO cfitsio libcfitsio-dev)
karven_require_pkg(ZLIB_PC zlib zlib1g-dev)
karven_require_pkg(PNG_PC libpng libpng-dev)
karven_require_pkg(GTK2 gtk+-2.0 libgtk2.0-dev)
karven_require_lib(erfa erfa erfa.h liberfa-dev)
karven_require_lib(pal "starlink_pal;pal" pal.h libstarlink-pal-dev)
set_property(TARGET karven::pal APPEND PROPERTY INTERFACE_LINK_LIBRARIES karven::erfa)
karven_require_lib(cminpack cminpack cminpack.h libcminpack-dev)
karven_require_lib(openblas openblas cblas.h libopenblas-dev)

# The fuzz build needs clang with its libFuzzer and sanitizer runtimes.
if(KARVEN_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
  check_cxx_source_compiles(
    "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t *, std::size_t) { return 0; }"
    KARVEN_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT KARVEN_HAVE_LIBFUZZER)
    message(FATAL_ERROR "libFuzzer not found: install the Debian packages clang and libclang-rt-dev (scripts/install-deps.sh)")
  endif()
endif()
