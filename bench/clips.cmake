frel_bench(clips SOURCES ${CMAKE_SOURCE_DIR}/bench/ClipsBench.cpp ${CMAKE_SOURCE_DIR}/tests/media/TestMediaSupport.cpp
  LIBS frel_project)
target_include_directories(bench_clips PRIVATE ${CMAKE_SOURCE_DIR}/tests/media)
