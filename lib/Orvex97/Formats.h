#pragma once
// The picture formats the installed Qt image plug-ins offer, with a description
// and the extensions each is known by.
#include <vector>

#include <QByteArray>

#include "platform/framework/String.h"

namespace orvex {

struct Format {
    CString description;          // "Windows Bitmap"
    QByteArray qtFormat;          // the name Qt's image reader and writer know it by
    std::vector<CString> extensions;  // lower case, without dots; the first is the usual one
};

// The formats Qt can read, respectively write, in a fixed order: the well-known
// ones first, then any others the plug-ins add.
std::vector<Format> ReadableFormats();
std::vector<Format> WritableFormats();

// "Windows Bitmap (*.bmp;*.dib)"
CString DescribeFormat(const Format& format);
// "*.bmp;*.dib"
CString PatternsOf(const Format& format);
// A chooser filter with one entry per format, led by an "All pictures" entry over
// every pattern when `withAll` (an open dialog; a save dialog names one format).
CString ChooserFilter(const std::vector<Format>& formats, bool withAll);

// The writable format a file's extension names; empty when none.
QByteArray WriteFormatForPath(const CString& path);
// The extension of the path's last component, lower case, without the dot.
CString ExtensionOf(const CString& path);

}
