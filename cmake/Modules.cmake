# Build speed. Every target reuses one precompiled header of the heavy headers (the JSON
# library, the type descriptions every component includes, the standard library; GoogleTest
# too for the test binaries) and compiles its sources in unity batches, so a clean build of
# everything stays in minutes on two cores as modules are added. Both apply to every
# bw_module and bw_test target by themselves; turn them off to check that each file still
# compiles alone (-DBW_PCH=OFF -DBW_UNITY=OFF).
# Clang refuses a reused header whose users differ in any flag, so it is GCC's.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(bw_pch_default ON)
else()
  set(bw_pch_default OFF)
endif()
option(BW_PCH "Precompile the heavy headers once for all targets" ${bw_pch_default})
option(BW_UNITY "Compile each target's sources in unity batches" ON)
# Most of a batch's time goes to what every file of a module instantiates again (the type
# descriptions of shared bases, the JSON codecs, GoogleTest's matchers), so larger batches
# pay it less often: bw_battle (59 files) alone takes 68 s in batches of 8, 52 s of 16 and
# 36 s of 32; bw_engine (54 files) 32 s in two batches, 26 s in one. Every module and test
# binary keeps its files' local names apart (a clash is a compile error in the batch: give
# the name a specific one), so each compiles in one batch of up to 64 files; the largest
# batch then takes about half a minute, and there are always other targets' batches for the
# second core. A target can still ask for another size with UNITY_BATCH (bw_module, bw_test).
set(BW_UNITY_BATCH 64 CACHE STRING "Sources per unity batch")

set(BW_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <set>
    <sstream> <string> <string_view> <unordered_map> <utility> <variant> <vector>
    <nlohmann/json.hpp> "${BW_SRC_ROOT}/engine/reflect.h")

