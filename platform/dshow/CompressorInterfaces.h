#pragma once
// What the graph asks of compressors: their two device categories, the video
// compression settings of a compressor's output pin, and the mark of a DV encoder.
#include "platform/dshow/Unknown.h"
#include "platform/framework/String.h"

constexpr GUID CLSID_VideoCompressorCategory = {0x33D9A760, 0x90C8, 0x11D0, {0xBD, 0x43, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
constexpr GUID CLSID_AudioCompressorCategory = {0x33D9A761, 0x90C8, 0x11D0, {0xBD, 0x43, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};

constexpr IID IID_IAMVideoCompression = {0xC6E13343, 0x30AC, 0x11D0, {0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56}};
constexpr IID IID_IDVEnc = {0xD18E17A0, 0xAACB, 0x11D0, {0xAF, 0xB0, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};

// Capabilities GetInfo reports.
constexpr LONG CompressionCaps_CanQuality = 0x01;
constexpr LONG CompressionCaps_CanCrunch = 0x02;
constexpr LONG CompressionCaps_CanKeyFrame = 0x04;
constexpr LONG CompressionCaps_CanBFrame = 0x08;
constexpr LONG CompressionCaps_CanWindow = 0x10;

struct IAMVideoCompression : public virtual IUnknown {
    // Frames from one key frame to the next; 0 leaves it to the compressor.
    virtual HRESULT put_KeyFrameRate(LONG keyFrameRate) = 0;
    virtual HRESULT get_KeyFrameRate(LONG* keyFrameRate) = 0;
    // 0 ... 1; negative leaves it to the compressor.
    virtual HRESULT put_Quality(double quality) = 0;
    virtual HRESULT get_Quality(double* quality) = 0;
    // Any out pointer may be null.
    virtual HRESULT GetInfo(CString* version, CString* description, LONG* defaultKeyFrameRate,
                            LONG* defaultPFramesPerKey, double* defaultQuality, LONG* capabilities) = 0;
};

// Answered by a compressor that makes DV frames; it has nothing to ask.
struct IDVEnc : public virtual IUnknown {};
