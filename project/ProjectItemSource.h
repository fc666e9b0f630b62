#pragma once
// The data of a drag of a project's selected clips: the project itself ("Frel30",
// by its serial number) and the files of its clips (the file list).
#include "platform/framework/DataSource.h"

class CFrelDoc;

class CProjectItemSource : public CDataSource {
public:
    // Offers both formats for `doc`, rendered when asked for.
    explicit CProjectItemSource(CFrelDoc* doc);
    // The project while it is open; a closed one is never reached through the data.
    CFrelDoc* GetDocument() const;

protected:
    BOOL OnRenderData(CLIPFORMAT format, std::vector<BYTE>& bytes) override;

private:
    DWORD m_nSerial;
};
