#pragma once
// The project window: the clip bin.
#include "ui/frames/DocFrame.h"

class CProjFrame : public CDocFrame {
    Q_OBJECT
public:
    CProjFrame(CProfile& profile, CDocument& doc, QWidget* parent = nullptr);
};
