# Native build: the logic against the test double, benchmarks, and the CTest
# driver that also runs the Windows tiers under Wine.
enable_testing()

# Everything native is a test build: the writes that name their thread check
# it (src/platform/thread_owner.h). Movaly.exe never defines this.
target_compile_definitions(movaly_logic PUBLIC MOVALY_OWNER_CHECKS)

add_library(movaly_fake STATIC tests/fake/fake_platform.cpp tests/fake/fake_cursor.cpp tests/fake/fake_window.cpp
            tests/fake/fake_input.cpp tests/fake/fake_process.cpp
            tests/fake/fake_overlay.cpp tests/fake/fake_ime.cpp)
target_include_directories(movaly_fake PUBLIC tests/fake src)

# The fuzz preset builds only the libFuzzer target (clang, sanitizers on).
option(MOVALY_FUZZ "Build the libFuzzer target only" OFF)
if(MOVALY_FUZZ)
  add_executable(settings_fuzz tests/fuzz/settings_fuzz.cpp)
  target_include_directories(settings_fuzz PRIVATE tests/unit)
  target_link_libraries(settings_fuzz PRIVATE movaly_logic movaly_fake)
  target_link_options(settings_fuzz PRIVATE -fsanitize=fuzzer,address)
  # Coverage guides the fuzzer through the loader, not through the test
  # double's own lookups; the double keeps its address checks.
  target_compile_options(movaly_fake PRIVATE -fno-sanitize=fuzzer-no-link)
  return()
endif()

