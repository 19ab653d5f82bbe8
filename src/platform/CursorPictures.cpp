// The program's own cursor pictures: white shapes with a dark outline on a
// transparent 32 × 32 image, drawn with the painter's antialiasing.
#include "platform/CursorShapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Equal x and y corner radii.
QPainterPath Rounded(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

// Moving the centre to the origin, rotating and moving back turns the path about centre; with y
// pointing down, positive degrees turn clockwise on screen.
QPainterPath Rotated(const QPainterPath& path, qreal degrees, QPointF centre)
{
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(degrees);
    transform.translate(-centre.x(), -centre.y());
    return transform.map(path);
}

// Draws the outline shape: white inside, a dark edge.
void Outline(QPainter& painter, const QPainterPath& shape)
{
    painter.setPen(QPen(QColor(20, 20, 20), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    // Simplifying merges overlapping subpaths into one outline, so the seams where fingers meet
    // the palm are not stroked.
    painter.drawPath(shape.simplified());
}

void Line(QPainter& painter, QPointF a, QPointF b, qreal width = 1.2)
{
    painter.setPen(QPen(QColor(20, 20, 20), width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);
}

// Four columns 4.6 wide placed 4.6 apart, so neighbours touch; each runs from its top down to
// bottom, e.g. the first spans x 9 to 13.6 and, with top 5 and bottom 20, is 15 high.
QPainterPath Fingers(const qreal tops[4], qreal bottom)
{
    QPainterPath fingers;
    const qreal left[4] = {9.0, 13.6, 18.2, 22.8};
    for (int i = 0; i < 4; ++i)
        fingers.addPath(Rounded(left[i], tops[i], 4.6, bottom - tops[i], 2.3));
    return fingers;
}

void HandOpened(QPainter& painter)
{
    const qreal tops[4] = {5, 3, 4, 7.5};
    QPainterPath hand = Fingers(tops, 20);
    hand.addPath(Rounded(9, 14, 18.4, 14, 5.5));
    hand.addPath(Rotated(Rounded(3, 14, 10, 4.6, 2.3), 35, QPointF(12, 18)));
    Outline(painter, hand);
    // The merged outline has no seams between the fingers, so thin lines at the inner finger edges
    // (13.6, 18.2, 22.8) put them back over the palm.
    for (qreal x : {13.6, 18.2, 22.8})
        Line(painter, QPointF(x, 12), QPointF(x, 16), 0.9);
}

void HandClosed(QPainter& painter)
{
    QPainterPath fist = Rounded(8, 11, 20, 16, 6);
    // Four knuckle circles 4.6 apart along the top edge of the fist.
    for (qreal x : {10.8, 15.4, 20.0, 24.6})
        fist.addEllipse(QPointF(x, 11.5), 2.6, 2.6);
    fist.addPath(Rotated(Rounded(4, 15, 9, 4.6, 2.3), 20, QPointF(10, 17)));
    Outline(painter, fist);
    for (qreal x : {13.1, 17.7, 22.3})
        Line(painter, QPointF(x, 10), QPointF(x, 14), 0.9);
}

// The raised finger's top is the only variable: 1.5 for FINGER and 5 for FINGERPUSH, whose hot
// spots sit near that top, at (12, 2) and (12, 5).
QPainterPath PointingHand(qreal fingerTop)
{
    QPainterPath hand = Rounded(10, fingerTop, 4.6, 20 - fingerTop, 2.3);
    const qreal tops[3] = {11, 12, 13.5};
    const qreal left[3] = {14.6, 19.2, 23.8};
    for (int i = 0; i < 3; ++i)
        hand.addPath(Rounded(left[i], tops[i], 4.6, 20 - tops[i], 2.3));
    hand.addPath(Rounded(9, 16, 19.4, 13, 5.5));
    hand.addPath(Rotated(Rounded(4, 16, 9, 4.6, 2.3), 35, QPointF(12, 19)));
    return hand;
}

void Finger(QPainter& painter)
{
    Outline(painter, PointingHand(1.5));
}

void FingerPush(QPainter& painter)
{
    Outline(painter, PointingHand(5));
    // Three short strokes above the fingertip, drawn after the outline so they stay on top.
    Line(painter, QPointF(7, 2), QPointF(9, 4));
    Line(painter, QPointF(12.3, 0.5), QPointF(12.3, 3));
    Line(painter, QPointF(17.5, 2), QPointF(15.5, 4));
}

// The head points up with its tip at the origin, 10 wide and 11 long, with a 4-wide shaft;
// translating and then rotating turns it about the tip, so 90 degrees sends the shaft left of the
// tip and the arrow points right.
QPainterPath Arrow(QPointF tip, qreal degrees)
{
    QPainterPath head;
    head.moveTo(0, 0);
    head.lineTo(5, 5);
    head.lineTo(2, 5);
    head.lineTo(2, 11);
    head.lineTo(-2, 11);
    head.lineTo(-2, 5);
    head.lineTo(-5, 5);
    head.closeSubpath();
    QTransform transform;
    transform.translate(tip.x(), tip.y());
    transform.rotate(degrees);
    return transform.map(head);
}

void CrossMove(QPainter& painter)
{
    // Two 4-wide bars crossing at (16, 16); each arrow's shaft reaches into a bar, so simplifying
    // in Outline joins them into one shape.
    QPainterPath cross = Rounded(14, 8, 4, 16, 0.5);
    cross.addPath(Rounded(8, 14, 16, 4, 0.5));
    cross.addPath(Arrow(QPointF(16, 1), 0));
    cross.addPath(Arrow(QPointF(31, 16), 90));
    cross.addPath(Arrow(QPointF(16, 31), 180));
    cross.addPath(Arrow(QPointF(1, 16), 270));
    Outline(painter, cross);
}

void Zoom(QPainter& painter)
{
    // The handle is outlined first, so the lens drawn after covers its inner end.
    QPainterPath handle = Rotated(Rounded(17, 11, 13, 5, 2), 45, QPointF(17, 13.5));
    Outline(painter, handle);
    QPainterPath lens;
    lens.addEllipse(QPointF(12, 12), 9, 9);
    Outline(painter, lens);
    Line(painter, QPointF(8, 12), QPointF(16, 12), 1.8);
    Line(painter, QPointF(12, 8), QPointF(12, 16), 1.8);
}

void Rotate(QPainter& painter)
{
    QPainterPath ring;
    ring.addEllipse(QPointF(16, 17), 12, 12);
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 17), 7.5, 7.5);
    QPainterPath gap;
    gap.addRect(QRectF(16, 2, 16, 10));
    // A ring 12 out and 7.5 in, with a rectangle cut from its upper right to leave an open arc;
    // the triangular head is added at that opening.
    QPainterPath shape = ring.subtracted(hole).subtracted(gap);
    QPainterPath head;
    head.moveTo(24, 1.5);
    head.lineTo(31, 9.5);
    head.lineTo(21, 12.5);
    head.closeSubpath();
    shape.addPath(head);
    Outline(painter, shape);
}

void Paint(QPainter& painter)
{
    QPainterPath roller = Rounded(3, 3, 20, 8, 3);
    Outline(painter, roller);
    QPainterPath frame;
    frame.moveTo(23, 7);
    frame.lineTo(27, 7);
    frame.lineTo(27, 15);
    frame.lineTo(16, 17);
    frame.lineTo(16, 21);
    // The frame is an open line that is only stroked, so the white brush left by Outline is
    // cleared first.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(20, 20, 20), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(frame);
    Outline(painter, Rounded(14, 20, 4.4, 11, 2));
}

void Probe(QPainter& painter)
{
    QPainterPath tube;
    tube.moveTo(0.5, 31.5);
    tube.lineTo(2.5, 25);
    tube.lineTo(17, 10.5);
    tube.lineTo(21.5, 15);
    tube.lineTo(7, 29.5);
    tube.closeSubpath();
    Outline(painter, tube);
    // The body is turned -45 degrees about its own centre to lie along the tube.
    Outline(painter, Rotated(Rounded(14, 12, 12, 5, 1.5), -45, QPointF(20, 14.5)));
    QPainterPath bulb;
    bulb.addEllipse(QPointF(25, 7), 5.5, 5.5);
    Outline(painter, bulb);
}

void Disc(QPainter& painter)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(16, 16), 14, 14);
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 3, 3);
    // Unlike the other pictures, the disc is filled with a conical gradient starting at 30
    // degrees, and the centre hole is subtracted so it stays transparent.
    painter.setPen(QPen(QColor(20, 20, 20), 1.4));
    QConicalGradient shine(QPointF(16, 16), 30);
    shine.setColorAt(0.0, QColor(250, 250, 250));
    shine.setColorAt(0.2, QColor(190, 220, 245));
    shine.setColorAt(0.4, QColor(245, 225, 190));
    shine.setColorAt(0.6, QColor(250, 250, 250));
    shine.setColorAt(0.8, QColor(205, 235, 205));
    shine.setColorAt(1.0, QColor(250, 250, 250));
    painter.setBrush(shine);
    painter.drawPath(disc.subtracted(hole));
    painter.setBrush(Qt::NoBrush);
    // A thin grey ring around the hole, stroked with no fill.
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.drawEllipse(QPointF(16, 16), 6.5, 6.5);
}

