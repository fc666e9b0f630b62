/*
 * Matches the format names Qt reports against a fixed table of descriptions and extensions, and
 * derives the chooser texts and the save format from the result. Collect does this for reading and
 * writing alike, so the two differ only in the Qt list they start from. The lists are built anew
 * on every call, while the table is built once.
 */
#include "lib/Orvex97/Formats.h"

#include <algorithm>

#include <QImageReader>
#include <QImageWriter>

namespace orvex {
namespace {

// Qt is asked for qtFormat first; the aliases count only when it does not list that name.
struct KnownFormat {
    const char* description;
    const char* qtFormat;
    std::vector<CString> extensions;
    std::vector<const char*> aliases;   // other names Qt lists for the same format
};

const std::vector<KnownFormat>& KnownFormats()
{
    // The order of the rows is the order in which the formats appear in the dialogs.
    static const std::vector<KnownFormat> known = {
        {"Windows Bitmap", "bmp", {"bmp", "dib"}, {}},
        {"JPEG", "jpeg", {"jpg", "jpeg", "jpe", "jfif"}, {"jpg"}},
        {"Portable Network Graphics", "png", {"png"}, {}},
        {"Graphics Interchange Format", "gif", {"gif"}, {}},
        {"Tagged Image File Format", "tiff", {"tif", "tiff"}, {"tif"}},
        {"WebP", "webp", {"webp"}, {}},
        {"Truevision Targa", "tga", {"tga"}, {}},
        {"Windows Icon", "ico", {"ico"}, {}},
        {"Windows Cursor", "cur", {"cur"}, {}},
        {"Portable Bitmap", "pbm", {"pbm"}, {}},
        {"Portable Graymap", "pgm", {"pgm"}, {}},
        {"Portable Pixmap", "ppm", {"ppm"}, {}},
        {"X11 Bitmap", "xbm", {"xbm"}, {}},
        {"X11 Pixmap", "xpm", {"xpm"}, {}},
        {"Wireless Bitmap", "wbmp", {"wbmp"}, {}},
        {"Multiple-image Network Graphics", "mng", {"mng"}, {}},
        {"Apple Icon Image", "icns", {"icns"}, {}},
        {"Scalable Vector Graphics", "svg", {"svg", "svgz"}, {"svgz"}},
    };
    return known;
}

std::vector<Format> Collect(const QList<QByteArray>& supported)
{
    auto has = [&](const char* name) { return supported.contains(QByteArray(name)); };
    std::vector<Format> formats;
    std::vector<QByteArray> covered;
    for (const KnownFormat& k : KnownFormats()) {
        QByteArray qtName;
        if (has(k.qtFormat)) qtName = k.qtFormat;
        for (const char* alias : k.aliases)
            if (qtName.isEmpty() && has(alias)) qtName = alias;
        if (qtName.isEmpty()) continue;
        // All names of the row are marked, not just the one found. Qt can list both jpg and jpeg,
        // and the second would otherwise return below as a format of its own.
        covered.push_back(k.qtFormat);
        for (const char* alias : k.aliases) covered.push_back(alias);
        formats.push_back({k.description, qtName, k.extensions});
    }
    for (const QByteArray& name : supported) {
        if (std::find(covered.begin(), covered.end(), name) != covered.end()) continue;
        // With no table row, the name serves as extension and description: pcx would show as "PCX
        // (*.pcx)". Qt's own spelling is kept for its reader and writer.
        const CString ext = AsciiLower(name.toStdString());
        formats.push_back({AsciiUpper(ext), name, {ext}});
    }
    return formats;
}

}

std::vector<Format> ReadableFormats() { return Collect(QImageReader::supportedImageFormats()); }

std::vector<Format> WritableFormats() { return Collect(QImageWriter::supportedImageFormats()); }

CString PatternsOf(const Format& format)
{
    CString patterns;
    for (const CString& ext : format.extensions) {
        if (!patterns.empty()) patterns += ';';
        patterns += "*." + ext;
    }
    return patterns;
}

CString DescribeFormat(const Format& format) { return format.description + " (" + PatternsOf(format) + ")"; }

CString ChooserFilter(const std::vector<Format>& formats, bool withAll)
{
    CString all;
    CString each;
    for (const Format& f : formats) {
        const CString patterns = PatternsOf(f);
        if (!all.empty()) all += ';';
        all += patterns;
        // Description and patterns alternate, each closed by a bar, as in "WebP (*.webp)|*.webp|".
        each += DescribeFormat(f) + "|" + patterns + "|";
    }
    return withAll ? "All pictures|" + all + "|" + each : each;
}

CString ExtensionOf(const CString& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot in a folder name does not count: in "/a.b/clip" it stands before the last slash, so
    // the result is empty. A name ending in a dot gives an empty text too.
    if (dot == CString::npos || (slash != CString::npos && dot < slash)) return CString();
    return AsciiLower(path.substr(dot + 1));
}

QByteArray WriteFormatForPath(const CString& path)
{
    const CString ext = ExtensionOf(path);
    if (ext.empty()) return QByteArray();
    // Compares with the table's extensions, not Qt's names, so "jpe" finds the JPEG format. The
    // first format with the extension wins.
    for (const Format& f : WritableFormats())
        if (std::find(f.extensions.begin(), f.extensions.end(), ext) != f.extensions.end()) return f.qtFormat;
    return QByteArray();
}

}
