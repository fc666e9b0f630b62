#pragma once
// The C runtime's rand() sequence that the note-paper grain was made with, reproduced here so
// that the grain is the same on every platform: seed 1 at load, never reseeded.
#include <cstdint>

class CNotePaperRand {
public:
    int Next()
    {
        m_seed = m_seed * 214013u + 2531011u;
        return int((m_seed >> 16) & 0x7FFF);
    }

private:
    uint32_t m_seed = 1;
};

// The plug-in's one sequence, continued across rows and runs.
CNotePaperRand& NotePaperRand();
