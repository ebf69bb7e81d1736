#include "window_font.h"

#include <QFontDatabase>
#include <QStringList>

QFont LoadWindowFont(const QString& fontFile) {
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) return QFont(families.front(), 8);
    }
    QFont fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    fallback.setPointSize(8);
    return fallback;
}

const QFont& WindowFont() {
    static const QFont font = LoadWindowFont(QString::fromLatin1(MsSansSerifFile));
    return font;
}
