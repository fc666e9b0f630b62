#pragma once
// What a window that takes drops answers while data is dragged over it. The base
// refuses everything.
#include "platform/framework/Geometry.h"
#include "platform/win/WinTypes.h"

class CDataObject;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;

class CDropTarget {
public:
    CDropTarget() = default;
    virtual ~CDropTarget() = default;
    CDropTarget(const CDropTarget&) = delete;
    CDropTarget& operator=(const CDropTarget&) = delete;

    // The effect a drop at `point` (client coordinates) would have; `keyState` holds
    // the modifier keys and mouse buttons.
    virtual DROPEFFECT OnDragEnter(CDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave() {}
    // TRUE when the data was taken.
    virtual BOOL OnDrop(CDataObject* data, DROPEFFECT effect, CPoint point);
};
