# Helpers shared by the folders' CMakeLists.

# vorn_glob(VAR dir...): the sources of the given folders (not recursive), sorted.
function(vorn_glob var)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# vorn_test(NAME CORE core-target SOURCES dir...): one GoogleTest program per test folder.
function(vorn_test name)
  cmake_parse_arguments(T "" "CORE" "DIRS;LIBS" ${ARGN})
  vorn_glob(srcs ${T_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_CORE} ${T_LIBS} vorn_testsupport GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  add_dependencies(${name} Vorn9v6 Vorn8v6)
endfunction()

# vorn_glob_recurse(VAR dir...): the sources below the given folders, sorted.
function(vorn_glob_recurse var)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()
