#include "printing/spool_fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>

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

TextMeasure* installed = nullptr;

}  // namespace

QStringList spoolFontFamilies(const QString& spoolName) {
    const QString cjkSerif = QStringLiteral("Noto Serif CJK SC");
    if (spoolName == QStringLiteral("宋体")) return {QStringLiteral("Liberation Serif"), cjkSerif};
    if (spoolName.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Liberation Sans"), cjkSerif};
    if (spoolName.isEmpty()) return {cjkSerif};
    return {spoolName, cjkSerif};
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

TextMeasure& textMeasure() {
    if (installed) return *installed;
    static FontMetricsMeasure metrics;
    return metrics;
}

void setTextMeasure(TextMeasure* measure) { installed = measure; }

}  // namespace biz