find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB MOVALY_UNIT_SOURCES CONFIGURE_DEPENDS tests/unit/*.cpp)
add_executable(movaly_unit ${MOVALY_UNIT_SOURCES})
target_include_directories(movaly_unit PRIVATE tests/unit)
target_link_libraries(movaly_unit PRIVATE movaly_logic movaly_fake GTest::gtest_main)
gtest_discover_tests(movaly_unit TEST_PREFIX "unit." DISCOVERY_TIMEOUT 60)

# The source folders never include each other in a circle.
add_test(NAME lint.include_cycles COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-include-cycles.sh)

# The architecture page's wheel-mode diagram is what the wheel machine does:
# the tool drives the real machine through the test double and draws it.
# `cmake --build --preset native --target architecture_diagram` writes it anew.
add_executable(movaly_wheel_diagram tools/wheel_diagram.cpp tools/doc_block.cpp)
target_include_directories(movaly_wheel_diagram PRIVATE tests/unit)
target_link_libraries(movaly_wheel_diagram PRIVATE movaly_logic movaly_fake GTest::gtest)
add_test(NAME docs.wheel_diagram
         COMMAND movaly_wheel_diagram --check ${CMAKE_SOURCE_DIR}/docs/architecture.md)
add_custom_target(architecture_diagram
                  COMMAND movaly_wheel_diagram --write ${CMAKE_SOURCE_DIR}/docs/architecture.md
                  DEPENDS movaly_wheel_diagram VERBATIM)

# The fuzz target's replay driver: runs the committed corpus and a seeded
# stream of mutated files through the loader on every test run.
add_executable(settings_fuzz_replay tests/fuzz/settings_fuzz.cpp tests/fuzz/replay_main.cpp)
target_include_directories(settings_fuzz_replay PRIVATE tests/unit)
target_link_libraries(settings_fuzz_replay PRIVATE movaly_logic movaly_fake)
add_test(NAME fuzz.settings_replay
         COMMAND settings_fuzz_replay ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus 20000)

# Every caption of the settings window and its editors, from the program's
# own tables, for the help file's test (tests/help/check_help.py).
add_executable(movaly_help_captions tests/help/help_captions.cpp)
target_link_libraries(movaly_help_captions PRIVATE movaly_logic movaly_fake)

find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB MOVALY_BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
  if(MOVALY_BENCH_SOURCES)
    add_executable(movaly_bench ${MOVALY_BENCH_SOURCES})
    target_link_libraries(movaly_bench PRIVATE movaly_logic movaly_fake benchmark::benchmark_main)
  endif()
endif()

# Windows tiers: the x64 build runs under wine64 on a virtual X display that
# one CTest fixture starts and stops.
set(MOVALY_WIN_BUILD_DIR "" CACHE PATH "Build folder of the Windows x64 preset")
if(MOVALY_WIN_BUILD_DIR)
  set(E2E "${CMAKE_SOURCE_DIR}/tests/e2e")
  add_test(NAME wine.session_start COMMAND bash ${E2E}/session.sh start)
  add_test(NAME wine.session_stop COMMAND bash ${E2E}/session.sh stop)
  set_tests_properties(wine.session_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine.session_stop PROPERTIES FIXTURES_CLEANUP wine)

  # The Windows layer, one CTest test per suite so that a failing case is
  # named in the summary (the exe cannot list its cases at build time here:
  # it is cross-compiled). Each test costs one Wine start, a few seconds.
  set(wine_tests wine.session_start wine.session_stop)
  file(GLOB MOVALY_WINTEST_FILES CONFIGURE_DEPENDS tests/win/*.cpp)
  set(win_suites "")
  foreach(src ${MOVALY_WINTEST_FILES})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    file(STRINGS ${src} heads REGEX "^TEST(_F)?\\([A-Za-z0-9_]+,")
    foreach(head ${heads})
      string(REGEX REPLACE "^TEST(_F)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${head}")
      list(APPEND win_suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES win_suites)
  list(SORT win_suites)
  foreach(suite ${win_suites})
    add_test(NAME win.${suite}
             COMMAND bash ${E2E}/wine-exec.sh ${MOVALY_WIN_BUILD_DIR}/movaly_wintest.exe --gtest_filter=${suite}.*)
    list(APPEND wine_tests win.${suite})
  endforeach()
  # Whatever the list above missed (a case written another way) still runs.
  string(REPLACE ";" ".*:" listed "${win_suites}")
  add_test(NAME win.unlisted
           COMMAND bash ${E2E}/wine-exec.sh ${MOVALY_WIN_BUILD_DIR}/movaly_wintest.exe --gtest_filter=-${listed}.*)
  list(APPEND wine_tests win.unlisted)

  file(GLOB MOVALY_E2E_SCENARIOS CONFIGURE_DEPENDS tests/e2e/scenario_*.sh)
  foreach(script ${MOVALY_E2E_SCENARIOS})
    get_filename_component(name ${script} NAME_WE)
    string(REPLACE "scenario_" "" name ${name})
    add_test(NAME e2e.${name} COMMAND bash ${script})
    list(APPEND wine_tests e2e.${name})
  endforeach()
  set_tests_properties(${wine_tests} PROPERTIES TIMEOUT 600 ENVIRONMENT
      "MOVALY_SOURCE_DIR=${CMAKE_SOURCE_DIR};MOVALY_WIN_BUILD_DIR=${MOVALY_WIN_BUILD_DIR};MOVALY_SESSION_DIR=${CMAKE_BINARY_DIR}/wine-session")
  list(REMOVE_ITEM wine_tests wine.session_start wine.session_stop)
  set_tests_properties(${wine_tests} PROPERTIES FIXTURES_REQUIRED wine)
endif()

# Both exes read as files: header versions, imports, manifest and resources.
set(MOVALY_WIN32_BUILD_DIR "" CACHE PATH "Build folder of the Windows x86 preset")
if(MOVALY_WIN_BUILD_DIR AND MOVALY_WIN32_BUILD_DIR)
  add_test(NAME exe.files
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/exe/check-exe.sh ${MOVALY_MIN_WINDOWS_MAJOR} ${MOVALY_MIN_WINDOWS_MINOR}
                   ${PROJECT_VERSION}.0 ${MOVALY_WIN_BUILD_DIR}/Movaly.exe ${MOVALY_WIN32_BUILD_DIR}/Movaly.exe)
endif()

# The release package and its help file. scripts/package.sh builds the
# 32-bit program and the zip once (a fixture); then the zip's layout and the
# exe inside it, the same bytes from a second run, the help's links and the
# program's captions in it, and the help rendered by a headless browser.
if(MOVALY_WIN32_BUILD_DIR)
  set(pkg_dir ${CMAKE_BINARY_DIR}/package)
  set(pkg_zip ${pkg_dir}/Movaly-${PROJECT_VERSION}.0.zip)
  add_test(NAME package.build COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/package.sh --out ${pkg_dir})
  add_test(NAME package.contents
           COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/package/check_package.py ${pkg_zip} ${PROJECT_VERSION}.0)
  add_test(NAME package.reproducible
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/reproducible.sh ${pkg_zip} ${MOVALY_WIN32_BUILD_DIR}/Movaly.exe)
  add_test(NAME help.content
           COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/help/check_help.py ${pkg_zip} $<TARGET_FILE:movaly_help_captions>)
  add_test(NAME help.render
           COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/help/render_help.py ${pkg_zip} ${CMAKE_BINARY_DIR}/shots/help)
  set_tests_properties(package.build PROPERTIES FIXTURES_SETUP package TIMEOUT 1200)
  set_tests_properties(package.contents package.reproducible help.content help.render
                       PROPERTIES FIXTURES_REQUIRED package TIMEOUT 300)
endif()

# The shipped 32-bit build, run where it can run: a 32-bit Debian guest with
# 32-bit Wine under full-system emulation. One boot (guest32.run, a fixture)
# runs the Windows-layer suites most exposed to 32-bit faults, and, with the
# release package's exe, the smoke scenario and the check that it answers
# none of the test build's messages; it is part of the test command. A second boot
# (guest32.rest.run, label guest32_rest) runs the other suites: it costs more
# time than the test command has left, so only the guest32 preset runs it.
if(MOVALY_WIN32_BUILD_DIR)
  set(guest32_out ${CMAKE_BINARY_DIR}/guest32)
  add_test(NAME guest32.run
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/guest32/run-tests.sh ${MOVALY_WIN32_BUILD_DIR} ${guest32_out}/core core ${pkg_zip})
  add_test(NAME guest32.smoke
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/guest32/result.sh ${guest32_out}/core smoke session_start)
  add_test(NAME guest32.no_test_seams
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/guest32/result.sh ${guest32_out}/core no_test_seams session_start)
  add_test(NAME guest32.win_core
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/guest32/result.sh ${guest32_out}/core win_core session_start)
  add_test(NAME guest32.rest.run
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/guest32/run-tests.sh ${MOVALY_WIN32_BUILD_DIR} ${guest32_out}/rest rest)
  add_test(NAME guest32.win_rest
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/guest32/result.sh ${guest32_out}/rest win_rest session_start)
  set_tests_properties(guest32.run PROPERTIES FIXTURES_SETUP guest32 FIXTURES_REQUIRED package TIMEOUT 3600)
  set_tests_properties(guest32.smoke guest32.win_core guest32.no_test_seams PROPERTIES FIXTURES_REQUIRED guest32 TIMEOUT 60)
  set_tests_properties(guest32.rest.run PROPERTIES FIXTURES_SETUP guest32_rest TIMEOUT 3600)
  set_tests_properties(guest32.win_rest PROPERTIES FIXTURES_REQUIRED guest32_rest TIMEOUT 60)
  set_tests_properties(guest32.run guest32.smoke guest32.win_core guest32.no_test_seams PROPERTIES LABELS guest32)
  set_tests_properties(guest32.rest.run guest32.win_rest PROPERTIES LABELS guest32_rest)
endif()

set(MOVALY_FUZZ_BUILD_DIR "" CACHE PATH "Build folder of the libFuzzer preset")
if(MOVALY_FUZZ_BUILD_DIR)
  # New finds go to a scratch folder; the committed corpus is only read.
  add_test(NAME fuzz.settings_libfuzzer
           COMMAND bash -c "mkdir -p fuzz-new && exec '${MOVALY_FUZZ_BUILD_DIR}/settings_fuzz' -max_total_time=20 -rss_limit_mb=2048 -dict='${CMAKE_SOURCE_DIR}/tests/fuzz/settings.dict' fuzz-new '${CMAKE_SOURCE_DIR}/tests/fuzz/corpus'"
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
