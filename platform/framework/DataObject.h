#pragma once
// The receiving side of a drag: the data being dragged, either straight from a
// data source of this program or from another program through a reader.
#include <functional>
#include <vector>

#include "platform/framework/ClipFormat.h"

class CDataSource;

class CDataObject {
public:
    using Reader = std::function<BOOL(CLIPFORMAT, std::vector<BYTE>&)>;

    CDataObject() = default;
    // The data of a drag begun in this program; the source outlives the drag.
    void AttachSource(CDataSource* source);
    // Data from outside the program: the formats it offers and how one is read.
    void AttachExternal(std::vector<CLIPFORMAT> formats, Reader read);
    void Release();

    // TRUE while attached to a data source of this program.
    BOOL IsFromThisProgram() const { return m_pSource != nullptr; }
    std::vector<CLIPFORMAT> GetFormats() const;
    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // The bytes of `format`; FALSE (and no bytes) when it is not there.
    BOOL GetData(CLIPFORMAT format, std::vector<BYTE>& bytes) const;

private:
    CDataSource* m_pSource = nullptr;
    std::vector<CLIPFORMAT> m_external;
    Reader m_read;
};
