/*
 * Draws a bar whose filled part is (value - min) / (max - min) of the area inside the frame and
 * margin, with the caption from Text() on top. Each setter stores or clamps its value and calls
 * update(), so paintEvent later paints from the stored state.
 */
#include "framework/gui/Gauge.h"

#include <QPainter>

namespace fw {

Gauge::Gauge(QWidget* parent, const std::string& format, bool horizontal)
    : QWidget(parent), format_(format), horizontal_(horizontal)
{
}

void Gauge::SetRange(int minimum, int maximum)
{
    min_ = minimum;
    // Keeps max above min so that paintEvent never divides by zero; SetRange(5, 5) gives the range
    // 5 to 6.
    max_ = maximum > minimum ? maximum : minimum + 1;
    // Pulls the current value back into the new range.
    SetValue(value_);
}

void Gauge::SetValue(int value)
{
    if (value < min_) value = min_;
    if (value > max_) value = max_;
    // An unchanged value causes no repaint.
    if (value == value_) return;
    value_ = value;
    update();
}

void Gauge::SetCaption(const std::string& format)
{
    format_ = format;
    update();
}

void Gauge::SetMargin(int pixels)
{
    margin_ = pixels < 0 ? 0 : pixels;
    update();
}

std::string Gauge::Text() const
{
    // Only "%d" and "%%" are understood; other characters are copied.
    std::string out;
    for (std::size_t i = 0; i < format_.size(); ++i) {
        // A '%' at the very end, or before any other character, is copied as it stands.
        if (format_[i] == '%' && i + 1 < format_.size()) {
            if (format_[i + 1] == 'd') {
                out += std::to_string(value_);
                ++i;
                continue;
            }
            if (format_[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format_[i];
    }
    return out;
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect frame = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame);
    QRect inner = rect().adjusted(1 + margin_, 1 + margin_, -1 - margin_, -1 - margin_);
    // With the range 0 to 100, a value of 42 and an inner width of 200, the filled width is int(84
    // + 0.5) = 84 pixels.
    double fraction = double(value_ - min_) / double(max_ - min_);
    QRect filled = inner;
    if (horizontal_)
        filled.setWidth(int(inner.width() * fraction + 0.5));
    else
        filled.setTop(inner.bottom() - int(inner.height() * fraction + 0.5) + 1);
    p.fillRect(filled, fill_.isValid() ? fill_ : palette().color(QPalette::Highlight));
    QString text = QString::fromStdString(Text());
    if (text.isEmpty()) return;
    // The caption in the text colour over the empty part and in the highlighted text's colour
    // over the filled part.
    p.setPen(palette().color(QPalette::Text));
    p.drawText(inner, Qt::AlignCenter, text);
    // Drawing the caption a second time, clipped to the filled part, gives it two colours where
    // the bar's edge crosses it.
    p.setClipRect(filled);
    p.setPen(palette().color(QPalette::HighlightedText));
    p.drawText(inner, Qt::AlignCenter, text);
}

}  // namespace fw
