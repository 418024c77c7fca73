/*
 * Keeps one process-wide tint colour and recolours pixmaps and icons in its shades. SetIconTint
 * switches the application between its plain style and a TintedStyle proxy that wraps a new
 * instance of the same style and passes every standard icon, standard pixmap and generated
 * (disabled) pixmap through Tinted. The name of the plain style is kept so that clearing the tint
 * can restore it.
 */
#include "framework/gui/IconTint.h"

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>

namespace fw {

namespace {

// A default QColor is invalid, which means no tint.
QColor& Tint()
{
    static QColor tint;
    return tint;
}

// The application's style with its standard icons tinted.
class TintedStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        return Tinted(QProxyStyle::standardIcon(icon, option, widget));
    }
    QPixmap standardPixmap(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        return Tinted(QProxyStyle::standardPixmap(icon, option, widget));
    }
    // A disabled button's picture, which the style greys.
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override
    {
        return Tinted(QProxyStyle::generatedIconPixmap(mode, pixmap, option));
    }
};

// The name of the style the application had before a tint.
QString& UntintedStyle()
{
    static QString name;
    return name;
}

} // namespace

void SetIconTint(const QColor& tint)
{
    const bool wasTinted = Tint().isValid();
    Tint() = tint;
    // The style changes only inside a QApplication, and only when the tint goes from none to some
    // or from some to none. Replacing one tint with another only stores the new colour.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || wasTinted == tint.isValid()) return;
    if (tint.isValid()) {
        // The name is recorded before the swap so that clearing the tint can create the same style
        // again.
        UntintedStyle() = QApplication::style()->name();
        QApplication::setStyle(new TintedStyle(QStyleFactory::create(UntintedStyle())));
    } else {
        QApplication::setStyle(QStyleFactory::create(UntintedStyle()));
    }
}

const QColor& IconTint()
{
    return Tint();
}

QPixmap Tinted(const QPixmap& pixmap)
{
    const QColor tint = IconTint();
    if (!tint.isValid() || pixmap.isNull()) return pixmap;
    // ARGB32 makes each scanline an array of QRgb values.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // The brightest channel, so that a dark blue stays visible as a dark red.
            const int level = std::max({qRed(p), qGreen(p), qBlue(p)});
            // With the tint (200, 0, 0), the pixel (0, 0, 128) has level 128 and becomes (200 *
            // 128 / 255, 0, 0) = (100, 0, 0).
            line[x] = qRgba(tint.red() * level / 255, tint.green() * level / 255, tint.blue() * level / 255, qAlpha(p));
        }
    }
    QPixmap tinted = QPixmap::fromImage(image);
    // Keeping the device pixel ratio keeps a high-DPI pixmap at the same logical size.
    tinted.setDevicePixelRatio(pixmap.devicePixelRatio());
    return tinted;
}

QIcon Tinted(const QIcon& icon)
{
    if (!IconTint().isValid() || icon.isNull()) return icon;
    QIcon tinted;
    QList<QSize> sizes = icon.availableSizes();
    // An icon that lists no sizes is rendered once at 32 by 32.
    if (sizes.isEmpty()) sizes.push_back(QSize(32, 32));
    for (const QSize& size : sizes) tinted.addPixmap(Tinted(icon.pixmap(size)));
    return tinted;
}

}  // namespace fw
