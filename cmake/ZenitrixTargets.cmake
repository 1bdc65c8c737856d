# The build settings every Zenitrix target shares, and the helpers that make its targets.
#
# zx_build_flags carries the floating-point flags, the warnings, -Werror (ZX_WERROR) and
# the sanitizers (ZX_SANITIZE). Every target made here links it, and zenitrix_core passes
# it on to whatever links the core; nothing else (Qt, GoogleTest) gets the flags.
#
# A library of folder F exports only F's headers, included as "F/name.h": its include
# root is a directory of the build tree whose one entry is a link named F to the folder.

add_library(zx_build_flags INTERFACE)
# Every formula is evaluated in 80-bit extended precision and rounded to double only
# where a value is stored: no contraction into fused multiply-adds, no fast-math
# reassociation.
target_compile_options(zx_build_flags INTERFACE -ffp-contract=off -fno-fast-math
                                                -Wall -Wextra -Wconversion -Wdouble-promotion)
# The code is position-independent (for the window's module, see CMakeLists.txt); the
# program's functions are still called directly and inlined, as nothing replaces them
# from outside.
target_compile_options(zx_build_flags INTERFACE -fno-semantic-interposition)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang's -Wdouble-promotion also flags every double widened to long double, which is
  # how each formula here takes its operands (exactly, by design); GCC's flags only
  # float to double, the silent loss it is meant to catch.
  target_compile_options(zx_build_flags INTERFACE -Wno-double-promotion)
endif()
if(ZX_WERROR)
  target_compile_options(zx_build_flags INTERFACE -Werror)
endif()
if(ZX_SANITIZE)
  target_compile_options(zx_build_flags INTERFACE -fsanitize=address,undefined
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zx_build_flags INTERFACE -fsanitize=address,undefined)
endif()

# Gives target an include root that holds only the current folder, as "<folder>/...".
# Scope is PUBLIC for a library, PRIVATE for a program or a test of its own folder.
function(zx_export_folder target scope)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(root "${CMAKE_CURRENT_BINARY_DIR}/include_root")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# zx_add_library(name [SOURCES file...] [PUBLIC lib...] [PRIVATE lib...])
# A static library of the current folder; without SOURCES, every .cpp file in it.
function(zx_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_library(${name} STATIC ${arg_SOURCES})
  zx_export_folder(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC zx_build_flags ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# zx_add_executable(name source... [LIBS lib...])
function(zx_add_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE zx_build_flags ${arg_LIBS})
endfunction()
