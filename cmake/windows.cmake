# Windows build (MinGW-w64 here, MSVC on Windows): the program, its Windows
# layer tests and the end-to-end probe.
enable_language(RC)

# The headers offer only what the declared minimum Windows has; anything newer
# is looked up at run time.
math(EXPR MOVALY_WINNT "${MOVALY_MIN_WINDOWS_MAJOR} * 256 + ${MOVALY_MIN_WINDOWS_MINOR}" OUTPUT_FORMAT HEXADECIMAL)
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=${MOVALY_WINNT} WINVER=${MOVALY_WINNT})
if(MINGW)
  # One self-contained exe: no MinGW runtime DLLs beside it.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # An older Windows refuses the file at load time instead of failing on a
  # missing import.
  add_link_options(-Wl,--major-os-version,${MOVALY_MIN_WINDOWS_MAJOR},--minor-os-version,${MOVALY_MIN_WINDOWS_MINOR}
                   -Wl,--major-subsystem-version,${MOVALY_MIN_WINDOWS_MAJOR},--minor-subsystem-version,${MOVALY_MIN_WINDOWS_MINOR})
  # No link time in the header: the same commit builds the same exe, so the
  # release package is the same bytes wherever it is built.
  add_link_options(-Wl,--no-insert-timestamp)
  add_compile_options(-Wall -Wextra)
elseif(MSVC)
  add_compile_options(/utf-8 /W4)
endif()

configure_file(src/resources/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)

