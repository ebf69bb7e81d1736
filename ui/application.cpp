#include "application.h"

#include <QEvent>
#include <QLocale>
#include <exception>

#include "messages.h"
#include "number_text.h"
#include "quorin_project.h"
#include "quorin_style.h"

namespace {

QString SystemGroupSeparator() {
    return QLocale::system().groupSeparator();
}

// The regional decimal separator, when it is one plain character; the main
// window sets '.' as soon as it is created, so this only matters before that.
char RegionalDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.front().unicode() > 0x20 && point.front().unicode() < 0x7f)
        return char(point.front().unicode());
    return '.';
}

}  // namespace

QuorinApplication::QuorinApplication(int& argc, char** argv)
    : QApplication(argc, argv), thousandsSeparator_(SystemGroupSeparator) {
    setApplicationName(QLatin1String(quorin::Name));
    setApplicationVersion(QLatin1String(quorin::Version));
    // Lets a desktop match the windows to the installed entry and its icon.
    setDesktopFileName(QLatin1String(quorin::AppId));
    setStyle(new QuorinStyle);
    quorin::SetDecimalSeparator(RegionalDecimalSeparator());
    readThousandsSeparator();
}

void QuorinApplication::setThousandsSeparatorSource(RegionalSetting source) {
    thousandsSeparator_ = source ? std::move(source) : RegionalSetting(SystemGroupSeparator);
}

void QuorinApplication::readThousandsSeparator() {
    quorin::SetThousandsSeparator(thousandsSeparator_().toStdString());
}

bool QuorinApplication::event(QEvent* event) {
    // The user changed the regional settings: results from now on use the
    // new thousands separator. The decimal separator stays '.'.
    if (event->type() == QEvent::LocaleChange) readThousandsSeparator();
    return QApplication::event(event);
}

bool QuorinApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(error);
        return true;
    }
}