// How to draw one picture, and its hot spot in the 32 × 32 image's coordinates.
struct Recipe {
    std::function<void(QPainter&)> draw;
    QPoint hotSpot;
};

const std::map<std::string, Recipe>& Recipes()
{
    // Names are matched exactly, so a lower-case name finds nothing.
    static const std::map<std::string, Recipe> recipes{
        {"HANDOPENED", {HandOpened, QPoint(16, 16)}},
        {"HANDCLOSED", {HandClosed, QPoint(16, 16)}},
        {"FINGER", {Finger, QPoint(12, 2)}},
        {"FINGERPUSH", {FingerPush, QPoint(12, 5)}},
        {"CROSSMOVE", {CrossMove, QPoint(16, 16)}},
        {"ZOOM", {Zoom, QPoint(12, 12)}},
        {"ROTATE", {Rotate, QPoint(16, 17)}},
        {"PAINT", {Paint, QPoint(4, 4)}},
        {"PROBE", {Probe, QPoint(1, 30)}},
        {"CD", {Disc, QPoint(16, 16)}},
    };
    return recipes;
}

} // namespace

bool DrawCursorPicture(const std::string& name, TCursorPicture& picture)
{
    const auto found = Recipes().find(name);
    if (found == Recipes().end())
        return false;
    // A fresh image each call, filled with transparency before anything is drawn on it.
    picture.Image = QImage(32, 32, QImage::Format_ARGB32_Premultiplied);
    picture.Image.fill(Qt::transparent);
    QPainter painter(&picture.Image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter stays open on the image until the function returns.
    found->second.draw(painter);
    picture.HotSpot = found->second.hotSpot;
    return true;
}
