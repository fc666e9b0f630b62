# Adds every listed folder that has a CMakeLists.txt (folders appear as they get code).
function(frel_add_folders)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# frel_test(<name> SOURCES ... LIBS ... [TIMEOUT s])
# One GoogleTest executable registered with CTest. Tests get a private data folder.
function(frel_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testdata/${name};FREL_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures")
endfunction()
