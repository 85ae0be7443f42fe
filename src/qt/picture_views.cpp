/*
 * Shows PictureBox models as widgets that paint a given drawing, antialiased, over their whole
 * rectangle. The model's refresh hook places the widget and schedules a repaint. Two drawings are
 * offered: a network diagram and an error sign.
 */
#include "qt/picture_views.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <functional>

#include "platform/picture_box.h"
#include "qt/control_style.h"

namespace tarvik::qt {

namespace {

using Drawing = std::function<void(QPainter&, const QRectF&)>;

class Picture : public QWidget {
  public:
    Picture(QWidget* parent, Drawing drawing) : QWidget(parent), drawing_(std::move(drawing)) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawing receives the widget's full rectangle, so it scales with the widget's size.
        drawing_(painter, QRectF(rect()));
    }

  private:
    Drawing drawing_;
};

QWidget* show_picture(PictureBox& model, QWidget* parent, int top_shift, Drawing drawing) {
    auto* picture = new Picture(parent, std::move(drawing));
    auto refresh = [&model, picture, top_shift] {
        apply_control(model, picture, top_shift);
        // update() schedules a repaint, so the drawing follows new geometry or colours.
        picture->update();
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, picture);
    refresh();
    return picture;
}

void draw_device(QPainter& painter, const QRectF& box) {
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(QColor(214, 222, 232));
    painter.drawRoundedRect(box, 3, 3);
    // The screen sits 15% in from the left and top, 70% wide and 30% tall. For a 100×50 box, that
    // is (15, 7.5) and 70×15.
    const QRectF display(box.left() + box.width() * 0.15, box.top() + box.height() * 0.15,
                         box.width() * 0.7, box.height() * 0.3);
    painter.setBrush(QColor(40, 90, 60));
    painter.drawRect(display);
    painter.setBrush(QColor(200, 40, 40));
    // The lamp sits 72% down, with a radius of 7% of the box width: 7 for a box 100 wide.
    painter.drawEllipse(QPointF(box.center().x(), box.top() + box.height() * 0.72),
                        box.width() * 0.07, box.width() * 0.07);
}

void draw_network(QPainter& painter, const QRectF& area) {
    painter.fillRect(area, Qt::white);
    // The grid is 12 units across and 7 down, fitted to the tighter side. For 240×210, unit =
    // min(20, 30) = 20.
    const double unit = std::min(area.width() / 12, area.height() / 7);
    // The computer: a monitor on a stand, left of the middle.
    const QRectF monitor(area.left() + unit, area.center().y() - 2 * unit, 3 * unit, 2.2 * unit);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(QColor(60, 60, 70));
    painter.drawRoundedRect(monitor, 3, 3);
    painter.setBrush(QColor(90, 150, 220));
    painter.drawRect(monitor.adjusted(unit * 0.2, unit * 0.2, -unit * 0.2, -unit * 0.2));
    painter.setBrush(QColor(120, 120, 130));
    // The stand's neck hangs below the monitor, and its foot sits 0.5 unit further down.
    painter.drawRect(
        QRectF(monitor.center().x() - unit * 0.2, monitor.bottom(), unit * 0.4, unit * 0.5));
    painter.drawRect(
        QRectF(monitor.center().x() - unit, monitor.bottom() + unit * 0.5, 2 * unit, unit * 0.3));
    // The Ethernet: from the computer to a bus that each device hangs off.
    const double bus_x = area.left() + 6 * unit;
    // The bus runs from 1.1 units below the top to 1.1 units above the bottom, 6 units from the
    // left.
    const double first_y = area.top() + 1.1 * unit;
    const double last_y = area.bottom() - 1.1 * unit;
    painter.setPen(QPen(QColor(230, 150, 20), 3));
    painter.drawLine(QPointF(monitor.right(), monitor.center().y()),
                     QPointF(bus_x, monitor.center().y()));
    painter.drawLine(QPointF(bus_x, first_y), QPointF(bus_x, last_y));
    for (int k = 0; k < 3; ++k) {
        // k = 0, 1, 2 places the devices at the top, the middle and the bottom of the bus.
        const double y = first_y + k * (last_y - first_y) / 2;
        // The pen is reset on each pass because draw_device sets its own.
        painter.setPen(QPen(QColor(230, 150, 20), 3));
        painter.drawLine(QPointF(bus_x, y), QPointF(bus_x + 2 * unit, y));
        // Each device is 2.6×1.8 units, centred vertically on its tap.
        draw_device(painter, QRectF(bus_x + 2 * unit, y - unit * 0.9, 2.6 * unit, 1.8 * unit));
    }
}

void draw_error_sign(QPainter& painter, const QRectF& area) {
    // The disc is 90% of the shorter side. The cross arms reach 22% of that size from the centre,
    // with strokes 12% wide.
    const double size = std::min(area.width(), area.height()) * 0.9;
    const QRectF disc(area.center().x() - size / 2, area.center().y() - size / 2, size, size);
    painter.setPen(QPen(QColor(140, 0, 0), 1));
    painter.setBrush(QColor(220, 20, 20));
    painter.drawEllipse(disc);
    painter.setPen(QPen(Qt::white, size * 0.12, Qt::SolidLine, Qt::RoundCap));
    const double arm = size * 0.22;
    const QPointF centre = disc.center();
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

}  // namespace

QWidget* show_network_picture(PictureBox& model, QWidget* parent, int top_shift) {
    return show_picture(model, parent, top_shift, draw_network);
}

QWidget* show_error_sign(PictureBox& model, QWidget* parent, int top_shift) {
    return show_picture(model, parent, top_shift, draw_error_sign);
}

}  // namespace tarvik::qt
