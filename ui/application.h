// The Quorin application object: its title and style, the two separators
// taken from the user's regional settings, and the last line of defence for
// errors.
//
//   regional setting "." -> results read 1.234.50
//   regional setting ""  -> results read 1234.50
//   regional setting "," -> results read 1,234.50
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

class QuorinApplication : public QApplication {
    Q_OBJECT

public:
    // Where the regional thousands separator comes from; by default the
    // system locale's group separator.
    using RegionalSetting = std::function<QString()>;

    QuorinApplication(int& argc, char** argv);

    // Replaces the source of the thousands separator (an empty function
    // restores the system's). Takes effect at the next LocaleChange.
    void setThousandsSeparatorSource(RegionalSetting source);

    // Every handler is guarded where it is connected; this catches what
    // escapes any other event handler, reports it and lets the loop go on.
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    void readThousandsSeparator();

    RegionalSetting thousandsSeparator_;
};
