/*
 * Paints a small picture of the main window into an image and shows that image inside a one pixel
 * frame. Draw does all the painting, scaling most parts from the widget's size, and keeps its
 * colours so that a resize can repeat the picture with them. A paint event only copies the
 * finished image. The scheme's colours are picked by index, while the menu band and the
 * construction window's face follow the system colours.
 */
#include "ui/dialogs/ColorSchemePreview.h"

#include <QPainter>
#include <algorithm>

#include "platform/win/SysColors.h"
#include "res/menus/Menus.h"

namespace {
QColor Color(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A raised edge: white above and left, black below and right.
void RaisedEdge(QPainter& p, const QRect& r)
{
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Qt::black);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
}

CColorSchemePreview::CColorSchemePreview(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void CColorSchemePreview::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Draw(m_colors);
}

void CColorSchemePreview::Draw(const std::array<COLORREF, kInterfaceColorCount>& colors)
{
    m_colors = colors;
    // The frame line takes one pixel on each side, hence the 2. The lower bound of 1 keeps the
    // image from being null, which a painter could not open.
    const int W = std::max(1, width() - 2), H = std::max(1, height() - 2);
    if (m_bitmap.size() != QSize(W, H)) m_bitmap = QImage(W, H, QImage::Format_RGB32);
    // Layout units, at least 1 pixel each. An image of 300 by 200 gives uw 10, uwHalf 5, uh 20,
    // uhHalf 10 and uhQuarter 5.
    const int uw = std::max(1, W / 30), uwHalf = std::max(1, W / 60);
    const int uh = std::max(1, H / 10), uhHalf = std::max(1, H / 20), uhQuarter = std::max(1, H / 40);
    auto item = [&](int i) { return Color(colors[size_t(i)]); };
    const QColor face = Color(GetSysColor(COLOR_BTNFACE));

    QPainter p(&m_bitmap);
    p.fillRect(0, 0, W, H, item(2));

    // Menu band with the main menu's names, then the toolbar band.
    const QRect menu(0, 0, W, uhHalf);
    p.fillRect(menu, face);
    QFont small(QStringLiteral("Small Fonts"));
    // The size is worked out in tenths of a point and capped at 7.2: a height of 200 gives 50, so
    // 5 points.
    small.setPointSizeF(std::max(1, std::min(H / 4, 72)) / 10.0);
    p.setFont(small);
    p.setPen(Color(GetSysColor(COLOR_WINDOWTEXT)));
    CMenu main;
    LoadMenu(kMainMenu, main);
    int x = uwHalf;
    for (int i = 0; i < main.GetMenuItemCount(); ++i) {
        CString text;
        main.GetMenuString(UINT(i), text, MF_BYPOSITION);
        QString name = QString::fromStdString(text).remove('&');
        p.drawText(QRect(x, 0, W, uhHalf), Qt::AlignLeft | Qt::AlignVCenter, name);
        x += p.fontMetrics().horizontalAdvance(name) + uw;
    }
    RaisedEdge(p, menu);
    const QRect toolbar(0, uhHalf, W, uh);
    p.fillRect(toolbar, item(9));
    RaisedEdge(p, toolbar);

    // The construction window with its caption band.
    const QRect frame(40, 60, std::max(1, W - 40), std::max(1, H - 60));
    // The caption sits directly above the frame, which starts at row 60. With uhHalf 10 it covers
    // rows 50 to 59; from uhHalf 60 upwards it is cut to rows 0 to 59.
    p.fillRect(QRect(40, std::max(0, 60 - uhHalf), frame.width(), std::min(60, uhHalf)),
               QColor(0, 0, 128));
    p.fillRect(frame, face);
    RaisedEdge(p, frame);

    const int left = frame.left() + 2, top = frame.top() + 2;
    const int titleRight = left + 4 * uw;
    const int right = frame.right() - 2;
    // Bars: the selection bar, its left half selected, then the ruler.
    const QRect bar(titleRight, top, right - titleRight, uhQuarter);
    p.fillRect(bar, item(7));
    p.fillRect(QRect(bar.left(), bar.top(), bar.width() / 2, bar.height()), item(6));
    const QRect ruler(titleRight, bar.bottom() + 1, right - titleRight, uhHalf);
    p.fillRect(ruler, item(3));
    p.fillRect(QRect(ruler.left() + 7 * uw, ruler.top(), uwHalf, ruler.height()), item(4));
    p.setPen(Qt::black);
    // A numbered tick every two units; uw is at least 1, so the loop always advances.
    for (int tick = 0, tx = ruler.left(); tx < ruler.right(); ++tick, tx += 2 * uw) {
        p.drawLine(tx, ruler.bottom() - uhQuarter, tx, ruler.bottom());
        p.drawText(QRect(tx + 1, ruler.top(), 2 * uw, ruler.height()), Qt::AlignLeft | Qt::AlignTop,
                   QString::asprintf("%i", tick));
    }
    RaisedEdge(p, ruler);

    // Title column beside the strips, and the strips: video, transition, video, sound.
    const int stripsTop = ruler.bottom() + 1;
    p.fillRect(QRect(left, top, titleRight - left, stripsTop - top), item(8));
    struct Strip {
        int item, height;
    };
    const Strip strips[] = {{11, uh}, {10, uhHalf}, {11, uh}, {0, uh}};
    int y = stripsTop;
    for (size_t i = 0; i < std::size(strips); ++i) {
        const QRect strip(titleRight, y, right - titleRight, strips[i].height);
        p.fillRect(strip, item(strips[i].item));
        p.fillRect(QRect(left, y, titleRight - left, strips[i].height), item(7));
        RaisedEdge(p, strip);
        y += strips[i].height;
    }
    const int bottom = frame.bottom() - 2;
    // Fills what the strips leave free. At height 200 they start at row 77 and take 70 rows, so 50
    // rows remain from row 147.
    if (y < bottom) {
        p.fillRect(QRect(titleRight, y, right - titleRight, bottom - y), item(1));
        p.fillRect(QRect(left, y, titleRight - left, bottom - y), item(8));
    }
    p.end();
    update();
}

void CColorSchemePreview::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    // The offset of 1 keeps the image off the frame line that the base class has just drawn.
    p.drawImage(1, 1, m_bitmap);
}
