#include "style/mark_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTransform>
#include <cmath>

namespace glimso::MarkFont {

namespace {

// Outlines are taken at this whole pixel size and scaled, since QFont sizes in pixels
// are integers and point sizes depend on the screen's resolution.
constexpr int kReferencePixelSize = 256;

bool hasBold(const QString& family)
{
    if (!QFontDatabase::hasFamily(family)) return false;
    const QStringList styles = QFontDatabase::styles(family);
    return styles.contains(QStringLiteral("Bold"));
}

QString pickFamily()
{
    for (const QString& candidate : {QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans")})
        if (hasBold(candidate)) return candidate;
    return {};
}

QFont makeFont()
{
    QFont font;
    const QString picked = pickFamily();
    if (picked.isEmpty())
        font.setFamilies({QStringLiteral("sans-serif")});
    else
        font.setFamilies({picked});
    font.setStyleStrategy(QFont::ForceOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    font.setWeight(QFont::Bold);
    font.setPixelSize(kReferencePixelSize);
    return font;
}

const QFont& referenceFont()
{
    static const QFont font = makeFont();
    return font;
}

} // namespace

QString family()
{
    return QFontInfo(referenceFont()).family();
}

QPainterPath linePath(const QString& text, double pixelSize)
{
    if (text.isEmpty() || !(pixelSize > 0) || !std::isfinite(pixelSize)) return {};
    QPainterPath path;
    path.addText(0, 0, referenceFont(), text);
    const double k = pixelSize / kReferencePixelSize;
    QPainterPath scaled = QTransform::fromScale(k, k).map(path);
    // Glyph contours are meant for the non-zero rule; overlapping parts must not cancel.
    scaled.setFillRule(Qt::WindingFill);
    return scaled;
}

} // namespace glimso::MarkFont
