frel_bench(effects SOURCES ${CMAKE_SOURCE_DIR}/bench/EffectsBench.cpp LIBS frel_project frel_effects frel_media)
