#pragma once
// Host-side tools: the host's own tools and the scripted tools of tests derive from
// CZuTool and are registered by name with QvRegisterHostTool.
//
// CZuTool keeps the host parameters (image, output image, fragment, mask, mode, offsets,
// the plain ints -2, -9, -13, -14): buffers with a reference of the tool's own, fragments
// as copies of the tool's own. A derived tool adds its own parameters through
// SetOwnParameter and its work through Execute.
#include "lib/Zuapi/Zuapi.h"

class ZUAPI_API CZuTool {
public:
    CZuTool();
    virtual ~CZuTool();
    CZuTool(const CZuTool&) = delete;
    CZuTool& operator=(const CZuTool&) = delete;

    // Default: in place for every kind, no fragment handling.
    virtual int GetCapsFlags(int kindIndex);
    virtual int SetParameter(int id, int element, const void* value);
    virtual int GetParameter(int id, int element, void* value);
    virtual int GetParamDimension(int id);
    virtual int Execute(int mode, int flags) = 0;
    // Default: a copy of the fragment to work on (the whole image when none was given).
    virtual int GetOutFrg(FRAGMENT** fragment);

    // Replace what a parameter holds; each takes its own reference or copy.
    void SetImage(WA* image);
    void SetOutputImage(WA* image);
    int SetFragment(const FRAGMENT* fragment);
    int SetMask(const FRAGMENT* mask);

    WA* m_pImage = nullptr;
    WA* m_pOutput = nullptr;
    FRAGMENT* m_pFragment = nullptr;
    FRAGMENT* m_pMask = nullptr;
    int m_nMode = 1;
    WAPOINT m_offsets[QV_MAX_OFFSETS] = {};
    int m_nOffsets = 0;
    int m_plain[4] = {}; // -2, -9, -13, -14

protected:
    // A tool's own parameter `number` (0, 1, ...); `value` points to QV_VALUE_SIZE bytes.
    // Default: QVERR_BAD_PARAMETER.
    virtual int SetOwnParameter(int number, int element, const void* value);
    virtual int GetOwnParameter(int number, int element, void* value);
    // Dimension of an own parameter; default 0.
    virtual int GetOwnDimension(int number);
};

// Makes a new instance of a registered tool; none on failure.
using ZuToolMaker = CZuTool* (*)(void* context);

// Registers `name`; QVERR_NAME_TAKEN when a tool of that name exists, QVERR_BAD_VALUE for
// an empty name or no maker.
ZUAPI_API int QvRegisterHostTool(const char* name, ZuToolMaker maker, void* context);
// Removes the tool of that name (tests take tools away with it); QVERR_BAD_PARAMETER when
// there is none. Instances already made live on.
ZUAPI_API int QvUnregisterHostTool(const char* name);
