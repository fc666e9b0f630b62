#pragma once
// Runs one image tool of the tool host on a frame: converts the frame into an image buffer
// and back, creates the tool by name, passes it the image, the area and its own parameters
// parsed from a value string by a value template, executes it by the path its capabilities
// choose, pastes the result back for tools that make a piece of image, and deletes it.
#include "lib/Zuapi/Zuapi.h"
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// The bridge's own error codes; the host's pass through unchanged.
constexpr int TOOLERR_NO_OUT_FRAGMENT = 3; // no output fragment, or no paste tool instance
constexpr int TOOLERR_NO_IMAGE = 16;       // an image, mask or placement could not be made
constexpr int TOOLERR_NO_INSERT_TOOL = 51; // the host has no "#Insert_Tool"
constexpr int TOOLERR_BAD_MODE = 114;      // a run mode other than 0 and 1, or no usable result

// TRUE when the run's last error is 0. `fragment` none: the whole image.
BOOL RunTool(ToolHostSite* site, const CString& toolName, WA* image, const CString& values,
             const CString& valueTemplate, FRAGMENT* fragment);
// The result of the last run (or step), 0 for success.
int GetToolLastError();

// A new buffer holding one reference (the caller's) from a 40-byte or 12-byte bitmap
// header; none for any other header, a compressed or empty bitmap, or an unsupported depth.
WA* DibToImageBuffer(const void* header, const BYTE* bits, BOOL forceRgb);
// Writes the buffer into a bitmap of the same size and depth (the header's width, height,
// bit count and 40-byte size must match the buffer); FALSE, writing nothing, otherwise.
BOOL ImageBufferToDib(WA* buffer, BITMAPINFOHEADER* header, BYTE* bits);
// The library's allocator and constructor; none on any failure. `rows`, when given, are
// the buffer's pixels (height rows of its own row length) in place of zeros.
WA* CreateImageBuffer(int kind, int width, int height, const BYTE* planes, const BYTE* rows = nullptr);

// Inner steps, each giving an error code unless said otherwise.
int GetToolFragmentCaps(ToolHostSite* site, QVTOOL tool, const WA* image);
int GetToolRunCaps(ToolHostSite* site, QVTOOL tool, const WA* image);
int SetStandardToolParams(ToolHostSite* site, QVTOOL tool, FRAGMENT* fragment, WA* image);
int RunToolInPlace(ToolHostSite* site, QVTOOL tool, WA* image, FRAGMENT* fragment, const CString& values,
                   const CString& valueTemplate);
int RunToolNewImage(ToolHostSite* site, QVTOOL tool, WA* image, const CString& values, const CString& valueTemplate);
int RunToolOnFragment(ToolHostSite* site, QVTOOL tool, WA* image, FRAGMENT* fragment, const CString& values,
                      const CString& valueTemplate);
// A buffer of the tool's image kind and palette, W x H; none on failure.
WA* CreateMatchingImage(ToolHostSite* site, QVTOOL tool, int width, int height);
int InsertFragment(ToolHostSite* site, WA* destination, FRAGMENT* fragment, WA* source, WA* mask);
int ExecuteTool(ToolHostSite* site, QVTOOL tool);

// Takes the next template item ("%" and its letters, at most 31 characters) and the next
// value text (a bracketed group without its outer pair, or the text to the next comma, at
// most 31 characters; blanks and tabs before it skipped). False when either is used up.
bool NextToolValue(const char*& templateText, const char*& valueText, CString& item, CString& value);
// Converts a value text by its item into QV_VALUE_SIZE zero-filled bytes: "%d" a 32-bit
// integer of the leading digits, "%s" the text, "%c" a COLORREF of three numbers, "%p" two
// and "%r" four 32-bit integers. False for another item or too few numbers.
bool ParseToolValue(const CString& item, const CString& value, BYTE out[QV_VALUE_SIZE]);
// Sets the tool's own parameters 0, 1, 2... from the value string; the first failure's code.
int PassToolValues(ToolHostSite* site, QVTOOL tool, const CString& values, const CString& valueTemplate);
