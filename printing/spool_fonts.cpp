#include "printing/spool_fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QRawFont>

namespace biz {

namespace {

// A device of 1440 dots per inch: one dot is one twip, so metrics taken on it are page twips.
class TwipsDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 1440;
        case PdmWidth:
        case PdmHeight: return 1440 * 100;
        case PdmWidthMM:
        case PdmHeightMM: return 2540;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }
};

class FontMetricsMeasure : public TextMeasure {
public:
    double width(const QString& fontName, double size, bool bold, const QString& text) override {
        if (text.isEmpty()) return 0;
        const Key key{fontName, size, bold};
        auto it = metrics_.find(key);
        if (it == metrics_.end()) {
            // Metrics are kept per font: a printout measures the same few fonts thousands of times.
            if (metrics_.size() > 64) metrics_.clear();
            it = metrics_.insert(key, QFontMetricsF(spoolFont(fontName, size, bold, 1440), &device_));
        }
        return it->horizontalAdvance(text);
    }

private:
    struct Key {
        QString name;
        double size;
        bool bold;
        bool operator==(const Key& o) const { return name == o.name && size == o.size && bold == o.bold; }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.name, k.size, k.bold); }

    TwipsDevice device_;
    QHash<Key, QFontMetricsF> metrics_;
};

}  // namespace

QStringList spoolFontFamilies(const QString& spoolName) {
    const QString songti = QStringLiteral("Noto Sans Mono CJK SC");
    if (spoolName == QStringLiteral("宋体") || spoolName.isEmpty()) return {songti};
    if (spoolName.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Liberation Sans"), songti};
    return {spoolName, songti};
}

QFont spoolFont(const QString& name, double size, bool bold, int deviceDpi) {
    QFont font;
    font.setFamilies(spoolFontFamilies(name));
    // Point sizes are resolved against the device's dots per inch; the page's twips are the
    // painter's units, so the size is scaled to make the text size × 20 twips high on any device.
    font.setPointSizeF(qMax(0.01, size) * 1440.0 / qMax(1, deviceDpi));
    font.setBold(bold);
    // Unhinted outlines keep the proportions of the text the same at every zoom and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

double spoolTextAscent(const QString& name, const QFont& font, const QPaintDevice* device) {
    const QFontMetricsF metrics(font, device);
    const QString family = spoolFontFamilies(name).first();
    if (family != spoolFontFamilies(QStringLiteral("宋体")).first()) return metrics.ascent();
    // The em box's share of the face's ascent, from the face's tables; kept per family.
    static QHash<QString, double> shares;
    auto share = shares.constFind(family);
    if (share == shares.constEnd()) {
        double value = 1;
        const QRawFont raw = QRawFont::fromFont(font);
        const QByteArray os2 = raw.fontTable("OS/2");
        if (raw.isValid() && os2.size() >= 70 && raw.ascent() > 0 && raw.unitsPerEm() > 0) {
            const auto typoAscender = qint16((quint8(os2.at(68)) << 8) | quint8(os2.at(69)));
            const double emBoxTop = typoAscender / raw.unitsPerEm() * raw.pixelSize();
            if (emBoxTop > 0 && emBoxTop < raw.ascent()) value = emBoxTop / raw.ascent();
        }
        share = shares.insert(family, value);
    }
    return metrics.ascent() * *share;
}

std::unique_ptr<TextMeasure> fontMetricsMeasure() { return std::make_unique<FontMetricsMeasure>(); }

}  // namespace biz
