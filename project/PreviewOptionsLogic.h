#pragma once
// What the "Preview options" dialog does, apart from its window: the values shown,
// which controls are enabled, and the record written back on OK.
#include "platform/framework/Geometry.h"
#include "platform/framework/String.h"
#include "project/PreviewSettings.h"

struct PreviewOptionsValues {
    int framesPerSecond = 10;    // whole frames per second, 1..10000
    BOOL userDefined = FALSE;
    int sizeIndex = 0;           // of the standard sizes
    int width = 160, height = 120;  // 1..600000
    BOOL createFile = TRUE;
};

class CPreviewOptionsLogic {
public:
    static constexpr int kStandardSizeCount = 2;
    static const char* const kStandardSizes[kStandardSizeCount];

    // `frame`: the project frame size, for the standard sizes 2 to 4.
    CPreviewOptionsLogic(PreviewSettings* settings, CSize frame) : m_pSettings(settings), m_frame(frame) {}

    PreviewOptionsValues GetValues() const;
    static BOOL SizeControlsEnabled(const PreviewOptionsValues& v) { return v.userDefined; }
    static BOOL CompressorButtonsEnabled(const PreviewOptionsValues& v) { return v.createFile; }

    // OK: FALSE, changing nothing, when a typed value is out of its range.
    BOOL Apply(const PreviewOptionsValues& values);
    // "Choose video compressor..." and "Set sound format...".
    BOOL OnChooseCompressor();
    BOOL OnSoundFormat();

    // Width and height of standard size `index`; each at least 1.
    CSize StandardSize(int index) const;

private:
    PreviewSettings* m_pSettings;
    CSize m_frame;
};
