#pragma once
// Records, states, result and event codes of the media layer.
#include <cstddef>

#include "platform/win/HResult.h"
#include "platform/win/WinTypes.h"

// Time in 100-nanosecond units.
using REFERENCE_TIME = int64_t;
constexpr REFERENCE_TIME UNITS = 10000000;

enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };
enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

#pragma pack(push, 1)
struct RECT {
    LONG left, top, right, bottom;
};

// The video format block: 88 bytes, as stored in media types and files.
struct VIDEOINFOHEADER {
    RECT rcSource;
    RECT rcTarget;
    DWORD dwBitRate;
    DWORD dwBitErrorRate;
    REFERENCE_TIME AvgTimePerFrame;
    BITMAPINFOHEADER bmiHeader;
};
#pragma pack(pop)
static_assert(sizeof(RECT) == 16);
static_assert(sizeof(VIDEOINFOHEADER) == 88);
static_assert(offsetof(VIDEOINFOHEADER, bmiHeader) == 48);

struct ALLOCATOR_PROPERTIES {
    LONG cBuffers = 0;
    LONG cbBuffer = 0;
    LONG cbAlign = 0;
    LONG cbPrefix = 0;
};

// Results.
constexpr HRESULT VFW_S_NO_MORE_ITEMS = 0x00040103;
constexpr HRESULT VFW_S_DUPLICATE_NAME = 0x0004022D;
constexpr HRESULT VFW_E_NOT_CONNECTED = HRESULT(0x80040209u);
constexpr HRESULT VFW_E_ALREADY_CONNECTED = HRESULT(0x80040204u);
constexpr HRESULT VFW_E_NO_ACCEPTABLE_TYPES = HRESULT(0x80040207u);
constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = HRESULT(0x8004022Au);
constexpr HRESULT VFW_E_NOT_COMMITTED = HRESULT(0x80040211u);
constexpr HRESULT VFW_E_WRONG_STATE = HRESULT(0x80040227u);
constexpr HRESULT VFW_E_NO_ALLOCATOR = HRESULT(0x8004020Au);
constexpr HRESULT VFW_E_CANNOT_CONNECT = HRESULT(0x80040217u);
constexpr HRESULT VFW_E_CANNOT_RENDER = HRESULT(0x80040218u);
constexpr HRESULT VFW_E_NOT_FOUND = HRESULT(0x80040216u);
constexpr HRESULT VFW_E_DUPLICATE_NAME = HRESULT(0x8004023Du);
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = HRESULT(0x80040265u);
constexpr HRESULT VFW_E_NOT_IN_GRAPH = HRESULT(0x8004025Fu);
constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = HRESULT(0x8004022Fu);
constexpr HRESULT VFW_E_BUFFER_OVERFLOW = HRESULT(0x8004020Du);
constexpr HRESULT VFW_E_SAMPLE_TIME_NOT_SET = HRESULT(0x80040249u);
constexpr HRESULT VFW_E_MEDIA_TIME_NOT_SET = HRESULT(0x80040251u);
constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
constexpr HRESULT E_ABORT = HRESULT(0x80004004u);

// Graph events: EC_COMPLETE once every renderer has seen the end of its stream;
// EC_ERRORABORT (first parameter the HRESULT) when a stream ended on an error.
constexpr LONG EC_COMPLETE = 0x01;
constexpr LONG EC_USERABORT = 0x02;
constexpr LONG EC_ERRORABORT = 0x03;
// Posted by a source once a seek has stopped its old stream: the graph drops the
// end events queued so far and does not pass this one on.
constexpr LONG EC_STREAMS_FLUSHED = 0x8001;

// Seeking flags.
constexpr DWORD AM_SEEKING_NoPositioning = 0;
constexpr DWORD AM_SEEKING_AbsolutePositioning = 1;
