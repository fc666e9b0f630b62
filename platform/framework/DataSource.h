#pragma once
// The giving side of a drag: the formats it offers, each rendered only when a
// receiver asks for it.
#include <vector>

#include "platform/framework/ClipFormat.h"

class CDataSource {
public:
    CDataSource() = default;
    virtual ~CDataSource() = default;
    CDataSource(const CDataSource&) = delete;
    CDataSource& operator=(const CDataSource&) = delete;

    // Offers `format` (once), rendered on demand by OnRenderData.
    void DelayRenderData(CLIPFORMAT format);
    const std::vector<CLIPFORMAT>& GetFormats() const { return m_formats; }
    BOOL IsOffered(CLIPFORMAT format) const;
    // The bytes of `format`; FALSE when it is not offered or could not be rendered
    // (running out of memory included), and then `bytes` is empty.
    BOOL RenderData(CLIPFORMAT format, std::vector<BYTE>& bytes);

protected:
    // Fills `bytes` with the data of an offered format; FALSE refuses it.
    virtual BOOL OnRenderData(CLIPFORMAT format, std::vector<BYTE>& bytes);

private:
    std::vector<CLIPFORMAT> m_formats;
};
