# Helpers that turn a source folder into a static library and a test folder into a test program.

# zintra_module(NAME DIRS dir... [DEPS target...])
# Builds every .cpp directly inside the given folders (relative to src/) into library NAME.
function(zintra_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${name} PRIVATE ZINTRA_ASSET_DIR="${ZINTRA_ASSET_DIR}")
  endif()
endfunction()

# zintra_tests(NAME DIRS dir... DEPS target... [OPENS_WINDOWS])
# One GoogleTest program per group of test folders (relative to tests/); skipped while empty.
# OPENS_WINDOWS marks a program whose tests open GL windows (see ZintraSanitizers.cmake).
function(zintra_tests name)
  cmake_parse_arguments(ARG "OPENS_WINDOWS" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZINTRA_ASSET_DIR="${ZINTRA_ASSET_DIR}"
    ZINTRA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  if(ZINTRA_SANITIZE)
    # ctest starts each test (and the listing that finds them) through `cmake -E env`: the one
    # way to hand a test several variables that gtest_discover_tests passes through intact.
    set(env ${ZINTRA_SANITIZER_ENV})
    if(ARG_OPENS_WINDOWS)
      list(APPEND env ${ZINTRA_SANITIZER_WINDOW_ENV})  # later settings win
    endif()
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}." PROPERTIES TIMEOUT 300)
endfunction()
