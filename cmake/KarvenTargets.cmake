# Helpers that give every library, program, test and benchmark the same settings.

function(karven_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KARVEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KARVEN_SANITIZE)
    # float-cast-overflow is not part of GCC's "undefined": a float too large
    # for its integer (a damaged file's value) is undefined all the same.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
  endif()
endfunction()

# karven_library(<name> [DEPENDS <targets...>])
# One static library per top folder: every .cpp below the folder, except
# main programs named in EXCLUDE (paths relative to the folder).
function(karven_library name)
  cmake_parse_arguments(KL "" "" "DEPENDS;EXCLUDE" ${ARGN})
  # A library folder that does not exist yet is simply not linked.
  set(deps)
  foreach(d ${KL_DEPENDS})
    if(TARGET ${d} OR d MATCHES "::")
      list(APPEND deps ${d})
    endif()
  endforeach()
  set(KL_DEPENDS ${deps})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex ${KL_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${ex}")
  endforeach()
  if(NOT srcs)
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${KL_DEPENDS} Threads::Threads)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${KL_DEPENDS} Threads::Threads)
  karven_compile_options(${name})
  if(KARVEN_SANITIZE)
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# karven_program(<name> SOURCES <files...> DEPENDS <targets...>)
function(karven_program name)
  cmake_parse_arguments(KP "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${KP_SOURCES})
  target_link_libraries(${name} PRIVATE ${KP_DEPENDS})
  karven_compile_options(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/libexec/karven)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/karven)
  # `make run` builds these (target `programs`), not the tests and benchmarks.
  set_property(GLOBAL APPEND PROPERTY KARVEN_PROGRAMS ${name})
endfunction()