file(GLOB MOVALY_WIN32_PLATFORM CONFIGURE_DEPENDS src/platform/win32/*.cpp)
file(GLOB MOVALY_APP_SOURCES CONFIGURE_DEPENDS
     src/shell/*.cpp src/hooks/*.cpp src/overlays/*.cpp src/ui/*.cpp)
list(FILTER MOVALY_APP_SOURCES EXCLUDE REGEX ".*/shell/(movaly|test_seams)\\.cpp$")
# Portable sources live in movaly_logic only.
foreach(f ${MOVALY_LOGIC_SOURCES})
  list(REMOVE_ITEM MOVALY_APP_SOURCES ${CMAKE_SOURCE_DIR}/${f})
endforeach()

set(MOVALY_SYSTEM_LIBS user32 gdi32 gdiplus advapi32 wtsapi32 shell32 ole32 oleaut32 taskschd comctl32 imm32 version)

# The platform calls the portable logic makes, implemented with Win32.
add_library(movaly_platform STATIC ${MOVALY_WIN32_PLATFORM})
target_include_directories(movaly_platform PUBLIC src)
target_link_libraries(movaly_platform PUBLIC ${MOVALY_SYSTEM_LIBS})
target_link_libraries(movaly_logic PUBLIC movaly_platform)

# Everything but the entry point, so the Windows tests can drive it.
add_library(movaly_app STATIC ${MOVALY_APP_SOURCES})
target_include_directories(movaly_app PUBLIC src ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(movaly_app PUBLIC movaly_logic ${MOVALY_SYSTEM_LIBS})
# The overlay windows implement platform calls the portable logic makes, so
# the two libraries need each other; CMake repeats them on the link line.
target_link_libraries(movaly_logic PUBLIC movaly_app)

# The test builds' copy of the two: the same sources with the owner checks of
# platform/thread_owner.h compiled in. Movaly_seams.exe and the Windows
# tests link it; Movaly.exe and the benchmarks keep the plain one.
add_library(movaly_logic_checked STATIC ${MOVALY_LOGIC_SOURCES})
add_library(movaly_app_checked STATIC ${MOVALY_APP_SOURCES})
foreach(t movaly_logic_checked movaly_app_checked)
  target_include_directories(${t} PUBLIC src ${CMAKE_BINARY_DIR}/generated)
  target_compile_definitions(${t} PUBLIC MOVALY_OWNER_CHECKS)
  target_link_libraries(${t} PUBLIC movaly_platform ${MOVALY_SYSTEM_LIBS})
endforeach()
if(MSVC)
  target_compile_options(movaly_logic_checked PRIVATE /W4 /utf-8)
else()
  target_compile_options(movaly_logic_checked PRIVATE -Wall -Wextra)
endif()
target_link_libraries(movaly_app_checked PUBLIC movaly_logic_checked)
target_link_libraries(movaly_logic_checked PUBLIC movaly_app_checked)

# Movaly.exe is the shipped program. Movaly_seams.exe is the same program
# for the end-to-end tests, with the main window's test messages
# (src/shell/test_seams.h) compiled in; it is never packaged.
add_executable(Movaly WIN32 src/shell/movaly.cpp src/resources/movaly.rc)
add_executable(Movaly_seams WIN32 src/shell/movaly.cpp src/shell/test_seams.cpp src/resources/movaly.rc)
target_compile_definitions(Movaly_seams PRIVATE MOVALY_TEST_SEAMS)
target_link_libraries(Movaly PRIVATE movaly_app)
target_link_libraries(Movaly_seams PRIVATE movaly_app_checked)
foreach(t Movaly Movaly_seams)
  target_include_directories(${t} PRIVATE ${CMAKE_BINARY_DIR}/generated src/resources)
  if(MINGW)
    target_link_options(${t} PRIVATE -municode)
  elseif(MSVC)
    # The subsystem version is what an older Windows checks before loading.
    target_link_options(${t} PRIVATE "/SUBSYSTEM:WINDOWS,${MOVALY_MIN_WINDOWS_MAJOR}.0${MOVALY_MIN_WINDOWS_MINOR}")
  endif()
endforeach()

# GoogleTest from the Debian source package, built with this compiler.
if(EXISTS /usr/src/googletest/CMakeLists.txt AND NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
if(TARGET gtest)
  file(GLOB MOVALY_WINTEST_SOURCES CONFIGURE_DEPENDS tests/win/*.cpp)
  add_executable(movaly_wintest ${MOVALY_WINTEST_SOURCES} src/shell/test_seams.cpp)
  target_sources(movaly_wintest PRIVATE tests/win/cursor_resources.rc)
  target_link_libraries(movaly_wintest PRIVATE movaly_app_checked gtest)
  target_include_directories(movaly_wintest PRIVATE tests/unit ${CMAKE_BINARY_DIR}/generated src/resources)
  add_dependencies(movaly_wintest Movaly)
endif()

file(GLOB MOVALY_PROBE_SOURCES CONFIGURE_DEPENDS tests/e2e/probe/*.cpp)
if(MOVALY_PROBE_SOURCES)
  add_executable(probe ${MOVALY_PROBE_SOURCES})
  target_link_libraries(probe PRIVATE user32 gdi32 shell32)
  if(MINGW)
    target_link_options(probe PRIVATE -municode)
  endif()
endif()

# Timings of the cursor set with real GDI; run by hand (scripts/bench.sh).
add_executable(movaly_cursor_bench bench/win/cursor_bench.cpp tests/win/cursor_resources.rc)
target_include_directories(movaly_cursor_bench PRIVATE src/resources)
target_link_libraries(movaly_cursor_bench PRIVATE movaly_app)

# The big cursor's set loading and drawing with real GDI and GDI+; run by hand (scripts/bench.sh).
add_executable(movaly_bigcur_bench bench/win/big_cursor_bench.cpp tests/win/picture_files.cpp)
target_include_directories(movaly_bigcur_bench PRIVATE tests/win)
target_link_libraries(movaly_bigcur_bench PRIVATE movaly_app)

# The settings window's opening and apply times with the real controls; run by hand (scripts/bench.sh).
add_executable(movaly_setting_bench bench/win/setting_window_bench.cpp src/resources/movaly.rc)
target_include_directories(movaly_setting_bench PRIVATE ${CMAKE_BINARY_DIR}/generated src/resources)
target_link_libraries(movaly_setting_bench PRIVATE movaly_app)

# The settings file and a definition file of 10,000 entries, step by step; run by hand (scripts/bench.sh).
add_executable(movaly_io_bench bench/win/settings_file_bench.cpp)
target_link_libraries(movaly_io_bench PRIVATE movaly_app)
if(MINGW)
  target_link_options(movaly_io_bench PRIVATE -municode)
endif()

# MouseHookProc's wall time per real event; run by hand (scripts/hook-time.sh).
# The program's own resources, so it runs with the same manifest (DPI awareness).
add_executable(movaly_hook_bench bench/win/hook_bench.cpp src/resources/movaly.rc)
target_include_directories(movaly_hook_bench PRIVATE ${CMAKE_BINARY_DIR}/generated src/resources)
target_link_libraries(movaly_hook_bench PRIVATE movaly_app)
if(MINGW)
  target_link_options(movaly_hook_bench PRIVATE -municode)
endif()

# The program's own code builds without a warning on the MinGW builds (the
# presets): any new one fails the build. Third-party code such as GoogleTest
# is left out, and so is MSVC, whose /W4 set nobody here can see.
if(MINGW)
  foreach(t movaly_logic movaly_platform movaly_app movaly_logic_checked movaly_app_checked Movaly Movaly_seams movaly_wintest probe movaly_cursor_bench movaly_bigcur_bench movaly_hook_bench movaly_setting_bench movaly_io_bench)
    if(TARGET ${t})
      target_compile_options(${t} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
    endif()
  endforeach()
endif()
