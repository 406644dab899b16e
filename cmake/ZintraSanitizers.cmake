# Compiler flags of the sanitizer build (ZINTRA_SANITIZE) and of the fuzz build (ZINTRA_FUZZ).

if(ZINTRA_SANITIZE AND ZINTRA_FUZZ)
  message(FATAL_ERROR "ZINTRA_SANITIZE and ZINTRA_FUZZ want separate build trees")
endif()

if(ZINTRA_SANITIZE)
  # Every report stops the program, so a fault can never scroll past in a passing test's output.
  set(zintra_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${zintra_sanitize_flags})
  add_link_options(${zintra_sanitize_flags})
  add_compile_definitions(ZINTRA_CHECK_THREADS=1)

  # The options every test runs with. They reach the test programs through ctest (see
  # zintra_tests), so `ctest` typed by hand in this tree reports exactly what ./test reports.
  set(ZINTRA_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tools/sanitizers/lsan.supp)
  set(ZINTRA_SANITIZER_ENV
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
    LSAN_OPTIONS=suppressions=${ZINTRA_LSAN_SUPPRESSIONS}:print_suppressions=0
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)

  # Mesa unloads its GL driver when SDL closes the X display, before the leak check at exit.
  # What the driver's globals still pointed to then shows up as leaks from "<unknown module>",
  # which no suppression can name. Preloading the driver that Xvfb's software GL uses keeps it
  # mapped, so those blocks stay reachable and are not reported at all. The preload comes before
  # the sanitizer runtime in the library list, which the runtime must be told is fine.
  find_file(ZINTRA_GL_DRIVER swrast_dri.so
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri NO_DEFAULT_PATH)
  if(ZINTRA_GL_DRIVER)
    set(ZINTRA_SANITIZER_WINDOW_ENV
      ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:verify_asan_link_order=0
      LD_PRELOAD=${ZINTRA_GL_DRIVER})
  endif()
endif()

if(ZINTRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZINTRA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Every library carries coverage counters and sanitizer checks, so the fuzzers steer by what
  # happens inside the parsers, not only inside the harness; the harnesses add libFuzzer's main.
  set(zintra_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${zintra_fuzz_flags})
  add_link_options(-fsanitize=address,undefined)
endif()
