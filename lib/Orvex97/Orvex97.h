#pragma once
// Picture import and export: every format the installed Qt image plug-ins read or
// write. The caller derives the three abstract classes below; the library calls
// them while a file is read or written. Every function returns non-zero on success.
#include <cstdint>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// Picture types exchanged with the row classes.
constexpr int ORV_TYPE_RGB24 = 16;   // 24 bits a pixel, blue, green, red
constexpr int ORV_TYPE_INDEX8 = 4;   // 8 bits a pixel with a 256-entry colour table

// The largest picture read or written: wider, higher or bigger pictures fail.
constexpr int ORV_MAX_SIDE = 32768;
constexpr int64_t ORV_MAX_PIXELS = int64_t(1) << 28;

// Every operation of the two row classes gets the same two leading values: the
// number of the library call it belongs to and the picture's index in the file
// (always 0: only the first picture of a file is read or written). Each returns
// 0 to go on; any other value stops the call, which then fails.
//
// Rows are counted bottom-up (row 0 is the bottom row of the picture). A row is
// handed over padded to a multiple of 4 bytes: DibStride24(width) bytes for type 16,
// DibStride8(width) for type 4, the padding bytes zero.
class CAbstractReadWA {
public:
    virtual ~CAbstractReadWA();
    // Number of pictures the library is about to deliver.
    virtual int Begin(int call, int picture, int count) = 0;
    // Start of the picture `index` of `count`.
    virtual int Page(int call, int picture, int index, int count) = 0;
    virtual int Size(int call, int picture, int width, int height) = 0;
    // ORV_TYPE_RGB24 or ORV_TYPE_INDEX8.
    virtual int Type(int call, int picture, int type) = 0;
    // The colour table of an 8-bit picture: `count` entries of red, green, blue, 0.
    virtual int Palette(int call, int picture, const BYTE* colours, int count) = 0;
    // Dots per inch, 0 when the file does not say.
    virtual int Resolution(int call, int picture, int xDpi, int yDpi) = 0;
    virtual int Row(int call, int picture, int index, const BYTE* data) = 0;
};

class CAbstractWriteWA {
public:
    virtual ~CAbstractWriteWA();
    // Number of pictures on offer.
    virtual int Count(int call, int picture, int* count) = 0;
    // Number of layers of the picture `index`.
    virtual int Page(int call, int picture, int index, int* count) = 0;
    virtual int Size(int call, int picture, int* width, int* height) = 0;
    // ORV_TYPE_RGB24 or ORV_TYPE_INDEX8.
    virtual int Type(int call, int picture, int* type) = 0;
    // Fills 256 entries of 4 bytes: red, green, blue, unused (asked for type 4 only).
    virtual int Palette(int call, int picture, BYTE* colours) = 0;
    // Dots per inch; 0 leaves the format's default.
    virtual int Resolution(int call, int picture, int* xDpi, int* yDpi) = 0;
    // Fills the padded row `index` (the buffer is zeroed before each call).
    virtual int Row(int call, int picture, int index, BYTE* data) = 0;
};

class CProgress {
public:
    virtual ~CProgress();
    // Before the first Step of a read or write.
    virtual void Begin() = 0;
    // After the last Step, also when the call fails or is stopped.
    virtual void End() = 0;
    // `position` of 0 ... `range` done; FALSE stops the call, which then fails.
    virtual BOOL Step(int position, int range) = 0;
};

// Reads the first picture of `path` into `reader` as `type` (only 16 is offered).
// Only the regular file of exactly that name is read, and its format is taken from
// its content, not its name. `parent` and `flag` are accepted and not used. When
// `errorText` is given it receives null on success or, on failure, a text allocated
// with malloc that the caller frees with std::free.
int Orv_ReadFile(CAbstractReadWA* reader, void* parent, const char* path, int type,
                 CProgress* progress, char** errorText, int flag);

// Writes the picture `writer` serves to `path` in the format its extension names,
// replacing the file all at once. `state` (may be null) and `flag` carry write
// options between the files of a sequence; this library has none and sets `*state`
// to 0. `errorText` as for Orv_ReadFile.
int Orv_WriteFile(CAbstractWriteWA* writer, void* parent, const char* path, int* state,
                  CProgress* progress, char** errorText, int flag);

// Open dialog over the readable formats, starting at `name`; on a choice the full
// path is in `name`.
int Orv_SelectFileToRead(void* parent, CString& name);
// Save dialog over the writable formats; a name chosen without an extension gets
// ".bmp". `type` is the picture type to be written.
int Orv_SelectFileToWrite(void* parent, int type, CString& name);

// The readable formats as NUL-terminated texts such as "Windows Bitmap (*.bmp)",
// each naming its extensions with their dots, followed by one more NUL. With no
// buffer and size 0 returns the size needed; with a buffer at least that big fills
// it and returns the same size; 0 when the buffer is too small.
int Orv_FillReadFormatsInfo(char* buffer, int size);
