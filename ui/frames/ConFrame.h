#pragma once
// The construction window: the video strips over the sound strips in a splitter.
#include "ui/frames/DocFrame.h"

class CConSplitter;

class CConFrame : public CDocFrame {
    Q_OBJECT
public:
    CConFrame(CProfile& profile, CDocument& doc, QWidget* parent = nullptr);
    CConSplitter* GetSplitter() const { return m_pSplitter; }

private:
    CConSplitter* m_pSplitter;
};
