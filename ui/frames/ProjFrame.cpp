/*
 * Sizes the project window and hands AttachViews one bin view, alone and as the list.
 */
#include "ui/frames/ProjFrame.h"

#include "ui/views/PlaceholderView.h"

CProjFrame::CProjFrame(CProfile& profile, CDocument& doc, QWidget* parent)
    : CDocFrame(Kind::Project, profile, doc, parent)
{
    resize(200, 400);
    auto* bin = new CPlaceholderBinView(this);
    AttachViews(bin, {bin});
}
