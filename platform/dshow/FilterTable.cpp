// The built-in filters, one line each.
#include "platform/dshow/FilterRegistry.h"

#include "platform/dshow/AudioDecoder.h"
#include "platform/dshow/ColourConverter.h"
#include "platform/dshow/InputFileSource.h"
#include "platform/dshow/SoundConverter.h"
#include "platform/dshow/VideoDecoder.h"

const FilterTemplate g_BuiltInFilters[] = {
    {kInputFileName, CLSID_InputFile, FilterCategory::Other, 0, &CInputFileSource::Create},
    {kVideoDecoderName, CLSID_VideoDecoder, FilterCategory::Converter, 200, &CVideoDecoder::Create},
    {kAudioDecoderName, CLSID_AudioDecoder, FilterCategory::Converter, 200, &CAudioDecoder::Create},
    {kColourConverterName, CLSID_ColourConverter, FilterCategory::Converter, 100, &CColourConverter::Create},
    {kSoundConverterName, CLSID_SoundConverter, FilterCategory::Converter, 100, &CSoundConverter::Create},
};
const int g_nBuiltInFilters = int(std::size(g_BuiltInFilters));
