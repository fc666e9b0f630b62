frel_bench(text SOURCES ${CMAKE_SOURCE_DIR}/bench/TextBench.cpp LIBS frel_project Qt6::Gui)
