#pragma once
// What the transition tests share: patterned frames and a tool that records its calls.
#include <vector>

#include "media/Image.h"
#include "transitions/TransitionTool.h"

// Every byte of the frame (row padding included) from `seed`: frames of different
// seeds differ in every byte.
void FillPattern(CImage& image, int seed);
std::vector<BYTE> Bytes(const CImage& image);
// The folder of a set of fixture modules.
CString FixtureFolder(const char* set);

// A tool whose Execute writes a fixed blend and remembers what it was given.
class CRecordingTool : public CTransitionTool {
public:
    explicit CRecordingTool(const CString& name) { m_strName = name; }
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;

    int calls = 0;
    CImage* lastA = nullptr;
    CImage* lastB = nullptr;
    int lastProgress = -1;
    CTransitionParameters lastParams;
};
