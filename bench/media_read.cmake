frel_bench(media_read SOURCES ${CMAKE_SOURCE_DIR}/bench/MediaReadBench.cpp ${CMAKE_SOURCE_DIR}/tests/media/TestMediaSupport.cpp
  LIBS frel_media)
