# The transition renderers through the table, and the shipped modules through their tools.
frel_bench(transitions SOURCES ${CMAKE_SOURCE_DIR}/bench/TransitionsBench.cpp
  LIBS frel_transitions frel_trrender frel_media)
add_dependencies(bench_transitions frel_modules)
