/*
 * Implements an empty view that paints only its background and registers its variants with the
 * framework's runtime class macros.
 */
#include "ui/views/PlaceholderView.h"

#include <QPainter>


IMPLEMENT_DYNAMIC(CPlaceholderView, CView)
IMPLEMENT_DYNAMIC(CPlaceholderBinView, CPlaceholderView)
IMPLEMENT_DYNAMIC(CPlaceholderVideoView, CPlaceholderView)
IMPLEMENT_DYNAMIC(CPlaceholderSoundView, CPlaceholderView)

CPlaceholderView::CPlaceholderView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CPlaceholderView::OnUpdate(CView*, LPARAM, CObject*) { update(); }

// The widget is marked opaque, so Qt does not clear it beforehand and the whole area must be
// filled here.
void CPlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
}
