/*
 * Builds the construction window's two panes in a splitter and hands them to the base frame, which
 * attaches them to the document.
 */
#include "ui/frames/ConFrame.h"

#include "ui/frames/ConSplitter.h"
#include "ui/views/PlaceholderView.h"

namespace {
constexpr int kInitialWidth = 600, kInitialHeight = 400;
constexpr int kPaneWidth = 200;
}

CConFrame::CConFrame(CProfile& profile, CDocument& doc, QWidget* parent)
    : CDocFrame(Kind::Construction, profile, doc, parent), m_pSplitter(new CConSplitter(this))
{
    resize(kInitialWidth, kInitialHeight);
    auto* video = new CPlaceholderVideoView(m_pSplitter);
    auto* sound = new CPlaceholderSoundView(m_pSplitter);
    // The order matters: CConSplitter treats widget 0 as the video row and widget 1 as the sound
    // row.
    m_pSplitter->addWidget(video);
    m_pSplitter->addWidget(sound);
    // Both panes start at half the client height.
    const int half = kInitialHeight / 2;
    m_pSplitter->setSizes({half, half});
    video->resize(kPaneWidth, half);
    sound->resize(kPaneWidth, half);
    AttachViews(m_pSplitter, {video, sound});
}
