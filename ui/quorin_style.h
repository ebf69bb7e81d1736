// The application's style: the platform's own, unchanged, except that the
// arrow a menu bar shows when its menus do not fit is loaded the first time
// it is drawn instead of when the menu bar is built.
//
// Qt builds that arrow from three PNG files in its constructor, and reading
// them without naming the format makes Qt load every installed image plugin
// to ask each whether it reads PNG. Quorin's one menu always fits, so the
// arrow is never drawn and start-up is spared the plugins (about 2 million
// instructions and 0.3 MiB).
#pragma once

#include <QProxyStyle>

class QuorinStyle : public QProxyStyle {
    Q_OBJECT

public:
    // The style the application would have used (-style, QT_STYLE_OVERRIDE,
    // else the platform's default), created anew by its name.
    QuorinStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override;
};