# In a unity batch each .cpp is an included file, so GCC takes a struct in it that holds a
# type from its anonymous namespace for a header's and warns; that holds only in batches.
if(BW_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(bw_warnings INTERFACE -Wno-subobject-linkage)
endif()

# lld links the test binaries several times faster than ld.bfd (the largest: 7 s -> 1.7 s).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld BW_HAVE_LLD)
if(BW_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A static library's sources need its dependencies' headers, not the libraries: they compile
# while the libraries they use are still building, and only links wait (the chain
# engine -> ui -> framework -> battle -> screens -> app no longer leaves a core idle).
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# Static libraries as thin archives: the .a names its object files instead of holding a
# second copy of them (about 150 MB of the release build folder, written for nothing).
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

# GCC takes a precompiled header only into a compile that defines no macro the header's
# compile did not, among those the standard headers test. Two kinds of flag came from the
# libraries and made each target that links them compile the whole header for itself
# (7 copies of 116 MB, a minute of CPU) or, for test binaries, do without it:
# - -pthread (libsecret, GTK, SDL2_mixer, Threads): every target compiles with it instead,
#   harmless for the rest since every program here starts threads anyway;
# - -D_DEFAULT_SOURCE -D_XOPEN_SOURCE=600 (SDL2_mixer's pkg-config): no-ops in C++, where g++
#   predefines _GNU_SOURCE and glibc's features.h sets both from that. Dropped from the
#   library's flags by bw_drop_feature_macros (with its -D_REENTRANT, which -pthread sets).
add_compile_options(-pthread)
function(bw_drop_feature_macros target)
  get_target_property(opts ${target} INTERFACE_COMPILE_OPTIONS)
  if(opts)
    list(FILTER opts EXCLUDE REGEX "^-D(_DEFAULT_SOURCE|_XOPEN_SOURCE(=.*)?|_REENTRANT)$")
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_OPTIONS "${opts}")
  endif()
endfunction()

# The targets whose precompiled headers the modules and tests reuse. They carry the same
# flags as their users (C++20, the warnings) so the compiler accepts the header for them.
if(BW_PCH)
  set(pch_dir ${CMAKE_BINARY_DIR}/pch)
  file(WRITE ${pch_dir}/pch_module.cpp "// The modules' precompiled header is built from this.\n")
  add_library(bw_pch_module OBJECT ${pch_dir}/pch_module.cpp)
  target_include_directories(bw_pch_module PRIVATE ${BW_SRC_ROOT})
  target_link_libraries(bw_pch_module PRIVATE nlohmann_json::nlohmann_json bw_warnings)
  target_precompile_headers(bw_pch_module PRIVATE ${BW_PCH_HEADERS})
endif()

# Test binaries add GoogleTest to the modules' header; made on first use (after find_package).
function(bw_pch_test_target)
  if(TARGET bw_pch_test)
    return()
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/pch/pch_test.cpp "// The tests' precompiled header is built from this.\n")
  add_library(bw_pch_test OBJECT ${CMAKE_BINARY_DIR}/pch/pch_test.cpp)
  target_include_directories(bw_pch_test PRIVATE ${BW_SRC_ROOT})
  target_link_libraries(bw_pch_test PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock bw_warnings)
  target_precompile_headers(bw_pch_test PRIVATE ${BW_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  target_compile_options(bw_pch_test PRIVATE ${BW_TEST_OPTIMIZE})
endfunction()

# Test code is mostly GoogleTest's macros: -Og compiles it in about 40% of -O2's time (-O1:
# 60%, -O0: 45%, since -O0 writes far more code) and runs it just as fast, since what the
# tests exercise lives in the modules (still -O2).
set(BW_TEST_OPTIMIZE $<$<CONFIG:RelWithDebInfo,Release>:-Og>)

# A shared header is refused (GCC says so with -Winvalid-pch) by a target whose flags change
# what the standard headers mean (a feature macro from a library's pkg-config, see above);
# such a target falls back to plain includes, slower but correct, so that is not an error,
# but the warning names the macro to drop.
if(BW_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(bw_warnings INTERFACE -Wno-error=invalid-pch)
endif()

# bw_speed_up(TARGET [TEST] [OWN_PCH] [UNITY_BATCH n]): the precompiled header and unity
# batches (of n sources, default BW_UNITY_BATCH) for one target. TEST: compiled like the test binaries (GoogleTest, BW_TEST_OPTIMIZE). OWN_PCH: the
# target's flags differ from the modules' in a way that matters to the header (a macro the
# standard headers test), so it compiles the same header for itself.
function(bw_speed_up target)
  cmake_parse_arguments(S "TEST;OWN_PCH" "UNITY_BATCH" "" ${ARGN})
  if(NOT S_UNITY_BATCH)
    set(S_UNITY_BATCH ${BW_UNITY_BATCH})
  endif()
  if(BW_PCH)
    if(S_OWN_PCH)
      target_precompile_headers(${target} PRIVATE ${BW_PCH_HEADERS})
    elseif(S_TEST)
      bw_pch_test_target()
      target_precompile_headers(${target} REUSE_FROM bw_pch_test)
    else()
      target_precompile_headers(${target} REUSE_FROM bw_pch_module)
    endif()
  endif()
  if(BW_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${S_UNITY_BATCH})
  endif()
endfunction()

# bw_module(NAME DIR [DEPS ...] [PRIVATE_DEPS ...] [UNITY_BATCH n]): one library per source
# folder, sources globbed from that folder only (sub-folders are modules of their own),
# public headers reached from src/.
function(bw_module name dir)
  cmake_parse_arguments(M "" "UNITY_BATCH" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${BW_SRC_ROOT})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE bw_warnings ${M_PRIVATE_DEPS})
  bw_speed_up(${name} UNITY_BATCH ${M_UNITY_BATCH})
endfunction()

# bw_test(NAME DIR [DEPS ...] [EXCLUDE files...] [UNITY_BATCH n]): one GoogleTest binary for a
# test folder. EXCLUDE names files of the folder that the binary takes from elsewhere (a
# helper library of the tests that other programs share).
function(bw_test name dir)
  cmake_parse_arguments(T "" "UNITY_BATCH" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(skip ${T_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${skip})
  endforeach()
  if(NOT srcs)
    return()  # a module whose tests are not written yet
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main bw_warnings)
  target_compile_definitions(${name} PRIVATE BW_CONTENT_DIR="${BW_CONTENT_DIR}"
                                             BW_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/fixtures")
  target_compile_options(${name} PRIVATE ${BW_TEST_OPTIMIZE})
  bw_speed_up(${name} TEST UNITY_BATCH ${T_UNITY_BATCH})
  # Listing the cases when ctest starts, not after each link, keeps that off the build.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# bw_fuzz(NAME SOURCE [DEPS ...]): one libFuzzer binary (the fuzz preset compiles everything
# with -fsanitize=fuzzer-no-link and friends; only these link the fuzzer's main). Its seeds
# live in fuzz/corpus/<NAME without the _fuzz suffix>/. Every target joins `fuzz_all`.
function(bw_fuzz name source)
  cmake_parse_arguments(F "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${F_DEPS} bw_warnings)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET fuzz_all)
    add_custom_target(fuzz_all)
  endif()
  add_dependencies(fuzz_all ${name})
endfunction()
