// The two compressor categories: what they list, finding and making by name, and the
// quality the compression record asks for on each compressor's own scale.
#include "platform/dshow/DeviceEnum.h"

#include <gtest/gtest.h>

#include "platform/dshow/CompressorInterfaces.h"
#include "platform/dshow/VideoEncoder.h"

namespace {
// Reads the names one index at a time, in the enumerator's own order, so the result can be
// compared with a literal list. A failed lookup is reported and still adds an entry, which keeps
// list positions equal to indices.
std::vector<CString> Names(const CDeviceEnum& e)
{
    int n = 0;
    e.GetCount(&n);
    std::vector<CString> names;
    for (int i = 0; i < n; ++i) {
        CString name;
        EXPECT_EQ(e.GetFriendlyName(i, &name), S_OK);
        names.push_back(name);
    }
    return names;
}

constexpr CLSID kTwin = {0x7E57F117, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
CBaseFilter* NoFilter() { return nullptr; }
}  // namespace

TEST(DeviceEnum, ListsTheCompressorsThisBuildCanMake)
{
    const std::vector<CString> video = {"Motion JPEG", "DV Video Encoder", "FFV1 Lossless", "Huffyuv Lossless",
                                        "MPEG-4 Part 2", "H.264", "Cinepak", "Video 1"};
    const std::vector<CString> audio = {"IMA ADPCM", "MS ADPCM", "A-Law", "u-Law", "MP3", "MP2"};
    EXPECT_EQ(Names(CDeviceEnum(CLSID_VideoCompressorCategory)), video);
    EXPECT_EQ(Names(CDeviceEnum(CLSID_AudioCompressorCategory)), audio);
    // Starting n at -1 makes the 0 below proof that GetCount wrote it. The same object is then
    // filled from another category.
    CDeviceEnum none(GUID_NULL);
    int n = -1;
    none.GetCount(&n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(none.Enumerate(CLSID_AudioCompressorCategory), S_OK);
    EXPECT_EQ(Names(none), audio);
}

TEST(DeviceEnum, FindsTheFirstOfANameAndMakesIt)
{
    // The twin's factory returns null, so the successful CreateByName below must have used the
    // first entry of that name.
    CFilterRegistry::Register({"Motion JPEG", kTwin, FilterCategory::VideoCompressor, 0, &NoFilter});
    CDeviceEnum e(CLSID_VideoCompressorCategory);
    int index = -1;
    e.FindByName("Motion JPEG", &index);
    EXPECT_EQ(index, 0);
    // Names match by exact case, and a miss replaces the 0 found above with -1.
    e.FindByName("motion jpeg", &index);
    EXPECT_EQ(index, -1);

    CString name = "kept";
    EXPECT_EQ(e.GetFriendlyName(99, &name), E_INVALIDARG);
    EXPECT_EQ(name, "kept");
    IMoniker* moniker = nullptr;
    // Unlike GetFriendlyName, an index out of range gives S_OK here, so a caller must test the
    // pointer and not the result.
    EXPECT_EQ(e.GetMoniker(99, &moniker), S_OK);
    EXPECT_EQ(moniker, nullptr);
    e.GetMoniker(1, &moniker);
    ASSERT_NE(moniker, nullptr);
    moniker->ReadFriendlyName(&name);
    EXPECT_EQ(name, "DV Video Encoder");
    moniker->Release();

    void* pv = nullptr;
    EXPECT_EQ(e.CreateByIndex(-1, IID_IBaseFilter, &pv), E_FAIL);
    EXPECT_NE(e.CreateByName("No Such Codec", IID_IBaseFilter, &pv), S_OK);
    ASSERT_EQ(e.CreateByName("Motion JPEG", IID_IAMVideoCompression, &pv), S_OK);
    auto* vc = static_cast<IAMVideoCompression*>(pv);
    LONG caps = 0;
    EXPECT_EQ(vc->GetInfo(nullptr, nullptr, nullptr, nullptr, nullptr, &caps), S_OK);
    EXPECT_EQ(caps, CompressionCaps_CanQuality);
    vc->Release();
    ASSERT_EQ(e.CreateByName("DV Video Encoder", IID_IDVEnc, &pv), S_OK);
    static_cast<IDVEnc*>(pv)->Release();
    EXPECT_EQ(e.CreateByName("Motion JPEG", IID_IDVEnc, &pv), E_NOINTERFACE);
    // Takes the twin out again, because the listing test expects an exact set of names.
    CFilterRegistry::Unregister(kTwin);
}

TEST(DeviceEnum, QualityReachesEachCompressorsScale)
{
    // Both scales run backwards: quality 1 is the lowest number. Values outside 0 to 1 count as
    // the nearer end, so 1.5 gives 1 and 10. The qscale is not a straight line: halfway between 31
    // and 1 would be 16, but quality 0.5 expects 9.
    struct Case {
        double quality;
        int qscale, crf;
    } cases[] = {{0.75, 3, 20}, {1.0, 1, 10}, {0.0, 31, 51}, {0.5, 9, 31}, {1.5, 1, 10}, {-1.0, 31, 51}};
    for (const Case& c : cases) {
        EXPECT_EQ(CVideoEncoder::QScaleForQuality(c.quality), c.qscale) << c.quality;
        EXPECT_EQ(CVideoEncoder::CrfForQuality(c.quality), c.crf) << c.quality;
    }
}
