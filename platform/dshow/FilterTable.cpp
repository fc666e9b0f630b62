// The built-in filters, one line each.
#include "platform/dshow/FilterRegistry.h"

#include <iterator>

#include "platform/dshow/AcmWrapperFilter.h"
#include "platform/dshow/AudioDecoder.h"
#include "platform/dshow/AviMuxFilter.h"
#include "platform/dshow/ColourConverter.h"
#include "platform/dshow/CompressorFactory.h"
#include "platform/dshow/DVMuxFilter.h"
#include "platform/dshow/FileWriterFilter.h"
#include "platform/dshow/InputFileSource.h"
#include "platform/dshow/SoundConverter.h"
#include "platform/dshow/VideoDecoder.h"
#include "platform/dshow/WriterClsids.h"

namespace {
// InCategory and FindByName compare the category exactly, so rows marked with these two turn up in
// the compressor lists and are passed over when converters are asked for.
constexpr FilterCategory kVideo = FilterCategory::VideoCompressor;
constexpr FilterCategory kAudio = FilterCategory::AudioCompressor;
}  // namespace

// Row order matters: it decides the order among equal merits and which row a lookup meets first.
// Decoders stand at 200 and the colour and sound converters at 100, so a search for converters
// yields both decoders before either of the others. In a compressor row the number given to
// CompressorClsid and the one given to CreateCompressorAt must be the same, or the class would
// create another row's encoder. For example, H.264 uses 5 in both places. Moving a compressor
// therefore means renumbering both, in step with the catalogue.
const FilterTemplate g_BuiltInFilters[] = {
    {kInputFileName, CLSID_InputFile, FilterCategory::Other, 0, &CInputFileSource::Create},
    {kVideoDecoderName, CLSID_VideoDecoder, FilterCategory::Converter, 200, &CVideoDecoder::Create},
    {kAudioDecoderName, CLSID_AudioDecoder, FilterCategory::Converter, 200, &CAudioDecoder::Create},
    {kColourConverterName, CLSID_ColourConverter, FilterCategory::Converter, 100, &CColourConverter::Create},
    {kSoundConverterName, CLSID_SoundConverter, FilterCategory::Converter, 100, &CSoundConverter::Create},
    // The compressors in the catalogue's order (CompressorCatalogue.cpp).
    {"Motion JPEG", CompressorClsid(0), kVideo, 0, &CreateCompressorAt<0>},
    {"DV Video Encoder", CompressorClsid(1), kVideo, 0, &CreateCompressorAt<1>},
    {"FFV1 Lossless", CompressorClsid(2), kVideo, 0, &CreateCompressorAt<2>},
    {"Huffyuv Lossless", CompressorClsid(3), kVideo, 0, &CreateCompressorAt<3>},
    {"MPEG-4 Part 2", CompressorClsid(4), kVideo, 0, &CreateCompressorAt<4>},
    {"H.264", CompressorClsid(5), kVideo, 0, &CreateCompressorAt<5>},
    {"Cinepak", CompressorClsid(6), kVideo, 0, &CreateCompressorAt<6>},
    {"Video 1", CompressorClsid(7), kVideo, 0, &CreateCompressorAt<7>},
    {"IMA ADPCM", CompressorClsid(8), kAudio, 0, &CreateCompressorAt<8>},
    {"MS ADPCM", CompressorClsid(9), kAudio, 0, &CreateCompressorAt<9>},
    {"A-Law", CompressorClsid(10), kAudio, 0, &CreateCompressorAt<10>},
    {"u-Law", CompressorClsid(11), kAudio, 0, &CreateCompressorAt<11>},
    {"MP3", CompressorClsid(12), kAudio, 0, &CreateCompressorAt<12>},
    {"MP2", CompressorClsid(13), kAudio, 0, &CreateCompressorAt<13>},
    {"AVI Mux", CLSID_AviDest, FilterCategory::Other, 0, &CAviMuxFilter::Create},
    {"File writer", CLSID_FileWriter, FilterCategory::Other, 0, &CFileWriterFilter::Create},
    {"DV Muxer", CLSID_DVMux, FilterCategory::Other, 0, &CDVMuxFilter::Create},
    {"ACM Wrapper", CLSID_ACMWrapper, FilterCategory::Other, 0, &CAcmWrapperFilter::Create},
};
// Taken from the array itself, so a new row is counted without a change here. The extern
// declarations in the header give both constants external linkage; a namespace-scope const would
// otherwise stay private to this file.
const int g_nBuiltInFilters = int(std::size(g_BuiltInFilters));
