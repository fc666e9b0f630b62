/*
 * Reads the two shipped sample pictures into a frame, then tries a missing file and two damaged
 * ones. A successful read must change the pixels, and a failed one must return false and leave
 * them as they were.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "TransitionsSupport.h"
#include "platform/win/Folders.h"
#include "transitions/SamplePictures.h"

TEST(SamplePictures, ShippedSamplesRead)
{
    for (const char* name : {kStartSample, kEndSample}) {
        CImage out(CSize(80, 60));
        FillPattern(out, 1);
        const auto before = Bytes(out);
        EXPECT_TRUE(ReadSamplePicture(name, &out)) << name;
        EXPECT_NE(Bytes(out), before) << name;
    }
}

TEST(SamplePictures, MissingOrDamagedSamplesLeaveThePicture)
{
    const CString name = "sample-test-damaged.bmp";
    const CString path = GetProgramFolder() + name;
    CImage out(CSize(8, 6));
    FillPattern(out, 1);
    const auto before = Bytes(out);
    EXPECT_FALSE(ReadSamplePicture("sample-test-missing.bmp", &out));
    {
        // The header of a 24-bit picture of 300 x 200 with its rows cut short.
        std::ifstream start(GetProgramFolder() + kStartSample, std::ios::binary);
        // A row of 300 pixels takes 900 bytes, so these 1000 bytes after the 54-byte header hold
        // one full row and part of a second.
        std::vector<char> bytes(54 + 1000);
        start.read(bytes.data(), std::streamsize(bytes.size()));
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    EXPECT_FALSE(ReadSamplePicture(name.c_str(), &out));
    std::ofstream(path, std::ios::binary) << "BM not a bitmap at all, just text";
    EXPECT_FALSE(ReadSamplePicture(name.c_str(), &out));
    // Removed before the last check, so a failing comparison leaves no file behind.
    std::remove(path.c_str());
    EXPECT_EQ(Bytes(out), before);
}
